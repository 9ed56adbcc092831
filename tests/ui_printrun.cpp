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

TEST(SavePdf, SaysWhereTheFileWent)
{
    QTemporaryDir dir;
    const QString suggested = dir.filePath(QStringLiteral("2009年１学期.pdf"));
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    const PrintContext context{ini, table, layout, printers, {}, QPoint(), 0, QString()};
    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.Add(QStringLiteral("第１学年２組"), QStringLiteral("鈴木　一郎"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.ToPage = 1; // the PDF holds every entry whatever range was printed last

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
        ASSERT_EQ(prompts.fileChoices.size(), 1) << c.what;
        EXPECT_EQ(prompts.fileChoices[0].caption, QStringLiteral("PDF保存"));
        EXPECT_EQ(prompts.fileChoices[0].folder, suggested);
        if (c.written.isEmpty()) {
            EXPECT_TRUE(prompts.told.isEmpty()) << c.what;
            continue;
        }
        EXPECT_TRUE(QFile::exists(c.written)) << c.what;
        EXPECT_EQ(prompts.told, QStringList{PdfSavedMessage(c.written, 2)}) << c.what;
        EXPECT_TRUE(PdfSavedMessage(c.written, 2).contains(c.written));
    }
}

TEST(PrintToFile, TheFileHoldsTheCharactersDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("印刷.pdf"));
    PrinterSession session;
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
    QString mapped;
    for (const PdfTextMap& map : maps)
        for (const QString& text : map.codes)
            mapped += text;
    EXPECT_TRUE(mapped.contains(QStringLiteral("山")));
    EXPECT_TRUE(mapped.contains(QStringLiteral("長")));
    EXPECT_FALSE(mapped.contains(QStringLiteral("⼭")));
    EXPECT_FALSE(mapped.contains(QStringLiteral("⻑")));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("山田　花子"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("委員長"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("山田中学校長"))) << text.toStdString();
}

} // namespace
