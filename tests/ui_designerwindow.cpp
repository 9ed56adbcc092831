// The designer window driven as a user would: start-up, file commands,
// closing, with the system dialogs replaced by scripted answers.
#include "data/AppPaths.h"
#include "designer/DesignerWindow.h"
#include "layout/MovableItem.h"
#include "layout/SampleLayouts.h"
#include "app/Translations.h"
#include "data/Recovery.h"
#include "dialogs/ClassSettingsDialog.h"
#include "dialogs/NameSettingsDialog.h"
#include "help/AboutBox.h"
#include "help/HelpWindow.h"
#include "widgets/FileDialogDetails.h"
#include "data/TextCodec.h"
#include "designer/CertificateCanvas.h"
#include "layout/LayoutFile.h"
#include "print/PrinterSession.h"
#include "print/PrintSelectionDialog.h"
#include "entry/NameInputPad.h"
#include "entry/NameTableModel.h"
#include "print/PrinterSetupDialog.h"
#include "support/ChildMode.h"
#include "support/Files.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QTime>
#include <QSpinBox>
#include <QTabWidget>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <memory>

using namespace tsubasa;

namespace {

// The title as a window manager shows it: Qt keeps the "[*]" placeholder in
// windowTitle() and shows it as "*" while the window is modified.
QString ShownTitle(const QWidget& window)
{
    // The replacement works on a local copy, so the window keeps its placeholder. With "ツバサ
    // [school.meb][*]" as the window title, a modified window gives "ツバサ [school.meb]*" and an
    // unmodified one "ツバサ [school.meb]"; the title tests compare against those two forms.
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// Fixture that gives a test its own temporary home folder and the objects a designer window works
// on. The window and the test share settings, names, layout and prompts, so a test can write a
// name into the table, let the window save, and then read the file back from the home folder.
// Answers to dialogs are set beforehand and what was asked or told is read afterwards. A window
// made by start() is a local of the test, so it goes before the fixture members it refers to.
class Designer : public ::testing::Test
{
protected:
    // The home folder has to be in the environment before a window is started, since start-up
    // looks for the settings, the layout and the pictures there. The validity check comes first
    // because an unusable temporary folder has an empty path, which would make the tests write
    // elsewhere.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TSUBASA_HOME", home.path().toUtf8());
    }
    // The environment belongs to the whole process, so the variable is removed again; otherwise a
    // later test without this fixture would look in a folder that has been deleted.
    void TearDown() override { qunsetenv("TSUBASA_HOME"); }

    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Joins the lines with CR LF and ends the last one too, in the encoding the data and settings
    // files use. Opening for writing empties an existing file, so a second call with the same name
    // replaces the whole content. The ASSERT leaves just this helper, not the test that called it.
    void writeCp932(const QString& name, const QStringList& lines)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    // A file that cannot be opened reads as empty text. An expectation that some text is contained
    // therefore also proves that the file exists, while an expectation that it is not contained
    // holds for a missing file as well; tests of the second kind check the save's outcome or
    // another text first where that matters.
    QString readText(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? DecodeFileText(file.readAll()) : QString();
    }

    // Settings naming a data file, as a previous run would have left them.
    void rememberDataFile(const QString& name)
    {
        // This replaces the whole settings file. A test that needs further settings, such as the
        // era or a background, writes tsubasa.ini itself with the data file's name included.
        writeCp932(QStringLiteral("tsubasa.ini"),
                   {QStringLiteral("[Data]"), QStringLiteral("最新ファイル名=") + path(name)});
    }

    // The file dialogs are recorded among the questions, as "save" and "open".
    class DesignerPrompts : public ScriptedPrompts
    {
    public:
        // The path the scripted save or open dialog returns. Left empty it stands for a cancelled
        // dialog, which is how the tests let a close go on without a file for the names.
        QString nextSave;
        QString nextOpen;
        // What the teacher does in the printer setup's 位置の調整.
        std::function<void(PrinterOffsetTable&)> adjustOffsets;
        // Lets the scripted base class do its part, then plays the teacher's adjustments on the
        // same offsets table the caller passed in, so the caller sees them when this returns.
        // Without a function in adjustOffsets the table is left as the base class left it.
        void setUpPrinter(QWidget* parent, QPrinter& printer, const QStringList& names,
                          PrinterOffsetTable& offsets) override
        {
            ScriptedPrompts::setUpPrinter(parent, printer, names, offsets);
            if (adjustOffsets)
                adjustOffsets(offsets);
        }
        QString chooseFile(QWidget* parent, const FileChoice& choice) override
        {
            // The base class's return value is dropped on purpose: the answer comes from nextSave
            // or nextOpen, chosen by the mode. The word added to asked stands in sequence with the
            // questions, so a test can check the order, such as the question about unsaved names
            // first and "open" after it.
            ScriptedPrompts::chooseFile(parent, choice);
            const bool save = choice.mode == FileChoice::Mode::Save;
            asked << (save ? QStringLiteral("save") : QStringLiteral("open"));
            return save ? nextSave : nextOpen;
        }
    };

    // Builds a window on the fixture's objects, as a program start would. By the time it returns,
    // the settings, the data file and the layout found in the home folder have been taken in, so
    // files must be written before the call. Starting twice in one test works on the same objects;
    // a test that wants a fresh program resets ini and table first.
    std::unique_ptr<DesignerWindow> start()
    {
        return std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
    }

    // Declared before the references further down, which are bound to its members. The members
    // from here to the printer session are handed to the window by start().
    DesignerPrompts prompts;
    QTemporaryDir home;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    // Short names for members of prompts, so that a test can write "answer = ..." and read
    // "asked". They are references, not copies: clearing asked clears the list the prompts go on
    // filling. The list called errors holds whatever the user was told, notices and warnings
    // included.
    QString& nextSave = prompts.nextSave;
    QString& nextOpen = prompts.nextOpen;
    QMessageBox::StandardButton& answer = prompts.answer;
    QStringList& asked = prompts.asked;
    QStringList& errors = prompts.told;
    QDate& today = prompts.date;
};

// Started in an empty home folder, the window must fall back on the built-in texts, positions and
// seal without telling the user anything. The year 21 is 2009 counted in 平成, whose first year is
// 1989: 2009 - 1988 = 21.
TEST_F(Designer, FirstStartShowsTheBuiltInCertificate)
{
    auto window = start();
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ"));
    EXPECT_EQ(ShownText(*window, CertificateText::GradeClass), QStringLiteral("第１学年１組"));
    EXPECT_EQ(ShownText(*window, CertificateText::Name), QStringLiteral("山田　太郎"));
    EXPECT_EQ(ShownText(*window, CertificateText::Body), QStringLiteral("本期間 であることを認証する"));
    EXPECT_EQ(ShownText(*window, CertificateText::School), QStringLiteral("若葉市立若葉中学校長"));
    EXPECT_EQ(ShownText(*window, CertificateText::Principal), QStringLiteral("学校長名"));
    // Dated the day of the first start (2009-05-10) in its era.
    EXPECT_EQ(ShownDate(*window).Era, QStringLiteral("平成"));
    EXPECT_EQ(ShownTerm(*window), QStringLiteral("１学期"));
    EXPECT_EQ(ShownDate(*window).Year, 21);
    EXPECT_EQ(ShownDate(*window).Month, 5);
    EXPECT_EQ(ShownDate(*window).Day, 10);
    EXPECT_EQ(ShownPos(*window, CertificateText::GradeClass), QPoint(41, 68));
    EXPECT_EQ(ShownPos(*window, CertificateText::Principal), QPoint(217, 307));
    // The date is drawn at its era label's place in the date panel.
    EXPECT_EQ(Canvas(*window).dateRect().topLeft(), QPoint(120 + 6, 225 + 12));
    EXPECT_EQ(Canvas(*window).termRect().topLeft(), QPoint(368, 72));
    // The built-in seal is square: 65 wide gives 65 high.
    EXPECT_EQ(Canvas(*window).sealRect(), QRect(384, 288, 65, 65));
    EXPECT_EQ(window->centralWidget()->size(), QSize(512, 393));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Checks actions by their object names, which the other tests also use to trigger commands; a
// renamed object breaks those tests here first, with its name in the message.
TEST_F(Designer, MenusAndToolBarCarryTheirCaptionsAndHints)
{
    auto window = start();
    const struct {
        const char* name;
        const char* caption;
        const char* hint; // empty: no tool button
        bool enabled;
    } items[] = {
        {"newAction", "新規作成(&N)", "新規作成", true},
        {"openAction", "開く(&O)...", "", true},
        {"saveAction", "上書き保存(&S)", "", true},
        {"saveAsAction", "名前をつけて保存(&A)...", "", true},
        {"printAction", "印刷(&P)...", "任命書 印刷", true},
        {"exitAction", "終了(&X)", "終了", true},
        {"nameInputAction", "氏名入力(&N)", "氏名入力", true},
        {"editLockAction", "編集Lock(&L)", "", true},
        {"saveLayoutAsDefaultAction", "現在の書式をデフォルトとして保存", "", true},
        {"restoreDefaultLayoutAction", "デフォルトの書式に戻す", "", true},
        {"nameSettingsAction", "名称設定(&N)", "", true},
        {"classSettingsAction", "組 設定(&C)", "", true},
        {"helpContentsAction", "目次(&C)", "", true},
        {"aboutAction", "バージョン情報(&A)", "", true},
    };
    // The assertion stops at a missing action because the following lines use the pointer. An
    // empty hint means that the tool tip is not looked at, not that it has to be empty.
    for (const auto& item : items) {
        QAction* action = window->actionNamed(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
        if (*item.hint) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(item.hint)) << item.name;
        }
    }
    QStringList toolBar;
    // The tool bar is turned into one string, with "|" for a separator, so that order, grouping
    // and number of its entries are compared in a single expectation. The entry that is a widget
    // action has no icon to check.
    for (QAction* action : ToolBar(*window).actions()) {
        toolBar << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
        // The theme's icon, or the program's own picture where the theme has none.
        if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action)) {
            EXPECT_FALSE(action->icon().pixmap(24, 24).isNull()) << action->objectName().toStdString();
        }
    }
    EXPECT_EQ(toolBar.join(QLatin1Char(' ')),
              QStringLiteral("exitAction | newAction | nameInputAction printAction statusLineAction"));

    // The first line ties the command to the platform's standard save key, the second pins that
    // this key is Ctrl+S here, on which the test of the key press relies.
    EXPECT_EQ(window->actionNamed(QStringLiteral("saveAction"))->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(QKeySequence(QKeySequence::Save), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The lock's caption names the state and keeps its accelerator.
    QAction* lock = window->actionNamed(QStringLiteral("editLockAction"));
    // Triggering twice goes through both states and leaves the lock as it was. The caption has to
    // change with the state while "(&L)" stays, since that is the key to the menu entry.
    lock->trigger();
    EXPECT_EQ(lock->text(), QStringLiteral("編集UnLock(&L)"));
    lock->trigger();
    EXPECT_EQ(lock->text(), QStringLiteral("編集Lock(&L)"));
}

// Sends the real key press instead of calling the save method, so the shortcut, the action and the
// save are tested together.
TEST_F(Designer, CtrlSSavesInPlace)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    window->show();
    // Qt gives a window shortcut to the active window, so the test waits until the window system
    // has made this one active. Without the wait the key press could come too early and do
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The name goes straight into the shared table without telling the window, so the save has to
    // read the table itself. As the settings name a data file, no dialog may appear.
    table.Slot(1, 1, 2) = QStringLiteral("保存する名前");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("保存する名前")));
    EXPECT_TRUE(asked.isEmpty());
}

