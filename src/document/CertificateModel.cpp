/*
 * Turns each edit of the certificate's layout or settings into an undoable step and announces
 * which parts changed. A setter copies the current layout or settings, alters the copy and hands
 * it to change(), which drops edits without effect and pushes a CertificateChange. Pushing runs
 * redo(), which calls apply(), the place where an edit is written and changed() is emitted; undo
 * takes the same path with the two sides swapped. Data replaced from a file bypasses the undo
 * stack and is announced through noteReplaced(). The settings, names and layout are references, so
 * they must outlive the model.
 */
#include "document/CertificateModel.h"

#include "data/FramePictures.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace tsubasa {

namespace {

using Part = CertificateModel::Part;

// Every setting that belongs to the certificate, with the part it is in.
template <typename Visit>
void ForEachCertificateSetting(Visit&& visit)
{
    // DifferingParts(), apply() and recordSettingsChange() all walk this list. A setting missing
    // here is neither noticed as changed nor undone; LastFile is not listed, so undo leaves the
    // file name alone.
    visit(&IniData::Era, Part::Texts);
    visit(&IniData::SchoolLine, Part::Texts);
    visit(&IniData::PrincipalLine, Part::Texts);
    visit(&IniData::BodyText, Part::Texts);
    visit(&IniData::Year, Part::Date);
    visit(&IniData::Month, Part::Date);
    visit(&IniData::Day, Part::Date);
    visit(&IniData::Term, Part::Term);
    visit(&IniData::CommitteePostCount, Part::Posts);
    visit(&IniData::CouncilPostCount, Part::Posts);
    visit(&IniData::CommitteePostName, Part::Posts);
    visit(&IniData::CouncilPostName, Part::Posts);
    visit(&IniData::SpecialClassName, Part::Posts);
    visit(&IniData::ClassCount, Part::Classes);
    visit(&IniData::RosterFile, Part::Classes);
    visit(&IniData::BackgroundFile, Part::Background);
    visit(&IniData::PrinterOffsets, Part::Offsets);
}

// Each time the same kind of small change follows within one edit, the
// steps become one.
enum MergeKind { kDateRun = 1, kTermRun = 2 };

} // namespace

// One change of the certificate: the layout before and after it and the
// settings before and after it. Undo and redo put back only the settings
// that the change itself changed, so a data file read in between keeps its
// term and date.
class CertificateChange : public QUndoCommand
{
public:
    // An empty optional means that half of the certificate is not touched by this step. The before
    // and after of a half are given together or not at all.
    CertificateChange(CertificateModel& model, std::optional<CertificateLayout> layoutBefore,
                      std::optional<CertificateLayout> layoutAfter, std::optional<IniData> settingsBefore,
                      std::optional<IniData> settingsAfter, const QString& description, int mergeKind, int run)
        : QUndoCommand(description)
        , model_(model)
        , layoutBefore_(std::move(layoutBefore))
        , layoutAfter_(std::move(layoutAfter))
        , settingsBefore_(std::move(settingsBefore))
        , settingsAfter_(std::move(settingsAfter))
        , mergeKind_(mergeKind)
        , run_(run)
    {
    }

    void undo() override { put(layoutBefore_, settingsAfter_, settingsBefore_); }
    // QUndoStack::push() calls this at once, so it also carries out the edit the first time.
    void redo() override { put(layoutAfter_, settingsBefore_, settingsAfter_); }
    // QUndoStack tries to merge only commands with equal ids other than -1, so a date step never
    // joins a term step.
    int id() const override { return mergeKind_; }

    // Keeps the first step's "before" and takes the newer step's "after": day 5 to 6 and then 6 to
    // 7 become 5 to 7. Steps from different runs, or with a layout in them, stay separate.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const CertificateChange*>(other);
        if (next->run_ != run_ || next->layoutAfter_ || layoutAfter_ || !next->settingsAfter_ || !settingsAfter_)
            return false;
        settingsAfter_ = next->settingsAfter_;
        // Stepping from 5 to 6 and back to 5 leaves nothing to undo; an obsolete command is
        // dropped by the stack.
        setObsolete(DifferingParts(*settingsBefore_, *settingsAfter_) == CertificateModel::Parts());
        return true;
    }

