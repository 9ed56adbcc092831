/*
 * Draws and prints a test sheet with edge rulers, a cross and instructions, by which a printer's
 * displacement can be measured. Places are given in millimetres from the sheet's corner, and
 * SheetScale turns them into device pixels. The shift is added once, to that corner, so rulers,
 * cross and texts move together. PrintCalibrationSheet opens the painter, takes the sheet from the
 * device, has DrawCalibrationSheet fill it and reports how the run ended.
 */
#include "render/CalibrationSheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tsubasa {

namespace {

// Millimetres on the sheet to device pixels.
struct SheetScale {
    // Negative on a printer with margins, whose pixel origin is the corner of the printable area.
    QPointF corner; // the sheet's top-left corner, the shift included
    double dotsPerMmX;
    double dotsPerMmY;

    // At 300 dpi a millimetre is 300 / 25.4 = 11.81 dots, so 50 mm lies 590.6 dots from the
    // corner.
    QPointF at(double xMm, double yMm) const { return corner + QPointF(xMm * dotsPerMmX, yMm * dotsPerMmY); }
    // For sizes without a direction, such as pen widths and letter heights; it takes the vertical
    // scale.
    double dots(double mm) const { return mm * dotsPerMmY; }
};

QFont SheetFont(const SheetScale& scale, double heightMm, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // Qt rejects a pixel size of 0, which a very low resolution could round to.
    font.setPixelSize(std::max(1, int(std::lround(scale.dots(heightMm)))));
    font.setBold(bold);
    return font;
}

// Takes tenths of a millimetre, so 15 stands for 1.5 mm. Only positive values get a sign here;
// zero and negative ones stay as OffsetMmText writes them.
QString SignedMm(int tenths)
{
    return (tenths > 0 ? QStringLiteral("+") : QString()) + OffsetMmText(tenths) + QStringLiteral(" mm");
}

// Ticks every millimetre along the top edge (horizontal) or the left edge,
// longer every 5 and 10, numbered every 10.
void DrawRuler(QPainter& painter, const SheetScale& scale, double lengthMm, bool horizontal)
{
    painter.setFont(SheetFont(scale, 2.5));
    const QFontMetricsF metrics(painter.font());
    for (int mm = 0; mm <= int(lengthMm); ++mm) {
        const double tick = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4.5 : 3;
        const QPointF from = horizontal ? scale.at(mm, 0) : scale.at(0, mm);
        const QPointF to = horizontal ? scale.at(mm, tick) : scale.at(tick, mm);
        painter.drawLine(from, to);
        // Zero is the corner where both rulers start, so it gets a tick but no number.
        if (mm % 10 != 0 || mm == 0)
            continue;
        const QString number = QString::number(mm);
        if (horizontal) {
            const QPointF base = scale.at(mm, tick + 0.8);
            // drawText takes the baseline, so the ascent is added to hang the number below its
            // tick, and half its width centres it.
            painter.drawText(QPointF(base.x() - metrics.horizontalAdvance(number) / 2, base.y() + metrics.ascent()),
                             number);
        } else {
            const QPointF base = scale.at(tick + 0.8, mm);
            // Centres the number on its tick: with ascent 20 and descent 6 the baseline goes 7
            // below, and the text reaches 13 either way.
            painter.drawText(QPointF(base.x(), base.y() + (metrics.ascent() - metrics.descent()) / 2), number);
        }
    }
}

} // namespace

// PageAreaOf leaves Sheet empty for a device without a page layout, such as an image; its whole
// surface then counts as the sheet.
QRect SheetOnDevice(const QPaintDevice& device)
{
    const PageArea area = PageAreaOf(device);
    return area.Sheet.isEmpty() ? QRect(QPoint(0, 0), area.Size) : area.Sheet;
}