// With nextSave empty the save dialog counts as cancelled. Closing still has to write the settings
// and the layout, must leave no .meb file behind, and must store an empty last file name, so that
// the next start does not look for a file that was not written.
TEST_F(Designer, CloseWithoutNamesFileWritesSettingsAndLayoutOnly)
{
    auto window = start();
    window->close();
    EXPECT_EQ(asked, QStringList{QStringLiteral("save")});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tsubasa.ini"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("NowFont.tsb"))));
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.meb")}).isEmpty());
    const QString settings = readText(QStringLiteral("tsubasa.ini"));
    EXPECT_TRUE(settings.contains(QStringLiteral("学期=１学期")));
    EXPECT_TRUE(settings.contains(QStringLiteral("最新ファイル名=\r\n")));
}

// Types into the canvas and closes without an explicit save. The first line of the data file must
// carry the typed term, year and month together with the day that was already shown:
// "２学期,21,3,10", the 10 coming from the first start's date. The chosen path also becomes the last
// file in the settings.
TEST_F(Designer, CloseSavesWhatTheScreenShows)
{
    nextSave = path(QStringLiteral("school.meb"));
    auto window = start();
    TypeTerm(*window, QStringLiteral("２学期"));
    TypeDateField(*window, DateField::Year, QStringLiteral("21"));
    TypeDateField(*window, DateField::Month, QStringLiteral("3"));
    window->close();
    const QString data = readText(QStringLiteral("school.meb"));
    EXPECT_TRUE(data.startsWith(QStringLiteral("２学期,21,3,10\r\n"))) << data.toStdString();
    const QString settings = readText(QStringLiteral("tsubasa.ini"));
    EXPECT_TRUE(settings.contains(QStringLiteral("学期=２学期")));
    EXPECT_TRUE(settings.contains(QStringLiteral("最新ファイル名=") + nextSave));
}

// The data file's first line decides term and date, here ３学期 and 21, 4, 10, although a first start
// would show １学期 and the 10th of May. Loading must not count as a change, so nothing may be
// unsaved afterwards.
TEST_F(Designer, StartUpShowsTheDataFilesTermAndDate)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [school.meb]"));
    EXPECT_EQ(ShownTerm(*window), QStringLiteral("３学期"));
    EXPECT_EQ(ShownDate(*window).Year, 21);
    EXPECT_EQ(ShownDate(*window).Month, 4);
    EXPECT_EQ(ShownDate(*window).Day, 10);
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("生徒Ａ"));
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(Designer, TheDayNeverRunsPastItsMonth)
{
    // 平成31年 is 2019: February has 28 days. The file keeps its 31 until
    // the teacher saves what the screen shows.
    QStringList file = kSmallSchoolFile;
    file[0] = QStringLiteral("３学期,31,2,31");
    writeCp932(QStringLiteral("school.meb"), file);
    rememberDataFile(QStringLiteral("school.meb"));
    // Replaces the settings file just written by one that also names the era. The year 31 has to
    // be counted in 平成 to give 2019, and with it the 28 days of February used below.
    writeCp932(QStringLiteral("tsubasa.ini"), {QStringLiteral("[Data]"), QStringLiteral("元号=平成"),
                                               QStringLiteral("最新ファイル名=") + path(QStringLiteral("school.meb"))});
    auto window = start();
    EXPECT_EQ(ShownDate(*window).Month, 2);
    EXPECT_EQ(ShownDate(*window).Day, 28);
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).startsWith(QStringLiteral("３学期,31,2,31\r\n")));
    // The largest day the date takes: 31 typed becomes the month's last.
    const auto lastDay = [&window] {
        // Types 31 whatever the month is and reads back what the field made of it. This also
        // changes the date shown, so the steps below build on each other's year, month and day.
        TypeDateField(*window, DateField::Day, QStringLiteral("31"));
        return ShownDate(*window).Day;
    };
    EXPECT_EQ(lastDay(), 28);

    TypeDateField(*window, DateField::Year, QStringLiteral("30")); // 2018
    EXPECT_EQ(lastDay(), 28);
    TypeDateField(*window, DateField::Year, QStringLiteral("20")); // 2008, a leap year
    EXPECT_EQ(lastDay(), 29);
    TypeDateField(*window, DateField::Month, QStringLiteral("4"));
    EXPECT_EQ(lastDay(), 30);
    TypeDateField(*window, DateField::Month, QStringLiteral("5"));
    EXPECT_EQ(lastDay(), 31);
    // No day is typed here. The day stands at 31 from the step before, and changing the month
    // alone must bring it down to 29, February of the leap year 2008. The save that follows writes
    // this shown day, where the start had left the file's impossible 31 alone.
    TypeDateField(*window, DateField::Month, QStringLiteral("2"));
    EXPECT_EQ(ShownDate(*window).Day, 29);

    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).startsWith(QStringLiteral("３学期,20,2,29\r\n")));
}

// While something is unsaved the title carries a marker: names entered, the
// date changed; saving takes it away. Every change is announced.
TEST_F(Designer, TheTitleMarksUnsavedChanges)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    const QString saved = QStringLiteral("ツバサ [school.meb]");
    const QString unsaved = saved + QStringLiteral("*");
    const struct {
        const char* what;
        // A change as the teacher would make it. The cases run one after the other on the same
        // window, so an edit must alter something the earlier ones have not set to the same value.
        std::function<void()> edit;
    } cases[] = {
        {"a name",
         [this, &window] {
             table.Slot(1, 1, 2) = QStringLiteral("新しい名前");
             // Writing into the table raises no signal, so the model has to be told. The other two
             // cases type into the canvas and need no such call.
             window->model().noteNamesChanged();
         }},
        {"the year", [&window] { TypeDateField(*window, DateField::Year, QStringLiteral("22")); }},
        {"the term", [&window] { TypeTerm(*window, QStringLiteral("２学期")); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownTitle(*window), saved) << c.what;
        c.edit();
        // The marker may appear a little after the edit, so the test lets events run for up to
        // four seconds and goes on as soon as the title matches. The save afterwards must take the
        // marker away before it returns, and gives the next case a clean start.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ShownTitle(*window) == unsaved; }, 4000)) << c.what;
        EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
        EXPECT_EQ(ShownTitle(*window), saved) << c.what;
    }

    window->close();

    // Names entered before there is any file: the program's name, marked.
    ini = IniData();
    table = AppointeeTable();
    QFile::remove(path(QStringLiteral("tsubasa.ini")));
    auto unnamed = start();
    EXPECT_EQ(ShownTitle(*unnamed), QStringLiteral("ツバサ"));
    table.Slot(1, 1, 1) = QStringLiteral("山田　花子");
    // Here the model is not told of the new name. Calling the autosave directly makes the document
    // look at the names now, without waiting for its timer, and the marker must be up when the
    // call returns.
    unnamed->document().autosave();
    EXPECT_EQ(ShownTitle(*unnamed), QStringLiteral("ツバサ*"));
}

// A missing data file and a broken one are treated differently. The missing one keeps its name in
// the title, the broken one leaves the window without a file. Both are told once, and both leave
// the names and the term as they were.
TEST_F(Designer, StartUpWithAMissingOrBrokenDataFile)
{
    struct Case {
        const char* file;
        QStringList lines; // empty: no file
        const char* title;
        const char* message;
    };
    // The second file breaks off too early: its second line announces more than the single row
    // that follows.
    const Case cases[] = {
        {"gone.meb", {}, "ツバサ [gone.meb]", "指定された( gone.meb )がありません"},
        {"cut.meb",
         {QStringLiteral("１学期,21,4,10"), QStringLiteral("1,2"), QStringLiteral("a,b,c,d")},
         "ツバサ",
         "cut.meb"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.file);
        if (!c.lines.isEmpty())
            writeCp932(name, c.lines);
        rememberDataFile(name);
        table = AppointeeTable();
        // A name already in the table shows whether a failed load has touched the names: it has to
        // survive both cases.
        table.Slot(1, 1, 1) = QStringLiteral("前の名前");
        errors.clear();
        auto window = start();
        EXPECT_EQ(ShownTitle(*window), QString::fromUtf8(c.title)) << c.file;
        // An assertion and not an expectation, because the next line reads the first entry of the
        // list.
        ASSERT_EQ(errors.size(), 1) << c.file;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.message))) << errors[0].toStdString();
        EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("前の名前")) << c.file;
        EXPECT_EQ(ShownTerm(*window), QStringLiteral("１学期")) << c.file;
    }
}

// The year is today's, the term the one the term box shows, whatever the
// calendar says; a term box left empty gives the term of today's month.
TEST_F(Designer, NewNamesTheFileAfterTheTermShown)
{
    // The rows show the rules for the name. Blanks around the term are dropped, and "/" becomes
    // "_", as it would otherwise split the path. An empty term is filled in from the month:
    // October gives ２学期, April １学期, March ３学期. The year is the calendar year, so 31 March 2027
    // gives 2027. Two names come up twice without a "(2)", so an earlier round has left no file of
    // that name.
    const struct {
        QDate day;
        const char* term;
        const char* file;
    } cases[] = {
        {QDate(2026, 10, 1), "１学期", "2026年１学期.meb"}, {QDate(2026, 5, 1), "２学期", "2026年２学期.meb"},
        {QDate(2027, 1, 8), "３学期", "2027年３学期.meb"},  {QDate(2026, 10, 1), "後期", "2026年後期.meb"},
        {QDate(2026, 10, 1), " 前期 ", "2026年前期.meb"},   {QDate(2026, 10, 1), "1/2学期", "2026年1_2学期.meb"},
        {QDate(2026, 10, 1), "", "2026年２学期.meb"},       {QDate(2026, 4, 1), "", "2026年１学期.meb"},
        {QDate(2027, 3, 31), "", "2027年３学期.meb"},
    };
    for (const auto& c : cases) {
        today = c.day;
        // Forgets the file the previous round named, so that each window begins without one. The
        // day is set before the window is started, which takes its date from the prompts.
        ini = IniData();
        auto window = start();
        TypeTerm(*window, QString::fromUtf8(c.term));
        window->newDataFile();
        EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [") + QString::fromUtf8(c.file) + QStringLiteral("]"))
            << c.term;
        EXPECT_EQ(ini.LastFile, path(QString::fromUtf8(c.file)));
        EXPECT_EQ(ShownTerm(*window), QString::fromUtf8(c.term)) << "New leaves the term box alone";
    }
}

// The year in the new name comes from the prompts' date, 2009, and the term from the open file.
// The plain name and "(2)" are taken on disk, so the new file has to become "(3)".
TEST_F(Designer, NewNeverReplacesAnExistingFileAndBlanksTheNames)
{
    // The term shown is the file's, ３学期.
    writeCp932(QStringLiteral("2009年３学期.meb"), kSmallSchoolFile);
    writeCp932(QStringLiteral("2009年３学期(2).meb"), kSmallSchoolFile);
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    // Three places with different risks: the special-support group, which not every data file
    // contains, an ordinary slot, and a slot far beyond the classes and posts in use. The
    // comparison with an empty table below covers the last one too, although no file and no grid
    // would show it.
    table.Slot(5, 1, 1) = QStringLiteral("支援の生徒");
    table.Slot(1, 1, 2) = QStringLiteral("奥の名前");
    table.Slot(3, 20, 30) = QStringLiteral("使っていない所の名前");
    window->newDataFile();
    EXPECT_EQ(ini.LastFile, path(QStringLiteral("2009年３学期(3).meb")));
    // Every group is blank, the special-support group too: its names belong
    // to the old file and must not be saved into the new one.
    EXPECT_EQ(table, AppointeeTable());
    // The names of the old file were saved before they were blanked.
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("奥の名前")));
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("支援の生徒")));
    // The save has to succeed before the next line means anything, because a missing file would
    // also not contain the name.
    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
    EXPECT_FALSE(readText(QStringLiteral("2009年３学期(3).meb")).contains(QStringLiteral("支援の生徒")));
}

