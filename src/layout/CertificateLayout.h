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
#include <array>

constexpr int kScreenPpi = 96;          // the designer's pixels per inch
constexpr int kClientWidth = 512;       // designer client area
constexpr int kClientHeight = 393;
constexpr int kToolBarHeight = 29;
constexpr qint32 kWindowTextColor = -16777208; // system colour "window text"

struct LayoutFont {
    QString Face;
    int Height = -27;                 // pixels at 96 ppi; negative = character height
    qint32 Color = kWindowTextColor;  // 0x00BBGGRR, or negative system colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    int SizePt() const;            // -Height * 72 / 96, halves away from zero
    void SetSizePt(int points);    // Height = -(points * 96 / 72), halves away from zero
    bool operator==(const LayoutFont& o) const;
};

struct LayoutItem {
    QPoint Pos; // top-left, relative to the parent (client area, or the date panel)
    LayoutFont Font;
    bool operator==(const LayoutItem& o) const { return Pos == o.Pos && Font == o.Font; }
};

// Indexes of ArLabel1.
enum LabelIndex { kGradeLabel = 0, kNameLabel = 1, kBodyLabel = 2, kSchoolLabel = 3, kPrincipalLabel = 4 };

struct CertificateLayout {
    std::array<LayoutItem, 5> ArLabel1; // grade1, name1, ninsho1, Label8, Label9
    std::array<LayoutItem, 4> ArLabel2; // label4 (era), Label5 年, Label6 月, Label7 日 - relative to the date panel
    LayoutItem Term;                    // gakki1
    int TermWidth = 129;
    QPoint SealPos{384, 288};           // Image1
    QSize SealSize{65, 60};
    QPoint DatePanelPos{120, 225};      // date1 (not kept in the layout files)
    QSize DatePanelSize{297, 41};
    QRect BackgroundRect{0, kToolBarHeight, kClientWidth, kClientHeight - kToolBarHeight};

    CertificateLayout(); // the built-in places and fonts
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