void DrawCalibrationSheet(QPainter& painter, const QRect& sheet, int dpiX, int dpiY, const CalibrationSheet& info,
                          QPoint shift)
{
    // A zero dpi would make the divisions below divide by zero.
    if (sheet.isEmpty() || dpiX <= 0 || dpiY <= 0)
        return;
    const SheetScale scale{QPointF(sheet.topLeft() + shift), dpiX / 25.4, dpiY / 25.4};
    const double widthMm = sheet.width() / scale.dotsPerMmX;
    const double heightMm = sheet.height() / scale.dotsPerMmY;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen thin(Qt::black);
    thin.setWidthF(scale.dots(0.15));
    painter.setPen(thin);
    DrawRuler(painter, scale, widthMm, true);
    DrawRuler(painter, scale, heightMm, false);

    // The cross, with a ring to find its centre by.
    const double c = kCalibrationCrossMm;
    QPen cross(Qt::black);
    cross.setWidthF(scale.dots(0.2));
    painter.setPen(cross);
    painter.drawLine(scale.at(c - 15, c), scale.at(c + 15, c));
    painter.drawLine(scale.at(c, c - 15), scale.at(c, c + 15));
    const QPointF centre = scale.at(c, c);
    // Separate radii keep the ring round on paper when the two resolutions differ.
    painter.drawEllipse(centre, 3 * scale.dotsPerMmX, 3 * scale.dotsPerMmY);

    painter.setFont(SheetFont(scale, 3.2));
    // arg fills both %1 marks at once; the .0 is literal text, so 50 reads as 50.0.
    const QString place = QStringLiteral("十字の中心：用紙の左端から %1.0 mm、上端から %1.0 mm")
                              .arg(kCalibrationCrossMm);
    const QPointF label = scale.at(c + 17, c - 1.5);
    painter.drawText(label, place);

    // What the sheet is and what to do with it, below the cross.
    const double left = 20;
    const double top = c + 25;
    // At least 40 mm wide, so that the text still has room to wrap on a narrow sheet.
    const QRectF room(scale.at(left, top), scale.at(std::max(left + 40, widthMm - 15), heightMm - 10));
    painter.setFont(SheetFont(scale, 5, true));
    QRectF used;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("位置の調整用の用紙"),
                     &used);
    // One arg call with four texts fills them in a single pass, so a percent sign in a printer's
    // name is not taken for a mark. The instructions fill their own %1 before the two are joined.
    const QString text = QStringLiteral("用紙：%1\nプリンタ：%2\nこの用紙の調整：右へ %3、下へ %4\n\n")
                             .arg(info.Paper, info.Printer, SignedMm(info.Offset.RightTenths),
                                  SignedMm(info.Offset.DownTenths))
                         + QStringLiteral(
                               "1. 用紙の左端から十字の縦線まで、用紙の上端から十字の横線までを定規で測ります。\n"
                               "2. どちらも %1.0 mm なら、調整は要りません。\n"
                               "3. ずれていたら、プリンタ設定の「位置の調整」の値を、ずれた分だけ逆向きに直します"
                               "（右・下が＋）。例：十字が右に 1.5 mm ずれていたら「右へ」を 1.5 減らし、"
                               "上に 1.0 mm ずれていたら「下へ」を 1.0 増やします。\n"
                               "4. もう一度この用紙を印刷して確かめ、OK で閉じます。")
                               .arg(kCalibrationCrossMm);
    painter.setFont(SheetFont(scale, 3.5));
    // Starts 3 mm below the height the heading really took, wrapped lines included.
    painter.drawText(room.adjusted(0, used.height() + scale.dots(3), 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

// info.Offset is only written on the sheet; the marks are moved by shift alone, so the caller must
// pass two values that agree.
PrintRunResult PrintCalibrationSheet(QPagedPaintDevice& device, const CalibrationSheet& info, QPoint shift)
{
    PrintRunResult result;
    QPainter painter;
    if (!painter.begin(&device)) {
        result.ok = false;
        result.message = QStringLiteral("印刷を開始できませんでした");
        return result;
    }
    DrawCalibrationSheet(painter, SheetOnDevice(device), device.logicalDpiX(), device.logicalDpiY(), info, shift);
    result.pagesPrinted = 1;
    // Output may fail only when the job is closed; the page then still counts as drawn, but ok is
    // false.
    if (!painter.end()) {
        result.ok = false;
        result.message = QStringLiteral("印刷を終了できませんでした");
    }
    return result;
}

} // namespace tsubasa