// The special-support rows at the end of a data file are optional. When the file just opened lacks
// them, the group has to be emptied, otherwise the names of the file open before would stay in the
// table and be written into the new file at the next save.
TEST_F(Designer, OpenLeavesTheSpecialSupportGroupAsTheFileHasIt)
{
    writeCp932(QStringLiteral("other.meb"),
               kSmallSchoolFile); // no special-support names, as the Windows program writes
    // The same small school with two more lines, the size of the special-support group and its one
    // row. It is opened first, so that there is a name that could be carried over.
    writeCp932(QStringLiteral("support.meb"),
               kSmallSchoolFile + QStringList{QStringLiteral("1,2"), QStringLiteral("支援　花子,,,")});
    rememberDataFile(QStringLiteral("support.meb"));
    auto window = start();
    EXPECT_EQ(table.Slot(5, 1, 1), QStringLiteral("支援　花子"));

    nextOpen = path(QStringLiteral("other.meb"));
    window->openDataFile();
    EXPECT_EQ(ini.LastFile, nextOpen);
    EXPECT_TRUE(table.Slot(5, 1, 1).isEmpty());
    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
    EXPECT_FALSE(readText(QStringLiteral("other.meb")).contains(QStringLiteral("支援　花子")));
}

// The question about saving comes before the open dialog and depends on whether there is something
// unsaved. The settings' last file name tells whether the open took place, and the content of
// mine.meb tells whether the names were saved first.
TEST_F(Designer, OpenAsksAboutUnsavedNamesOnly)
{
    writeCp932(QStringLiteral("other.meb"), kSmallSchoolFile);
    nextOpen = path(QStringLiteral("other.meb"));
    const QString question = QStringLiteral("現在の氏名データを保存しますか");

    { // Nothing entered: straight to the open dialog.
        // The window lives in its own block, so it is gone before the loop below resets the
        // settings and names it uses.
        auto window = start();
        window->openDataFile();
        EXPECT_EQ(asked, QStringList{QStringLiteral("open")});
        EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [other.meb]"));
        EXPECT_EQ(ShownTerm(*window), QStringLiteral("３学期"));
    }
    // Cancel ends the command at the question, so no open dialog follows. No and Yes both go on to
    // it. Yes shows no save dialog in between, because the names already have a file.
    const struct {
        QMessageBox::StandardButton answer;
        QStringList dialogs;
        bool opened;
    } cases[] = {
        {QMessageBox::Cancel, {question}, false},
        {QMessageBox::No, {question, QStringLiteral("open")}, true},
        {QMessageBox::Yes, {question, QStringLiteral("open")}, true}, // named file: saved in place
    };
    for (const auto& c : cases) {
        ini = IniData();
        table = AppointeeTable();
        // Written anew in each round, since the Yes case saves into it. The other two rounds need
        // a file without the new name to show that it was not touched.
        writeCp932(QStringLiteral("mine.meb"), kSmallSchoolFile);
        rememberDataFile(QStringLiteral("mine.meb"));
        auto window = start();
        // The table is changed without telling the window, so the question can appear only if the
        // command compares the names itself. The list of questions is cleared afterwards to drop
        // what earlier rounds have left in it.
        table.Slot(2, 1, 1) = QStringLiteral("新しい名前");
        asked.clear();
        answer = c.answer;
        window->openDataFile();
        EXPECT_EQ(asked, c.dialogs) << int(c.answer);
        EXPECT_EQ(ini.LastFile == nextOpen, c.opened) << int(c.answer);
        EXPECT_EQ(readText(QStringLiteral("mine.meb")).contains(QStringLiteral("新しい名前")),
                  c.answer == QMessageBox::Yes);
    }
}

// A file that cannot be opened (broken, or a name typed wrong) changes
// nothing: the file open before stays the one 上書き保存 writes.
TEST_F(Designer, AFailedOpenKeepsThePreviousFile)
{
    writeCp932(QStringLiteral("broken.meb"), {QStringLiteral("２学期,二十一,4,10"), QStringLiteral("3,2")});
    // Term, date and grade 1 read well; the file ends before grade 2.
    writeCp932(QStringLiteral("cut.meb"), {QStringLiteral("２学期,22,9,1"), QStringLiteral("3,2"),
                                           QStringLiteral("甲,乙,,"), QStringLiteral("丙,,,"), QStringLiteral(",,,")});
    // A folder with the right ending exists but is no data file, and is expected to be told like a
    // missing one.
    QDir(home.path()).mkdir(QStringLiteral("folder.meb"));
    const struct {
        const char* open;
        const char* message;
    } cases[] = {
        {"broken.meb", "データファイル( broken.meb )の 1 行目が読めません。"},
        {"cut.meb", "データファイル( cut.meb )の 6 行目が読めません。"},
        {"mistyped.meb", "指定された( mistyped.meb )がありません"},
        {"folder.meb", "指定された( folder.meb )がありません"},
    };
    for (const auto& c : cases) {
        ini = IniData();
        table = AppointeeTable();
        errors.clear();
        asked.clear();
        // Restored in each round, because the save at the end of a round writes the typed name and
        // year into it.
        writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
        rememberDataFile(QStringLiteral("school.meb"));
        auto window = start();
        // Typed since the last save; the teacher opens another file without saving.
        table.Slot(1, 1, 2) = QStringLiteral("入力中の名前");
        TypeDateField(*window, DateField::Year, QStringLiteral("23"));
        // Copies taken before the open. Part of cut.meb can be read, with another term, another
        // year and other sizes, so comparing afterwards shows whether the loader handed over
        // anything before it reached the faulty line.
        const AppointeeTable names = table;
        const IniData settings = ini;
        // No means that the typed names are not saved. It does not give them up yet: as the open
        // fails, they must still be in the table, on the screen and marked as unsaved.
        answer = QMessageBox::No;
        nextOpen = path(QString::fromUtf8(c.open));
        window->openDataFile();

        EXPECT_EQ(errors, QStringList{QString::fromUtf8(c.message)}) << c.open;
        EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [school.meb]*")) << c.open;
        EXPECT_EQ(ini.LastFile, path(QStringLiteral("school.meb"))) << c.open;
        EXPECT_EQ(table, names) << c.open;
        EXPECT_EQ(ini.ClassCount, settings.ClassCount) << c.open;
        EXPECT_EQ(ini.CommitteePostCount, settings.CommitteePostCount) << c.open;
        EXPECT_EQ(ShownTerm(*window), QStringLiteral("３学期")) << c.open;
        EXPECT_EQ(ShownDate(*window).Year, 23) << c.open;

        // The real proof that the earlier file is still the current one: saving asks for no name,
        // writes the typed year and name into school.meb and takes the marker away. A name typed
        // wrong must not have become a new file either.
        asked.clear();
        EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved) << c.open;
        EXPECT_TRUE(asked.isEmpty()) << "上書き保存 asks for no name: " << asked.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [school.meb]")) << c.open;
        EXPECT_TRUE(readText(QStringLiteral("school.meb")).startsWith(QStringLiteral("３学期,23,4,10"))) << c.open;
        EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("入力中の名前"))) << c.open;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("mistyped.meb")))) << c.open;
        window->close();
    }

    // Without a file open before: the names stay without one.
    ini = IniData();
    table = AppointeeTable();
    QFile::remove(path(QStringLiteral("tsubasa.ini")));
    auto unnamed = start();
    nextOpen = path(QStringLiteral("broken.meb"));
    unnamed->openDataFile();
    EXPECT_EQ(ShownTitle(*unnamed), QStringLiteral("ツバサ"));
    EXPECT_TRUE(ini.LastFile.isEmpty());
}

// A folder that is really an ordinary file makes the path impossible to create, whatever rights
// the tests run with. Permissions would not do, since root can write anyway.
TEST_F(Designer, AFailedSaveIsReportedAndAsksAgainAtClose)
{
    writeCp932(QStringLiteral("plain-file"), {QStringLiteral("x")});
    auto window = start();
    ini.LastFile = path(QStringLiteral("plain-file/school.meb"));
    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Failed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("school.meb"))) << errors[0].toStdString();

    // The close cannot write to the current file and has to ask for another place. The name must
    // end up in the file chosen then, so a failed save does not lose it.
    table.Slot(1, 1, 1) = QStringLiteral("守る名前");
    nextSave = path(QStringLiteral("rescued.meb"));
    window->close();
    EXPECT_TRUE(readText(QStringLiteral("rescued.meb")).contains(QStringLiteral("守る名前")));
}

// Names are normally written as Shift-JIS. When a character does not fit, the file is written as
// UTF-8 and the user is told, once for a file: the second save of school.meb is silent, while the
// copy under a new name is told again.
TEST_F(Designer, ASaveAsUtf8IsToldOnceForEachFile)
{
    auto window = start();
    ini.LastFile = path(QStringLiteral("school.meb"));
    window->saveData();
    EXPECT_TRUE(errors.isEmpty()) << "a file that fits Shift-JIS says nothing";

    // The first character lies outside Shift-JIS, the others fit, so the warning has to name
    // exactly this one.
    table.Slot(1, 1, 1) = QStringLiteral("𠮷田　一郎");
    window->saveData();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], SavedAsUtf8Warning(ini.LastFile, QStringLiteral("𠮷")));
    window->saveData();
    EXPECT_EQ(errors.size(), 1) << "once for the same file";

    nextSave = path(QStringLiteral("copy.meb"));
    window->saveDataAs();
    EXPECT_EQ(errors.size(), 2) << "a new file is told again";
    // value(1) gives an empty string when there is no second entry, so a missing warning fails the
    // expectation instead of reading past the list.
    EXPECT_TRUE(errors.value(1).contains(QStringLiteral("copy.meb")));
}

// The seal keeps its width of 65 and takes its height from the picture: 100 by 200 gives 65 * 200
// / 100 = 130. The picture has to be in the home folder before the window starts.
TEST_F(Designer, SealTakesThePicturesProportions)
{
    QImage tall(100, 200, QImage::Format_RGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(path(QStringLiteral("stamp.bmp")), "BMP"));
    auto window = start();
    EXPECT_EQ(Canvas(*window).sealRect().size(), QSize(65, 130));
    EXPECT_TRUE(errors.isEmpty());
}

// How far the seal's pixels on the canvas are from pure red: the sample is
// faded, a red seal picture is drawn as it is.
int ReddestSealPixel(CertificateCanvas& canvas)
{
    // Renders the part of the canvas under the seal, so what is measured is the drawn result,
    // background and fading included, and not the picture file.
    const QImage image = canvas.grab(canvas.sealRect()).toImage();
    // Starts at the largest distance possible, three channels off by 255. For a pixel the distance
    // is the missing red plus the green and blue present: pure red gives 0, white 0 + 255 + 255 =
    // 510, black 255. The smallest value found is returned, so one red pixel is enough.
    int reddest = 255 * 3;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            reddest = std::min(reddest, (255 - c.red()) + c.green() + c.blue());
        }
    return reddest;
}

