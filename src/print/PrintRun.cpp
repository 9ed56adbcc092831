/*
 * Carries a print request from a window through its checks and questions to the printer, the
 * preview or a PDF file. Each route first builds a CertificateSource from the context, gathers
 * warnings for the page area it will draw on, and then renders. Printer and preview meet in
 * PrintCertificatesOn, which adapts the pages to the kind of output; the PDF route calls ExportPdf
 * and needs no printer. Dialogs and messages go through Prompts, and printer access is held by a
 * PrinterSession::Use until the route returns.
 */
#include "print/PrintRun.h"

#include "data/Logging.h"
#include "data/Product.h"
#include "print/PrinterSession.h"
#include "render/PdfTextLayer.h"
#include "print/PrinterOutput.h"
#include "widgets/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace tsubasa {

namespace {

// Works on its own copy and drops any range set before; preview and PDF use it, while print() sets
// the chosen range instead.
PrintQueue WholeQueue(PrintQueue queue)
{
    queue.FromPage = 1;
    queue.ToPage = queue.Count();
    return queue;
}

// No warnings must give an empty string, not the bare question, since goesOn takes empty as
// nothing to ask.
QString WithQuestion(const QString& warnings, const QString& question)
{
    return warnings.isEmpty() ? QString() : warnings + QStringLiteral("\n\n") + question;
}

} // namespace

PageAdjust PageAdjustOn(QPrinter& printer, const PrinterOffsetTable& offsets, Placement fit)
{
    PageAdjust adjust;
    switch (OutputOf(printer)) {
    case PrinterOutput::Printer:
        // The correction is stored per printer name and converted for each axis by itself, as the
        // two resolutions may differ.
        adjust.Shift = OffsetOnDevice(offsets.Find(printer.printerName()), printer.logicalDpiX(),
                                      printer.logicalDpiY());
        break;
    case PrinterOutput::Preview:
        adjust.PrintableEdge = fit == Placement::Sheet;
        break;
    case PrinterOutput::File:
        break;
    }
    return adjust;
}

PrintRunResult PrintCertificatesOn(QPrinter& printer, const CertificateSource& source, const PrintQueue& queue,
                                   const PrinterOffsetTable& offsets, const PageProgress& progress)
{
    // The preview draws through a paint engine of its own and writes no file.
    const bool toPdfFile = OutputOf(printer) == PrinterOutput::File && printer.outputFormat() == QPrinter::PdfFormat
                           && !printer.outputFileName().isEmpty();
    // Collected during drawing for the correction that follows; for other outputs a null pointer
    // is passed and nothing is recorded.
    DrawnTexts drawn;
    const PrintRunResult result = PrintCertificates(printer, source, queue, progress, toPdfFile ? &drawn : nullptr,
                                                    PageAdjustOn(printer, offsets, source.Layout.Fit));
    // A file that cannot be corrected stays as Qt wrote it: its pages are whole.
    if (toPdfFile && result.pagesPrinted > 0 && !CorrectPdfFileTextLayer(printer.outputFileName(), drawn))
        qCWarning(lcPdf).noquote() << "text layer not corrected, kept as written:" << printer.outputFileName();
    return result;
}

QString PdfSavedMessage(const QString& path, int pages)
{
    // The path is filled in last, so that a "%1" in a file name is not taken for the page count.
    return QStringLiteral("%1 枚の認証状を PDF ファイルに保存しました。\n%2")
        .arg(pages)
        .arg(QDir::toNativeSeparators(path));
}

QString PrintedReport(const PrintDestination& destination, int pages, bool cancelled)
{
    const QString sent = destination.file ? QStringLiteral("%1 枚の認証状をファイル( %2 )に印刷しました。")
                                                .arg(pages)
                                                .arg(QDir::toNativeSeparators(destination.name))
                                          : QStringLiteral("%1 枚の認証状をプリンタ「%2」に送りました。")
                                                .arg(pages)
                                                .arg(destination.name);
    // For a stopped run pages is what went out before the stop, so the notice of stopping comes
    // first and the count still follows.
    return cancelled ? QStringLiteral("印刷を中止しました。") + sent : sent;
}

