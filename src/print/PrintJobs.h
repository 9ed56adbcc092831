#pragma once
// Printing a filled queue from a window: to the printer with a progress
// dialog, to the print preview, or to a PDF file.
#include "render/CertificateRenderer.h"

class PrinterSession;
class QPrinter;
class QWidget;

// PrintCertificates on a printer. When the printer prints to a PDF file
// ("print to file"), the file's text layer is corrected afterwards so that
// it holds the characters drawn.
PrintRunResult PrintCertificatesOn(QPrinter& printer, const CertificateSource& source, const PrintQueue& queue,
                                   const PageProgress& progress = {});

// Prints pages FromPage..ToPage on the session's printer. Shows a progress
// dialog with a cancel button for runs of more than a few pages and a
// message when the run fails. Returns the run's result.
PrintRunResult PrintOnPrinter(QWidget* parent, PrinterSession& session, const CertificateSource& source,
                              const PrintQueue& queue);

// Shows every page of the queue (1..Count) in the print preview.
void ShowPrintPreview(QWidget* parent, PrinterSession& session, const CertificateSource& source,
                      const PrintQueue& queue);

// Asks for a PDF file name (starting at suggestedPath), writes every page
// of the queue to it and says where the file went.
// Returns true when a file was written.
bool SavePdfWithDialog(QWidget* parent, const CertificateSource& source, const PrintQueue& queue,
                       const QString& suggestedPath);

// What the user is told when pages certificates went into the PDF file at path.
QString PdfSavedMessage(const QString& path, int pages);
// Questions after the warning of text that runs off the page.
inline const QString kGoOnPrinting = QStringLiteral("このまま印刷しますか？");
inline const QString kGoOnSavingPdf = QStringLiteral("このまま PDF に保存しますか？");

// The warning of text that runs off the page for the pages FromPage..ToPage
// of queue on area, followed by question; empty when every text fits.
QString OverflowQuestion(const CertificateSource& source, const PrintQueue& queue, const PageArea& area,
                         const QString& question);

// Shows an overflow question (see OverflowQuestion) with 「はい」 and
// 「いいえ」, 「いいえ」 the default; true when the teacher goes on.
bool AskToGoOnWithOverflow(QWidget* parent, const QString& question);

// A progress callback for a run of total pages; shows a dialog once the run
// is long enough to notice, and reports cancelling.
PageProgress MakeProgressDialog(QWidget* parent, const QString& label, int total);