// Covers both states of the seal in one window. Without a picture the sample is faded, explains
// itself in a tool tip and is kept out of the print source. With a picture it is drawn in full
// colour and the tool tip is gone. The limits 60 and 10 lie well apart, so small differences in
// drawing do not decide.
TEST_F(Designer, WithoutASealPictureTheSealIsAFadedSampleThatSaysWhereThePictureGoes)
{
    auto window = start();
    CertificateCanvas& canvas = Canvas(*window);
    EXPECT_TRUE(canvas.showsSampleSeal());
    EXPECT_GT(ReddestSealPixel(canvas), 60) << "faded";
    const QString tip = canvas.toolTipAt(canvas.sealRect().center());
    EXPECT_TRUE(tip.contains(QStringLiteral("印刷されません"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("stamp.bmp")));
    EXPECT_TRUE(tip.contains(QDir::toNativeSeparators(home.path())));
    // The sample is never printed.
    CertificateSource source;
    QString error;
    // Asks for the source that printing uses, with the same seal path. A null seal there is what
    // keeps the sample off the paper, although the canvas shows one.
    ASSERT_TRUE(PrepareCertificateSource(ini, layout, path(kSealFileName), &source, &error));
    EXPECT_TRUE(source.Seal.isNull());

    QImage seal(80, 80, QImage::Format_RGB32);
    seal.fill(Qt::red);
    ASSERT_TRUE(seal.save(path(QStringLiteral("stamp.bmp")), "BMP"));
    // Reads the seal folder entry again in the running window, so the change from sample to
    // picture needs no new start.
    canvas.loadSeal();
    EXPECT_FALSE(canvas.showsSampleSeal());
    EXPECT_LT(ReddestSealPixel(canvas), 10);
    EXPECT_TRUE(canvas.toolTipAt(canvas.sealRect().center()).isEmpty());
}

// Two damaged pictures must not stop the start: the data file still has to be loaded and the
// built-in seal shown. Each picture is told once.
TEST_F(Designer, UnreadablePicturesAreReportedOnceAndStartUpGoesOn)
{
    QFile stamp(path(QStringLiteral("stamp.bmp")));
    ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
    // The file begins like a bitmap and goes on with filler bytes, so it is present and looks like
    // a picture by its start but cannot be read as one. The background below is made in the same
    // way.
    stamp.write(QByteArray("BM") + QByteArray(60, '\x7f'));
    stamp.close();
    QFile background(path(QStringLiteral("back.jpg")));
    ASSERT_TRUE(background.open(QIODevice::WriteOnly));
    background.write(QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(40, '\0'));
    background.close();
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    writeCp932(QStringLiteral("tsubasa.ini"),
               {QStringLiteral("[Data]"), QStringLiteral("最新ファイル名=") + path(QStringLiteral("school.meb")),
                QStringLiteral("背景画像ファイル名=") + background.fileName()});
    auto window = start();
    EXPECT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [school.meb]"));
    EXPECT_EQ(Canvas(*window).sealRect().size(), QSize(65, 65)) << "the built-in seal stays";
    EXPECT_TRUE(Canvas(*window).showsSampleSeal());
    // Loading both pictures a second time fails again in the same way. The count must stay at two,
    // because a user would otherwise see the same message each time the pictures are read anew.
    Child<CertificateCanvas>(*window, "certificateCanvas").loadBackground();
    Child<CertificateCanvas>(*window, "certificateCanvas").loadSeal();
    EXPECT_EQ(errors.size(), 2) << "each picture is named once";
}

// A valid JPEG without a JFIF header (a camera or an editor wrote an ICC
// profile or an Adobe tag first) shows as the background.
TEST_F(Designer, BackgroundJpegWithoutJfifHeaderShows)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 200));
    QByteArray jpeg;
    {
        // The buffer is closed at the end of this block, before the bytes it wrote are examined
        // and cut.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    }
    // The cut below relies on the segment standing directly behind the first two bytes, so the
    // test stops if the JPEG writer puts something else there.
    ASSERT_TRUE(jpeg.startsWith(QByteArray::fromHex("ffd8ffe0")));
    // The length is stored high byte first and counts its own two bytes but not the two of the
    // marker before it. Hence 2 + length bytes are removed from offset 2: a stored length of 16
    // takes out 18 bytes, offsets 2 to 19.
    const int app0Length = (quint8(jpeg[4]) << 8) | quint8(jpeg[5]);
    jpeg.remove(2, 2 + app0Length); // FF D8 then straight to the tables
    QFile background(path(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(background.open(QIODevice::WriteOnly));
    background.write(jpeg);
    background.close();
    writeCp932(QStringLiteral("tsubasa.ini"),
               {QStringLiteral("[Data]"), QStringLiteral("背景画像ファイル名=") + background.fileName()});
    auto window = start();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Canvas(*window).hasBackground());
}

// The frames as an installed program finds them, under TSUBASA_HOME here.
void CopyFrames(const QString& home)
{
    // A failed assertion leaves just this function, so the calling test goes on without the frames
    // and fails later on their paths.
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("frames")));
    // QFile::copy does not overwrite, so this may run once for a home folder; a second call on the
    // same folder would fail the assertion.
    for (const char* name : {"frame-landscape.svg", "frame-portrait.svg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TSUBASA_TEST_DATA "/../../resources/frames/") + QString::fromUtf8(name),
                                QDir(home).filePath(QStringLiteral("frames/")) + QString::fromUtf8(name)));
}

// Turned, the certificate takes the frame of its new shape and keeps every
// item whole on it; turned back, every item is where it was. One undo step
// each way.
TEST_F(Designer, TurningTheCertificateSwapsItsFrameAndTurningBackRestoresEveryPlace)
{
    // The frames have to be in place before a sample is applied, because the command looks them up
    // in the home folder. The landscape sample then gives the test a known frame and layout to
    // start from.
    CopyFrames(home.path());
    auto window = start();
    window->actionNamed(QStringLiteral("landscapeSampleAction"))->trigger();
    // Copies, not references: the window changes the shared layout and settings, and these are
    // compared with after turning back and again after the undo steps.
    const CertificateLayout before = layout;
    const QString frameBefore = ini.BackgroundFile;
    ASSERT_EQ(frameBefore, path(QStringLiteral("frames/frame-landscape.svg")));
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    // Every item as the canvas draws it, in the canvas's pixels.
    const auto drawnItems = [&canvas] {
        return QList<std::pair<const char*, QRect>>{{"grade and class", canvas.textRect(CertificateText::GradeClass)},
                                                    {"name", canvas.textRect(CertificateText::Name)},
                                                    {"body", canvas.textRect(CertificateText::Body)},
                                                    {"school", canvas.textRect(CertificateText::School)},
                                                    {"principal", canvas.textRect(CertificateText::Principal)},
                                                    {"date", canvas.dateRect()},
                                                    {"term", canvas.termRect()},
                                                    {"seal", canvas.sealRect()}};
    };
    QAction* portrait = window->actionNamed(QStringLiteral("portraitAction"));
    QAction* undo = window->actionNamed(QStringLiteral("undoAction"));
    // Counted after the sample was applied, so the two turns must raise it by exactly two.
    const int steps = window->model().undoStack()->count();

    portrait->trigger();
    EXPECT_EQ(layout.Orientation, PageOrientation::Portrait);
    EXPECT_EQ(ini.BackgroundFile, path(QStringLiteral("frames/frame-portrait.svg")))
        << "not the landscape one stretched";
    // The certificate's rectangle is in layout units, the drawn items are in canvas pixels.
    // toShown converts the first, so that containment is tested in one unit.
    const QRect certificate = layout.BackgroundRect;
    for (const auto& [what, drawn] : drawnItems())
        EXPECT_TRUE(canvas.toShown(certificate).contains(drawn))
            << what << " at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();

    // The same action triggered again turns the certificate back. The layout is compared twice, as
    // the bytes that would go into its file and as what can be edited, and a rounding error from
    // turning there and back would show in either.
    portrait->trigger();
    EXPECT_EQ(LayoutFileBytes(layout), LayoutFileBytes(before));
    EXPECT_TRUE(SameEditableLayout(layout, before));
    EXPECT_EQ(ini.BackgroundFile, frameBefore);
    EXPECT_EQ(window->model().undoStack()->count(), steps + 2);

    // The first undo takes back the second turn, so the certificate is portrait again, with the
    // portrait frame. The second undo takes back the first turn. Layout and background file have
    // to change together in both.
    undo->trigger();
    EXPECT_EQ(layout.Orientation, PageOrientation::Portrait);
    EXPECT_EQ(ini.BackgroundFile, path(QStringLiteral("frames/frame-portrait.svg")));
    undo->trigger();
    EXPECT_TRUE(SameEditableLayout(layout, before));
    EXPECT_EQ(ini.BackgroundFile, frameBefore);
}

// Applying a sample changes the layout, the orientation shown in the menu and the background file,
// and one undo must take back the lot. The question about the background may appear only when the
// current picture is not one of the frames.
TEST_F(Designer, SampleFormsComeWithTheirFrameAsOneUndoStep)
{
    CopyFrames(home.path());
    auto window = start();
    const QString landscapeFrame = path(QStringLiteral("frames/frame-landscape.svg"));
    const QString portraitFrame = path(QStringLiteral("frames/frame-portrait.svg"));
    QAction* undo = window->actionNamed(QStringLiteral("undoAction"));
    QAction* redo = window->actionNamed(QStringLiteral("redoAction"));
    ASSERT_TRUE(undo && redo);
    const CertificateLayout before = layout;

    window->actionNamed(QStringLiteral("portraitSampleAction"))->trigger();
    EXPECT_TRUE(SameEditableLayout(layout, PortraitSampleLayout()));
    EXPECT_EQ(ini.BackgroundFile, portraitFrame);
    EXPECT_TRUE(Canvas(*window).hasBackground());
    EXPECT_TRUE(window->actionNamed(QStringLiteral("portraitAction"))->isChecked());
    EXPECT_TRUE(asked.isEmpty()) << "no picture of the teacher's own: nothing to ask";
    // Taken after the sample was applied, so redo can be compared with the exact layout that the
    // undo took away.
    const CertificateLayout after = layout;

    undo->trigger();
    EXPECT_TRUE(SameEditableLayout(layout, before));
    EXPECT_TRUE(ini.BackgroundFile.isEmpty());
    EXPECT_FALSE(window->actionNamed(QStringLiteral("portraitAction"))->isChecked());
    redo->trigger();
    EXPECT_TRUE(layout == after);
    EXPECT_EQ(ini.BackgroundFile, portraitFrame);

    // From one sample to the other the frame follows without a question.
    window->actionNamed(QStringLiteral("landscapeSampleAction"))->trigger();
    EXPECT_TRUE(SameEditableLayout(layout, LandscapeSampleLayout()));
    EXPECT_EQ(ini.BackgroundFile, landscapeFrame);
    EXPECT_TRUE(asked.isEmpty());

    // A picture of the teacher's own is replaced only when they say so.
    const QString own = path(QStringLiteral("校舎.png"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(own, "PNG"));
    // Both answers apply the sample; the answer decides about the background alone. No keeps the
    // teacher's picture behind the new layout, Yes puts the portrait frame there. The undo has to
    // bring the picture back in either case.
    for (const auto answerGiven : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answerGiven);
        // Set directly in the shared settings, so there is no undo step for it. The undo at the
        // end of the round must return to this value and not to the frame shown before.
        ini.BackgroundFile = own;
        asked.clear();
        answer = answerGiven;
        window->applySampleLayout(true);
        EXPECT_EQ(asked, QStringList{QStringLiteral("背景画像を認証状の枠に替えますか")});
        EXPECT_TRUE(SameEditableLayout(layout, PortraitSampleLayout()));
        EXPECT_EQ(ini.BackgroundFile, answerGiven == QMessageBox::Yes ? portraitFrame : own);
        undo->trigger();
        EXPECT_EQ(ini.BackgroundFile, own);
    }
}