QString MissingBackgroundWarning(const QString& backgroundFile)
{
    // isFile() is false for a folder as well, so a path that now names a folder is reported as
    // missing.
    if (backgroundFile.isEmpty() || QFileInfo(backgroundFile).isFile())
        return QString();
    return QStringLiteral("背景画像のファイル( %1 )がありません。\n"
                          "認証状は背景画像なしで表示・印刷されます。ファイルを元の場所に戻すか、"
                          "名称設定の「背景画像の指定」で指定し直してください。")
        .arg(QDir::toNativeSeparators(backgroundFile));
}

// Context and prompts are kept by reference, so both have to outlive the run.
PrintRun::PrintRun(const PrintContext& context, Prompts& prompts, QWidget* parent, const QString& checkTitle,
                   bool checksAsInformation)
    : ctx_(context)
    , prompts_(prompts)
    , parent_(parent)
    , checkTitle_(checkTitle)
    , checksAsInformation_(checksAsInformation)
{
}

// For what stops a run before it starts: the window that made the run chooses title and tone,
// unlike tell(), which uses the program's name.
void PrintRun::tellCheck(const QString& text)
{
    prompts_.tell(parent_, checkTitle_, text,
                  checksAsInformation_ ? Prompts::Tone::Information : Prompts::Tone::Warning);
}

void PrintRun::tell(const QString& text, bool information)
{
    prompts_.tell(parent_, AppTitle, text, information ? Prompts::Tone::Information : Prompts::Tone::Warning);
}

bool PrintRun::checkPrinterInstalled()
{
    if (!prompts_.printerNames().isEmpty())
        return true;
    tellCheck(kNoPrinterMessage);
    return false;
}

// Tells the user about a failure itself, so callers only have to leave when it returns false.
bool PrintRun::prepareSource(CertificateSource* source)
{
    QString error;
    if (PrepareCertificateSource(ctx_.ini, ctx_.layout, ctx_.sealPath, source, &error))
        return true;
    tellCheck(error);
    return false;
}

QString PrintRun::warningsFor(const CertificateSource& source, const PrintQueue& queue, const PageArea& area,
                              QPoint shift) const
{
    QStringList warnings{MissingBackgroundWarning(ctx_.ini.BackgroundFile),
                         OverflowWarning(FindOverflowingPages(source, queue, area, shift))};
    // Empty entries have to go before joining: they would leave stray blank lines, and two of them
    // would make a non-empty text that asks a question about nothing.
    warnings.removeAll(QString());
    return warnings.join(QStringLiteral("\n\n"));
}

// Does it ask "are you sure" when something is amiss, and does the teacher go on?
static bool goesOn(Prompts& prompts, QWidget* parent, const QString& question)
{
    // An empty question goes on without showing a box. Otherwise only Yes goes on, and No is the
    // default button.
    return question.isEmpty()
           || prompts.ask(parent, AppTitle, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                          Prompts::Tone::Warning)
                  == QMessageBox::Yes;
}