private:
    void put(const std::optional<CertificateLayout>& layout, const std::optional<IniData>& from,
             const std::optional<IniData>& to)
    {
        model_.apply(layout ? &*layout : nullptr, from ? &*from : nullptr, to ? &*to : nullptr);
    }

    CertificateModel& model_;
    std::optional<CertificateLayout> layoutBefore_;
    std::optional<CertificateLayout> layoutAfter_;
    std::optional<IniData> settingsBefore_;
    std::optional<IniData> settingsAfter_;
    int mergeKind_;
    int run_;
};

QString EditableTextName(EditableText which)
{
    switch (which) {
    case EditableText::Body:
        return QStringLiteral("本文");
    case EditableText::School:
        return QStringLiteral("学校名");
    case EditableText::Principal:
        return QStringLiteral("校長名");
    case EditableText::Era:
        return QStringLiteral("元号");
    }
    return QString();
}

// Year and month are clamped first because the length of the month depends on both. Month 13
// becomes 12, and day 31 becomes 30 where DaysInMonth() gives 30.
EraDate ShownDate(const QString& era, int year, int month, int day)
{
    EraDate date{era, std::clamp(year, 1, 9999), std::clamp(month, 1, 12), 1};
    date.Day = std::clamp(day, 1, DaysInMonth(era, date.Year, date.Month));
    return date;
}

// An empty result means equal as far as the certificate goes; settings outside the visited list
// may still differ.
CertificateModel::Parts DifferingParts(const IniData& a, const IniData& b)
{
    CertificateModel::Parts parts;
    ForEachCertificateSetting([&](auto member, Part part) {
        if (!(a.*member == b.*member))
            parts |= part;
    });
    return parts;
}

CertificateLayout TurnedLayout(const CertificateLayout& layout, PageOrientation orientation, const ItemBoxes& boxes)
{
    CertificateLayout turned = layout;
    turned.SetOrientation(orientation);
    const QRect area = turned.BackgroundRect;
    // With an area from 0 of length 100, a box at 90 of length 30 moves to 70. One of length 120
    // would land at -20, so the outer max puts it at the area's start.
    const auto inside = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    for (MovableItem item : kMovableItems) {
        const QPoint pos = ItemPos(layout, item);
        QRect box = boxes[std::size_t(item)];
        // An item without a known box is treated as a small square at its position, so that at
        // least this much of it stays within the area.
        if (box.isEmpty())
            box = QRect(pos, QSize(kTurnReach + 1, kTurnReach + 1));
        // The shift is worked out on the box but applied to the item's position, as the two need
        // not share a corner.
        const QPoint shift(inside(box.left(), box.width(), area.left(), area.width()) - box.left(),
                           inside(box.top(), box.height(), area.top(), area.height()) - box.top());
        SetItemPos(turned, item, pos + shift);
    }
    return turned;
}

CertificateModel::CertificateModel(IniData& ini, AppointeeTable& table, CertificateLayout& layout, QObject* parent)
    : QObject(parent)
    , ini_(ini)
    , table_(table)
    , layout_(layout)
{
    undoStack_ = new QUndoStack(this);
    // The date is brought into range directly, with no undo step and no signal.
    const EraDate shown = ShownDate(ini_.Era, ini_.Year, ini_.Month, ini_.Day);
    ini_.Year = shown.Year;
    ini_.Month = shown.Month;
    ini_.Day = shown.Day;
}

CertificateModel::~CertificateModel() = default;

// Names live in the table, which CertificateChange does not hold, so its undo never brings them
// back.
void CertificateModel::noteNamesChanged()
{
    Q_EMIT changed(Part::Names);
}

// For values already written into the settings or layout from outside. The date is brought into
// range before the signal, so listeners see a valid one; the undo stack is left as it is.
void CertificateModel::noteReplaced(Parts parts)
{
    const EraDate shown = date();
    ini_.Year = shown.Year;
    ini_.Month = shown.Month;
    ini_.Day = shown.Day;
    if (parts)
        Q_EMIT changed(parts);
}

QString CertificateModel::text(EditableText which) const
{
    switch (which) {
    case EditableText::Body:
        return ini_.BodyText;
    case EditableText::School:
        return ini_.SchoolLine;
    case EditableText::Principal:
        return ini_.PrincipalLine;
    case EditableText::Era:
        return ini_.Era;
    }
    return QString();
}

EraDate CertificateModel::date() const
{
    return ShownDate(ini_.Era, ini_.Year, ini_.Month, ini_.Day);
}