TEST_F(Designer, TheTermShowsItsColour)
{
    LayoutFont red = layout.Term.Font;
    // Red sits in the lowest byte: 255 is 0x0000FF, so blue and green are 0 and red is 255. Read
    // in the other order the term would come out blue and the search below would find nothing.
    red.Color = 255; // 0x00BBGGRR
    CertificateLayout coloured;
    coloured.Term.Font = red;
    // Saved as the current layout before the start, so the colour takes the whole way through the
    // file, the loader and the canvas.
    ASSERT_TRUE(SaveLayoutFile(path(kNowLayoutFile), coloured));
    auto window = start();
    const QImage shown = Canvas(*window).grab(Canvas(*window).termRect()).toImage();
    // One pixel of exactly this red is enough. The edges of letters are blended with the
    // background, so most pixels of the text may differ; both loops end at the first match.
    bool inRed = false;
    for (int y = 0; y < shown.height() && !inRed; ++y)
        for (int x = 0; x < shown.width() && !inRed; ++x)
            inRed = shown.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(inRed) << "the term is drawn in its colour";
}

// A settings file brought from Windows names its last data file with a
// drive letter; a relative name would land wherever the program started.
TEST_F(Designer, ADataFileNameFromAnotherSystemCountsAsNoFile)
{
    // A path with a drive letter, a bare name and a relative path. None of them is absolute on
    // this system, so none may be taken as the last file.
    for (const QString& name : {QStringLiteral("C:\\データ\\2009年１学期.meb"), QStringLiteral("2009年１学期.meb"),
                                QStringLiteral("データ/2009年１学期.meb")}) {
        SCOPED_TRACE(name.toStdString());
        asked.clear();
        writeCp932(QStringLiteral("tsubasa.ini"), {QStringLiteral("[Data]"), QStringLiteral("最新ファイル名=") + name});
        auto window = start();
        EXPECT_TRUE(ini.LastFile.isEmpty());
        EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ"));
        table.Slot(1, 1, 1) = QStringLiteral("山田　花子");
        nextSave = path(QStringLiteral("chosen.meb"));
        window->close();
        EXPECT_EQ(asked, QStringList{QStringLiteral("save")}) << "asked where to save, as for a new file";
        EXPECT_TRUE(readText(QStringLiteral("chosen.meb")).contains(QStringLiteral("山田　花子")));
        // A relative name is looked up from the working directory, which is where a program that
        // used the name as it stands would have written.
        EXPECT_FALSE(QFile::exists(name)) << "nothing written under the foreign name";
    }
}

TEST_F(Designer, FailedSavesOfSettingsAndLayoutAtCloseAreReported)
{
    // A folder where the file should be: no writer can replace it, root included.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("tsubasa.ini")));
    ASSERT_TRUE(QDir(home.path()).mkdir(kNowLayoutFile));
    // The folders stand in the way before the window starts, and the start itself must cope with
    // them. At the close the settings are told first and the layout second, and neither failure
    // may keep the names from being written.
    auto window = start();
    nextSave = path(QStringLiteral("names.meb"));
    window->close();
    ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("tsubasa.ini")));
    EXPECT_TRUE(errors[1].contains(kNowLayoutFile));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("names.meb")))) << "the names are still saved";
}

// Bytes of a CP932 file that stand for no character are named with their
// file and line, and the names are still loaded.
TEST_F(Designer, UnreadableCharactersInSettingsAndDataFileAreNamed)
{
    // The data file is used where it lies in the test data, so this test neither saves nor closes
    // the window: a save would go into that file.
    const QString data = QStringLiteral(TSUBASA_TEST_DATA "/data_unreadable_char.meb");
    QFile settings(QStringLiteral(TSUBASA_TEST_DATA "/settings_unreadable_char.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QByteArray bytes = settings.readAll();
    // The last file name is inserted right behind the section's heading as raw bytes. Decoding the
    // settings and encoding them again would lose the very bytes that stand for no character. The
    // assertion before the insertion makes sure that the heading is there, as replace would
    // otherwise silently do nothing.
    const QByteArray section = "[Data]\r\n";
    ASSERT_TRUE(bytes.contains(section));
    bytes.replace(section, section + EncodeCp932(QStringLiteral("最新ファイル名=") + data + QStringLiteral("\r\n")));
    QFile copy(path(QStringLiteral("tsubasa.ini")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();
    auto window = start();
    // One message for each file, settings first. The second also has to name a line, and the title
    // proves that the unreadable character did not make the whole file count as broken.
    ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("tsubasa.ini")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral("data_unreadable_char.meb")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral("行目")));
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [data_unreadable_char.meb]")) << "still loaded";
}

// The child process of the test below: a program that has names entered
// in the home folder the parent gives, waits for the autosave, and is killed.
class EntersNamesAndIsKilled : public Designer
{
public:
    // Needed because the base class declares it pure virtual. This object is not run as a test:
    // run() is called directly, and the fixture's SetUp, which would choose another home folder,
    // is not.
    void TestBody() override {}
    int run()
    {
        const QByteArray parentHome = qgetenv("TSUBASA_CHILD_HOME");
        // Without the parent's folder the child has nothing to work on. The return values 2, 3 and
        // 4 tell the failures apart: no folder, no recovery in time, and still alive after the
        // kill.
        if (parentHome.isEmpty())
            return 2;
        // Set before the window starts, so the child opens the parent's settings and data file and
        // leaves its recovery in the same place.
        qputenv("TSUBASA_HOME", parentHome);
        auto window = start();
        table.Slot(1, 1, 2) = QStringLiteral("新しい名前");
        table.Slot(5, 1, 1) = QStringLiteral("特支　一郎");
        // One reported edit is enough: the recovery is written shortly after,
        // without waiting for more edits or for the periodic look.
        window->document().noteEdit();
        const QString recovery = QDir(QString::fromLocal8Bit(parentHome)).filePath(kRecoveryDataFile);
        // Waits with events running, since the recovery is written from the event loop. Killing
        // before the file exists would leave the parent nothing to find.
        if (!QTest::qWaitFor([&] { return QFile::exists(recovery); }, 10000))
            return 3;
        // SIGKILL cannot be caught, so no destructor, close or save runs. What is on disk at this
        // moment is all that the next start has. The return below is reached only if raising the
        // signal fails.
        std::raise(SIGKILL);
        return 4;
    }
};

const char kEnterNamesAndDie[] = "enters-names-and-is-killed";
// Defined at namespace scope, so the entry exists before main runs. The parent starts the child
// with the same name, which is why both use one constant.
const test_support::ChildModeEntry kEnterNamesAndDieMode(kEnterNamesAndDie, [] {
    EntersNamesAndIsKilled child;
    return child.run();
});

// The program is killed (a crash, a power cut) after names were entered:
// the autosave kept them, and the next start offers them back.
TEST_F(Designer, NamesOfAKilledProgramComeBackAtTheNextStart)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TSUBASA_CHILD_HOME"), home.path());
    // The child gets a platform without a screen, so it needs no display and shows no window on
    // the tester's desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    test_support::StartChild(child, kEnterNamesAndDie, env);
    ASSERT_TRUE(child.waitForFinished(60000));
    // Being ended by a signal counts as a crash exit. A child that returned 2, 3 or 4 ended
    // normally and stops the test here, with its output in the message.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    EXPECT_FALSE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("新しい名前"))) << "never saved";

    // The scripted answer is still Yes, so the recovery is taken. The names must be back in both
    // groups and the title marked, because school.meb itself has not changed yet; the close then
    // writes them and clears both recovery files.
    auto window = start(); // answers Yes
    EXPECT_TRUE(asked.contains(kCertificateRecoveryQuestion));
    EXPECT_EQ(table.Slot(1, 1, 2), QStringLiteral("新しい名前"));
    EXPECT_EQ(table.Slot(5, 1, 1), QStringLiteral("特支　一郎"));
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("ツバサ [school.meb]*")) << "back, but not saved yet";
    window->close(); // saves into school.meb and removes the recovery
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("新しい名前")));
    EXPECT_FALSE(QFile::exists(path(kRecoveryDataFile)));
    EXPECT_FALSE(QFile::exists(path(kRecoveryInfoFile)));
}

// Changes of every kind a teacher makes to the certificate, as the
// window's commands make them.
struct CertificateEdit {
    const char* what;
    // Gets the window and the names it works on, since some changes go through the window and one
    // is written into the table.
    std::function<void(DesignerWindow&, AppointeeTable&)> make;
};

// The changes in a fixed order. Parent and child are the same program, so a position in this list
// means the same change in both, and the parent passes just the number. The list is built at the
// first call and kept; a new kind of change added here is tested without further work.
const std::vector<CertificateEdit>& CertificateEdits()
{
    using Window = DesignerWindow;
    static const std::vector<CertificateEdit> edits{
        {"the vertical sample",
         [](Window& w, AppointeeTable&) { w.actionNamed(QStringLiteral("portraitSampleAction"))->trigger(); }},
        {"the principal's name",
         [](Window& w, AppointeeTable&) { w.model().setText(EditableText::Principal, QStringLiteral("山田　一郎")); }},
        {"the body",
         [](Window& w, AppointeeTable&) { w.model().setText(EditableText::Body, QStringLiteral("□に任命する")); }},
        {"kanji numerals", [](Window& w, AppointeeTable&) { w.model().setDateNumerals(Numerals::Kanji); }},
        {"B4", [](Window& w, AppointeeTable&) { w.actionNamed(QStringLiteral("paperB4Action"))->trigger(); }},
        {"fitted to the sheet",
         [](Window& w, AppointeeTable&) { w.actionNamed(QStringLiteral("sheetPlacementAction"))->trigger(); }},
        {"portrait", [](Window& w, AppointeeTable&) { w.actionNamed(QStringLiteral("portraitAction"))->trigger(); }},
        {"a move", [](Window& w, AppointeeTable&) { w.model().moveItem(MovableItem::Name, QPoint(60, 150)); }},
        {"the year typed",
         [](Window& w, AppointeeTable&) { TypeDateField(w, DateField::Year, QString::number(ShownDate(w).Year + 3)); }},
        {"the term typed", [](Window& w, AppointeeTable&) { TypeTerm(w, QStringLiteral("前期")); }},
        {"a printer's correction",
         [](Window& w, AppointeeTable&) {
             // Sets a correction for a printer that need not exist: it is stored in the settings
             // under the printer's name.
             w.model().setPrinterOffset(QStringLiteral("Office"), {15, -20});
         }},
        {"a post renamed",
         [](Window& w, AppointeeTable&) {
             // Changes a copy of the settings and hands it over whole, so the model sees the state
             // before and after and can name the step.
             IniData after = w.model().settings();
             after.CommitteePostName[0] = QStringLiteral("学級代表");
             w.model().changeSettings(after, QStringLiteral("名称設定"));
         }},
        {"a name typed",
         [](Window& w, AppointeeTable& table) {
             table.Slot(1, 1, 2) = QStringLiteral("新しい名前");
             w.model().noteNamesChanged();
         }},
    };
    return edits;
}

void MakeEdit(DesignerWindow& window, AppointeeTable& table, int edit)
{
    // The number is not checked here. The parent's loop stays within the list, and the child
    // checks the number it was given before calling.
    CertificateEdits()[edit].make(window, table);
}

