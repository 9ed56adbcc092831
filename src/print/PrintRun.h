#pragma once
// A print run: "print these entries" from a window, on the printer (the
// printer check, the print dialog's page range, the question about text
// that runs off the page, the run itself), in the print preview, or into a
// PDF file. The print selection dialog and the name input pad both print
// through it; the entries belong to the run alone.
#include "render/CertificateRenderer.h"

#include <QPoint>
#include <QString>
#include <functional>
class QPrinter;
class QWidget;

namespace tsubasa {

class AppointeeTable;
class PrinterSession;
class Prompts;
struct IniData;

// What a window that prints works on, handed over by the designer.
struct PrintContext {
    IniData& ini;
    AppointeeTable& table;
    const CertificateLayout& layout;
    PrinterSession& printers;
    QPoint designerPos; // the designer window's left, top
    int nonClientHeight = 0;
    QString sealPath;
};

inline const QString kNoPrinterMessage = QStringLiteral("プリンタがありません。PDF保存をお使いください。");
// Questions after the warning of text that runs off the page.
inline const QString kGoOnPrinting = QStringLiteral("このまま印刷しますか？");
inline const QString kGoOnSavingPdf = QStringLiteral("このまま PDF に保存しますか？");

class PrintRun
{
public:
    // Messages and dialogs go through prompts, over parent. What stops a run
    // before it starts (no printer, an unreadable seal picture) is told
    // under checkTitle; how a run ended, under the program's name.
    PrintRun(const PrintContext& context, Prompts& prompts, QWidget* parent, const QString& checkTitle,
             bool checksAsInformation);

    enum class Outcome {
        NoPrinter, // the system has no printer; the teacher was told so
        Declined,  // text runs off the page and the teacher went back to the choice
        Done,      // printed, or the print dialog was cancelled, or the run failed (the teacher was told)
    };
    // Prints entries on the current printer: pages chosen in the print dialog.
    Outcome print(PrintQueue entries);
    // True when the system has a printer; otherwise says so.
    bool checkPrinterInstalled();
    // Shows every page in the print preview.
    void preview(PrintQueue entries);
    // Asks for a PDF file name (starting at suggestedPath), writes every page
    // to it and says where the file went. True when a file was written.
    bool savePdf(PrintQueue entries, const QString& suggestedPath);

private:
    bool prepareSource(CertificateSource* source);
    // What to say before pages go out: a missing background, text that
    // runs off the page; empty when all is well.
    QString warningsFor(const CertificateSource& source, const PrintQueue& queue, const PageArea& area,
                        QPoint shift = QPoint()) const;
    void tellCheck(const QString& text);
    void tell(const QString& text, bool information = false);

    const PrintContext& ctx_;
    Prompts& prompts_;
    QWidget* parent_;
    QString checkTitle_;
    bool checksAsInformation_;
};

// What the pages get on printer besides the certificate: on a printer of
// the system its correction from offsets; in the preview, with the
// certificate fitted to the whole sheet, the printable area's edge;
// nothing in a file.
PageAdjust PageAdjustOn(QPrinter& printer, const PrinterOffsetTable& offsets, Placement fit);

// PrintCertificates on a printer, adjusted as PageAdjustOn says. When the
// printer prints to a PDF file ("print to file"), the file's text layer is
// corrected afterwards so that it holds the characters drawn.
PrintRunResult PrintCertificatesOn(QPrinter& printer, const CertificateSource& source, const PrintQueue& queue,
                                   const PrinterOffsetTable& offsets = {}, const PageProgress& progress = {});

// What the user is told when pages certificates went into the PDF file at path.
QString PdfSavedMessage(const QString& path, int pages);

// Where a run's pages go, for the line that reports them.
struct PrintDestination {
    bool file = false; // "print to file" in the print dialog
    QString name;      // the printer's name, or the file's path
};
// The status line after a run: how many certificates went where, and that
// the run was stopped when it was.
QString PrintedReport(const PrintDestination& destination, int pages, bool cancelled);

// The note that the background picture of the settings has gone (moved,
// deleted, a drive not there): the certificate shows and prints without
// it. Empty when there is none set or the file is there.
QString MissingBackgroundWarning(const QString& backgroundFile);

} // namespace tsubasa