// A null pointer leaves that half out. Each half is compared by itself, so a call that changes
// only the background stores no layout, and one that changes nothing adds no undo step.
void CertificateModel::change(const CertificateLayout* layoutAfter, const IniData* settingsAfter,
                              const QString& description, int mergeKind)
{
    const bool layoutChanges = layoutAfter && !SameEditableLayout(layout_, *layoutAfter);
    const bool settingsChange = settingsAfter && DifferingParts(ini_, *settingsAfter) != Parts();
    if (!layoutChanges && !settingsChange)
        return;
    std::optional<CertificateLayout> layoutBefore;
    std::optional<CertificateLayout> layoutTo;
    if (layoutChanges) {
        layoutBefore = layout_;
        layoutTo = *layoutAfter;
    }
    std::optional<IniData> settingsBefore;
    std::optional<IniData> settingsTo;
    if (settingsChange) {
        settingsBefore = ini_;
        settingsTo = *settingsAfter;
    }
    // The stack owns the command and may delete it during the push when it merges, so no pointer
    // is kept. By the time push() returns, the edit is applied and signalled.
    undoStack_->push(new CertificateChange(*this, std::move(layoutBefore), std::move(layoutTo),
                                           std::move(settingsBefore), std::move(settingsTo), description, mergeKind,
                                           editRun_));
}

void CertificateModel::apply(const CertificateLayout* layout, const IniData* from, const IniData* to)
{
    Parts parts;
    if (layout && !SameEditableLayout(layout_, *layout)) {
        CopyEditableLayout(*layout, layout_);
        parts |= Part::Layout;
    }
    // Compares the step's two sides, not the current settings. If a text edit was made in month 4
    // and a file then set month 9, both sides hold 4, so undoing the text leaves the 9.
    if (from && to) {
        ForEachCertificateSetting([&](auto member, Part part) {
            if (!((*from).*member == (*to).*member)) {
                ini_.*member = (*to).*member;
                parts |= part;
            }
        });
    }
    // One signal for the whole step, sent after layout and settings are both in place.
    if (parts)
        Q_EMIT changed(parts);
}

void CertificateModel::changeLayout(const CertificateLayout& after, const QString& description)
{
    change(&after, nullptr, description);
}

// Works on a copy because change() needs the old layout still in layout_ to compare with and to
// store for undo.
void CertificateModel::moveItem(MovableItem item, QPoint pos)
{
    CertificateLayout after = layout_;
    SetItemPos(after, item, pos);
    changeLayout(after, MovableItemName(item) + QStringLiteral("の移動"));
}

void CertificateModel::setItemFont(MovableItem item, const LayoutFont& font)
{
    CertificateLayout after = layout_;
    switch (item) {
    case MovableItem::DatePanel:
        // The four date labels share one font.
        for (LayoutItem& label : after.DateLabels)
            label.Font = font;
        break;
    case MovableItem::Term:
        after.Term.Font = font;
        break;
    case MovableItem::Seal:
        return;
    default:
        // The cast relies on the remaining MovableItem values being equal to their CertificateText
        // counterparts; keep the two enums in step.
        after.Labels[CertificateText(int(item))].Font = font;
        break;
    }
    changeLayout(after, MovableItemName(item) + QStringLiteral("のフォント"));
}

void CertificateModel::setOrientation(PageOrientation orientation, const ItemBoxes& boxes)
{
    if (orientation == layout_.Orientation)
        return;
    CertificateLayout after = TurnedLayout(layout_, orientation, boxes);
    // Turned back with nothing moved since, every item goes home exactly.
    if (lastTurn_ && lastTurn_->before.Orientation == orientation
        && lastTurn_->after.Orientation == layout_.Orientation) {
        // An item that the last turn pushed from 90 to 70 and that still stands at 70 returns to
        // 90. One moved since keeps the place TurnedLayout() gave it.
        for (MovableItem item : kMovableItems) {
            if (ItemPos(layout_, item) == ItemPos(lastTurn_->after, item))
                SetItemPos(after, item, ItemPos(lastTurn_->before, item));
        }
    }
    IniData settings = ini_;
    const bool portrait = orientation == PageOrientation::Portrait;
    // Only a frame picture is exchanged for the one of the new orientation; another background
    // stays, as does the present one when no frame is found.
    if (IsFramePicturePath(ini_.BackgroundFile)) {
        const QString frame = FramePicturePath(portrait);
        if (!frame.isEmpty())
            settings.BackgroundFile = frame;
    }
    const CertificateLayout before = layout_;
    // Layout and background go into one step, so a single undo takes back both.
    change(&after, &settings, QStringLiteral("用紙の向き"));
    // change() has already applied the turn, so layout_ is now the turned layout.
    lastTurn_ = Turn{before, layout_};
}

