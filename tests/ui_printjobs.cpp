// Printing from the windows to a PDF file ("print to file" in the print
// dialog): the file's text layer holds the characters drawn, as an exported
// PDF's does.
#include "print/PrintJobs.h"
#include "print/PrinterSession.h"
#include "support/PdfFile.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SavePdf, SaysWhereTheFileWent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2009年１学期.pdf"));
    PrintQueue queue;
    // Two entries make two certificates, which is the 2 expected in the message below.
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"), QStringLiteral("本期間 委員長 であることを認証する"));
    queue.Add(QStringLiteral("第１学年２組"), QStringLiteral("鈴木　一郎"), QStringLiteral("本期間 委員長 であることを認証する"));
    CertificateSource source;

    // The file dialog takes the suggested name; what comes after it is read.
    QStringList told;
    QTimer poll;
    // SavePdfWithDialog returns only after its dialogs are closed. The timer fires inside their
    // event loops and answers whichever modal window is on top at that moment.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told << box->text();
            box->accept();
        }
    });
    poll.start(20);
    EXPECT_TRUE(SavePdfWithDialog(nullptr, source, queue, path));
    poll.stop();
    EXPECT_TRUE(QFile::exists(path));
    // The whole list is compared, so a second message or a question would fail the test as well as
    // a wrong text.
    EXPECT_EQ(told, QStringList{PdfSavedMessage(path, 2)});
    EXPECT_TRUE(PdfSavedMessage(path, 2).contains(path));
}

TEST(PrintToFile, TheFileHoldsTheCharactersDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("印刷.pdf"));
    PrinterSession session;
    // The session hands out the same printer until it is discarded, so the format and file name
    // set here are still in place when PrintOnPrinter uses the session.
    session.Printer().setOutputFormat(QPrinter::PdfFormat);
    session.Printer().setOutputFileName(path);

    PrintQueue queue;
    queue.Add(QStringLiteral("第１学年１組"), QStringLiteral("山田　花子"),
              QStringLiteral("本期間 委員長 であることを認証する"));
    queue.FromPage = 1;
    queue.ToPage = 1;
    CertificateSource source;
    source.SchoolLine = QStringLiteral("山田中学校長");
    ASSERT_TRUE(PrintOnPrinter(nullptr, session, source, queue).ok);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<PdfTextMap> maps = ReadPdfTextMaps(file.readAll());
    ASSERT_FALSE(maps.isEmpty());
    QString mapped;
    // Joins the text that the file's fonts give for their codes, so the checks below look at the
    // stored characters and not at the shapes drawn.
    for (const PdfTextMap& map : maps)
        for (const QString& text : map.codes)
            mapped += text;
    EXPECT_TRUE(mapped.contains(QStringLiteral("山")));
    EXPECT_TRUE(mapped.contains(QStringLiteral("長")));
    // These two are radical characters. They look like 山 and 長 but have other code points, so a
    // search for the name would miss them.
    EXPECT_FALSE(mapped.contains(QStringLiteral("⼭")));
    EXPECT_FALSE(mapped.contains(QStringLiteral("⻑")));

    // The tool is looked for only now, so the checks of the text maps above run without it too.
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
