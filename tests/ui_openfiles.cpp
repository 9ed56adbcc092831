// Opening a data file the ways a desktop offers besides ファイル → 開く:
// named on the command line, dropped on the window, chosen from
// 最近使ったファイル. (The real program, the file manager's drag and the
// keyboard: tests/scenario/scenario_open_file.sh.)
#include "data/TextCodec.h"
#include "designer/DesignerWindow.h"
#include "print/PrinterSession.h"
#include "support/Files.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace tsubasa;
using namespace test_support;

namespace {

// Prepares a home directory with two data files and an ini file naming mine.meb as the latest, so
// a window from start() comes up showing mine.meb. The windows work on the fixture's own ini and
// table, which lets a test look at them directly and means they carry over from one window to the
// next.
class OpenFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TSUBASA_HOME", home.path().toUtf8());
        write(QStringLiteral("mine.meb"), kSmallSchoolFile);
        QStringList other = kSmallSchoolFile;
        // The third line of the file holds the name that arrives in Slot(1, 1, 1). Only this line
        // differs from mine.meb, so that slot tells which of the two was loaded.
        other[2] = QStringLiteral("別の生徒,,,");
        write(QStringLiteral("other.meb"), other);
        write(QStringLiteral("tsubasa.ini"),
              {QStringLiteral("[Data]"), QStringLiteral("最新ファイル名=") + path("mine.meb")});
    }
    void TearDown() override { qunsetenv("TSUBASA_HOME"); }

    QString path(const char* name) const { return QDir(home.path()).filePath(QString::fromUtf8(name)); }
    // Writes the lines in CP932 with CRLF after each, the last included. An existing file of that
    // name is replaced, which RecentFiles below uses to swap the ini file. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void write(const QString& name, const QStringList& lines)
    {
        QFile file(QDir(home.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    std::unique_ptr<DesignerWindow> start()
    {
        return std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
    }
    QString shownFile(DesignerWindow& window) const { return QFileInfo(window.document().fileName()).fileName(); }

    // A drag from a file manager carrying urls, entering and dropped on
    // widget; whether the window took it.
    bool drop(QWidget& widget, const QList<QUrl>& urls)
    {
        // The events keep just a pointer to the mime data, so it has to live until both have been
        // handled.
        QMimeData mime;
        mime.setUrls(urls);
        // The path is offered as text as well, so a widget that accepts dropped text would be
        // tempted to take it.
        mime.setText(urls.isEmpty() ? QString() : urls.first().toLocalFile());
        const QPoint at = widget.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &enter);
        // A drag that is refused on entering never becomes a drop, so no drop event is sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &dropped);
        // Opening waits for the event loop, so without this the caller would still find the
        // previous file shown.
        QCoreApplication::processEvents(); // the file is opened once the drop is over
        return dropped.isAccepted();
    }

    ScriptedPrompts prompts;
    QTemporaryDir home;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
};

TEST_F(OpenFiles, ANamedFileOpensAsOpenDoes)
{
    auto window = start();
    window->openDataFileNamed(path("other.meb"));
    EXPECT_EQ(shownFile(*window), QStringLiteral("other.meb"));
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("別の生徒"));
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.asked.isEmpty());
    // The newest comes first. mine.meb is in the list because the start opened it.
    EXPECT_EQ(ini.RecentFiles, (QStringList{path("other.meb"), path("mine.meb")}));
}

TEST_F(OpenFiles, UnsavedNamesAreAskedAboutFirst)
{
    const QString question = QStringLiteral("現在の氏名データを保存しますか");
    const struct {
        QMessageBox::StandardButton answer;
        const char* shown;
        bool savedFirst;
    } cases[] = {
        {QMessageBox::Cancel, "mine.meb", false},
        {QMessageBox::No, "other.meb", false},
        {QMessageBox::Yes, "other.meb", true},
    };
    for (const auto& c : cases) {
        // Run again by hand for each case, as answering Yes rewrites mine.meb. The ini and table
        // are emptied too, since they still hold what the previous window left in them.
        SetUp();
        ini = IniData();
        table = AppointeeTable();
        auto window = start();
        // Written after start() has loaded the file and past any input pad; a difference in the
        // table is enough for the names to count as unsaved.
        table.Slot(2, 1, 1) = QStringLiteral("新しい名前");
        // Drops whatever was asked during the start, so that the comparison below sees only the
        // question about saving, asked exactly once.
        prompts.asked.clear();
        prompts.answer = c.answer;
        window->openDataFileNamed(path("other.meb"));
        EXPECT_EQ(prompts.asked, QStringList{question}) << int(c.answer);
        EXPECT_EQ(shownFile(*window), QString::fromUtf8(c.shown)) << int(c.answer);
        QFile mine(path("mine.meb"));
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
        // Read back from the disk: only Yes may leave the new name in mine.meb. Cancel and No
        // differ in which file is shown afterwards, not in what was saved.
        EXPECT_EQ(DecodeFileText(mine.readAll()).contains(QStringLiteral("新しい名前")), c.savedFirst) << int(c.answer);
    }
}

