/*
 * Gives the items a user can move one way in, whichever field of CertificateLayout holds each
 * place. ItemPos and SetItemPos choose the field by the same switch, so a place set through one
 * reads back through the other. SameEditableLayout and CopyEditableLayout work on one shared set
 * of fields, so a copied layout compares as the same.
 */
#include "layout/MovableItem.h"

namespace tsubasa {

// The default branches below cast a MovableItem straight to CertificateText, so the text items
// need equal numbers in both enums, from GradeClass at 0 to Principal at 4.
static_assert(int(MovableItem::GradeClass) == int(CertificateText::GradeClass)
              && int(MovableItem::Principal) == int(CertificateText::Principal));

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
        return layout.Labels[CertificateText(int(item))].Pos;
    }
}

void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos)
{
    switch (item) {
    case MovableItem::DatePanel:
        // Date labels are placed relative to the panel, so they move along without a change to
        // their own places.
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
    // Sizes, TermWidth and BackgroundRect are not compared, unlike in operator==.
    return a.Labels == b.Labels && a.DateLabels == b.DateLabels && a.Term == b.Term && a.SealPos == b.SealPos
           && a.DatePanelPos == b.DatePanelPos && a.DateNumerals == b.DateNumerals && a.Orientation == b.Orientation
           && a.Paper == b.Paper && a.Fit == b.Fit;
}

void CopyEditableLayout(const CertificateLayout& from, CertificateLayout& to)
{
    to.Labels = from.Labels;
    to.DateLabels = from.DateLabels;
    to.Term = from.Term;
    to.SealPos = from.SealPos;
    to.DatePanelPos = from.DatePanelPos;
    to.DateNumerals = from.DateNumerals;
    // Also recomputes BackgroundRect, which a plain assignment would leave in the old shape;
    // portrait gives 364 × 512 at y 29.
    to.SetOrientation(from.Orientation);
    to.Paper = from.Paper;
    to.Fit = from.Fit;
}

} // namespace tsubasa