// The files a close writes, in the home folder.
struct ClosedFiles {
    // The three files are kept as raw bytes, so that line ends and encoding take part in the
    // comparison as well.
    QByteArray settings;
    QByteArray layout;
    QByteArray data;
};

// A missing file has to be noticed by the comparison of the contents, so the reader calls this
// after the close, for the reference folder and for the killed one.
ClosedFiles ReadClosedFiles(const QString& home)
{
    const QDir dir(home);
    return {test_support::FileBytes(dir.filePath(QStringLiteral("tsubasa.ini"))),
            test_support::FileBytes(dir.filePath(kNowLayoutFile)),
            test_support::FileBytes(dir.filePath(QStringLiteral("school.meb")))};
}

// The child of the test below: starts in the home folder the parent gives,
// makes one edit, and is killed the given time later.
class EditsAndIsKilled : public Designer
{
public:
    void TestBody() override {}
    int run()
    {
        const QByteArray parentHome = qgetenv("TSUBASA_CHILD_HOME");
        const int edit = qEnvironmentVariableIntValue("TSUBASA_CHILD_EDIT");
        const int wait = qEnvironmentVariableIntValue("TSUBASA_CHILD_WAIT");
        // The edit number comes through the environment as text and is checked against the list. A
        // variable that is not set reads as 0, which is a valid edit, so only the missing folder
        // tells that the child was started without its parent.
        if (parentHome.isEmpty() || edit < 0 || edit >= int(CertificateEdits().size()))
            return 2;
        qputenv("TSUBASA_HOME", parentHome);
        auto window = start();
        MakeEdit(*window, table, edit);
        // Runs the event loop for the given time, so that the autosave's timers can fire. A plain
        // sleep would block them, and the kill would find nothing written.
        QTest::qWait(wait);
        std::raise(SIGKILL);
        return 4;
    }
};

const char kEditAndDie[] = "edits-and-is-killed";
const test_support::ChildModeEntry kEditAndDieMode(kEditAndDie, [] {
    EditsAndIsKilled child;
    return child.run();
});

// Any change of the certificate, then a kill at a moment a second or more
// later, then a start that takes the recovery and a normal close: the
// settings, layout and data files are byte for byte those a normal close
// right after the change writes.
TEST_F(Designer, AKilledProgramGivesBackTheWholeCertificate)
{
    // Fills a folder with the frames, the small data file and settings that name it. The reference
    // folder and the killed one are prepared alike and differ just in the path in the settings.
    const auto prepare = [this](const QString& folder) {
        QDir().mkpath(folder);
        qputenv("TSUBASA_HOME", folder.toUtf8());
        CopyFrames(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("school.meb")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(kSmallSchoolFile.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        file.close();
        QFile settings(QDir(folder).filePath(QStringLiteral("tsubasa.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(EncodeCp932(QStringLiteral("[Data]\r\n最新ファイル名=")
                                   + QDir(folder).filePath(QStringLiteral("school.meb")) + QStringLiteral("\r\n")));
    };
    // Resets the objects the windows share, as a new process would have them. Without it the names
    // and layout of the reference run would still be in memory and hide a recovery that restores
    // nothing. The questions are cleared so that the one expected later is from the start being
    // tested.
    const auto fresh = [this] {
        ini = IniData();
        table = AppointeeTable();
        layout = CertificateLayout();
        asked.clear();
    };
    // A fixed seed gives the same waits in each run, so a failure can be repeated, while the edits
    // are still killed at different moments.
    QRandomGenerator random(20261218);
    for (int edit = 0; edit < int(CertificateEdits().size()); ++edit) {
        SCOPED_TRACE(CertificateEdits()[edit].what);
        // Each edit has its own pair of folders, so no recovery or settings from an earlier round
        // can be picked up.
        const QString reference = path(QStringLiteral("reference%1").arg(edit));
        const QString killed = path(QStringLiteral("killed%1").arg(edit));
        prepare(reference);
        prepare(killed);

        // The reference run: the same edit in this process, followed by a normal close. Its files
        // are read after the block, when the window is gone.
        qputenv("TSUBASA_HOME", reference.toUtf8());
        fresh();
        {
            auto window = start();
            MakeEdit(*window, table, edit);
            window->close();
        }
        const ClosedFiles expected = ReadClosedFiles(reference);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TSUBASA_CHILD_HOME"), killed);
        env.insert(QStringLiteral("TSUBASA_CHILD_EDIT"), QString::number(edit));
        // Between 1000 and 1999 milliseconds, since bounded(1000) gives 0 to 999. The change has
        // to be in the recovery within the shortest of these times.
        env.insert(QStringLiteral("TSUBASA_CHILD_WAIT"), QString::number(1000 + random.bounded(1000)));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        test_support::StartChild(child, kEditAndDie, env);
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        // The parent now starts where the child was killed, with reset objects. Taking the
        // recovery and closing must bring the files to the state of the reference run and leave no
        // recovery behind.
        qputenv("TSUBASA_HOME", killed.toUtf8());
        fresh();
        {
            auto window = start(); // answers Yes
            EXPECT_TRUE(asked.contains(kCertificateRecoveryQuestion));
            window->close();
        }
        ClosedFiles written = ReadClosedFiles(killed);
        // The files name the data file and the frames, each in its own folder.
        written.settings.replace(killed.toUtf8(), reference.toUtf8());
        // Where the window stands is not the certificate's: on this small
        // screen a window turned to portrait stays where the landscape one
        // was pulled to, while one started in portrait is pulled less far.
        // (The scenario test compares the whole file under a window manager.)
        const auto withoutWindowPlace = [](const QByteArray& settings) {
            // Splits the settings into lines and drops those for the window's left and top edge,
            // on both sides of the comparison. The remaining lines are compared in their order, so
            // a setting that is missing, added or moved still shows.
            QStringList lines = DecodeFileText(settings).split(QStringLiteral("\r\n"));
            lines.removeIf([](const QString& line) {
                return line.startsWith(QStringLiteral("Left=")) || line.startsWith(QStringLiteral("Top="));
            });
            return lines.join(QStringLiteral("\n")).toStdString();
        };
        EXPECT_EQ(withoutWindowPlace(written.settings), withoutWindowPlace(expected.settings));
        EXPECT_EQ(written.layout, expected.layout);
        EXPECT_EQ(written.data, expected.data);
        EXPECT_FALSE(QFile::exists(QDir(killed).filePath(kRecoveryInfoFile))) << "all in its files again";
    }
    // The loop leaves the variable pointing to the last killed folder; from here the fixture's own
    // home counts again.
    qputenv("TSUBASA_HOME", home.path().toUtf8());
}

// A close with the save dialog cancelled keeps the names in the recovery. The next start asks
// about them, and No means they are given up: the table stays empty and the recovery is removed,
// so the question does not come back at the start after that.
TEST_F(Designer, NamesLeftUnsavedAtCloseWaitForTheNextStart)
{
    auto window = start();
    table.Slot(2, 1, 1) = QStringLiteral("保存し忘れ");
    nextSave.clear(); // the save dialog is cancelled
    window->close();
    EXPECT_TRUE(QFile::exists(path(kRecoveryInfoFile)));

    // Emptied so that a name in the table after the next start could only have come from the
    // recovery.
    table = AppointeeTable();
    answer = QMessageBox::No;
    auto declined = start();
    EXPECT_TRUE(asked.contains(kCertificateRecoveryQuestion));
    EXPECT_TRUE(table.Slot(2, 1, 1).isEmpty());
    EXPECT_FALSE(QFile::exists(path(kRecoveryInfoFile))) << "declined: the recovery is gone";
}

// Calls the autosave by hand at three points, so that no timer is waited for. With nothing changed
// it writes no recovery, with an unsaved name it writes one, and after a save it removes the one
// that is left. A recovery kept by mistake would make the next start ask about names that are
// already in their file.
TEST_F(Designer, NoRecoveryWhileEverythingIsSaved)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    window->document().autosave();
    EXPECT_FALSE(QFile::exists(path(kRecoveryInfoFile)));
    table.Slot(1, 1, 1) = QStringLiteral("途中の名前");
    window->document().autosave();
    EXPECT_TRUE(QFile::exists(path(kRecoveryInfoFile)));
    EXPECT_EQ(window->saveData(), DesignerWindow::SaveOutcome::Saved);
    window->document().autosave();
    EXPECT_FALSE(QFile::exists(path(kRecoveryInfoFile))) << "saved: nothing left to recover";
}

// When the session ends there is no time for dialogs. Names that have a file go into it, together
// with settings and layout; names without one go into the recovery, where the next start finds
// them.
TEST_F(Designer, ShutdownSavesWithoutAsking)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    table.Slot(1, 1, 2) = QStringLiteral("終了前の名前");
    window->saveForShutdown();
    EXPECT_TRUE(readText(QStringLiteral("school.meb")).contains(QStringLiteral("終了前の名前")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tsubasa.ini"))));
    EXPECT_TRUE(QFile::exists(path(kNowLayoutFile)));
    // Cleared so that the check below concerns the close alone. After a shutdown save the close
    // has nothing left to ask about.
    asked.clear();
    window->close();
    EXPECT_TRUE(asked.isEmpty()) << "nothing asked after a shutdown save";

    // Names without a data file go to the recovery file instead.
    QFile::remove(path(QStringLiteral("tsubasa.ini")));
    ini = IniData();
    table = AppointeeTable();
    auto unnamed = start();
    table.Slot(4, 1, 1) = QStringLiteral("会長の名前");
    unnamed->saveForShutdown();
    EXPECT_TRUE(QFile::exists(path(kRecoveryInfoFile)));
}

// The folder a file dialog starts in. What counts is that the data file's folder exists: the file
// in the first row was not created, and its folder is still used. A folder that is gone, an empty
// name, a drive letter and a relative name all lead to the documents folder.
TEST(DocumentFolder, StartsBesideTheDataFileElseInTheDocuments)
{
    QTemporaryDir dir;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Follows the same rule as the tested function, so the expectation also holds on a machine
    // without a documents folder, where the home folder takes its place.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    const struct {
        QString dataFile;
        QString folder;
    } cases[] = {
        {dir.filePath(QStringLiteral("2009年１学期.meb")), dir.path()},
        {dir.filePath(QStringLiteral("gone/2009年１学期.meb")), documents},
        {QString(), documents},
        {QStringLiteral("C:\\データ\\2009年１学期.meb"), documents},
        {QStringLiteral("2009年１学期.meb"), documents},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppPaths::DocumentFolder(c.dataFile), c.folder) << c.dataFile.toStdString();
}

// A file dialog that is given a folder that does not exist takes its last part for a file name,
// and the user would see "Documents" already typed in. So the home folder has to be given as long
// as the documents folder is missing.
TEST(DocumentFolder, AMissingDocumentsFolderIsNeverOfferedAsAFileName)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The documents folder is defined through a configuration file in a temporary place, so the
    // test can have it missing and present without touching the user's folders. The assertion
    // below stops the test if Qt has not taken up this file.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString documents = config.filePath(QStringLiteral("Documents"));
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    // The order matters: the first round runs while the folder is missing, the second creates it.
    for (bool exists : {false, true}) {
        if (exists) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        const QString start = AppPaths::DocumentFolder(QString());
        EXPECT_EQ(start, exists ? documents : QDir::homePath());
        QFileDialog dialog(nullptr, QStringLiteral("開く"), start);
        // Qt's own dialog is needed because the name field is looked up as a child widget, which a
        // dialog of the desktop would not offer.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString()) << "documents folder there: " << exists;
    }
    // A null array means that the variable was not set before, which differs from set but empty,
    // so it is removed in that case and put back in the other.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Without the fixture this test sets and clears the variable itself. A file beside the program is
// found even though the home folder points elsewhere, and a copy in the home folder takes
// precedence over it.
TEST(AppPathsTest, FilesThatCameWithTheProgramAreFoundBesideItUnderTsubasaHome)
{
    QTemporaryDir home;
    qputenv("TSUBASA_HOME", home.path().toUtf8());
    // The process number keeps test programs running at the same time from using one another's
    // file, as the program's folder is shared by them.
    const QString name = QStringLiteral("read-only-%1.html").arg(QCoreApplication::applicationPid());
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QFile file(beside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(AppPaths::ReadOnlyFile(name), beside);
    // A copy in the settings folder comes first.
    QFile own(home.filePath(name));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(AppPaths::ReadOnlyFile(name), home.filePath(name));
    // The file was put into the program's own folder, which no temporary directory cleans up.
    QFile::remove(beside);
    qunsetenv("TSUBASA_HOME");
}

TEST(Translations, QtsOwnDialogsSpeakJapaneseWhileTheTranslationsLive)
{
    {
        // The translations count as long as this object lives. The block ends its life before the
        // last two checks, which must get the English texts back.
        const JapaneseTranslations japanese;
        ASSERT_TRUE(japanese.installed());
        QMessageBox box(QMessageBox::Question, QStringLiteral("ツバサ"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
        EXPECT_NE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        EXPECT_NE(QFileDialog::tr("Look in:"), QStringLiteral("Look in:"));
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("フォルダ"));
    }
    // Gone with them: nothing asks a translator that no longer exists.
    EXPECT_EQ(QFileDialog::tr("Look in:"), QStringLiteral("Look in:"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Folder"));
}

// Every text a window shows a user: captions, items, headers and the
// first cells of its views, tool tips.
QStringList ShownTexts(const QWidget& top)
{
    QStringList texts;
    // Goes through the child widgets at all depths, hidden ones included. The top widget itself is
    // not among them, so a window's title is not in the result. The tests after each other are
    // independent, and a tool tip is added for each widget, so the list also contains empty
    // strings.
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(w))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (const auto* group = qobject_cast<const QGroupBox*>(w))
            texts << group->title();
        if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // Takes the cells under the view's current root, which for a file dialog is the folder
            // shown, and no deeper levels.
            for (int r = 0; r < model->rowCount(root); ++r)
                for (int c = 0; c < model->columnCount(root); ++c)
                    texts << model->index(r, c, root).data().toString();
        }
        texts << w->toolTip();
    }
    return texts;
}

// Whatever the system's language (the tests run in the C locale), Qt's print
// and file dialogs speak Japanese: Qt's translations, the texts they lack,
// and a file's size and date written as a Japanese desktop writes them.
TEST(Translations, NoEnglishLeftInThePrintAndFileDialogs)
{
    const JapaneseTranslations japanese;
    ASSERT_TRUE(japanese.installed());
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printTexts = ShownTexts(print);
    // The list's contains compares whole texts, so "Pages" is found just where a widget shows
    // exactly this word and not as part of a longer caption.
    for (const char* english : {"Pages", "Double Sided Printing", "Off", "Long side binding", "Short side binding"})
        EXPECT_FALSE(printTexts.contains(QString::fromLatin1(english))) << english;
    EXPECT_TRUE(printTexts.contains(QStringLiteral("ページ指定")));
    EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("詳細設定"));

    // The printer's properties, where a printer is set up.
    if (auto* properties = print.findChild<QPushButton*>(QStringLiteral("properties"));
        properties && !QPrinterInfo::availablePrinterNames().isEmpty()) {
        QStringList propertyTexts;
        // Has to be set up before the click, because the click does not return until the
        // properties dialog is closed. The timer fires inside that dialog's event loop, collects
        // the texts and closes it.
        QTimer::singleShot(0, [&propertyTexts] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                propertyTexts = ShownTexts(*dialog);
                dialog->close();
            }
        });
        properties->click();
        EXPECT_TRUE(propertyTexts.contains(QStringLiteral("ページ"))) << propertyTexts.join(u'|').toStdString();
        for (const char* english : {"Page", "Job Options", "Advanced"})
            EXPECT_FALSE(propertyTexts.contains(QString::fromLatin1(english))) << english;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("名簿")));
    QFile roster(dir.filePath(QStringLiteral("1年.csv")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    // 1500 bytes are 1.46 kilobytes and must be shown rounded up, as "2 KB".
    roster.write(QByteArray(1500, 'x'));
    roster.close();
    // Read back from the file and not from the clock, so the expected text is formed from the same
    // time the dialog shows.
    const QDateTime written = QFileInfo(roster.fileName()).lastModified();
    QFileDialog files(nullptr, QStringLiteral("開く"), dir.path());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setViewMode(QFileDialog::Detail);
    ShowFileDetailsInProgramLocale(files);
    files.show();
    // The dialog lists a folder in the background, so the test waits until the file appears before
    // it takes the texts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownTexts(files).contains(QStringLiteral("1年.csv")); }, 5000));
    const QStringList fileTexts = ShownTexts(files);
    EXPECT_FALSE(fileTexts.contains(QStringLiteral("Folder")));
    EXPECT_TRUE(fileTexts.contains(QStringLiteral("フォルダ")));
    EXPECT_TRUE(fileTexts.contains(QStringLiteral("2 KB"))) << fileTexts.join(u'|').toStdString();
    EXPECT_TRUE(fileTexts.contains(QLocale(QLocale::Japanese, QLocale::Japan).toString(written, QLocale::ShortFormat)))
        << fileTexts.join(u'|').toStdString();
    // Here parts of texts are searched, unlike above, because a size or a date would carry the
    // English piece inside a longer string.
    for (const QString& text : fileTexts)
        for (const char* english : {"bytes", "KiB", "Dec", "AM", "PM"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
}

TEST(Translations, FileSizesAreWholeKilobytesRoundedUp)
{
    // The locale decides the separator between thousands that the last row expects.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const struct {
        qint64 bytes;
        const char* shown;
    } cases[] = {
        {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1500, "2 KB"}, {1263616, "1,234 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes), QString::fromLatin1(c.shown)) << c.bytes;
}

// The layout is written as the current one before the start, with a moved label, a struck-through
// name and a moved seal. All three have to reach the canvas, and striking through must not be
// taken for hiding.
TEST_F(Designer, StartUpReadsTheCurrentLayout)
{
    CertificateLayout moved;
    moved.Labels[CertificateText::GradeClass].Pos = QPoint(100, 90);
    moved.Labels[CertificateText::Name].Font.StrikeOut = true;
    moved.SealPos = QPoint(10, 300);
    ASSERT_TRUE(SaveLayoutFile(path(QStringLiteral("NowFont.tsb")), moved));
    auto window = start();
    EXPECT_EQ(ShownPos(*window, CertificateText::GradeClass), QPoint(100, 90));
    EXPECT_TRUE(Canvas(*window).drawing().Labels[CertificateText::Name].Font.strikeOut());
    EXPECT_TRUE(Canvas(*window).drawing().Labels[CertificateText::Name].Visible) << "shown struck through";
    EXPECT_EQ(Canvas(*window).sealRect().topLeft(), QPoint(10, 300));
}

// Goes through both commands in the order a teacher meets them: restoring without a default file,
// refusing to save one, saving it, then moving the name and restoring.
TEST_F(Designer, DefaultLayoutCommands)
{
    auto window = start();
    answer = QMessageBox::Yes;
    const CertificateLayout before = layout;
    window->restoreDefaultLayout(); // no default file yet: nothing changes, nothing is said
    EXPECT_EQ(layout, before);
    EXPECT_TRUE(errors.isEmpty());

    answer = QMessageBox::No;
    window->saveLayoutAsDefault();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("IniFont.tsb"))));
    answer = QMessageBox::Yes;
    window->saveLayoutAsDefault();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("IniFont.tsb"))));
    // Both the refused and the accepted attempt must have asked, hence two.
    EXPECT_EQ(asked.filter(QStringLiteral("既定値として保存してもよいですか")).size(), 2);

    // Moves the name directly in the shared layout and lets the canvas take it over. After the
    // restore it must be back at (159, 101), where it stood when the default was saved.
    layout.Labels[CertificateText::Name].Pos = QPoint(5, 50);
    Child<CertificateCanvas>(*window, "certificateCanvas").applyLayout();
    window->restoreDefaultLayout();
    EXPECT_EQ(ShownPos(*window, CertificateText::Name), QPoint(159, 101));
    EXPECT_TRUE(asked.contains(QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか")));
}

// The term is the first field of the data file's comma-separated first line, as in "２学期,21,3,10",
// so a comma in it would shift the date. Typing "1,2" must leave "12" with the cursor behind the
// 2, and Return takes the text over.
TEST_F(Designer, TheTermRefusesCommas)
{
    auto window = start();
    CertificateCanvas& canvas = Canvas(*window);
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, canvas.termRect().center());
    // The double click creates the line edit inside the canvas; without it there is nothing to
    // find, so the assertion guards the lines below.
    auto* edit = canvas.findChild<QLineEdit*>(QStringLiteral("inPlaceEditor"));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1,2"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ShownTerm(*window), QStringLiteral("12"));
}

