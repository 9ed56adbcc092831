#pragma once
// Where a prepared page puts each of its items, worked out from the same
// fonts and places that draw them, without drawing: the designer finds the
// item under the mouse, and the number of the date under it, in these.
#include "render/CertificateRenderer.h"

#include <QRect>
#include <QString>
#include <array>

namespace tsubasa {

// The three numbers of the date that can be changed in place.
enum class DateField { Year, Month, Day };
inline constexpr std::array<DateField, 3> kDateFields{DateField::Year, DateField::Month, DateField::Day};

// The date text as DateText writes it, with where each number stands in it
// (its first character and length).
struct DateTextSpans {
    QString Text;
    struct Span {
        int From = 0;
        int Length = 0;
    };
    std::array<Span, 3> Numbers; // by DateField
};
DateTextSpans DateSpans(const QString& era, int year, int month, int day, Numerals numerals);

// The box each item of a page takes, in the page's device pixels: for a
// text the run of its characters from its top-left corner (one line as
// wide as its advance, or one column as high as its advances), for the
// seal its picture's rectangle. Empty for an item that is not drawn.
struct PageItemRects {
    EnumArray<CertificateText, QRect, 5> Labels;
    QRect Term;
    QRect Date;
    std::array<QRect, 3> DateNumbers; // by DateField, within Date
    QRect Seal;
};

// The boxes of drawing with these texts; dateSpans gives the numbers'
// places in drawing.DateText.
PageItemRects ItemRects(const PageDrawing& drawing, const QString& grade, const QString& name, const QString& body,
                        const DateTextSpans& dateSpans);

} // namespace tsubasa