void CertificateModel::setPaper(PaperSize paper)
{
    CertificateLayout after = layout_;
    after.Paper = paper;
    changeLayout(after, QStringLiteral("用紙サイズ"));
}

void CertificateModel::setPlacement(Placement placement)
{
    CertificateLayout after = layout_;
    after.Fit = placement;
    changeLayout(after, QStringLiteral("用紙全体に合わせる"));
}

void CertificateModel::setDateNumerals(Numerals numerals)
{
    CertificateLayout after = layout_;
    after.DateNumerals = numerals;
    changeLayout(after, QStringLiteral("数字の書き方"));
}

void CertificateModel::applySample(const CertificateLayout& sample, const QString& background,
                                   const QString& description)
{
    IniData settings = ini_;
    settings.BackgroundFile = background;
    change(&sample, &settings, description);
}

void CertificateModel::setText(EditableText which, const QString& text)
{
    IniData after = ini_;
    switch (which) {
    case EditableText::Body:
        after.BodyText = text;
        break;
    case EditableText::School:
        after.SchoolLine = text;
        break;
    case EditableText::Principal:
        after.PrincipalLine = text;
        break;
    case EditableText::Era: {
        // February's length may depend on the era.
        after.Era = text;
        // Only the day is taken over: the limits for year and month are the same in every era.
        const EraDate shown = ShownDate(text, ini_.Year, ini_.Month, ini_.Day);
        after.Day = shown.Day;
        break;
    }
    }
    change(nullptr, &after, EditableTextName(which) + QStringLiteral("の書き換え"));
}

namespace {

IniData WithDate(IniData settings, const EraDate& date)
{
    const EraDate shown = ShownDate(date.Era, date.Year, date.Month, date.Day);
    settings.Era = shown.Era;
    settings.Year = shown.Year;
    settings.Month = shown.Month;
    settings.Day = shown.Day;
    return settings;
}

} // namespace

// Has no merge kind, so each picked date is an undo step of its own.
void CertificateModel::setDate(const EraDate& date)
{
    const IniData after = WithDate(ini_, date);
    change(nullptr, &after, QStringLiteral("日付の選択"));
}

// Successive steps in the same edit run merge into one, which undo takes back to the date before
// the first.
void CertificateModel::stepDate(const EraDate& date)
{
    const IniData after = WithDate(ini_, date);
    change(nullptr, &after, QStringLiteral("日付の変更"), kDateRun);
}

// Changes of the term within one edit run merge, so undo does not go back through each
// intermediate text.
void CertificateModel::setTerm(const QString& term)
{
    IniData after = ini_;
    after.Term = term;
    change(nullptr, &after, QStringLiteral("学期の変更"), kTermRun);
}

void CertificateModel::setBackgroundFile(const QString& path)
{
    IniData after = ini_;
    after.BackgroundFile = path;
    change(nullptr, &after, QStringLiteral("背景画像"));
}

// The offsets count as one setting: undo puts back the whole set as it was before, not just this
// printer's entry.
void CertificateModel::setPrinterOffset(const QString& printer, PrinterOffset offset)
{
    IniData after = ini_;
    after.PrinterOffsets.Set(printer, offset);
    change(nullptr, &after, QStringLiteral("位置の調整"));
}

// Only settings in the visited list are taken from after; a difference elsewhere in it is ignored.
void CertificateModel::changeSettings(const IniData& after, const QString& description)
{
    change(nullptr, &after, description);
}

// For a layout that was already altered in place. The old state is put back first; otherwise
// change() would find no difference and record nothing.
void CertificateModel::recordLayoutChange(const CertificateLayout& before, const QString& description)
{
    if (SameEditableLayout(before, layout_))
        return;
    const CertificateLayout after = layout_;
    CopyEditableLayout(before, layout_);
    changeLayout(after, description);
}

void CertificateModel::recordSettingsChange(const IniData& before, const QString& description)
{
    const IniData after = ini_;
    // Rewinds only the certificate's settings, so change() can apply them again as an undoable
    // step; the others keep their present values.
    ForEachCertificateSetting([&](auto member, Part) { ini_.*member = before.*member; });
    change(nullptr, &after, description);
}

} // namespace tsubasa
