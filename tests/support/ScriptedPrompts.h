#pragma once
// Prompts for the window tests: every question is answered from a script
// and everything asked or told is recorded, so a test sees what a teacher
// would have seen without a dialog ever opening.
#include "app/SystemPrompts.h"
#include "render/CertificateRenderer.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

using namespace tsubasa;

namespace test_support {

class ScriptedPrompts : public Prompts
{
public:
    // What was told (tell) and asked (ask), in order.
    QStringList told;
    QStringList titlesTold;
    QStringList asked;
    QStringList notes;
    bool realNotes = false; // the real note is shown as well
    QStringList reported;   // lines for the status line; they go on to the window too
    // Answers to questions, first asked first; when none is left, answer.
    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::function<QMessageBox::StandardButton(const QString& text)> answerFor; // before the lists, when set
    // Questions go to the real message box instead.
    bool realQuestions = false;

    // File choices: what each asked, and the paths answered (empty: cancelled).
    QList<FileChoice> fileChoices;
    std::deque<QString> files;
    QString file; // when files is empty

    QList<LayoutFont> fontStarts;
    std::optional<LayoutFont> font;
    QList<QColor> colorStarts;
    QColor color;                    // invalid: cancelled
    QList<QDate> dateStarts;         // where each calendar opened
    std::optional<QDate> chosenDate; // none: cancelled

    // Dialogs of the program's own by object name: the script fills the
    // dialog and returns its result; a dialog without a script is rejected.
    QStringList dialogs;
    std::map<QString, std::function<int(QDialog&)>> dialogScripts;

    // The printers and the print dialog.
    QStringList printers{QStringLiteral("Office")};
    QList<int> pageDialogs;                                                      // the page count of each print dialog
    std::function<std::optional<PageRange>(QPrinter& printer, int pages)> pages; // unset: every page
    QList<QPrinter*> setUpPrinters;
    // The sheets of the program's own sent to a printer: the printer's name
    // and paper when it was asked, and what the sheet's drawing returned.
    // With sheetFile set the sheet is drawn into that PDF file instead.
    QStringList sheetPrinters;
    QList<QPageLayout> sheetLayouts;
    QList<PrintRunResult> sheetResults;
    QString sheetFile;
    // The pages each run sent to the printer, as "grade|name|body".
    QStringList printed;
    QStringList printedTerms;
    int previews = 0;
    QStringList previewWarnings;

    QList<QUrl> links;
    bool linksTaken = true;
    QDate date = QDate(2009, 5, 10);

    // Runs while a message is shown, to see what the windows show meanwhile.
    std::function<void(const QString& text)> whileTelling;

    void tell(QWidget*, const QString& title, const QString& text, Tone) override
    {
        titlesTold << title;
        told << text;
        if (whileTelling)
            whileTelling(text);
    }
    QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                    Tone tone) override
    {
        asked << text;
        if (realQuestions)
            return SystemPrompts().ask(parent, title, text, buttons, defaultButton, tone);
        if (answerFor)
            return answerFor(text);
        if (!answers.empty()) {
            const QMessageBox::StandardButton next = answers.front();
            answers.pop_front();
            return next;
        }
        return answer;
    }
    void note(QWidget* anchor, const QPoint& globalPos, const QString& text) override
    {
        notes << text;
        if (realNotes)
            SystemPrompts().note(anchor, globalPos, text);
    }

    void report(QWidget* from, const QString& text) override
    {
        reported << text;
        Prompts::report(from, text);
    }

    QString chooseFile(QWidget*, const FileChoice& choice) override
    {
        fileChoices << choice;
        if (files.empty())
            return file;
        const QString next = files.front();
        files.pop_front();
        return next;
    }
    std::optional<LayoutFont> chooseFont(QWidget*, const LayoutFont& start) override
    {
        fontStarts << start;
        return font;
    }
    std::optional<QDate> chooseDate(QWidget*, const QDate& start) override
    {
        dateStarts.push_back(start);
        return chosenDate;
    }

    QColor chooseColor(QWidget*, const QColor& start) override
    {
        colorStarts << start;
        return color;
    }
    int exec(QDialog& dialog) override
    {
        dialogs << dialog.objectName();
        const auto script = dialogScripts.find(dialog.objectName());
        return script == dialogScripts.end() ? int(QDialog::Rejected) : script->second(dialog);
    }

    QStringList printerNames() override { return printers; }
    std::optional<PageRange> choosePages(QWidget*, QPrinter& printer, int count) override
    {
        pageDialogs << count;
        return pages ? pages(printer, count) : std::optional<PageRange>(PageRange{1, count});
    }
    void setUpPrinter(QWidget*, QPrinter& printer, const QStringList&, PrinterOffsetTable&) override
    {
        setUpPrinters << &printer;
    }
    PrintRunResult printSheet(QWidget*, QPrinter& printer, const SheetPrinter& print) override
    {
        sheetPrinters << printer.printerName();
        sheetLayouts << printer.pageLayout();
        PrintRunResult result;
        if (!sheetFile.isEmpty()) {
            printer.setOutputFileName(sheetFile);
            result = print(printer);
        }
        sheetResults << result;
        return result;
    }
    PrintRunResult printPages(QWidget*, const CertificateSource& source, const PrintQueue& queue,
                              const PagePrinter&) override
    {
        for (int page = queue.FromPage; page <= queue.ToPage; ++page)
            printed << (queue.Entries[page - 1].Grade + QLatin1Char('|') + queue.Entries[page - 1].Name
                        + QLatin1Char('|') + queue.Entries[page - 1].Body);
        printedTerms << source.TermText;
        PrintRunResult result;
        result.pagesPrinted = queue.ToPage - queue.FromPage + 1;
        return result;
    }
    void preview(QWidget*, QPrinter&, const QString& warning, const std::function<void(QPrinter&)>&) override
    {
        ++previews;
        previewWarnings << warning;
    }
    PageProgress progress(QWidget*, const QString&, int) override { return {}; }

    bool openLink(const QUrl& url) override
    {
        links << url;
        return linksTaken;
    }
    QDate today() override { return date; }

    // The names of the pages printed, in order.
    QStringList printedNames() const
    {
        QStringList names;
        for (const QString& page : printed)
            names << page.section(QLatin1Char('|'), 1, 1);
        return names;
    }
};

} // namespace test_support
using namespace test_support;
