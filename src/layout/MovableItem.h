#pragma once
// The items a teacher moves on the certificate, and their places in a
// layout.
#include "layout/CertificateLayout.h"

#include <QPoint>
#include <QString>
#include <array>

namespace tsubasa {

// What can be moved on the certificate. The five text items come first,
// in the order of CertificateText.
enum class MovableItem { GradeClass, Name, Body, School, Principal, DatePanel, Term, Seal };
inline constexpr std::array<MovableItem, 8> kMovableItems{
    MovableItem::GradeClass, MovableItem::Name,      MovableItem::Body, MovableItem::School,
    MovableItem::Principal,  MovableItem::DatePanel, MovableItem::Term, MovableItem::Seal};

// The undo caption of an item ("氏名", "日付" …).
QString MovableItemName(MovableItem item);
// An item's place in the layout (the date panel's is not kept in files).
QPoint ItemPos(const CertificateLayout& layout, MovableItem item);
void SetItemPos(CertificateLayout& layout, MovableItem item, QPoint pos);
// Whether two layouts differ in what the user can change on the designer.
bool SameEditableLayout(const CertificateLayout& a, const CertificateLayout& b);
// Copies what the user can change on the designer from one layout to another.
void CopyEditableLayout(const CertificateLayout& from, CertificateLayout& to);

} // namespace tsubasa
