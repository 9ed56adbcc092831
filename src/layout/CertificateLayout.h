#pragma once
// The movable items of the certificate: places (designer client pixels) and
// fonts. The designer window shows it, the layout files keep it, printing
// scales it onto the page.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include "data/CertificateDate.h"
#include "layout/EnumArray.h"

#include <array>

namespace tsubasa {

constexpr int kScreenPpi = 96;    // the designer's pixels per inch
constexpr int kClientWidth = 512; // designer client area
constexpr int kClientHeight = 393;
constexpr int kToolBarHeight = 29;
constexpr qint32 kWindowTextColor = -16777208; // system colour "window text"

// What a layout file may hold: places the designer and the page can show
// (before scaling) and font sizes a person would use. A record with a value
// outside them is broken, like one with a field that is no number; within
// them no arithmetic on a place or a size can overflow.
constexpr int kMinLayoutCoordinate = -32768;
constexpr int kMaxLayoutCoordinate = 32767;
constexpr int kMinFontPoints = 1;
constexpr int kMaxFontPoints = 999;

struct LayoutFont {
    QString Face;
    int Height = -27;                // pixels at 96 ppi; negative = character height
    qint32 Color = kWindowTextColor; // 0x00BBGGRR, or negative system colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool Vertical = false; // 縦書き: one column, top to bottom

    int SizePt() const;         // -Height * 72 / 96, halves away from zero
    void SetSizePt(int points); // Height = -(points * 96 / 72), halves away from zero
    bool operator==(const LayoutFont& o) const;
};

struct LayoutItem {
    QPoint Pos; // top-left, relative to the parent (client area, or the date panel)
    LayoutFont Font;
    bool operator==(const LayoutItem& o) const { return Pos == o.Pos && Font == o.Font; }
};

// The five text items of the certificate, in the layout file's record order.
enum class CertificateText { GradeClass, Name, Body, School, Principal };
inline constexpr std::array<CertificateText, 5> kCertificateTexts{CertificateText::GradeClass, CertificateText::Name,
                                                                  CertificateText::Body, CertificateText::School,
                                                                  CertificateText::Principal};

// The four labels of the date panel, in the layout file's record order.
enum class DatePart { Era, Year, Month, Day };
inline constexpr std::array<DatePart, 4> kDateParts{DatePart::Era, DatePart::Year, DatePart::Month, DatePart::Day};

// The shape of the certificate. Landscape is the background area 512 × 364
// below the tool bar; portrait turns it to 364 × 512.
enum class PageOrientation { Landscape, Portrait };

// The designer's client area for an orientation: the background with the
// tool bar strip above it.
QSize ClientSizeFor(PageOrientation orientation);

struct CertificateLayout {
    EnumArray<CertificateText, LayoutItem, 5> Labels;
    EnumArray<DatePart, LayoutItem, 4> DateLabels; // relative to the date panel
    LayoutItem Term;
    int TermWidth = 129;
    QPoint SealPos{384, 288};
    QSize SealSize{65, 60};
    QPoint DatePanelPos{120, 225}; // not kept in the layout files
    QSize DatePanelSize{297, 41};
    QRect BackgroundRect{0, kToolBarHeight, kClientWidth, kClientHeight - kToolBarHeight};
    // How the date and the grade-and-class line write their numbers.
    Numerals DateNumerals = Numerals::Arabic;
    PageOrientation Orientation = PageOrientation::Landscape;

    CertificateLayout(); // the built-in places and fonts
    // Turns the certificate (the background area follows); places stay.
    void SetOrientation(PageOrientation orientation);
    QSize ClientSize() const { return ClientSizeFor(Orientation); }
    bool operator==(const CertificateLayout& o) const;
};

// Whole number of points or pixels, rounded with halves away from zero.
int PointsFromHeight(int height, int ppi = kScreenPpi);
int HeightFromPoints(int points, int ppi = kScreenPpi);

// The colour a Windows colour value stands for (system colours mapped to
// their usual values: window text is black).
QColor ColorFromWin(qint32 color);
qint32 WinFromColor(const QColor& color);

// The Qt font for an item at a pixel height (negative = character height):
// face through the substitutions, bold, italic, underline, strike-out.
QFont QtFontFor(const LayoutFont& font, int height);

} // namespace tsubasa
