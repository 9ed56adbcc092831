// The paper a print run asks for: the certificate's paper and orientation
// are on the printer before the print dialog opens, paper picked in the
// print dialog is asked about, and a job through a real print queue
// (cups-pdf) comes out on the certificate's paper.
// The progress dialog of a run stops it only when asked to.
#include "print/PrintRun.h"
#include "print/PrinterSession.h"
#include "support/ScriptedPrompts.h"
#include "print/PrinterOutput.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace tsubasa;

namespace {

struct PaperCase {
    PaperSize paper;
    PageOrientation orientation;
};

// Ten cases, five papers each in both orientations. Only A4 portrait matches the state that
// SetUpForA4Portrait leaves, so the other nine need the run to change the printer.
const PaperCase kPaperCases[] = {
    {PaperSize::A4, PageOrientation::Landscape},     {PaperSize::A4, PageOrientation::Portrait},
    {PaperSize::B5, PageOrientation::Landscape},     {PaperSize::B5, PageOrientation::Portrait},
    {PaperSize::B4, PageOrientation::Landscape},     {PaperSize::B4, PageOrientation::Portrait},
    {PaperSize::A3, PageOrientation::Landscape},     {PaperSize::A3, PageOrientation::Portrait},
    {PaperSize::Letter, PageOrientation::Landscape}, {PaperSize::Letter, PageOrientation::Portrait},
};

QString Describe(const PaperCase& c)
{
    return PaperSizeName(c.paper)
           + (c.orientation == PageOrientation::Landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
}

PrintQueue OneCertificate()
{
    PrintQueue queue;
    queue.Add(QStringLiteral("第２学年３組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 学級委員長 であることを認証する"));
    return queue;
}

// The question about other paper, among those asked.
QStringList PaperQuestions(const ScriptedPrompts& prompts)
{
    // Keeps only the questions containing this fragment, so a question about text running off the
    // page does not count as one about paper.
    return prompts.asked.filter(QStringLiteral("の用紙が選ばれています"));
}

// Text that runs off a page of the bare layout is printed all the same;
// other questions get answer.
void AnswerPaperQuestion(ScriptedPrompts& prompts, QMessageBox::StandardButton answer)
{
    // The answer is captured by value because the function is kept in prompts and called after
    // this one has returned.
    prompts.answerFor = [answer](const QString& text) {
        return text.contains(QStringLiteral("はみ出")) ? QMessageBox::Yes : answer;
    };
}

// A session whose printer was last set up for A4 portrait (プリンタ設定).
void SetUpForA4Portrait(PrinterSession& printers)
{
    printers.SetPaperSize(QPageSize(QPageSize::A4));
    printers.SetPaperOrientation(QPageLayout::Portrait);
    // Makes sure that the printer exists before the run starts, so the run has to change a printer
    // already set up and not merely create one with the right paper.
    printers.Printer();
}

// A certificate laid out on a paper, and what a print run of it takes.
struct CertificateOnPaper {
    // The body runs after the member initialisers, so layout gets its paper and orientation when
    // context has already been built.
    CertificateOnPaper(PaperSize paper, PageOrientation orientation)
    {
        layout.Paper = paper;
        layout.Orientation = orientation;
    }
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    // Members are initialised in the order they are declared, so the objects named here have to
    // stay above this line.
    const PrintContext context{ini, table, layout, printers, QPoint(), 0, QString()};
};

TEST(PrintPaper, ThePrintDialogAndThePreviewGetTheCertificatesPaper)
{
    for (const PaperCase& c : kPaperCases) {
        CertificateOnPaper on(c.paper, c.orientation);
        SetUpForA4Portrait(on.printers);

        ScriptedPrompts prompts;
        // With No as the answer, a paper question that should not come up ends the run as declined
        // and fails the check of the outcome.
        AnswerPaperQuestion(prompts, QMessageBox::No);
        std::optional<QPageLayout> offered;
        // Takes the place of the print dialog. It notes the layout the printer has when the dialog
        // would open, then chooses every page from 1 to count.
        prompts.pages = [&](QPrinter& printer, int count) {
            offered = printer.pageLayout();
            return std::optional<PageRange>(PageRange{1, count});
        };
        PrintRun run(on.context, prompts, nullptr, QStringLiteral("印刷設定"), true);
        EXPECT_EQ(run.print(OneCertificate()), PrintRun::Outcome::Done) << Describe(c).toStdString();
        // Stays empty if the run never asked for the pages, so this also guards the reads of
        // offered below.
        ASSERT_TRUE(offered) << Describe(c).toStdString();
        EXPECT_TRUE(SamePaper(offered->pageSize(), PageSizeFor(c.paper)))
            << Describe(c).toStdString() << ": the dialog got " << offered->pageSize().name().toStdString();
        EXPECT_EQ(offered->orientation(), PaperOrientation(on.layout)) << Describe(c).toStdString();
        EXPECT_TRUE(PaperQuestions(prompts).isEmpty()) << Describe(c).toStdString();
        EXPECT_EQ(prompts.printed.size(), 1) << Describe(c).toStdString();

        // The print run has left the certificate's paper on the printer. Without going back to A4
        // portrait, the preview check would pass even if preview() set nothing.
        SetUpForA4Portrait(on.printers);
        run.preview(OneCertificate());
        EXPECT_EQ(prompts.previews, 1);
        EXPECT_TRUE(HasCertificatePaper(on.printers.Printer(), on.layout)) << "preview, " << Describe(c).toStdString();
    }
}

TEST(PrintPaper, OtherPaperPickedInThePrintDialogIsAskedAbout)
{
    const struct {
        const char* what;
        // Paper is told apart by its size. ISO B4 is 250 x 353 mm and JIS B4 is 257 x 364 mm, so
        // the ISO row is asked about. The printer's own B4, 727 x 1029 points, is only a few
        // points under JIS B4's 728.5 x 1031.8 and has to pass as the certificate's paper.
        QPageSize picked;
        // The right paper turned the wrong way is asked about as well, not only paper of another
        // size.
        QPageLayout::Orientation turned;
        // Rows that expect no question still answer No, so a question asked by mistake changes the
        // outcome to Declined.
        QMessageBox::StandardButton answer;
        bool asked;
        PrintRun::Outcome outcome;
        int printed;
    } cases[] = {
        {"the certificate's paper", QPageSize(QPageSize::JisB4), QPageLayout::Landscape, QMessageBox::No, false,
         PrintRun::Outcome::Done, 1},
        {"A4, printed on B4", QPageSize(QPageSize::A4), QPageLayout::Landscape, QMessageBox::Yes, true,
         PrintRun::Outcome::Done, 1},
        {"A4, stopped", QPageSize(QPageSize::A4), QPageLayout::Landscape, QMessageBox::No, true,
         PrintRun::Outcome::Declined, 0},
        {"B4 turned, printed as laid out", QPageSize(QPageSize::JisB4), QPageLayout::Portrait, QMessageBox::Yes, true,
         PrintRun::Outcome::Done, 1},
        {"ISO B4 is other paper", QPageSize(QPageSize::B4), QPageLayout::Landscape, QMessageBox::No, true,
         PrintRun::Outcome::Declined, 0},
        // A printer that names the paper its own way, in whole points.
        {"the printer's own B4", QPageSize(QSize(727, 1029), QStringLiteral("B4 (JIS)")), QPageLayout::Landscape,
         QMessageBox::No, false, PrintRun::Outcome::Done, 1},
    };
    for (const auto& c : cases) {
        CertificateOnPaper on(PaperSize::B4, PageOrientation::Landscape);

        ScriptedPrompts prompts;
        AnswerPaperQuestion(prompts, c.answer);
        // Changes the printer as a user would in the dialog, after the run has put the
        // certificate's paper on it.
        prompts.pages = [&](QPrinter& printer, int count) {
            printer.setPageSize(c.picked);
            printer.setPageOrientation(c.turned);
            return std::optional<PageRange>(PageRange{1, count});
        };
        PrintRun run(on.context, prompts, nullptr, QStringLiteral("印刷設定"), true);
        EXPECT_EQ(run.print(OneCertificate()), c.outcome) << c.what;
        const QStringList asked = PaperQuestions(prompts);
        // Stops the test on a wrong number of questions, because asked[0] is read next.
        ASSERT_EQ(asked.size(), c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            // The question has to name the certificate's own paper and direction, B4 landscape,
            // whatever was picked in the dialog.
            EXPECT_TRUE(asked[0].contains(QStringLiteral("B4 (JIS)（横）"))) << asked[0].toStdString();
            EXPECT_TRUE(asked[0].contains(QStringLiteral("中止"))) << asked[0].toStdString();
        }
        EXPECT_EQ(prompts.printed.size(), c.printed) << c.what;
        if (c.printed > 0) {
            // A Yes means printing on the certificate's paper. In the row that picks A4, the
            // printer must be back on B4 landscape after the run.
            EXPECT_TRUE(HasCertificatePaper(on.printers.Printer(), on.layout)) << c.what;
        }
    }
}

// ---- through the system's print dialog and a cups-pdf print queue

QString Run(const QString& program, const QStringList& arguments)
{
    // Gives an empty string when the program cannot be started or needs more than ten seconds. A
    // process still running then is killed as the object goes out of scope.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString CupsPdfQueue()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        return QString();
    // Takes the queue's name from a line of lpstat -v: "device for PDF: cups-pdf:/" gives "PDF".
    // The multiline option lets ^ match at the start of each line, so the queue need not be listed
    // first.
    const QRegularExpression device(QStringLiteral("^device for ([^:]+): cups-pdf:"),
                                    QRegularExpression::MultilineOption);
    const QString queue = device.match(Run(QStringLiteral("lpstat"), {QStringLiteral("-v")})).captured(1);
    // A queue that exists but is not enabled would hold the job and produce no file, so it counts
    // as no queue.
    if (queue.isEmpty() || !Run(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}).contains("enabled"))
        return QString();
    return queue;
}

// Where cups-pdf writes the files of this user's jobs.
QString CupsPdfFolder()
{
    // Used when the configuration cannot be read or has no Out line of its own.
    QString pattern = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        // Out has to stand at the very start of a line, so a setting commented out with # is
        // passed over.
        const QRegularExpression out(QStringLiteral("^Out\\s+(\\S+)"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = out.match(QString::fromLocal8Bit(conf.readAll()));
        if (match.hasMatch())
            pattern = match.captured(1);
    }
    const passwd* user = getpwuid(getuid());
    if (!user)
        return QString();
    // The placeholders are filled in from the user's account entry: an Out of /tmp/${USER} becomes
    // /tmp/ followed by the login name.
    pattern.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
    pattern.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
    return pattern;
}

// The newest PDF in folder written after since, once its job has left the queue.
QString WaitForPdf(const QString& folder, const QString& queue, const QDateTime& since)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 90000) {
        QString newest;
        // Starting from since leaves out files that were there before. Each later file raises the
        // mark, so the newest one remains at the end of the loop.
        QDateTime newestTime = since;
        for (QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files); it.hasNext();) {
            const QFileInfo file(it.next());
            if (file.lastModified() > newestTime) {
                newestTime = file.lastModified();
                newest = file.filePath();
            }
        }
        // A file alone is not enough, as it may still be being written. The queue must list no
        // more jobs before the path is returned.
        if (!newest.isEmpty() && Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty()) {
            QThread::msleep(500);
            return newest;
        }
        QThread::msleep(200);
    }
    return QString();
}