// Runs check on the modal dialog that command opens, then closes it.
template <typename Dialog>
void WithModalDialog(QAction* command, const std::function<void(Dialog*)>& check)
{
    // Set inside the timer's function, so that a command that opens no dialog at all is noticed at
    // the end.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A modal dialog keeps trigger() from returning, so it has to be handled from its own
        // event loop. The cast gives null while no dialog is up or one of another type is, and the
        // polling goes on; Dialog must therefore be the type the command opens.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before check runs, because check may start an event loop of its own, for
            // example by printing, in which the timer would fire again for the same dialog.
            poll.stop();
            seen = true;
            check(dialog);
            // Ends the dialog as a cancel would. A test that needs OK brings its own timer.
            dialog->reject();
        }
    });
    poll.start(10);
    command->trigger();
    EXPECT_TRUE(seen) << command->objectName().toStdString();
}

// A post renamed in 名称設定 is on the certificate's body as soon as the
// dialog is closed with OK, not at the next start; the dialog's changes
// are one undo step.
TEST_F(Designer, TheBodyFollowsThePostNamesAtOnce)
{
    auto window = start();
    const auto body = [&window] { return ShownText(*window, CertificateText::Body); };
    const QString before = body();
    // The polling is written out here because the dialog must end with accept(), where the shared
    // helper rejects.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<NameSettingsDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            dialog->committeeNamesGrid->item(0, 0)->setText(QStringLiteral("学級代表"));
            dialog->accept();
        }
    });
    poll.start(10);
    window->actionNamed(QStringLiteral("nameSettingsAction"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(ini.CommitteePostName[0], QStringLiteral("学級代表"));
    EXPECT_EQ(body(), QStringLiteral("本期間 学級代表であることを認証する"));

    QAction* undo = window->actionNamed(QStringLiteral("undoAction"));
    ASSERT_TRUE(undo->isEnabled());
    // The step carries the dialog's name in the menu. Undo must bring back the body as it was and
    // redo the new post, both without opening the dialog again.
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U) 名称設定"));
    undo->trigger();
    EXPECT_EQ(body(), before);
    window->actionNamed(QStringLiteral("redoAction"))->trigger();
    EXPECT_EQ(body(), QStringLiteral("本期間 学級代表であることを認証する"));
}

