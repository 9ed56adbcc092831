// Printing from the windows to a PDF file ("print to file" in the print
// dialog): the file's text layer holds the characters drawn, as an exported
// PDF's does.
#include "print/PrintRun.h"
#include "print/PrinterSession.h"
#include "support/PdfFile.h"
#include "support/ScriptedPrompts.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

// Runs PrintRun::savePdf against three scripted answers of the file dialog and compares the return
// value, the file on disk and the message told. The context and the two-entry queue are built once
// for the three cases, while the prompts and the run are made anew, so what one case records
// cannot reach the next.
TEST(SavePdf, SaysWhereTheFileWent)
{
    QTemporaryDir dir;
    const QString suggested = dir.filePath(QStringLiteral("2009年１学期.pdf"));
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    const PrintContext context{ini, table, layout, printers, QPoint(), 0, QString()};
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.Add(QStringLiteral("第１学年２組"), QStringLiteral("鈴木　一郎"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.ToPage = 1; // the PDF holds every entry whatever range was printed last

    // answer is what the scripted file dialog gives back, written the path that must exist
    // afterwards. Answering 学級委員 must leave 学級委員.pdf, so the suffix is added after the dialog has
    // closed; a null string plays the cancelled dialog.
    const struct {
        const char* what;
        QString answer;
        QString written; // empty: nothing written
    } cases[] = {
        {"the suggested name", suggested, suggested},
        {"a name without its suffix", dir.filePath(QStringLiteral("学級委員")),
         dir.filePath(QStringLiteral("学級委員.pdf"))},
        {"cancelled", QString(), QString()},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        prompts.file = c.answer;
        PrintRun run(context, prompts, nullptr, QStringLiteral("印刷設定"), true);
        EXPECT_EQ(run.savePdf(queue, suggested), !c.written.isEmpty()) << c.what;
        // ASSERT instead of EXPECT, because the next lines index fileChoices[0].
        ASSERT_EQ(prompts.fileChoices.size(), 1) << c.what;
        EXPECT_EQ(prompts.fileChoices[0].caption, QStringLiteral("PDF保存"));
        // The whole suggested path, file name included, goes in as the choice's folder.
        EXPECT_EQ(prompts.fileChoices[0].folder, suggested);
        // A cancelled save is silent: savePdf returns false and nothing is told, so there is no
        // file or message left to check.
        if (c.written.isEmpty()) {
            EXPECT_TRUE(prompts.told.isEmpty()) << c.what;
            continue;
        }
        EXPECT_TRUE(QFile::exists(c.written)) << c.what;
        // The 2 matches the two entries added above, although ToPage is 1: a PDF cut to the range
        // could not hold both.
        EXPECT_EQ(prompts.told, QStringList{PdfSavedMessage(c.written, 2)}) << c.what;
        // The comparison above builds its expected text with the same function, so it would pass
        // even if the message left the path out; this line looks for the path itself.
        EXPECT_TRUE(PdfSavedMessage(c.written, 2).contains(c.written));
    }
}

// Prints straight onto a QPrinter, with no PrintRun or prompts between, then reads the text layer
// in two ways: from the character maps inside the file, and from the output of pdftotext where
// that is installed.
TEST(PrintToFile, TheFileHoldsTheCharactersDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("印刷.pdf"));
    PrinterSession session;
    // With PdfFormat Qt writes the pages into the named file itself, so the test needs no real
    // printer.
    session.Printer().setOutputFormat(QPrinter::PdfFormat);
    session.Printer().setOutputFileName(path);

    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.FromPage = 1;
    queue.ToPage = 1;
    CertificateSource source;
    source.SchoolLine = QStringLiteral("山田中学校長");
    ASSERT_TRUE(PrintCertificatesOn(session.Printer(), source, queue).ok);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<PdfTextMap> maps = ReadPdfTextMaps(file.readAll());
    ASSERT_FALSE(maps.isEmpty());
    // The texts are joined in the order of the maps, not in reading order, so the checks below
    // look for single characters instead of words.
    QString mapped;
    for (const PdfTextMap& map : maps)
        for (const QString& text : map.codes)
            mapped += text;
    EXPECT_TRUE(mapped.contains(QStringLiteral("山")));
    EXPECT_TRUE(mapped.contains(QStringLiteral("長")));
    // ⼭ (U+2F2D) and ⻑ come from Unicode's radical blocks and look like 山 (U+5C71) and 長 (U+9577)
    // on the page. A text layer holding the radicals would look right but fail a search for the
    // name.
    EXPECT_FALSE(mapped.contains(QStringLiteral("⼭")));
    EXPECT_FALSE(mapped.contains(QStringLiteral("⻑")));

    // Skipping returns from the test here, after the map checks, so those count even without
    // pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess pdftotext;
    // The "-" in place of an output file makes pdftotext write to standard output, where it is
    // read below.
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Whole phrases can be looked for here, unlike in the maps, because pdftotext gives the
    // characters in the order of the page; the full-width space between the names has to survive
    // too.
    EXPECT_TRUE(text.contains(QStringLiteral("山田　花子"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("委員長"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("山田中学校長"))) << text.toStdString();
}

// The title a PDF viewer shows, as pdfinfo reads it; empty without pdfinfo.
QString PdfTitleOf(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished is false when the program could not start as well as on a timeout, so both
    // give the empty title.
    if (!pdfinfo.waitForFinished(60000))
        return QString();
    // "Title:" is six characters long, so mid(6) starts behind the colon and trimmed() takes off
    // the padding: "Title:   認証状" gives 認証状.
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    // A PDF without a title line gives the same empty string as a pdfinfo that failed.
    return QString();
}

// One entry with the range set to it. The tests below call this anew for each run, so no run works
// on a queue another has used.
PrintQueue OneCertificate()
{
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.FromPage = 1;
    queue.ToPage = 1;
    return queue;
}

// Prompts that really draw the pages (into the file the print dialog chose).
class PrintingPrompts : public ScriptedPrompts
{
public:
    PrintRunResult printPages(QWidget* parent, const CertificateSource& source, const PrintQueue& queue,
                              const PagePrinter& print) override
    {
        // The base class is called for its record and its result dropped; the result returned is
        // that of print, which draws the pages within this call.
        ScriptedPrompts::printPages(parent, source, queue, print);
        return print({});
    }
};

// A PDF file is titled 認証状 with its data file's name, whether made by
// PDF保存 or by printing to a file; never the spooler's job name.
TEST(PdfTitle, NamesTheCertificatesAndTheirDataFile)
{
    // PdfTitleOf gives an empty string without pdfinfo, which would fail the comparisons below, so
    // the tool is looked for first.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const struct {
        const char* dataFile;
        const char* title;
    } cases[] = {
        {"/home/sensei/2026年１学期.meb", "認証状 - 2026年１学期.meb"},
        {"", "認証状"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PdfTitle(QString::fromUtf8(c.dataFile)), QString::fromUtf8(c.title));
        IniData ini;
        // LastFile is the one place where the two cases differ in the context, so the titles found
        // in the files must have come from it.
        ini.LastFile = QString::fromUtf8(c.dataFile);
        AppointeeTable table;
        CertificateLayout layout;
        PrinterSession printers;
        const PrintContext context{ini, table, layout, printers, QPoint(), 0, QString()};

        PrintingPrompts prompts;
        // Both cases write the same two names in dir. The titles expected differ, so a file left
        // over from the first case would be noticed in the second.
        const QString saved = dir.filePath(QStringLiteral("保存.pdf"));
        prompts.file = saved;
        PrintRun run(context, prompts, nullptr, QStringLiteral("印刷設定"), true);
        ASSERT_TRUE(run.savePdf(OneCertificate(), saved));
        EXPECT_EQ(PdfTitleOf(saved), QString::fromUtf8(c.title)) << "PDF保存";

        const QString printed = dir.filePath(QStringLiteral("印刷.pdf"));
        // Plays the print dialog: it turns the printer to a PDF file and accepts pages 1 to the
        // last. printed is captured by reference and so has to live until run.print returns.
        prompts.pages = [&printed](QPrinter& printer, int pages) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return std::optional<PageRange>(PageRange{1, pages});
        };
        EXPECT_EQ(run.print(OneCertificate()), PrintRun::Outcome::Done);
        EXPECT_EQ(PdfTitleOf(printed), QString::fromUtf8(c.title)) << "print to file";
        // savePdf ran on the same prompts just before, so a list of exactly one report also shows
        // that saving a PDF adds none.
        EXPECT_EQ(prompts.reported, QStringList{PrintedReport({true, printed}, 1, false)});
    }
}

// A background picture that has gone is named before pages go out (print,
// preview, PDF), with the question whether to go on without it.
TEST(MissingBackground, IsToldBeforePrintingPreviewAndPdf)
{
    QTemporaryDir dir;
    // Nothing is written under this name until the end of the test, so the path points at no file
    // in the checks before that.
    const QString gone = dir.filePath(QStringLiteral("frame.png"));
    IniData ini;
    ini.BackgroundFile = gone;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    const PrintContext context{ini, table, layout, printers, QPoint(), 0, QString()};
    const QString warning = MissingBackgroundWarning(gone);
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(gone))) << warning.toStdString();

    // printed serves twice: as the number of print calls expected and, being 0 or 1, as the choice
    // between Declined and Done.
    const struct {
        const char* what;
        QMessageBox::StandardButton answer;
        int printed;
    } printing[] = {{"the teacher goes back", QMessageBox::No, 0}, {"the teacher goes on", QMessageBox::Yes, 1}};
    for (const auto& c : printing) {
        ScriptedPrompts prompts;
        prompts.answer = c.answer;
        PrintRun run(context, prompts, nullptr, QStringLiteral("印刷設定"), true);
        EXPECT_EQ(run.print(OneCertificate()), c.printed ? PrintRun::Outcome::Done : PrintRun::Outcome::Declined)
            << c.what;
        // The question is the warning, an empty line and a closing question; saving a PDF closes
        // with another one, kGoOnSavingPdf.
        EXPECT_EQ(prompts.asked, QStringList{warning + QStringLiteral("\n\n") + kGoOnPrinting}) << c.what;
        EXPECT_EQ(prompts.printed.size(), c.printed) << c.what;
    }

    ScriptedPrompts prompts;
    PrintRun run(context, prompts, nullptr, QStringLiteral("印刷設定"), true);
    run.preview(OneCertificate());
    // The preview passes the warning along with the pages instead of asking.
    EXPECT_EQ(prompts.previewWarnings, QStringList{warning});

    prompts.answer = QMessageBox::No;
    EXPECT_FALSE(run.savePdf(OneCertificate(), dir.filePath(QStringLiteral("x.pdf"))));
    // These prompts also served the preview, so a single entry here shows that the preview asked
    // nothing.
    EXPECT_EQ(prompts.asked, QStringList{warning + QStringLiteral("\n\n") + kGoOnSavingPdf});
    // After No the file dialog does not open: the background is checked before a name is chosen.
    EXPECT_TRUE(prompts.fileChoices.isEmpty());

    // The picture back in its place, or none set: nothing to say.
    QImage picture(30, 20, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels until it is filled.
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(gone));
    EXPECT_TRUE(MissingBackgroundWarning(gone).isEmpty());
    EXPECT_TRUE(MissingBackgroundWarning(QString()).isEmpty());
    ScriptedPrompts quiet;
    // The context is the one used while the picture was gone. That this run asks nothing shows
    // that the disk is looked at for each run, not when the context is made.
    PrintRun again(context, quiet, nullptr, QStringLiteral("印刷設定"), true);
    EXPECT_EQ(again.print(OneCertificate()), PrintRun::Outcome::Done);
    EXPECT_TRUE(quiet.asked.isEmpty());
}

} // namespace
