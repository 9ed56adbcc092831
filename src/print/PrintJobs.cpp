/*
 * Takes a filled queue to a printer, the print preview or a PDF file, with the dialogs, progress
 * and error messages around each. Printer and preview both draw through PrintCertificatesOn, while
 * the PDF route calls ExportPdf. Preview and PDF cover the whole queue; the printer run keeps the
 * queue's page range. The question about overflowing text is a separate step: none of the three
 * routes asks it, so a caller has to do so first.
 */
#include "print/PrintJobs.h"

#include "data/Logging.h"
#include "data/Product.h"
#include "print/PrinterSession.h"
#include "render/PdfTextLayer.h"

#include <QApplication>
#include <QDir>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

namespace {

constexpr int kPagesWithoutProgress = 3;

void showError(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, AppTitle, message);
}

} // namespace

PrintRunResult PrintCertificatesOn(QPrinter& printer, const CertificateSource& source, const PrintQueue& queue,
                                   const PageProgress& progress)
{
    // The preview draws through a paint engine of its own and writes no file.
    const QPaintEngine* engine = printer.paintEngine();
    const bool toPdfFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && engine && engine->type() == QPaintEngine::Pdf;
    // Filled while the pages are drawn and read only afterwards by the correction, which needs the
    // finished file. Other outputs pass null and record nothing.
    DrawnTexts drawn;
    const PrintRunResult result = PrintCertificates(printer, source, queue, progress, toPdfFile ? &drawn : nullptr);
    // A file that cannot be corrected stays as Qt wrote it: its pages are whole.
    if (toPdfFile && result.pagesPrinted > 0 && !CorrectPdfFileTextLayer(printer.outputFileName(), drawn))
        qCWarning(lcPdf).noquote() << "text layer not corrected, kept as written:" << printer.outputFileName();
    return result;
}

QString OverflowQuestion(const CertificateSource& source, const PrintQueue& queue, const PageArea& area,
                         const QString& question)
{
    const QString warning = OverflowWarning(FindOverflowingPages(source, queue, area));
    return warning.isEmpty() ? QString() : warning + QStringLiteral("\n\n") + question;
}

// Shows the box whatever the text, so the caller has to test for the empty string that
// OverflowQuestion returns when every text fits.
bool AskToGoOnWithOverflow(QWidget* parent, const QString& question)
{
    return QMessageBox::warning(parent, AppTitle, question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
        == QMessageBox::Yes;
}

PageProgress MakeProgressDialog(QWidget* parent, const QString& label, int total)
{
    // Three pages give an empty callback, four give a dialog; whoever receives the callback has to
    // accept an empty one.
    if (total <= kPagesWithoutProgress)
        return {};
    // The window owns the dialog, as any child; the run removes it when its
    // last copy of the progress function goes, unless the window went first.
    struct ProgressWindow {
        // Becomes null when the parent window deletes the dialog first, which turns the delete
        // below into a no-op instead of a second deletion.
        QPointer<QProgressDialog> dialog;
        ~ProgressWindow() { delete dialog.data(); }
    };
    // Shared, because copies of the callback must all drive one dialog and only the last may
    // remove it.
    auto window = std::make_shared<ProgressWindow>();
    window->dialog = new QProgressDialog(label, QStringLiteral("中止"), 0, total, parent);
    window->dialog->setWindowTitle(AppTitle);
    window->dialog->setWindowModality(Qt::WindowModal);
    window->dialog->setMinimumDuration(300);
    return [window](int done, int all) {
        QProgressDialog* dialog = window->dialog;
        // With the dialog gone there is nothing left to cancel with, so the run is told to carry
        // on.
        if (!dialog)
            return true;
        dialog->setMaximum(all);
        dialog->setValue(done);
        // The run occupies the GUI thread; without this a click on the cancel button would not be
        // noticed between pages.
        QApplication::processEvents();
        if (done >= all)
            dialog->close();
        return !dialog->wasCanceled();
    };
}

PrintRunResult PrintOnPrinter(QWidget* parent, PrinterSession& session, const CertificateSource& source,
                              const PrintQueue& queue)
{
    const PrinterSession::Use use(session);
    QPrinter& printer = use.printer();
    printer.setDocName(kPrintJobTitle);
    // Both ends count: pages 3 to 6 are four pages, just enough for a progress dialog.
    const int pages = queue.ToPage - queue.FromPage + 1;
    const PrintRunResult result = PrintCertificatesOn(
        printer, source, queue, MakeProgressDialog(parent, QStringLiteral("認証状を印刷しています..."), pages));
    if (!result.ok)
        showError(parent, result.message);
    return result;
}

void ShowPrintPreview(QWidget* parent, PrinterSession& session, const CertificateSource& source,
                      const PrintQueue& queue)
{
    // A copy, so that the caller's own page range stays as it was.
    PrintQueue all = queue;
    all.FromPage = 1;
    all.ToPage = queue.Count();
    const PrinterSession::Use use(session);
    QPrintPreviewDialog preview(&use.printer(), parent);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    preview.resize(900, 700);
    // The preview shows the cut page; above it, which pages are cut.
    const QString warning = OverflowWarning(FindOverflowingPages(source, all, PageAreaOf(use.printer())));
    // Without a box layout the banner is left out and the preview still opens.
    if (auto* column = qobject_cast<QBoxLayout*>(preview.layout()); column && !warning.isEmpty()) {
        auto* banner = new QLabel(warning, &preview);
        banner->setObjectName(QStringLiteral("overflowWarning"));
        banner->setWordWrap(true);
        banner->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; padding: 6px; }"));
        column->insertWidget(0, banner);
    }
    // Runs again whenever the preview wants its pages redrawn. Capturing by reference works
    // because exec() blocks until the preview closes, so source and all outlive the calls.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* printer) {
        printer->setDocName(kPrintJobTitle);
            PrintCertificatesOn(*printer, source, all);
    });
    preview.exec();
}

bool SavePdfWithDialog(QWidget* parent, const CertificateSource& source, const PrintQueue& queue,
                       const QString& suggestedPath)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("PDF保存"), suggestedPath,
                                                QStringLiteral("PDFファイル (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    PrintQueue all = queue;
    all.FromPage = 1;
    all.ToPage = queue.Count();
    const PrintRunResult result = ExportPdf(
        path, source, all, MakeProgressDialog(parent, QStringLiteral("PDFを書き出しています..."), all.ToPage));
    // Tested before ok, so that a run the user stopped ends without an error message.
    if (result.cancelled)
        return false;
    if (!result.ok) {
        showError(parent, result.message);
        return false;
    }
    QMessageBox::information(parent, AppTitle, PdfSavedMessage(path, all.ToPage));
    return true;
}

QString PdfSavedMessage(const QString& path, int pages)
{
    // The path goes in last: a "%1" within a file name would otherwise be replaced by the page
    // count.
    return QStringLiteral("%1 枚の認証状を PDF ファイルに保存しました。\n%2").arg(pages).arg(QDir::toNativeSeparators(path));
}
