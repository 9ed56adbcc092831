// Window checks run from the bin folder of an installed copy of the program
// (install_check.sh copies this program there): the program finds its
// manual and default layout in the installed data folder and keeps what it
// writes in the per-user folder. Not a test on its own.
#include "data/AppPaths.h"
#include "designer/DesignerWindow.h"
#include "help/HelpWindow.h"
#include "print/PrinterSession.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

class Installed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("tsubasa"));
        // A value inherited from the shell must not reach the tests.
        qunsetenv("TSUBASA_HOME");
        // From /opt/t/bin this gives /opt/t/share/tsubasa. canonicalPath() resolves the ".." and
        // any links, so the tests can compare paths as plain strings, and it is empty when the
        // folder does not exist, which the assertion below turns into a failure.
        dataFolder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tsubasa")).canonicalPath();
        ASSERT_FALSE(dataFolder.isEmpty()) << "run from the bin folder of an installed copy";
    }
    QString dataFolder;
};

TEST_F(Installed, KeepsWhatItWritesInThePerUserFolder)
{
    // Needs XDG_DATA_HOME set by whoever starts the run: every path starts with an empty string,
    // so the prefix check below tells something only then.
    EXPECT_EQ(AppPaths::ProgramFolder(),
              QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("tsubasa")));
    EXPECT_TRUE(AppPaths::SettingsFile().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
}

TEST_F(Installed, FindsItsManualAndDefaultLayoutInTheDataFolder)
{
    EXPECT_EQ(AppPaths::ReadOnlyFile(QStringLiteral("help.html")), dataFolder + QStringLiteral("/help.html"));
    EXPECT_EQ(AppPaths::ReadOnlyFile(QStringLiteral("IniFont.tsb")), dataFolder + QStringLiteral("/IniFont.tsb"));
}

TEST_F(Installed, TheHelpMenuShowsTheInstalledManualWithItsPictures)
{
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    ScriptedPrompts prompts;
    DesignerWindow designer(ini, table, layout, printers, prompts);
    designer.actionNamed(QStringLiteral("helpContentsAction"))->trigger();

    const QList<HelpWindow*> help = designer.findChildren<HelpWindow*>();
    // Stops the test here when no window opened, as first() must not be called on an empty list.
    ASSERT_EQ(help.size(), 1);
    QTextBrowser* browser = &Child<QTextBrowser>(*help.first(), "browser");
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(dataFolder + QStringLiteral("/help.html")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("ツバサ 使い方")));
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();

    int pictures = 0;
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Pictures sit among the text as fragments whose character format is an image format, so
        // each block is walked fragment by fragment and plain text is skipped.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            ++pictures;
            // Loads the picture as the browser does, with a relative name taken from the manual's
            // own folder. An invalid result means the file could not be read.
            EXPECT_TRUE(browser->loadResource(QTextDocument::ImageResource, QUrl(name)).isValid())
                << name.toStdString();
        }
    }
    // Without a picture the loop checks nothing, so a manual that lost them all would otherwise
    // pass.
    EXPECT_GT(pictures, 0);
}

} // namespace