// The first page's size in whole points, the shorter side first.
QSize PdfSheet(const QString& path)
{
    // A pdfinfo line such as "Page size: 841.89 x 595.28 pts (A4)" gives 842 and 595, returned as
    // 595 x 842. With no such line the result is an invalid QSize of -1 x -1, which fails the
    // comparison of sizes.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(Run(QStringLiteral("pdfinfo"), {path}));
    if (!match.hasMatch())
        return QSize();
    const int a = qRound(match.captured(1).toDouble());
    const int b = qRound(match.captured(2).toDouble());
    return QSize(std::min(a, b), std::max(a, b));
}

// The print dialog of the system, accepted as the teacher would with 印刷,
// after looking at its プロパティ when asked to; everything else scripted.
class SystemPrintDialog : public ScriptedPrompts
{
public:
    bool openProperties = false;

    std::optional<PageRange> choosePages(QWidget* parent, QPrinter& printer, int count) override
    {
        // The timer has to be set first, because choosePages below returns only after the dialog
        // closes. It fires in the dialog's own event loop.
        QTimer::singleShot(200, [this] { pressPrint(); });
        return SystemPrompts().choosePages(parent, printer, count);
    }
    // Draws the pages directly and opens no window of its own, which leaves the print dialog as
    // the one that needs pressing.
    PrintRunResult printPages(QWidget*, const CertificateSource&, const PrintQueue&, const PagePrinter& print) override
    {
        return print({});
    }

private:
    void pressPrint()
    {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog may take longer than the first 200 ms to appear, so this tries again
            // every 100 ms until it is the active modal window.
            QTimer::singleShot(100, [this] { pressPrint(); });
            return;
        }
        if (openProperties) {
            if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"))) {
                // Set before the click, since the click does not return while a modal properties
                // dialog is open. Any modal dialog other than the print dialog itself is accepted.
                // If none has opened, nothing happens.
                QTimer::singleShot(300, [dialog] {
                    if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                        shown && shown != dialog)
                        shown->accept();
                });
                properties->click();
            }
        }
        // Reached after the properties dialog has closed, so whatever that dialog did to the
        // settings is in place when the job is sent.
        dialog->accept();
    }
};

