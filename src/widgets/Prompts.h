#pragma once
// What the windows ask of the user and of the desktop: questions and
// messages, file, font and colour choices, the print dialogs, links to open
// and the date. Every window takes a Prompts: the program hands in the real
// dialogs (app/SystemPrompts), a test one that answers from a script.
#include "layout/CertificateLayout.h"

#include <QColor>
#include <QDate>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace tsubasa {

class PrinterOffsetTable;
struct CertificateSource;
struct PrintQueue;
struct PrintRunResult;
// Told after each page of a run; false stops the run.
using PageProgress = std::function<bool(int done, int total)>;

// A file to open or to save.
struct FileChoice {
    enum class Mode {
        Open,    // an existing file
        OpenAny, // a file that may not exist yet
        Save,    // asks before replacing a file
    };
    Mode mode = Mode::Open;
    QString caption;
    QString folder;        // where the dialog starts
    QString file;          // preselected (a name or a full path); may be empty
    QStringList filters;   // "caption (*.x *.y)"; the first is chosen
    QString defaultSuffix; // added to a name typed without one
    bool hideFilterDetails = false;
    bool picturePreview = false; // a preview of the picture under the cursor
};

// Pages first..last of a print run, 1-based and inclusive.
struct PageRange {
    int first = 1;
    int last = 1;
    bool operator==(const PageRange& o) const { return first == o.first && last == o.last; }
};

// A line for the status line of the main window: something done that
// leaves nothing on screen (pages sent to a printer). It goes from the
// window that did it up through its parents, ignored; the first that shows
// it accepts it.
class StatusReportEvent : public QEvent
{
public:
    explicit StatusReportEvent(QString text);
    static QEvent::Type Kind();
    const QString& text() const { return text_; }

private:
    QString text_;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    enum class Tone { Information, Warning, Question };

    // A message with an OK button.
    virtual void tell(QWidget* parent, const QString& title, const QString& text, Tone tone = Tone::Warning) = 0;
    // A question; defaultButton is what Enter answers.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton, Tone tone = Tone::Question) = 0;
    // A short note at globalPos that goes by itself (a character refused where it was typed).
    virtual void note(QWidget* anchor, const QPoint& globalPos, const QString& text) = 0;
    // A line for the status line of the window from belongs to (see
    // StatusReportEvent). Nothing happens when no window shows one.
    virtual void report(QWidget* from, const QString& text);

    // The chosen file's full path; empty when cancelled.
    virtual QString chooseFile(QWidget* parent, const FileChoice& choice) = 0;
    // The font dialog of a certificate item; none when cancelled.
    virtual std::optional<LayoutFont> chooseFont(QWidget* parent, const LayoutFont& start) = 0;
    // The colour dialog; an invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* parent, const QColor& start) = 0;
    // 日付を選ぶ: a day from the calendar, opened on start; none when cancelled.
    virtual std::optional<QDate> chooseDate(QWidget* parent, const QDate& start) = 0;
    // A dialog of the program's own (the grade-and-class pad): what its exec() returns.
    virtual int exec(QDialog& dialog) = 0;

    // The names of the system's printers, as the print dialogs offer them.
    virtual QStringList printerNames() = 0;
    // The print dialog on printer for a run of pages pages: the pages chosen,
    // none when cancelled.
    virtual std::optional<PageRange> choosePages(QWidget* parent, QPrinter& printer, int pages) = 0;
    // "プリンタ設定": printer, paper and orientation of printer among
    // printers, and the 位置の調整 of each printer in offsets.
    virtual void setUpPrinter(QWidget* parent, QPrinter& printer, const QStringList& printers,
                              PrinterOffsetTable& offsets) = 0;
    // Sends one sheet of the program's own (the calibration sheet) to
    // printer: print draws it.
    using SheetPrinter = std::function<PrintRunResult(QPrinter&)>;
    virtual PrintRunResult printSheet(QWidget* parent, QPrinter& printer, const SheetPrinter& print) = 0;
    // Sends the pages FromPage..ToPage of queue to the printer: print draws
    // them, reporting to the progress dialog it is given.
    using PagePrinter = std::function<PrintRunResult(const PageProgress&)>;
    virtual PrintRunResult printPages(QWidget* parent, const CertificateSource& source, const PrintQueue& queue,
                                      const PagePrinter& print) = 0;
    // The print preview on printer: warning (may be empty) above the pages
    // paint draws.
    virtual void preview(QWidget* parent, QPrinter& printer, const QString& warning,
                         const std::function<void(QPrinter&)>& paint) = 0;
    // A progress dialog for a run of total pages, shown once the run is
    // long enough to notice; the callback returns false once cancelled.
    virtual PageProgress progress(QWidget* parent, const QString& label, int total) = 0;

    // Hands url to the desktop (browser, mail program); true when it took it.
    virtual bool openLink(const QUrl& url) = 0;
    // Today's date, as the desktop's clock has it.
    virtual QDate today() = 0;
};

} // namespace tsubasa