// The order matters: the dialog settles printer, paper and pages, and only then can the warnings
// be worked out for exactly what will be printed.
PrintRun::Outcome PrintRun::print(PrintQueue entries)
{
    if (!checkPrinterInstalled())
        return Outcome::NoPrinter;
    // The printer and settings chosen in the print dialog stay through the
    // run, whatever the printer-list watcher sees meanwhile.
    const PrinterSession::Use use(ctx_.printers);
    QPrinter& printer = use.printer();
    // The print dialog shows, and the job asks for, the certificate's paper.
    PutCertificatePaper(printer, ctx_.layout);
    const std::optional<PageRange> pages = prompts_.choosePages(parent_, printer, entries.Count());
    if (!pages)
        return Outcome::Done;
    // The dialog lets the teacher pick another paper. Yes puts the certificate's paper back, No
    // returns to the choice; this has to be settled before the page area is taken from the printer
    // below.
    if (!HasCertificatePaper(printer, ctx_.layout)) {
        if (prompts_.ask(parent_, AppTitle, OtherPaperQuestion(printer, ctx_.layout),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Prompts::Tone::Warning)
            != QMessageBox::Yes)
            return Outcome::Declined;
        PutCertificatePaper(printer, ctx_.layout);
    }
    // Set before the warnings, so that only the chosen pages are searched for overflowing text.
    entries.FromPage = pages->first;
    entries.ToPage = pages->last;
    CertificateSource source;
    if (!prepareSource(&source))
        return Outcome::Done;
    // The printer's correction moves the texts on the printable area too.
    const QPoint shift = PageAdjustOn(printer, ctx_.ini.PrinterOffsets, source.Layout.Fit).Shift;
    if (!goesOn(prompts_, parent_,
                WithQuestion(warningsFor(source, entries, PageAreaOf(printer), shift), kGoOnPrinting)))
        return Outcome::Declined;
    // A file made by "print to file" is a PDF like that of PDF保存.
    const PrintDestination destination{OutputOf(printer) == PrinterOutput::File,
                                       OutputOf(printer) == PrinterOutput::File ? printer.outputFileName()
                                                                                : printer.printerName()};
    // Set before the run, as QPrinter takes no new document name once painting has begun.
    printer.setDocName(destination.file ? PdfTitle(ctx_.ini.LastFile) : kPrintJobTitle);
    // The prompts supply the progress function and this function does the printing, so the dialog
    // around a run stays out of this class.
    const PrintRunResult result = prompts_.printPages(parent_, source, entries, [&](const PageProgress& progress) {
        return PrintCertificatesOn(printer, source, entries, ctx_.ini.PrinterOffsets, progress);
    });
    if (!result.ok)
        tell(result.message);
    else
        prompts_.report(parent_, PrintedReport(destination, result.pagesPrinted, result.cancelled));
    return Outcome::Done;
}

void PrintRun::preview(PrintQueue entries)
{
    CertificateSource source;
    if (!prepareSource(&source))
        return;
    // entries is moved from here on; only all may be used below.
    const PrintQueue all = WholeQueue(std::move(entries));
    const PrinterSession::Use use(ctx_.printers);
    PutCertificatePaper(use.printer(), ctx_.layout);
    // The preview shows the cut page; above it, which pages are cut.
    const QString warning = warningsFor(source, all, PageAreaOf(use.printer()));
    // The function refers to locals of this method, so prompts_.preview must be done with it when
    // it returns. It may be called more than once, and names and draws the whole job each time.
    prompts_.preview(parent_, use.printer(), warning, [&](QPrinter& printer) {
        printer.setDocName(kPrintJobTitle);
        PrintCertificatesOn(printer, source, all, ctx_.ini.PrinterOffsets);
    });
}

bool PrintRun::savePdf(PrintQueue entries, const QString& suggestedPath)
{
    CertificateSource source;
    if (!prepareSource(&source))
        return false;
    const PrintQueue all = WholeQueue(std::move(entries));
    // Measured on the layout's own PDF page area, not a printer's. Asking before the file dialog
    // spares the teacher choosing a name for a file that is then declined.
    if (!goesOn(prompts_, parent_, WithQuestion(warningsFor(source, all, PdfPageArea(source.Layout)), kGoOnSavingPdf)))
        return false;
    FileChoice choice;
    choice.mode = FileChoice::Mode::Save;
    choice.caption = QStringLiteral("PDF保存");
    choice.folder = suggestedPath;
    choice.filters = {QStringLiteral("PDFファイル (*.pdf)")};
    QString path = prompts_.chooseFile(parent_, choice);
    if (path.isEmpty())
        return false;
    // "class" becomes "class.pdf", while "class.PDF" stays as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const PrintRunResult result = ExportPdf(
        path, source, all, prompts_.progress(parent_, QStringLiteral("PDFを書き出しています..."), all.ToPage),
        PdfTitle(ctx_.ini.LastFile));
    // Comes before the test of ok, so that a stopped export ends without a message.
    if (result.cancelled)
        return false;
    if (!result.ok) {
        tell(result.message);
        return false;
    }
    tell(PdfSavedMessage(path, all.ToPage), true);
    return true;
}

} // namespace tsubasa
