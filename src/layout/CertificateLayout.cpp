#include "layout/CertificateLayout.h"

#include <QtGlobal>
#include <cstdlib>
#include <limits>

namespace tsubasa {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// numerator * factor / divisor, rounded to the nearest whole number with
// halves away from zero. File values may be any 32-bit number, so the
// arithmetic is done in 64 bits and the result kept within int.
qint64 MulDivRounded(qint64 numerator, qint64 factor, qint64 divisor)
{
    const qint64 product = numerator * factor;
    const qint64 magnitude = (2 * std::llabs(product) + divisor) / (2 * divisor);
    return product < 0 ? -magnitude : magnitude;
}

int ClampedToInt(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

LayoutItem Item(int left, int top, const QString& face, int height, bool bold = false)
{
    LayoutItem item;
    item.Pos = QPoint(left, top);
    item.Font.Face = face;
    item.Font.Height = height;
    item.Font.Bold = bold;
    return item;
}

// Windows' default system colours (indexes of GetSysColor), as a Windows 10
// desktop shows them. Layout files only ever hold window text, but a
// hand-edited file may name any of them.
QRgb SystemColor(int index)
{
    static const QRgb colors[] = {
        0xC8C8C8, // 0 scroll bar
        0x000000, // 1 desktop
        0x99B4D1, // 2 active caption
        0xBFCDDB, // 3 inactive caption
        0xF0F0F0, // 4 menu
        0xFFFFFF, // 5 window
        0x646464, // 6 window frame
        0x000000, // 7 menu text
        0x000000, // 8 window text
        0x000000, // 9 caption text
        0xB4B4B4, // 10 active border
        0xF4F7FC, // 11 inactive border
        0xABABAB, // 12 application workspace
        0x0078D7, // 13 highlight
        0xFFFFFF, // 14 highlight text
        0xF0F0F0, // 15 button face
        0xA0A0A0, // 16 button shadow
        0x6D6D6D, // 17 grey text
        0x000000, // 18 button text
        0x000000, // 19 inactive caption text
        0xFFFFFF, // 20 button highlight
        0x696969, // 21 3-D dark shadow
        0xE3E3E3, // 22 3-D light
        0x000000, // 23 tool tip text
        0xFFFFE1, // 24 tool tip background
        0x000000, // 25 unused
        0x0066CC, // 26 hot-tracked item
        0xB9D1EA, // 27 active caption gradient
        0xD7E4F2, // 28 inactive caption gradient
        0x3399FF, // 29 menu highlight
        0xF0F0F0, // 30 menu bar
    };
    if (index < 0 || index >= int(sizeof colors / sizeof colors[0]))
        return 0x000000;
    return colors[index];
}

} // namespace

int LayoutFont::SizePt() const
{
    return PointsFromHeight(Height);
}

void LayoutFont::SetSizePt(int points)
{
    Height = HeightFromPoints(points);
}

bool LayoutFont::operator==(const LayoutFont& o) const
{
    return Face == o.Face && Height == o.Height && Color == o.Color && Bold == o.Bold && Italic == o.Italic
           && Underline == o.Underline && StrikeOut == o.StrikeOut && Vertical == o.Vertical;
}

CertificateLayout::CertificateLayout()
    : Labels{{Item(41, 68, kMincho, -27),        // grade and class
              Item(159, 101, kPGothic, -40),     // name
              Item(56, 168, kMincho, -27, true), // body
              Item(51, 316, kMincho, -16),       // school
              Item(217, 307, kMincho, -27, true)}}
    ,                                        // principal
    DateLabels{{Item(6, 12, kMincho, -21),   // era
                Item(125, 12, kMincho, -21), // 年
                Item(196, 12, kMincho, -21), // 月
                Item(271, 12, kMincho, -21)}}
    , // 日
    Term(Item(368, 72, kMincho, -19))
{
}

bool CertificateLayout::operator==(const CertificateLayout& o) const
{
    return Labels == o.Labels && DateLabels == o.DateLabels && Term == o.Term && TermWidth == o.TermWidth
           && SealPos == o.SealPos && SealSize == o.SealSize && DatePanelPos == o.DatePanelPos
           && DatePanelSize == o.DatePanelSize && BackgroundRect == o.BackgroundRect && DateNumerals == o.DateNumerals
           && Orientation == o.Orientation;
}

QSize ClientSizeFor(PageOrientation orientation)
{
    const int background = kClientHeight - kToolBarHeight;
    if (orientation == PageOrientation::Portrait)
        return QSize(background, kToolBarHeight + kClientWidth);
    return QSize(kClientWidth, kClientHeight);
}

void CertificateLayout::SetOrientation(PageOrientation orientation)
{
    Orientation = orientation;
    const QSize client = ClientSizeFor(orientation);
    BackgroundRect = QRect(0, kToolBarHeight, client.width(), client.height() - kToolBarHeight);
}

int PointsFromHeight(int height, int ppi)
{
    return ClampedToInt(MulDivRounded(-qint64(height), 72, ppi));
}

int HeightFromPoints(int points, int ppi)
{
    return ClampedToInt(-MulDivRounded(points, ppi, 72));
}

QColor ColorFromWin(qint32 color)
{
    // System colours carry the index in the low byte under a negative top
    // byte (0xFF000008 is window text; 0x80000008 is the same in the
    // Windows API's own spelling).
    if (color < 0)
        return QColor(SystemColor(color & 0xFF));
    const quint32 bgr = quint32(color) & 0xFFFFFF;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

qint32 WinFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return qint32(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

QFont QtFontFor(const LayoutFont& font, int height)
{
    QFont result(font.Face);
    // A positive height is a cell height on Windows (internal leading
    // included); the character is a little smaller there, but no layout
    // file this program writes holds one, so the cell height serves as the
    // pixel size. Zero means "default size" to Windows: 12 pt at 96 ppi.
    qint64 pixels = qAbs(qint64(height));
    if (pixels == 0)
        pixels = 16;
    result.setPixelSize(ClampedToInt(pixels));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

} // namespace tsubasa
