#include "designer/LayoutEditor.h"

#include "designer/InPlaceTextEditor.h"
#include "data/Product.h"
#include "widgets/Prompts.h"
#include "designer/VerticalItemEditors.h"
#include "widgets/VerticalLabel.h"
#include "data/CertificateDate.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QUndoStack>

#include <algorithm>

namespace tsubasa {

namespace {

// The frame of the date panel and of the term box stands this far outside
// the item on every side.
constexpr int kFrameMargin = 2;

const QChar kPostMarker(0x25A1); // □
const QString kNoPostMarker = QStringLiteral("委員名を差し込みするための書式 □ がありません。\n\n"
                                             "正しく、差し込み印刷ができません。");

} // namespace

LayoutEditor::LayoutEditor(CertificateCanvas& canvas, CertificateModel& model, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , canvas_(canvas)
    , model_(model)
    , layout_(model.layout())
    , prompts_(prompts)
    , client_(&canvas)
{
    setObjectName(QStringLiteral("layoutEditor"));
    inPlace_ = new InPlaceTextEditor(client_, this);
    connect(inPlace_, &InPlaceTextEditor::commitRequested, this, [this] { commitInPlaceEdit(); });

    for (CertificateText text : kCertificateTexts)
        watch(canvas.label(text), {Role::Label, int(text)});
    for (DatePart part : kDateParts)
        watch(canvas.dateLabel(part), {Role::DateLabel, int(part)});
    watch(canvas.datePanel(), {Role::DatePanel});
    watch(canvas.verticalDate(), {Role::DateLabel, int(DatePart::Era)});
    watch(canvas.verticalTerm(), {Role::Term});
    for (QSpinBox* spin : {canvas.yearSpin(), canvas.monthSpin(), canvas.daySpin()}) {
        watch(spin, {Role::DatePanel});
        for (QLineEdit* edit : spin->findChildren<QLineEdit*>())
            watch(edit, {Role::DatePanel});
    }
    watch(canvas.termBox(), {Role::Term});
    watch(canvas.termBox()->lineEdit(), {Role::Term});
    watch(canvas.sealImage(), {Role::Seal});
    watch(client_, {Role::Background});
    watch(canvas.backgroundImage(), {Role::Background});

    undoStack_ = model_.undoStack();
    undoAction_ = undoStack_->createUndoAction(this, QStringLiteral("元に戻す(&U)"));
    undoAction_->setObjectName(QStringLiteral("undoAction"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = undoStack_->createRedoAction(this, QStringLiteral("やり直し(&R)"));
    redoAction_->setObjectName(QStringLiteral("redoAction"));
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    showLockState();
}

LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::watch(QWidget* widget, Target target)
{
    targets_.insert(widget, target);
    widget->installEventFilter(this);
}

void LayoutEditor::toggleEditLock()
{
    endDrag();
    commitInPlaceEdit();
    locked_ = !locked_;
    showLockState();
    Q_EMIT lockChanged(locked_);
}

void LayoutEditor::showLockState()
{
    // Unlocked, every item shows that it moves, and the keyboard leaves the
    // term box and the spin boxes so that the arrow keys move items.
    for (auto it = targets_.cbegin(); it != targets_.cend(); ++it) {
        if (it.value().role == Role::Background)
            continue;
        auto* widget = static_cast<QWidget*>(it.key());
        if (!locked_ && !cursorsBeforeUnlock_.contains(widget)) {
            cursorsBeforeUnlock_.insert(widget, widget->testAttribute(Qt::WA_SetCursor)
                                                    ? std::optional<QCursor>(widget->cursor())
                                                    : std::nullopt);
            widget->setCursor(Qt::SizeAllCursor);
        } else if (locked_ && cursorsBeforeUnlock_.contains(widget)) {
            const std::optional<QCursor> before = cursorsBeforeUnlock_.take(widget);
            if (before)
                widget->setCursor(*before);
            else
                widget->unsetCursor();
        }
    }
    if (!locked_)
        client_->setFocus(Qt::OtherFocusReason);
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    const auto target = targets_.constFind(watched);
    if (target == targets_.cend())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (drag_ && dragEvent(widget, event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return mousePress(widget, *target, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return doubleClick(*target, widget);
    case QEvent::ContextMenu:
        return contextMenu(*target, widget, event);
    case QEvent::KeyPress:
        return watched == client_ && arrowKey(event);
    default:
        return false;
    }
}

bool LayoutEditor::mousePress(QWidget* widget, Target target, QMouseEvent* event)
{
    if (locked_)
        return false;
    if (target.role == Role::Background) {
        commitInPlaceEdit();
        return false;
    }
    // The press is stale once a warning box has come and gone.
    if (inPlace_->isOpen() && !commitInPlaceEdit())
        return true;
    client_->setFocus(Qt::MouseFocusReason);

    const QPoint local = event->position().toPoint();
    const QPoint at = widget->mapTo(client_, local);
    const bool right = event->button() == Qt::RightButton;
    switch (target.role) {
    case Role::Label: {
        const auto item = MovableItem(target.index);
        lastTouched_ = item;
        if (right)
            chooseLabelFont(CertificateText(target.index));
        else
            beginDrag(item, local, widget->geometry(), event->button(), widget, at);
        return true;
    }
    case Role::DateLabel:
    case Role::DatePanel: {
        lastTouched_ = MovableItem::DatePanel;
        if (right) {
            if (target.role == Role::DateLabel)
                chooseDateFont();
            return true;
        }
        // The frame surrounds the panel with a margin; the grab point is
        // taken from the frame's corner.
        QWidget* panel = canvas_.datePanel();
        const QPoint margin(kFrameMargin, kFrameMargin);
        const QRect frame = panel->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
        beginDrag(MovableItem::DatePanel, widget->mapTo(panel, local) + margin, frame, event->button(), widget, at);
        return true;
    }
    case Role::Term:
        lastTouched_ = MovableItem::Term;
        if (event->button() == Qt::LeftButton && widget == canvas_.verticalTerm()) {
            beginDrag(MovableItem::Term, local, widget->geometry(), Qt::LeftButton, widget, at);
            drag_->offsetPending = false;
        } else if (event->button() == Qt::LeftButton) {
            const QRect frame = canvas_.termBox()->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin,
                                                                       kFrameMargin);
            beginDrag(MovableItem::Term, QPoint(), frame, Qt::LeftButton, widget, at);
        }
        return true;
    case Role::Seal:
        lastTouched_ = MovableItem::Seal;
        if (!right)
            beginDrag(MovableItem::Seal, local, widget->geometry(), event->button(), widget, at);
        return true;
    case Role::Background:
        break;
    }
    return false;
}

bool LayoutEditor::doubleClick(Target target, QWidget* widget)
{
    // A vertical date or term has no boxes to type in: a small editor
    // opens, locked or not.
    if (canvas_.isDateVertical()
        && (target.role == Role::DateLabel || (target.role == Role::DatePanel && widget == canvas_.datePanel()))) {
        commitInPlaceEdit();
        editVerticalDate();
        return true;
    }
    if (target.role == Role::Term && layout_.Term.Font.Vertical) {
        commitInPlaceEdit();
        editVerticalTerm();
        return true;
    }
    // The calendar opens from the date panel itself, locked or not, and
    // from its labels while they are not being edited.
    if ((target.role == Role::DatePanel && widget == canvas_.datePanel())
        || (locked_ && target.role == Role::DateLabel)) {
        commitInPlaceEdit();
        chooseDate();
        return true;
    }
    if (locked_)
        return false;
    if (target.role == Role::DateLabel) {
        openInPlaceEditor(EditableText::Era);
        return true;
    }
    if (target.role != Role::Label)
        return false;
    switch (CertificateText(target.index)) {
    case CertificateText::GradeClass:
    case CertificateText::Name:
        // These texts come from the names entered; nothing to retype here.
        commitInPlaceEdit();
        break;
    case CertificateText::Body:
        openInPlaceEditor(EditableText::Body);
        break;
    case CertificateText::School:
        openInPlaceEditor(EditableText::School);
        break;
    case CertificateText::Principal:
        openInPlaceEditor(EditableText::Principal);
        break;
    }
    return true;
}

bool LayoutEditor::contextMenu(Target target, QWidget* widget, QEvent* event)
{
    if (target.role == Role::DatePanel || target.role == Role::DateLabel) {
        // Unlocked, a right press on a date label has opened its font.
        // Locked, the spin boxes offer the calendar too, above their
        // ordinary edit menu: the calendar is how a date is mostly set.
        if (!locked_ && target.role == Role::DateLabel)
            return true;
        commitInPlaceEdit();
        QMenu* menu = createDateMenu(widget);
        QSpinBox* spin = nullptr;
        for (QWidget* w = widget; w && !spin; w = w->parentWidget())
            spin = qobject_cast<QSpinBox*>(w);
        if (locked_ && spin && spin->parentWidget() == canvas_.datePanel()) {
            QMenu* editing = spin->findChild<QLineEdit*>()->createStandardContextMenu();
            editing->setParent(menu, editing->windowFlags());
            menu->addSeparator();
            menu->addActions(editing->actions());
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    // Locked, the term box keeps its ordinary edit menu.
    if (locked_ || target.role != Role::Term)
        return false;
    commitInPlaceEdit();
    lastTouched_ = MovableItem::Term;
    chooseTermFont();
    return true;
}

bool LayoutEditor::arrowKey(QEvent* event)
{
    if (locked_ || !lastTouched_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    QPoint step;
    switch (key->key()) {
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        return false;
    }
    if (key->modifiers() & Qt::ShiftModifier)
        step *= 10;
    moveItem(*lastTouched_, ItemPos(layout_, *lastTouched_) + step);
    return true;
}

void LayoutEditor::beginDrag(MovableItem item, QPoint offset, QRect frame, Qt::MouseButton button, QWidget* pressed,
                             QPoint at)
{
    drag_ = Drag{item, offset, item == MovableItem::Term, button, pressed, at};
    canvas_.showDragFrame(frame);
    client_->grabMouse();
    QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
    // The drag begins at once, with no threshold: the press is its first move.
    dragOver(at);
}

bool LayoutEditor::dragEvent(QWidget* receiver, QEvent* event)
{
    // The client area grabs the mouse for the whole drag; an event sent
    // straight to an item is taken the same way.
    const auto clientPos = [this, receiver, event] {
        return receiver->mapTo(client_, static_cast<QMouseEvent*>(event)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseMove:
        dragOver(clientPos());
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == drag_->button)
            drop(clientPos());
        return true;
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click began a drag of its own: it
        // ends where it began, and the double click goes to the item.
        QWidget* pressed = drag_->pressed;
        endDrag();
        const auto target = targets_.constFind(pressed);
        if (target != targets_.cend())
            doubleClick(*target);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            endDrag();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

namespace {

// Within this distance of the press the mouse has not moved: a release
// there is a click.
bool IsClickJitter(QPoint from, QPoint to)
{
    return (to - from).manhattanLength() < QApplication::startDragDistance();
}

} // namespace

void LayoutEditor::dragOver(QPoint at)
{
    if (!IsClickJitter(drag_->pressedAt, at))
        drag_->movedAway = true;
    QWidget* acceptor = acceptingItemAt(at);
    if (!acceptor) {
        QGuiApplication::changeOverrideCursor(Qt::ForbiddenCursor);
        return;
    }
    QGuiApplication::changeOverrideCursor(Qt::DragMoveCursor);
    commitInPlaceEdit();
    if (drag_->offsetPending) {
        drag_->offset = at - acceptor->mapTo(client_, QPoint(0, 0));
        drag_->offsetPending = false;
    }
    canvas_.moveDragFrame(at - drag_->offset);
}

void LayoutEditor::drop(QPoint at)
{
    const Drag drag = *drag_;
    const bool accepted = acceptingItemAt(at) != nullptr;
    endDrag();
    // A click on the term box opens its list, as when editing is locked;
    // only a press and a move drag it.
    if (drag.item == MovableItem::Term && !drag.movedAway && IsClickJitter(drag.pressedAt, at)) {
        if (!layout_.Term.Font.Vertical)
            canvas_.termBox()->showPopup();
        return;
    }
    if (!accepted || drag.offsetPending)
        return;
    QPoint offset = drag.offset;
    if (drag.item == MovableItem::DatePanel)
        offset -= QPoint(kFrameMargin, kFrameMargin); // the panel sits inside the frame's margin
    // The corner lands on the whole designer pixel nearest to where it is shown.
    QPoint corner = canvas_.toDesigner(at - offset);
    // A vertical date's panel lies over its column, at the era label.
    if (drag.item == MovableItem::DatePanel && canvas_.isDateVertical())
        corner -= layout_.DateLabels[DatePart::Era].Pos;
    moveItem(drag.item, corner);
}

void LayoutEditor::endDrag()
{
    if (!drag_)
        return;
    drag_.reset();
    canvas_.parkDragFrame();
    client_->releaseMouse();
    QGuiApplication::restoreOverrideCursor();
}

QWidget* LayoutEditor::acceptingItemAt(QPoint at) const
{
    if (!client_->rect().contains(at))
        return nullptr;
    for (QWidget* w = client_->childAt(at); w && w != client_; w = w->parentWidget()) {
        if (w == canvas_.dragFrame() || w == canvas_.sealImage() || w == canvas_.termBox() || w == canvas_.datePanel()
            || w == canvas_.verticalTerm())
            return w;
        const auto target = targets_.constFind(w);
        if (target != targets_.cend() && (target->role == Role::Label || target->role == Role::DateLabel))
            return w;
        if (w == canvas_.yearSpin() || w == canvas_.monthSpin() || w == canvas_.daySpin() || w == canvas_.toolBar()
            || w == canvas_.backgroundImage())
            return nullptr;
    }
    return nullptr;
}

std::optional<LayoutFont> LayoutEditor::askFont(const LayoutFont& start)
{
    return prompts_.chooseFont(canvas_.window(), start);
}

void LayoutEditor::chooseLabelFont(CertificateText text)
{
    const std::optional<LayoutFont> chosen = askFont(layout_.Labels[text].Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    after.Labels[text].Font = *chosen;
    changeLayout(after, MovableItemName(MovableItem(int(text))) + QStringLiteral("のフォント"));
}

void LayoutEditor::chooseDateFont()
{
    // The four date labels share one font, that of the era.
    const std::optional<LayoutFont> chosen = askFont(layout_.DateLabels[DatePart::Era].Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    for (LayoutItem& label : after.DateLabels)
        label.Font = *chosen;
    // A date turned vertical is written in kanji unless the teacher has
    // chosen other numerals.
    if (chosen->Vertical && !layout_.DateLabels[DatePart::Era].Font.Vertical
        && layout_.DateNumerals == Numerals::Arabic)
        after.DateNumerals = Numerals::Kanji;
    changeLayout(after, QStringLiteral("日付のフォント"));
}

void LayoutEditor::chooseTermFont()
{
    const std::optional<LayoutFont> chosen = askFont(layout_.Term.Font);
    if (!chosen)
        return;
    CertificateLayout after = layout_;
    after.Term.Font = *chosen;
    changeLayout(after, QStringLiteral("学期のフォント"));
}

QLineEdit* LayoutEditor::inPlaceEditor() const
{
    return inPlace_->lineEdit();
}

void LayoutEditor::openInPlaceEditor(EditableText which)
{
    commitInPlaceEdit();
    // The body is edited as the template, with "□" where the post goes.
    // The date panel is narrow: the era's box grows less.
    inPlace_->open(canvas_.labelOf(which), canvas_.text(which), which == EditableText::Era ? 5 : 20);
    editedText_ = which;
}

void LayoutEditor::discardInPlaceEdit()
{
    inPlace_->discard();
}

bool LayoutEditor::commitInPlaceEdit()
{
    const std::optional<QString> taken = inPlace_->take();
    if (!taken || taken->isEmpty())
        return true;
    const QString& text = *taken;
    const EditableText which = editedText_;
    bool warned = false;
    if (which == EditableText::Body && !text.contains(kPostMarker)) {
        prompts_.tell(canvas_.window(), AppTitle, kNoPostMarker);
        warned = true;
    }
    changeText(which, text);
    return !warned;
}

void LayoutEditor::changeText(EditableText which, const QString& text)
{
    model_.setText(which, text);
}

void LayoutEditor::chooseDate()
{
    const EraDate shown = model_.date();
    const QDate start = GregorianDateOf(shown).value_or(QDate::currentDate());
    const std::optional<QDate> chosen = prompts_.chooseDate(client_, start);
    if (!chosen || !chosen->isValid())
        return;
    std::optional<EraDate> date;
    // A school that prints the Western year keeps it.
    if (shown.Era == QStringLiteral("西暦"))
        date = EraDate{shown.Era, chosen->year(), chosen->month(), chosen->day()};
    else
        date = JapaneseDateOf(*chosen);
    if (date)
        model_.setDate(*date);
}

void LayoutEditor::editVerticalDate()
{
    const std::optional<EraDate> edited = DateEditPopup::edit(model_.date(), layout_.DateNumerals,
                                                              canvas_.verticalDate(), prompts_);
    if (edited)
        model_.setDate(*edited);
}

void LayoutEditor::editVerticalTerm()
{
    QComboBox* box = canvas_.termBox();
    QStringList choices;
    for (int i = 0; i < box->count(); ++i)
        choices << box->itemText(i);
    const std::optional<QString> edited = TermEditPopup::edit(box->currentText(), choices, canvas_.verticalTerm(),
                                                              prompts_);
    if (edited) {
        model_.endEditRun();
        model_.setTerm(WithoutFieldBreaks(*edited));
        model_.endEditRun();
    }
}

void LayoutEditor::setOrientation(PageOrientation orientation)
{
    // The turn keeps each item whole on the certificate, as it is shown.
    const auto shownBox = [this](const QWidget* item) {
        const QRect shown = item->geometry();
        return QRect(canvas_.toDesigner(shown.topLeft()), canvas_.toDesigner(shown.bottomRight() + QPoint(1, 1)))
            .adjusted(0, 0, -1, -1);
    };
    ItemBoxes boxes;
    for (CertificateText text : kCertificateTexts)
        boxes[std::size_t(text)] = shownBox(canvas_.label(text));
    boxes[std::size_t(MovableItem::DatePanel)] = shownBox(canvas_.datePanel());
    boxes[std::size_t(MovableItem::Term)] = shownBox(canvas_.termItem());
    boxes[std::size_t(MovableItem::Seal)] = QRect(layout_.SealPos, layout_.SealSize);
    model_.setOrientation(orientation, boxes);
}

void LayoutEditor::setPaper(PaperSize paper)
{
    model_.setPaper(paper);
}

void LayoutEditor::setPlacement(Placement placement)
{
    model_.setPlacement(placement);
}

void LayoutEditor::setDateNumerals(Numerals numerals)
{
    model_.setDateNumerals(numerals);
}

QMenu* LayoutEditor::createDateMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("dateMenu"));
    QAction* choose = menu->addAction(QStringLiteral("日付を選ぶ(&D)..."));
    choose->setObjectName(QStringLiteral("chooseDateAction"));
    connect(choose, &QAction::triggered, this, &LayoutEditor::chooseDate);
    menu->addSeparator();
    // Each choice shows the date as it would print.
    const EraDate date = canvas_.shownDate();
    const struct {
        Numerals numerals;
        const char* name;
        const char* caption;
    } choices[] = {
        {Numerals::Arabic, "arabicNumeralsAction", "算用数字(&A)"},
        {Numerals::FullWidth, "fullWidthNumeralsAction", "全角数字(&W)"},
        {Numerals::Kanji, "kanjiNumeralsAction", "漢数字(&K)"},
    };
    auto* group = new QActionGroup(menu);
    for (const auto& choice : choices) {
        const QString sample = DateText(date.Era, date.Year, date.Month, date.Day, choice.numerals);
        QAction* action = menu->addAction(QString::fromUtf8(choice.caption) + QStringLiteral("　") + sample);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        action->setChecked(layout_.DateNumerals == choice.numerals);
        group->addAction(action);
        const Numerals numerals = choice.numerals;
        connect(action, &QAction::triggered, this, [this, numerals] { setDateNumerals(numerals); });
    }
    return menu;
}

void LayoutEditor::changeLayout(const CertificateLayout& after, const QString& description)
{
    model_.changeLayout(after, description);
}

void LayoutEditor::recordLayoutChange(const CertificateLayout& before, const QString& description)
{
    model_.recordLayoutChange(before, description);
}

void LayoutEditor::applySample(const CertificateLayout& sample, const QString& background, const QString& description)
{
    model_.applySample(sample, background, description);
}

void LayoutEditor::moveItem(MovableItem item, QPoint pos)
{
    model_.moveItem(item, pos);
}

} // namespace tsubasa