TEST(PrintPaper, AJobThroughTheSystemsPrintDialogComesOutOnTheCertificatesPaper)
{
    const QString queue = CupsPdfQueue();
    if (queue.isEmpty())
        GTEST_SKIP() << "no cups-pdf print queue (scripts/setup.sh adds one)";
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    const QString folder = CupsPdfFolder();
    QDir().mkpath(folder);
    // CUPS takes its default destination from LPDEST. The variable is set for the whole process
    // and stays set after this test.
    qputenv("LPDEST", queue.toLocal8Bit());

    for (const PaperCase& c : kPaperCases) {
        for (const bool openProperties : {false, true}) {
            // The プロパティ once per paper is enough: the slow part is the queue.
            if (openProperties && c.orientation == PageOrientation::Portrait)
                continue;
            const std::string what = Describe(c).toStdString() + (openProperties ? ", プロパティ looked at" : "");
            CertificateOnPaper on(c.paper, c.orientation);
            SetUpForA4Portrait(on.printers);
            on.printers.Printer().setPrinterName(queue);

            SystemPrintDialog prompts;
            prompts.printers = {queue};
            prompts.openProperties = openProperties;
            AnswerPaperQuestion(prompts, QMessageBox::No); // a question about paper stops the run
            // Started at 10.4 s, since is 9.4 and the job begins after 11.5. Its file is stamped
            // 11 or later even in whole seconds, so it counts as new.
            const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
            QThread::msleep(1100); // file times in whole seconds
            PrintRun run(on.context, prompts, nullptr, QStringLiteral("印刷設定"), true);
            EXPECT_EQ(run.print(OneCertificate()), PrintRun::Outcome::Done) << what;
            EXPECT_TRUE(PaperQuestions(prompts).isEmpty()) << what << ": " << prompts.asked.join('\n').toStdString();
            // Stops before the wait below, which would otherwise take up to 90 seconds for a file
            // that a failed job does not write.
            ASSERT_TRUE(prompts.told.isEmpty()) << what << ": " << prompts.told.join('\n').toStdString();

            const QString pdf = WaitForPdf(folder, queue, since);
            ASSERT_FALSE(pdf.isEmpty()) << what << ": no file from the queue";
            const QSizeF paper = PageSizeFor(c.paper).size(QPageSize::Point);
            const QSize sheet = PdfSheet(pdf);
            // Removed before the sizes are compared, so the file is gone for the next case even
            // when a check fails.
            QFile::remove(pdf);
            // Both sizes have the shorter side first, so this checks the paper and not the
            // direction of the page. Three points, about 1 mm, allow for rounding and for the
            // printer's own paper sizes.
            EXPECT_NEAR(sheet.width(), std::min(paper.width(), paper.height()), 3) << what;
            EXPECT_NEAR(sheet.height(), std::max(paper.width(), paper.height()), 3) << what;
        }
    }
}

} // namespace

// The progress dialog of a long run: the run goes on to its last page and
// past it (the parts are joined after the pages are drawn), and stops only
// when 中止 is pressed.
TEST(PrintProgress, OnlyTheStopButtonStopsTheRun)
{
    // Serves as the parent of the progress dialogs, which is how the dialog is found further down.
    QWidget window;
    window.show();
    {
        // The inner scope ends the first progress before the second is made, so the two runs do
        // not overlap.
        const PageProgress progress = SystemPrompts().progress(&window, QStringLiteral("認証状を印刷しています..."),
                                                               10);
        ASSERT_TRUE(progress);
        // By default a QProgressDialog resets and hides itself on reaching its maximum. Reporting
        // 10 of 10 twice checks that this is not taken for a stop and that the run may go on
        // afterwards.
        for (int done : {0, 5, 9, 10, 10})
            EXPECT_TRUE(progress(done, 10)) << done;
    }
    const PageProgress progress = SystemPrompts().progress(&window, QStringLiteral("認証状を印刷しています..."), 10);
    EXPECT_TRUE(progress(3, 10));
    auto* dialog = window.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Cancels between two reports. The run learns of it from the false returned by its next
    // report.
    dialog->cancel(); // 中止
    EXPECT_FALSE(progress(4, 10));
}
