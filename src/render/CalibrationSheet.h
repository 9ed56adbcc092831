#pragma once
// 調整用の用紙: the sheet a teacher prints to see where a printer puts the
// page. A cross at a known place on the sheet and millimetre rulers along
// its top and left edges, all placed from the sheet's own corner (not the
// printable area's), so that the distance of the printed cross from the
// paper's edges shows how far the printer moves the page.
#include "data/PrinterOffsets.h"
#include "render/CertificateRenderer.h"

#include <QPoint>
#include <QRect>
#include <QString>
class QPainter;
class QPagedPaintDevice;

namespace tsubasa {

// The cross's centre lies this far from the sheet's left and top edges.
constexpr int kCalibrationCrossMm = 50;

// What the sheet says besides its marks.
struct CalibrationSheet {
    QString Paper;        // the paper's name as the dialog shows it
    QString Printer;      // the printer's name
    PrinterOffset Offset; // the correction it is printed with
};

// Draws the sheet. sheet: the whole sheet in the device's pixels (its
// corner left of and above the printable area on a printer with margins);
// every mark is moved by shift (device dots) as a certificate page is.
void DrawCalibrationSheet(QPainter& painter, const QRect& sheet, int dpiX, int dpiY, const CalibrationSheet& info,
                          QPoint shift = QPoint());

// The whole sheet of a device as it is set up now, in its pixels.
QRect SheetOnDevice(const QPaintDevice& device);

// Prints one calibration sheet on device, moved by shift.
PrintRunResult PrintCalibrationSheet(QPagedPaintDevice& device, const CalibrationSheet& info, QPoint shift);

} // namespace tsubasa