// A correction entered in the print dialog's printer setup is one undo
// step of the certificate, and reaches the recovery.
TEST_F(Designer, APrinterCorrectionIsOneUndoStep)
{
    auto window = start();
    // The autosave is started by hand, as the test expects the correction in the recovery within
    // two seconds and without a further edit.
    window->document().startAutosave();
    // Plays the teacher entering a correction. The print dialog's printer setup goes through the
    // prompts, which call this with the offsets table.
    prompts.adjustOffsets = [](PrinterOffsetTable& offsets) { offsets.Set(QStringLiteral("Office"), {15, -5}); };
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<PrintSelectionDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            dialog->openPrinterSetup();
            // The print dialog is cancelled, and the correction still has to stay in the settings:
            // it belongs to the certificate's settings and not to this print.
            dialog->reject();
        }
    });
    poll.start(10);
    window->actionNamed(QStringLiteral("printAction"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(ini.PrinterOffsets.Find(QStringLiteral("Office")), (PrinterOffset{15, -5}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(path(kRecoveryInfoFile)); }, 2000));

    QAction* undo = window->actionNamed(QStringLiteral("undoAction"));
    EXPECT_EQ(undo->text(), QStringLiteral("元に戻す(&U) 位置の調整"));
    undo->trigger();
    EXPECT_TRUE(ini.PrinterOffsets.Find(QStringLiteral("Office")).IsZero());
}

// The question must have No as its default button, so that Enter, pressed without reading, changes
// nothing.
TEST_F(Designer, EnterKeepsTheLayoutWhenAskedToGoBackToTheDefault)
{
    auto window = start();
    // From here the question appears as a real message box instead of a scripted answer, so its
    // buttons can be examined. The box is then rejected by the helper, so the layout is left as it
    // is.
    prompts.realQuestions = true;
    auto real = std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
    window.reset();
    WithModalDialog<QMessageBox>(real->actionNamed(QStringLiteral("restoreDefaultLayoutAction")), [](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか"));
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    });
}

// Opens the windows behind the settings and help menus one by one from a start with a background
// picture. The modal ones are examined and cancelled, the help windows stay open.
TEST_F(Designer, TheSettingsAndHelpMenusOpenTheirWindows)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path(QStringLiteral("back.png"))));
    // An earlier version wrote made-up addresses of the maker into the
    // settings; the about box shows only what the build was given.
    writeCp932(QStringLiteral("tsubasa.ini"),
               {QStringLiteral("[Data]"), QStringLiteral("背景画像ファイル名=") + path(QStringLiteral("back.png")),
                QStringLiteral("[About]"), QStringLiteral("URL=https://example.org/tsubasa/"),
                QStringLiteral("Mail=tsubasa@example.org")});
    auto window = start();
    EXPECT_TRUE(Canvas(*window).hasBackground());

    WithModalDialog<ClassSettingsDialog>(
        window->actionNamed(QStringLiteral("classSettingsAction")),
        [](ClassSettingsDialog* dialog) { EXPECT_EQ(dialog->windowTitle(), QStringLiteral("初期設定")); });
    // The background removed in the names settings dialog leaves the designer at once.
    WithModalDialog<NameSettingsDialog>(window->actionNamed(QStringLiteral("nameSettingsAction")),
                                        [&](NameSettingsDialog* dialog) {
                                            // The check right after this runs while the dialog is
                                            // still open, so the designer has to follow the
                                            // removal at once. The dialog is then cancelled, and
                                            // the background must stay removed in the settings all
                                            // the same.
                                            Child<QAction>(*dialog, "removePictureAction").trigger();
                                            EXPECT_FALSE(Canvas(*window).hasBackground());
                                        });
    EXPECT_TRUE(ini.BackgroundFile.isEmpty());
    WithModalDialog<AboutBox>(window->actionNamed(QStringLiteral("aboutAction")), [&](AboutBox* about) {
        // The labels are compared with the addresses of the build, not with those in the settings
        // file above. A label without an address has to be hidden.
        EXPECT_EQ(Child<QLabel>(*about, "webLink").toolTip(), BuildWebAddress());
        EXPECT_EQ(Child<QLabel>(*about, "mailLink").toolTip(), BuildMailAddress());
        EXPECT_EQ(Child<QLabel>(*about, "webLink").isHidden(), BuildWebAddress().isEmpty());
        EXPECT_EQ(Child<QLabel>(*about, "mailLink").isHidden(), BuildMailAddress().isEmpty());
    });

    // Each use of 目次 opens one more help window, owned by the designer.
    QAction* contents = window->actionNamed(QStringLiteral("helpContentsAction"));
    contents->trigger();
    contents->trigger();
    // Finds children of the designer, so the count of two also proves that it owns both help
    // windows.
    const QList<HelpWindow*> help = window->findChildren<HelpWindow*>();
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help.first()->startPage(), AppPaths::ReadOnlyFile(QStringLiteral("help.html")));
    EXPECT_TRUE(help.first()->isVisible());
}

// A background picture that has gone is told at start-up, naming it, as the
// certificate then shows without it; the settings keep its name (a drive
// may come back).
TEST_F(Designer, AMissingBackgroundIsToldAtStartUp)
{
    // Neither the folder nor the picture exists, so the path can be stored in the settings but not
    // loaded.
    const QString gone = path(QStringLiteral("枠/frame.png"));
    writeCp932(QStringLiteral("tsubasa.ini"), {QStringLiteral("[Data]"), QStringLiteral("背景画像ファイル名=") + gone});
    auto window = start();
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(errors[0], MissingBackgroundWarning(gone));
    EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(gone))) << errors[0].toStdString();
    EXPECT_FALSE(Canvas(*window).hasBackground());
    EXPECT_EQ(ini.BackgroundFile, gone);

    // A background that is there, or none, says nothing.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path(QStringLiteral("back.png"))));
    // The same start with a picture that exists and with no picture at all. Settings and messages
    // are reset before each, so that a warning could only come from this start.
    for (const QString& background : {path(QStringLiteral("back.png")), QString()}) {
        ini = IniData();
        errors.clear();
        writeCp932(QStringLiteral("tsubasa.ini"),
                   {QStringLiteral("[Data]"), QStringLiteral("背景画像ファイル名=") + background});
        auto quiet = start();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

// After 印刷 (the print dialog's, the name pad's) and after the calibration
// sheet the designer's status line says how many certificates, or the sheet,
// went where.
TEST_F(Designer, TheStatusLineSaysWhatWasSentToWhichPrinter)
{
    writeCp932(QStringLiteral("school.meb"), kSmallSchoolFile);
    rememberDataFile(QStringLiteral("school.meb"));
    auto window = start();
    EXPECT_TRUE(window->statusText().isEmpty());
    const QString out = path(QStringLiteral("印刷.pdf"));
    // Stands in for the system's print dialog: it directs the output to a file and accepts the
    // full range, from page 1 to the number offered.
    prompts.pages = [&out](QPrinter& printer, int pages) {
        printer.setOutputFileName(out); // "print to file" in the print dialog
        return std::optional<PageRange>(PageRange{1, pages});
    };
    const auto shown = [&window](const QString& report) {
        // The time it was sent, then the report.
        const QString status = window->statusText();
        return status.endsWith(QStringLiteral("　") + report)
               && QTime::fromString(status.section(QStringLiteral("　"), 0, 0), QStringLiteral("H:mm")).isValid();
    };

    WithModalDialog<PrintSelectionDialog>(window->actionNamed(QStringLiteral("printAction")),
                                          [](PrintSelectionDialog* dialog) {
                                              // Prints grade 1 from inside the dialog. The small
                                              // school has three certificates there, the number
                                              // expected in the report. The helper rejects the
                                              // dialog after the print has been sent.
                                              dialog->applyQuickChoice(QuickChoice::Grade1Only);
                                              dialog->print();
                                          });
    const QString classPrinted = PrintedReport({true, out}, 3, false);
    EXPECT_EQ(prompts.reported, QStringList{classPrinted});
    EXPECT_TRUE(shown(classPrinted)) << window->statusText().toStdString();
    EXPECT_TRUE(classPrinted.contains(QStringLiteral("3 枚の認証状")));

    window->openNameInputPad();
    auto* pad = window->findChild<NameInputPad*>();
    ASSERT_NE(pad, nullptr);
    // The rectangle is in the coordinates of the grid's viewport, so the mouse events have to go
    // to the viewport too. Press and release on the first name make it the pressed cell that is
    // printed next.
    const QRect cell = pad->nameGrid->visualRect(pad->nameModel->index(0, NameTableModel::kFirstName));
    QTest::mousePress(pad->nameGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(pad->nameGrid->viewport(), Qt::LeftButton, {}, cell.center());
    pad->printPressedCell();
    EXPECT_EQ(prompts.printedNames().last(), QStringLiteral("生徒Ａ"));
    EXPECT_TRUE(shown(PrintedReport({true, out}, 1, false))) << window->statusText().toStdString();
    pad->close();

    PrinterOffsetTable offsets;
    // The setup dialog gets the designer as its parent and is not shown; the calibration sheet is
    // printed by a direct call. Its report names the printer and gives no number of certificates.
    PrinterSetupDialog setup(printers.Printer(), {QStringLiteral("Office")}, offsets, prompts, window.get());
    setup.printCalibrationSheet();
    EXPECT_TRUE(shown(QStringLiteral("調整用の用紙をプリンタ「Office」に送りました。")))
        << window->statusText().toStdString();
}

// A printer and a file have different endings, and a cancelled print puts its notice in front and
// still gives the number that had been sent by then, 12 in the third case.
TEST(PrintedReportTest, SaysHowManyWentWhere)
{
    const struct {
        PrintDestination to;
        int pages;
        bool cancelled;
        const char* report;
    } cases[] = {
        {{false, QStringLiteral("Office")}, 309, false, "309 枚の認証状をプリンタ「Office」に送りました。"},
        {{false, QStringLiteral("Office")}, 1, false, "1 枚の認証状をプリンタ「Office」に送りました。"},
        {{false, QStringLiteral("Office")},
         12,
         true,
         "印刷を中止しました。12 枚の認証状をプリンタ「Office」に送りました。"},
        {{true, QStringLiteral("/tmp/印刷.pdf")}, 2, false, "2 枚の認証状をファイル( /tmp/印刷.pdf )に印刷しました。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintedReport(c.to, c.pages, c.cancelled), QString::fromUtf8(c.report));
}

// A window that fits on the desktop keeps its size and is moved just as far as needed. With 1280
// by 1024 and a window of 520 by 450 the largest corner is (1280 - 520, 1024 - 450) = (760, 574);
// negative positions become 0. A window larger than the desktop is cut to the desktop's size.
TEST(KeepOnDesktopTest, PullsTheWindowOntoTheDesktop)
{
    const QRect desktop(0, 0, 1280, 1024);
    const struct {
        QRect window;
        QRect expected;
    } cases[] = {
        {QRect(556, 266, 520, 450), QRect(556, 266, 520, 450)},
        {QRect(1000, 900, 520, 450), QRect(760, 574, 520, 450)},
        {QRect(-300, -40, 520, 450), QRect(0, 0, 520, 450)},
        {QRect(3000, 2000, 520, 450), QRect(760, 574, 520, 450)}, // a monitor that is gone
        {QRect(100, 100, 2000, 1500), QRect(0, 0, 1280, 1024)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOnDesktop(c.window, desktop), c.expected);
}

} // namespace
