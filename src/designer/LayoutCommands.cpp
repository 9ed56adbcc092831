/*
 * Undo steps for the designer: each command keeps the state before and after one change and puts
 * either back on undo or redo. Layout steps copy a snapshot into the shared layout and then have
 * the canvas apply it, while date and text steps go straight to the canvas. The helpers name the
 * items, read and write their places, and compare two layouts over the same fields that a layout
 * step copies.
 */
#include "designer/LayoutCommands.h"

namespace tsubasa {

namespace {

QString editableTextName(EditableText which)
{
    // Without a default case a compiler can warn when a new text has no name here.
    switch (which) {
    case EditableText::Body:
        return QStringLiteral("本文");
    case EditableText::School:
        return QStringLiteral("学校名");
    case EditableText::Principal:
        return QStringLiteral("校長名");
    case EditableText::Era:
        return QStringLiteral("元号");
    case EditableText::Term:
        return QStringLiteral("学期");
    }
    return QString();
}

// Must list the same fields as SameEditableLayout: one compared but not copied would still differ
// after undo, and one copied but not compared could change unnoticed. What is not listed keeps its
// current value in to.
void copyEditablePart(const CertificateLayout& from, CertificateLayout& to)
{
    to.Labels = from.Labels;
    to.DateLabels = from.DateLabels;
    to.Term = from.Term;
    to.SealPos = from.SealPos;
    to.DatePanelPos = from.DatePanelPos;
    to.DateNumerals = from.DateNumerals;
    to.SetOrientation(from.Orientation);
    to.Paper = from.Paper;
    to.Fit = from.Fit;
}

} // namespace

QString MovableItemName(MovableItem item)
{
    switch (item) {
    case MovableItem::GradeClass:
        return QStringLiteral("学年・組");
    case MovableItem::Name:
        return QStringLiteral("氏名");
    case MovableItem::Body:
        return QStringLiteral("本文");
    case MovableItem::School:
        return QStringLiteral("学校名");
    case MovableItem::Principal:
        return QStringLiteral("校長名");
    case MovableItem::DatePanel:
        return QStringLiteral("日付");
    case MovableItem::Term:
        return QStringLiteral("学期");
    case MovableItem::Seal:
        return QStringLiteral("印");
    }
    return QString();
}

// The five text items come first, in the order of CertificateText.
static_assert(int(MovableItem::GradeClass) == int(CertificateText::GradeClass)
              && int(MovableItem::Principal) == int(CertificateText::Principal));

QPoint ItemPos(const CertificateLayout& layout, MovableItem item)
{
    switch (item) {
    case MovableItem::DatePanel:
        return layout.DatePanelPos;
    case MovableItem::Term:
        return layout.Term.Pos;
    case MovableItem::Seal:
        return layout.SealPos;
    default:
        // The assertion above pins only the first and last text item, so those between must keep
        // the same order too. Body, for example, is 2 here and is looked up as CertificateText(2).
        // A new item that is not a text needs its own case, or it would be cast to a text number.
        return layout.Labels[CertificateText(int(item))].Pos;
    }
}

void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos)
{
    switch (item) {
    case MovableItem::DatePanel:
        layout.DatePanelPos = pos;
        break;
    case MovableItem::Term:
        layout.Term.Pos = pos;
        break;
    case MovableItem::Seal:
        layout.SealPos = pos;
        break;
    default:
        layout.Labels[CertificateText(int(item))].Pos = pos;
        break;
    }
}

bool SameEditableLayout(const CertificateLayout& a, const CertificateLayout& b)
{
    return a.Labels == b.Labels && a.DateLabels == b.DateLabels && a.Term == b.Term && a.SealPos == b.SealPos
           && a.DatePanelPos == b.DatePanelPos && a.DateNumerals == b.DateNumerals && a.Orientation == b.Orientation
           && a.Paper == b.Paper && a.Fit == b.Fit;
}

// Both snapshots are copied, but layout and canvas are held by reference and must outlive the undo
// stack.
LayoutChange::LayoutChange(CertificateLayout& layout, CertificateCanvas& canvas, const CertificateLayout& before,
                           const CertificateLayout& after, const QString& description)
    : QUndoCommand(description)
    , layout_(layout)
    , canvas_(canvas)
    , before_(before)
    , after_(after)
{
}

SampleChange::SampleChange(CertificateLayout& layout, CertificateCanvas& canvas, const CertificateLayout& before,
                           const CertificateLayout& after, const QString& backgroundBefore,
                           const QString& backgroundAfter, const QString& description)
    : LayoutChange(layout, canvas, before, after, description)
    , canvas_(canvas)
    , backgroundBefore_(backgroundBefore)
    , backgroundAfter_(backgroundAfter)
{
}

void SampleChange::undo()
{
    LayoutChange::undo();
    // The picture is shown again only if the step changed it.
    if (backgroundBefore_ != backgroundAfter_)
        canvas_.showBackgroundFile(backgroundBefore_);
}

void SampleChange::redo()
{
    LayoutChange::redo();
    if (backgroundBefore_ != backgroundAfter_)
        canvas_.showBackgroundFile(backgroundAfter_);
}

void LayoutChange::show(const CertificateLayout& snapshot)
{
    // The layout is filled first, as applyLayout is handed no snapshot.
    copyEditablePart(snapshot, layout_);
    canvas_.applyLayout();
}

DateChange::DateChange(CertificateCanvas& canvas, const EraDate& before, const EraDate& after, int mergeKey)
    : QUndoCommand(QStringLiteral("日付の変更"))
    , canvas_(canvas)
    , before_(before)
    , after_(after)
    , mergeKey_(mergeKey)
{
}

bool DateChange::mergeWith(const QUndoCommand* other)
{
    // Qt merges only commands whose ids are equal and not -1, so the cast holds as long as no
    // other command class returns kDateChangeId.
    const auto* next = static_cast<const DateChange*>(other);
    if (next->mergeKey_ != mergeKey_)
        return false;
    // before_ stays, so day 1 to 2 followed by 2 to 3 becomes one step, and its undo returns to 1.
    after_ = next->after_;
    return true;
}

TextChange::TextChange(CertificateCanvas& canvas, EditableText which, const QString& before, const QString& after)
    : QUndoCommand(editableTextName(which) + QStringLiteral("の書き換え"))
    , canvas_(canvas)
    , which_(which)
    , before_(before)
    , after_(after)
{
}

} // namespace tsubasa