TEST_F(OpenFiles, AFileMissingOrUnreadableIsToldAndTheShownFileStays)
{
    // This file exists and can be opened, but its contents are refused, the counterpart to
    // nothere.meb, which is missing altogether.
    write(QStringLiteral("broken.meb"), {QStringLiteral("３学期,21,4,10"), QStringLiteral("two,2")});
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"nothere.meb", "指定された( nothere.meb )がありません"},
        {"broken.meb", "broken.meb"},
    };
    for (const auto& c : cases) {
        auto window = start();
        table.Slot(2, 1, 1) = QStringLiteral("まだ保存していない名前");
        // No lets the opening go ahead past the question about unsaved names. The file then fails
        // to load, and the unsaved name must still be in the table: it may be given up only for a
        // file that really opens.
        prompts.answer = QMessageBox::No;
        prompts.told.clear();
        window->openDataFileNamed(path(c.name));
        ASSERT_EQ(prompts.told.size(), 1) << c.name;
        EXPECT_TRUE(prompts.told.first().contains(QString::fromUtf8(c.told))) << prompts.told.first().toStdString();
        EXPECT_EQ(shownFile(*window), QStringLiteral("mine.meb")) << c.name;
        EXPECT_EQ(ini.LastFile, path("mine.meb")) << c.name;
        EXPECT_EQ(table.Slot(2, 1, 1), QStringLiteral("まだ保存していない名前")) << c.name;
        EXPECT_FALSE(ini.RecentFiles.contains(path(c.name))) << c.name;
        // Trying to open a missing file must not create it.
        EXPECT_FALSE(QFile::exists(path("nothere.meb")));
    }
}

TEST_F(OpenFiles, ADroppedDataFileOpensAnythingElseIsRefused)
{
    auto window = start();
    window->show();
    QWidget& canvas = *window->centralWidget();
    // The term is drawn on the certificate, no text box that would take the
    // path as text.
    const struct {
        // The order matters. The three refused drops come while mine.meb is shown, the fourth
        // opens other.meb, and the fifth brings mine.meb back, so each accepted drop really
        // changes the file. The last one lands on the inner canvas instead of the central widget,
        // which has to work just as well.
        QWidget* on;
        QList<QUrl> urls;
        bool taken;
    } cases[] = {
        {&canvas, {QUrl::fromLocalFile(path("a.txt"))}, false},
        {&canvas, {QUrl::fromLocalFile(path("other.meb")), QUrl::fromLocalFile(path("mine.meb"))}, false},
        {&canvas, {QUrl(QStringLiteral("https://example.org/x.meb"))}, false},
        {&canvas, {QUrl::fromLocalFile(path("other.meb"))}, true},
        {&Canvas(*window), {QUrl::fromLocalFile(path("mine.meb"))}, true},
    };
    // Both files carry the same term, as they differ in one name only, so the drawn term must be
    // the same after all the drops.
    const QString term = ShownTerm(*window);
    for (const auto& c : cases) {
        const QString before = shownFile(*window);
        EXPECT_EQ(drop(*c.on, c.urls), c.taken) << c.urls.first().toString().toStdString();
        if (c.taken) {
            EXPECT_EQ(window->document().fileName(), c.urls.first().toLocalFile());
        } else {
            EXPECT_EQ(shownFile(*window), before);
        }
    }
    EXPECT_EQ(ShownTerm(*window), term);
}

TEST_F(OpenFiles, RecentFilesListTheLastEightMissingOnesGreyed)
{
    // Replaces the ini file of SetUp before the window is built. gone.meb is never written, which
    // makes it the missing entry.
    write(QStringLiteral("tsubasa.ini"),
          {QStringLiteral("[Data]"), QStringLiteral("最新ファイル名=") + path("mine.meb"),
           QStringLiteral("[最近使ったファイル]"), QStringLiteral("count=3"),
           QStringLiteral("file1=") + path("mine.meb"), QStringLiteral("file2=") + path("gone.meb"),
           QStringLiteral("file3=") + path("other.meb")});
    auto window = start();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("recentFilesMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("最近使ったファイル(&R)"));
    // Right below 開く in ファイル.
    const QList<QAction*> fileActions = window->findChild<QMenu*>(QStringLiteral("fileMenu"))->actions();
    EXPECT_EQ(fileActions.indexOf(menu->menuAction()),
              fileActions.indexOf(window->actionNamed(QStringLiteral("openAction"))) + 1);
    // Emitted by hand in place of opening the menu, so that the entries read below are those the
    // user would see.
    Q_EMIT menu->aboutToShow();
    QStringList shown;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    // The missing file keeps its place and number, so other.meb is still entry 3 and its action
    // below is recentFile3Action.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&1 mine.meb"), QStringLiteral("&2 gone.meb（見つかりません） (off)"),
                                  QStringLiteral("&3 other.meb"), QStringLiteral("一覧を消去(&C)")}));
    window->actionNamed(QStringLiteral("recentFile3Action"))->trigger();
    EXPECT_EQ(shownFile(*window), QStringLiteral("other.meb"));
    // Choosing an entry moves it to the front of the list, here from third place.
    EXPECT_EQ(ini.RecentFiles.first(), path("other.meb"));

    window->actionNamed(QStringLiteral("clearRecentFilesAction"))->trigger();
    Q_EMIT menu->aboutToShow();
    // An emptied list shows a single greyed line in place of the files.
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("（なし）"));
    // Saving names the file again.
    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
    // Clearing the list does not close the file, so saving writes other.meb and lists it alone;
    // the entries cleared before do not return.
    EXPECT_EQ(ini.RecentFiles, QStringList{path("other.meb")});
}

} // namespace
