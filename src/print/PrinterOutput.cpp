/*
 * Works out where a QPrinter's pages go and compares its paper with the certificate's. OutputOf()
 * finds the destination, and ShiftOn() relies on it to move only pages bound for a printer.
 * HasCertificatePaper() tests the same two settings that PutCertificatePaper() writes, and
 * OtherPaperQuestion() puts a mismatch into words.
 */
#include "print/PrinterOutput.h"

#include "layout/CertificateLayout.h"
#include "render/CertificateRenderer.h"

#include <QPaintEngine>
#include <QPrinter>
#include <cmath>

namespace tsubasa {

// The preview is tested first, because a previewed printer can have the native format and no file
// name and would then pass for a real one.
PrinterOutput OutputOf(QPrinter& printer)
{
    // While the preview draws, the printer's paint engine is the preview's,
    // which records pictures.
    if (const QPaintEngine* engine = printer.paintEngine(); engine && engine->type() == QPaintEngine::Picture)
        return PrinterOutput::Preview;
    // Both are tested because a printer in native format still writes to a file once it has an
    // output file name.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return PrinterOutput::File;
    return PrinterOutput::Printer;
}

QPoint ShiftOn(QPrinter& printer, PrinterOffset offset)
{
    if (OutputOf(printer) != PrinterOutput::Printer)
        return QPoint();
    return OffsetOnDevice(offset, printer.logicalDpiX(), printer.logicalDpiY());
}

bool SamePaper(const QPageSize& a, const QPageSize& b)
{
    // All custom sizes share one id, so equal Custom ids prove nothing and the measurements
    // decide. 210 x 297 mm matches 209.9 x 297.0, but not 215.9 x 279.4, where both sides differ
    // by more than 1 mm.
    if (a.id() != QPageSize::Custom && a.id() == b.id())
        return true;
    const QSizeF one = a.size(QPageSize::Millimeter);
    const QSizeF other = b.size(QPageSize::Millimeter);
    return std::abs(one.width() - other.width()) <= 1.0 && std::abs(one.height() - other.height()) <= 1.0;
}

void PutCertificatePaper(QPrinter& printer, const CertificateLayout& layout)
{
    printer.setPageSize(PageSizeFor(layout.Paper));
    printer.setPageOrientation(PaperOrientation(layout));
}

bool HasCertificatePaper(QPrinter& printer, const CertificateLayout& layout)
{
    const QPageLayout page = printer.pageLayout();
    return SamePaper(page.pageSize(), PageSizeFor(layout.Paper)) && page.orientation() == PaperOrientation(layout);
}

namespace {

QString PaperCaption(PaperSize paper)
{
    // ISO has B4 and B5 sheets of other dimensions, so the caption says which kind is meant.
    const bool jis = paper == PaperSize::B4 || paper == PaperSize::B5;
    return PaperSizeName(paper) + (jis ? QStringLiteral(" (JIS)") : QString());
}

QString TurnedName(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? QStringLiteral("横") : QStringLiteral("縦");
}

} // namespace

QString OtherPaperQuestion(QPrinter& printer, const CertificateLayout& layout)
{
    const QPageLayout page = printer.pageLayout();
    const QString certificate = PaperCaption(layout.Paper)
                                + QStringLiteral("（%1）").arg(TurnedName(PaperOrientation(layout)));
    const QString chosen = page.pageSize().name() + QStringLiteral("（%1）").arg(TurnedName(page.orientation()));
    // Both texts go in through one arg() call, so a % sign inside a printer's own paper name is
    // not taken for a place marker.
    return QStringLiteral("印刷ダイアログで %1 の用紙が選ばれています。\n"
                          "認証状は %2 の用紙に合わせて作られています。\n\n"
                          "%2 の用紙に印刷しますか？\n"
                          "「いいえ」を選ぶと印刷を中止します。")
        .arg(chosen, certificate);
}

} // namespace tsubasa
