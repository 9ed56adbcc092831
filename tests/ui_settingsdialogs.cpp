// The initial settings dialog and the names settings dialog, driven as a
// user would, with the file dialogs replaced by scripted answers.
#include "dialogs/ClassSettingsDialog.h"
#include "data/AppointeeTable.h"
#include "widgets/FieldText.h"
#include "dialogs/NameSettingsDialog.h"

#include <QMenu>
#include "data/AppPaths.h"
#include "data/TextCodec.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QFileDialog>
#include <QApplication>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

} // namespace

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The note a refused text leaves, still there a moment later.
void ExpectFieldNote(const QString& text)
{
    // qWait keeps handling events, so a note that the next event or a very short timer would take
    // away is gone before it is looked for.
    QTest::qWait(100);
    const QLabel* note = ShownFieldNote();
    // ASSERT returns from this helper alone; the calling test goes on after a failure here.
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), text);
}

// Gives null when the dialog has no button of that object name. The callers use the result without
// a check, so the name has to match the one set in the dialog.
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Types text key by key; QTest spells out only ASCII keys, so other
// characters arrive as key events that carry just their text.
void typeText(QWidget* widget, const QString& text)
{
    // Goes by UTF-16 units: a character outside the basic plane would arrive as two halves, so the
    // texts used here stay within it.
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The cell editor of grid on row, opened as a click on the cell opens it.
QLineEdit* openCellEditor(QTableWidget* grid, int row)
{
    grid->setCurrentCell(row, 0);
    const QModelIndex index = grid->model()->index(row, 0);
    // Making the cell current may already have opened its editor, and edit() is meant for a cell
    // without one.
    if (!grid->indexWidget(index))
        grid->edit(index);
    // Null when no editor opened or when it is not a line edit; the callers assert on that before
    // using it.
    return qobject_cast<QLineEdit*>(grid->indexWidget(index));
}

// The input method as the tests play it. A composition under way in the
// field that has the keyboard:
void Compose(const QString& text)
{
    // The text goes in as preedit text with no commit string, so the field shows it but text()
    // does not hold it yet. Something must have the focus by now, hence ShowActive and setFocus
    // come first in the tests.
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(QGuiApplication::focusObject(), &composing);
}

// What the input method commits (ibus with Mozc sends a composition that a
// field lost a second time, a moment later, to whatever has the keyboard
// then: the late copy).
void Commit(const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // After a dialog has closed nothing may have the keyboard; the late copy then goes nowhere.
    if (QObject* focus = QGuiApplication::focusObject())
        QApplication::sendEvent(focus, &commit);
}

void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    // Compose and Commit send to the focus object, which exists only while a window of the program
    // is active, and activation takes a moment, so it has to be waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void ClickTab(QTabWidget& pages, int index)
{
    // A real click on the tab, at a point in the tab bar's coordinates. It leaves the field as a
    // user would, with the focus changes that setCurrentIndex alone might not bring.
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(index).center());
    ASSERT_EQ(pages.currentIndex(), index);
}

// ------------------------------------------------------------------ 初期設定

// The file dialogs recorded as "folder|file", each answered with answer.
class FilePrompts : public ScriptedPrompts
{
public:
    QStringList choices;
    QString answer;
    QString chooseFile(QWidget* parent, const FileChoice& choice) override
    {
        // The base class is called so that its own record of the choices is kept; its answer is
        // dropped in favour of answer.
        ScriptedPrompts::chooseFile(parent, choice);
        // The bar separates the two parts even when one is empty: a folder without a file name
        // ends in "|".
        choices << (choice.folder + QLatin1Char('|') + choice.file);
        return answer;
    }
};

// With no file yet, the file dialogs start in the documents folder.
QString NoFileYet()
{
    // Nothing follows the bar, because no file is preselected.
    return AppPaths::DocumentFolder(QString()) + QLatin1Char('|');
}

// Fixture for the 初期設定 dialog: open() gives it the fixture's ini and table, and the tests read
// what was stored from ini after a button is pressed. The prompts record the files asked for, the
// questions and the messages. Without other orders a question is answered No and a file dialog is
// cancelled.
class ClassSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini.ClassCount = {4, 5, 6};
        // Just a path: the file itself is not written here, and the other three rosters are unset.
        ini.RosterFile = {dir.filePath(QStringLiteral("1年.csv")), QString(), QString(), QString()};
    }

    // A roster file in the test's folder, as a spreadsheet or a teacher wrote it.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed when this function returns, so its bytes are on disk before the
        // dialog reads it. fileName() is the full path, fit to be used as answer.
        return file.fileName();
    }

    std::unique_ptr<ClassSettingsDialog> open()
    {
        // confirmAnswer is read when the question comes, so a test may set it before or after
        // open().
        prompts.answerFor = [this](const QString&) { return confirmAnswer ? QMessageBox::Yes : QMessageBox::No; };
        // The tests expect the window at (120, 250): 20 to the right of this x, and 50, the last
        // number, below this y.
        return std::make_unique<ClassSettingsDialog>(ini, table, QPoint(100, 200), 50, prompts);
    }

    QTemporaryDir dir;
    FilePrompts prompts;
    IniData ini;
    AppointeeTable table;
    // asked, answer and questions are other names for members of prompts, which therefore has to
    // be declared before them.
    QStringList& asked = prompts.choices;
    QString& answer = prompts.answer;
    QStringList& questions = prompts.asked;
    bool confirmAnswer = false;
};

TEST_F(ClassSettings, ShowsTheCountsAndRosterNamesWithTheirFullPaths)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("初期設定"));
    EXPECT_EQ(dialog->pos(), QPoint(120, 250));
    for (int g = 0; g < kGrades; ++g) {
        EXPECT_EQ(ClassCountSpin(*dialog, g).value(), ini.ClassCount[g]);
        EXPECT_EQ(ClassCountSpin(*dialog, g).minimum(), 1);
        EXPECT_EQ(ClassCountSpin(*dialog, g).maximum(), 20);
    }
    EXPECT_EQ(RosterFileEdit(*dialog, 0).text(), QStringLiteral("1年.csv"));
    // The field shows the bare file name; the full path appears in its hint.
    EXPECT_EQ(RosterFileEdit(*dialog, 0).toolTip(), ini.RosterFile[0]);
    EXPECT_TRUE(RosterFileEdit(*dialog, 0).isReadOnly());
    // No roster: an empty edit and an empty hint.
    EXPECT_TRUE(RosterFileEdit(*dialog, 3).text().isEmpty());
    EXPECT_TRUE(RosterFileEdit(*dialog, 3).toolTip().isEmpty());
    EXPECT_EQ(RosterOpenButton(*dialog, 3).toolTip(), QStringLiteral("名簿ファイルを開く"));
}

TEST_F(ClassSettings, OkStoresTheCountsAndCancelStoresNone)
{
    {
        auto dialog = open();
        // A changed count is dropped by Cancel: ini still holds 4, 5, 6 for the next block.
        ClassCountSpin(*dialog, 1).setValue(12);
        button(dialog.get(), "cancelButton")->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(ini.ClassCount, (std::array<int, 3>{4, 5, 6}));
    }
    {
        auto dialog = open();
        ClassCountSpin(*dialog, 1).setValue(12);
        ClassCountSpin(*dialog, 2).setValue(25); // the spin box keeps it within 20
        button(dialog.get(), "okButton")->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ini.ClassCount, (std::array<int, 3>{4, 12, 20}));
    }
    {
        // 0 lies below the spin box's minimum, so it shows 1, and OK writes that 1 although nobody
        // touched the field.
        ini.ClassCount = {0, 5, 6}; // a hand-edited file: OK stores what the spins show
        auto dialog = open();
        button(dialog.get(), "okButton")->click();
        EXPECT_EQ(ini.ClassCount, (std::array<int, 3>{1, 5, 6}));
    }
}

TEST_F(ClassSettings, ARosterChosenStaysInForceAfterCancel)
{
    auto dialog = open();
    // The file has to exist with a usable line in it, because a roster is read as soon as it is
    // chosen.
    answer = writeFile(QStringLiteral("2年名簿.csv"), EncodeCp932(QStringLiteral("201,男,山田　太郎\r\n")));
    // Changed along with the roster, to show that Cancel treats the two differently: the count
    // goes back to 4, the roster stays.
    ClassCountSpin(*dialog, 0).setValue(9);
    RosterOpenButton(*dialog, 1).click();
    // An empty roster path starts the dialog with no folder and no name.
    EXPECT_EQ(asked, QStringList{NoFileYet()});
    EXPECT_EQ(ini.RosterFile[1], answer);
    EXPECT_EQ(RosterFileEdit(*dialog, 1).text(), QStringLiteral("2年名簿.csv"));
    EXPECT_EQ(RosterFileEdit(*dialog, 1).toolTip(), answer);
    button(dialog.get(), "cancelButton")->click();
    EXPECT_EQ(ini.RosterFile[1], answer);
    EXPECT_EQ(ini.ClassCount, (std::array<int, 3>{4, 5, 6}));
    // A roster read to its end is taken without a message.
    EXPECT_TRUE(prompts.told.isEmpty());
}

TEST_F(ClassSettings, ARosterFileIsCheckedWhenChosenAndOneThatCannotBeUsedIsRefused)
{
    // The roster in use before each choice. It is not on disk, so a refused choice has to leave
    // the setting alone instead of reading it again.
    const QString inUse = dir.filePath(QStringLiteral("1年.csv"));
    const struct {
        const char* what;
        const char* name;
        // In the UTF-8 case the byte order mark stands in a literal of its own: a hex escape takes
        // every hex digit that follows, so \xBF directly before 101 would be read as one number.
        // QByteArrayLiteral keeps the zero bytes of the picture, where a plain C string would end
        // at the first.
        QByteArray bytes;
        // Looked for inside the message. The count in 3 人目 is of students: two good lines come
        // before the one whose number is empty. A title line is allowed, as the first case shows,
        // but does not count as a student.
        const char* because; // empty: taken
    } cases[] = {
        {"a roster in CP932", "1年名簿.csv", EncodeCp932(QStringLiteral("番号,性別,氏名\r\n101,男,山田　太郎\r\n")),
         ""},
        {"a roster in UTF-8", "1年名簿.txt",
         QByteArrayLiteral("\xEF\xBB\xBF"
                           "101,女,鈴木\n102,男,上田 拓海\n"),
         ""},
        {"a text without commas", "メモ.txt", EncodeCp932(QStringLiteral("山田　太郎\r\n鈴木　花子\r\n")),
         "CSVファイルではありません"},
        {"a picture", "校章.png", QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "CSVファイルではありません"},
        {"an empty file", "空.csv", QByteArray(), "ファイルが空です"},
        {"a title line alone", "見出し.csv", EncodeCp932(QStringLiteral("番号,性別,氏名\r\n")), "生徒の行がありません"},
        {"a line without a number", "途中.csv",
         EncodeCp932(QStringLiteral("101,男,山田\r\n102,女,鈴木\r\n担任,,佐藤\r\n")),
         "3 人目の行が番号で始まっていません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back because a roster taken in the case before is in force at once.
        ini.RosterFile[0] = inUse;
        prompts.told.clear();
        auto dialog = open();
        answer = writeFile(QString::fromUtf8(c.name), c.bytes);
        RosterOpenButton(*dialog, 0).click();
        // The pointer itself is not null for a good roster, so the text behind it is tested for
        // being empty.
        if (QByteArray(c.because).isEmpty()) {
            EXPECT_TRUE(prompts.told.isEmpty());
            EXPECT_EQ(ini.RosterFile[0], answer);
            EXPECT_EQ(RosterFileEdit(*dialog, 0).text(), QString::fromUtf8(c.name));
            continue;
        }
        ASSERT_EQ(prompts.told.size(), 1);
        // Messages show paths in the form of the system, with backslashes on Windows, so the
        // expected path is converted too.
        EXPECT_TRUE(prompts.told[0].contains(QDir::toNativeSeparators(answer))) << prompts.told[0].toStdString();
        EXPECT_TRUE(prompts.told[0].contains(QString::fromUtf8(c.because))) << prompts.told[0].toStdString();
        EXPECT_EQ(ini.RosterFile[0], inUse) << "the roster in use stays";
        EXPECT_EQ(RosterFileEdit(*dialog, 0).text(), QStringLiteral("1年.csv"));
    }
}

TEST_F(ClassSettings, ARosterThatStopsAtAnEmptyLineIsTakenWithANote)
{
    auto dialog = open();
    answer = writeFile(QStringLiteral("2年.csv"), EncodeCp932(QStringLiteral("201,男,山田\r\n\r\n202,女,鈴木\r\n")));
    RosterOpenButton(*dialog, 1).click();
    EXPECT_EQ(ini.RosterFile[1], answer);
    // Unlike a refusal, the message comes together with the new path in ini.
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_TRUE(prompts.told[0].contains(QDir::toNativeSeparators(answer)));
    EXPECT_TRUE(prompts.told[0].contains(QStringLiteral("3 行目から後の生徒は読み込んでいません")))
        << prompts.told[0].toStdString();
}

TEST_F(ClassSettings, TheOpenDialogStartsAtTheCurrentRosterAndCancelChangesNothing)
{
    auto dialog = open();
    // An empty answer is a cancelled file dialog.
    answer.clear();
    RosterOpenButton(*dialog, 0).click();
    // The folder and the bare name are passed on, although no 1年.csv exists in the folder during
    // this test.
    EXPECT_EQ(asked, QStringList{dir.path() + QStringLiteral("|1年.csv")});
    EXPECT_EQ(ini.RosterFile[0], dir.filePath(QStringLiteral("1年.csv")));
    EXPECT_EQ(RosterFileEdit(*dialog, 0).text(), QStringLiteral("1年.csv"));
}

TEST_F(ClassSettings, LoweringACountPastClassesWithNamesAsksFirst)
{
    table.Slot(2, 4, 1) = QStringLiteral("山田　花子");  // 2年4組, first column
    // Slot 20 is the second student of post 5, so names in the second column must count as well.
    table.Slot(2, 5, 20) = QStringLiteral("鈴木　一郎"); // 2年5組, second column
    table.Slot(3, 6, 1) = QStringLiteral("高橋　三郎");  // 3年6組
    // asked is the beginning of the question expected, and stored what ini holds after OK. Going
    // from 5 to 3 classes in grade 2 drops ４組 and ５組, which both hold a name; going to 4 drops
    // just ５組. Grade 1 may fall to 2 without a question because its classes hold no names. The
    // classes are listed by grade, then by number.
    const struct {
        const char* what;
        std::array<int, 3> counts;
        bool yes;
        QString asked; // empty: no question
        std::array<int, 3> stored;
    } cases[] = {
        {"raising asks nothing", {5, 7, 6}, false, QString(), {5, 7, 6}},
        {"lowering past empty classes asks nothing", {2, 5, 6}, false, QString(), {2, 5, 6}},
        {"no keeps the dialog open and the counts",
         {4, 3, 6},
         false,
         QStringLiteral("２年４組、２年５組 には氏名が入っています。"),
         {4, 5, 6}},
        {"yes lowers", {4, 4, 5}, true, QStringLiteral("２年５組、３年６組 には氏名が入っています。"), {4, 4, 5}},
    };
    for (const auto& c : cases) {
        // The cases before may have stored other counts, so each starts again from 4, 5, 6.
        ini.ClassCount = {4, 5, 6};
        questions.clear();
        confirmAnswer = c.yes;
        auto dialog = open();
        for (int g = 0; g < kGrades; ++g)
            ClassCountSpin(*dialog, g).setValue(c.counts[g]);
        button(dialog.get(), "okButton")->click();
        // After No the counts stay as they were for the three grades, not just for the one asked
        // about.
        EXPECT_EQ(ini.ClassCount, c.stored) << c.what;
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(questions.isEmpty()) << c.what;
            EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.what;
        } else {
            ASSERT_EQ(questions.size(), 1) << c.what;
            // The start is compared, since more text follows the list of classes; part of that is
            // checked next.
            EXPECT_TRUE(questions[0].startsWith(c.asked)) << questions[0].toStdString();
            EXPECT_TRUE(questions[0].contains(QStringLiteral("上書き保存するまで残ります"))) << c.what;
        }
    }
}

TEST_F(ClassSettings, TheRosterFileDialogNamesItsFilters)
{
    // Uses the real system prompts instead of scripted ones, because the filters are read from the
    // file dialog itself.
    ClassSettingsDialog dialog(ini, table, QPoint(100, 200), 50, SystemPrompts());
    QStringList filters;
    QTimer poll;
    // The click below does not return while the file dialog is open. The timer keeps firing inside
    // that dialog's own event loop, reads the filters and closes it; without this the test would
    // wait for ever.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A tick may come before the file dialog is up; the cast then gives null and the next tick
        // tries again.
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = files->nameFilters();
            files->reject();
        }
    });
    poll.start(20);
    RosterOpenButton(dialog, 1).click();
    poll.stop();
    // The first brackets are part of the text shown; Qt takes the patterns from the last ones,
    // where they are separated by spaces.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("テキストファイル(*.txt,*.csv,*.dat) (*.txt *.csv *.dat)"),
                                    QStringLiteral("すべてのファイル(*.*) (*)")}));
}

TEST_F(ClassSettings, ARosterCanBeTakenAwayAgain)
{
    auto dialog = open();
    // The button is enabled only for an entry that has a roster: the first one is set by the
    // fixture, the second is empty.
    EXPECT_TRUE(RosterClearButton(*dialog, 0).isEnabled());
    EXPECT_FALSE(RosterClearButton(*dialog, 1).isEnabled()) << "nothing to take away";
    RosterClearButton(*dialog, 0).click();
    EXPECT_TRUE(ini.RosterFile[0].isEmpty());
    EXPECT_TRUE(RosterFileEdit(*dialog, 0).text().isEmpty());
    EXPECT_TRUE(RosterFileEdit(*dialog, 0).toolTip().isEmpty());
    // Taking the roster away switches the button off at once, without opening the dialog again.
    EXPECT_FALSE(RosterClearButton(*dialog, 0).isEnabled());
    // In force at once, as a roster chosen is.
    button(dialog.get(), "cancelButton")->click();
    EXPECT_TRUE(ini.RosterFile[0].isEmpty());
}

TEST_F(ClassSettings, ACountComposedWithTheInputMethodIsTakenByOk)
{
    // Typing 3 with the input method on composes 「３」; clicking OK commits it.
    auto dialog = open();
    // The composition goes to whatever has the focus, so the window has to be active first.
    ShowActive(dialog.get());
    QSpinBox& spin = ClassCountSpin(*dialog, 1);
    spin.setFocus(Qt::TabFocusReason);
    // With the old 5 selected the composition replaces it; otherwise the digits would be added to
    // it.
    spin.selectAll();
    Compose(QStringLiteral("１２"));
    // A mouse click, because click() would press the button without taking the focus from the
    // field that is composing.
    QTest::mouseClick(button(dialog.get(), "okButton"), Qt::LeftButton);
    Commit(QStringLiteral("１２")); // the late copy, to the OK button
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The full-width １２ is read as 12, and once: neither the old 5 nor the late copy has got into
    // the number.
    EXPECT_EQ(ini.ClassCount, (std::array<int, 3>{4, 12, 6}));
}

TEST_F(ClassSettings, TheRosterFieldTakesNoInputOfAnyKind)
{
    auto dialog = open();
    ShowActive(dialog.get());
    QLineEdit& field = RosterFileEdit(*dialog, 0);
    field.setFocus(Qt::MouseFocusReason);
    field.setCursorPosition(0);
    // Tried in turn: a plain key, a composition, a commit to the focus object and, below, a commit
    // sent directly to the field. Read-only has to hold for each of them.
    typeText(&field, QStringLiteral("x"));
    Compose(QStringLiteral("あ"));
    Commit(QStringLiteral("あ"));
    QInputMethodEvent commit; // straight to the field, whatever has the keyboard
    commit.setCommitString(QStringLiteral("い"));
    QApplication::sendEvent(&field, &commit);
    EXPECT_EQ(field.text(), QStringLiteral("1年.csv"));
    // With this attribute off the field is not offered to the input method, so no composition
    // starts in it.
    EXPECT_FALSE(field.testAttribute(Qt::WA_InputMethodEnabled));
    button(dialog.get(), "okButton")->click();
    EXPECT_EQ(ini.RosterFile[0], dir.filePath(QStringLiteral("1年.csv")));
}

// ------------------------------------------------------------------ 名称設定

class NameSettings : public ::testing::Test
{
protected:
    // Also called by hand between the cases of a test that stores several times, so it has to set
    // again the counts and names those cases change. BackgroundFile is left as it is.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini.CommitteePostCount = 7;
        ini.CouncilPostCount = 3;
        // Fills the names up to kMaxPosts, beyond the counts of 7 and 3, so that the tests can see
        // what becomes of names that are not shown.
        for (int i = 0; i < kMaxPosts; ++i) {
            ini.CommitteePostName[i] = QStringLiteral("委員%1").arg(i + 1);
            ini.CouncilPostName[i] = QStringLiteral("役員%1").arg(i + 1);
        }
        ini.SpecialClassName = QStringLiteral("ひまわり学級");
    }

    std::unique_ptr<NameSettingsDialog> open()
    {
        // The callback notes the background set in ini when it is called, so the list is right
        // only if the dialog stores the new path before asking for the picture to be loaded.
        return std::make_unique<NameSettingsDialog>(
            NameSettingsContext{ini, [this] { backgroundLoads << ini.BackgroundFile; }, QPoint(100, 200), 50}, prompts);
    }

    static QStringList column(const QTableWidget* grid)
    {
        QStringList texts;
        // A cell may have no item at all; it counts as an empty name.
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << (grid->item(row, 0) ? grid->item(row, 0)->text() : QString());
        return texts;
    }

    static void setCell(QTableWidget* grid, int row, const QString& text)
    {
        // The grid owns the item it is given. Setting the text this way passes by the cell's
        // editor, so nothing that works on typed input takes part.
        if (!grid->item(row, 0))
            grid->setItem(row, 0, new QTableWidgetItem);
        grid->item(row, 0)->setText(text);
    }

    QString writePicture(const QString& name)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(name);
        // The format is named, so the picture is a PNG whatever suffix the name has.
        image.save(path, "PNG");
        return path;
    }

    FilePrompts prompts;
    QTemporaryDir dir;
    IniData ini;
    // asked, answer and messages refer into prompts, which is declared first for that reason.
    QStringList& asked = prompts.choices;
    QString& answer = prompts.answer;
    QStringList& messages = prompts.told;
    QStringList backgroundLoads;
};

TEST_F(NameSettings, ShowsTheCountsNamesAndPrintName)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("名称設定"));
    EXPECT_EQ(dialog->pos(), QPoint(120, 250));
    EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").currentIndex(), 0);
    // The later tests pick the pages by these indexes: 0 設定, 1 委員, 2 生徒会.
    EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").tabText(0), QStringLiteral("設定"));
    EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").tabText(1), QStringLiteral("委員"));
    EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").tabText(2), QStringLiteral("生徒会"));
    EXPECT_EQ(Child<QSpinBox>(*dialog, "committeeCountSpin").value(), 7);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "councilCountSpin").value(), 3);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "committeeCountSpin").maximum(), 15);
    // Names beyond the counts are not shown.
    EXPECT_EQ(column(&Child<QTableWidget>(*dialog, "councilNamesGrid")),
              (QStringList{QStringLiteral("役員1"), QStringLiteral("役員2"), QStringLiteral("役員3")}));
    EXPECT_EQ(Child<QTableWidget>(*dialog, "committeeNamesGrid").rowCount(), 7);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "specialClassNameEdit").text(), QStringLiteral("ひまわり学級"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "specialClassNameEdit").placeholderText(),
              QStringLiteral("通称名を入れてください"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "backgroundEdit").placeholderText(), QStringLiteral("背景画像を指定できます"));
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "backgroundEdit").text().isEmpty());
}

TEST_F(NameSettings, TheGridsFollowTheCountsAtOnce)
{
    auto dialog = open();
    Child<QSpinBox>(*dialog, "councilCountSpin").setValue(5);
    EXPECT_EQ(Child<QTableWidget>(*dialog, "councilNamesGrid").rowCount(), 5);
    Child<QSpinBox>(*dialog, "councilCountSpin").setValue(2);
    EXPECT_EQ(column(&Child<QTableWidget>(*dialog, "councilNamesGrid")),
              (QStringList{QStringLiteral("役員1"), QStringLiteral("役員2")}));
    // Through the keyboard this time: one step up from 7 makes 8 rows, without OK or a change of
    // field.
    QTest::keyClick(&Child<QSpinBox>(*dialog, "committeeCountSpin"), Qt::Key_Up);
    EXPECT_EQ(Child<QTableWidget>(*dialog, "committeeNamesGrid").rowCount(), 8);
    EXPECT_EQ(ini.CouncilPostCount, 3); // nothing stored before OK
}

TEST_F(NameSettings, LoweringACountKeepsTheLaterNamesInMemoryAndRaisingShowsThemEmpty)
{
    {
        auto dialog = open();
        // Down from 7 to 5: names 6 and 7 leave the grid.
        Child<QSpinBox>(*dialog, "committeeCountSpin").setValue(5);
        setCell(&Child<QTableWidget>(*dialog, "committeeNamesGrid"), 0, QStringLiteral("学級委員長"));
        button(dialog.get(), "okButton")->click();
    }
    EXPECT_EQ(ini.CommitteePostCount, 5);
    EXPECT_EQ(ini.CommitteePostName[0], QStringLiteral("学級委員長"));
    // OK wrote the five rows shown and left indexes 5 and 6, the names 委員6 and 委員7, as they were.
    EXPECT_EQ(ini.CommitteePostName[5], QStringLiteral("委員6"));
    EXPECT_EQ(ini.CommitteePostName[6], QStringLiteral("委員7"));
    {
        auto dialog = open();
        Child<QSpinBox>(*dialog, "committeeCountSpin").setValue(7);
        // mid(5) takes the sixth and seventh rows. They come up empty although ini still holds 委員6
        // and 委員7, so an old name does not return unseen.
        EXPECT_EQ(column(&Child<QTableWidget>(*dialog, "committeeNamesGrid")).mid(5),
                  (QStringList{QString(), QString()}));
        // OK now writes seven rows, and the two empty ones replace the names kept until here.
        button(dialog.get(), "okButton")->click();
    }
    EXPECT_EQ(ini.CommitteePostCount, 7);
    EXPECT_TRUE(ini.CommitteePostName[5].isEmpty());
    EXPECT_TRUE(ini.CommitteePostName[6].isEmpty());
    EXPECT_EQ(ini.CommitteePostName[7], QStringLiteral("委員8")); // beyond the count: untouched
}

TEST_F(NameSettings, CancelStoresNoCountNameOrPrintName)
{
    auto dialog = open();
    Child<QSpinBox>(*dialog, "committeeCountSpin").setValue(2);
    setCell(&Child<QTableWidget>(*dialog, "committeeNamesGrid"), 0, QStringLiteral("変更"));
    // Count, cell and print name are changed together, so that one Cancel is seen to drop the
    // three of them.
    Child<QLineEdit>(*dialog, "specialClassNameEdit").setText(QString());
    button(dialog.get(), "cancelButton")->click();
    EXPECT_EQ(ini.CommitteePostCount, 7);
    EXPECT_EQ(ini.CommitteePostName[0], QStringLiteral("委員1"));
    EXPECT_EQ(ini.SpecialClassName, QStringLiteral("ひまわり学級"));
}

TEST_F(NameSettings, AnEmptyPrintNameIsStoredAsTyped)
{
    auto dialog = open();
    Child<QLineEdit>(*dialog, "specialClassNameEdit").clear();
    button(dialog.get(), "okButton")->click();
    // No default and no earlier name is put in its place.
    EXPECT_TRUE(ini.SpecialClassName.isEmpty());
}

TEST_F(NameSettings, ANameStillBeingTypedIsStoredByOk)
{
    auto dialog = open();
    dialog->show();
    QTableWidget* grid = &Child<QTableWidget>(*dialog, "councilNamesGrid");
    // The page with the grid is brought to the front before its cell editor is opened.
    Child<QTabWidget>(*dialog, "pages").setCurrentIndex(2);
    QLineEdit* editor = openCellEditor(grid, 1);
    ASSERT_NE(editor, nullptr);
    // What is typed replaces 役員2 instead of being added to it.
    editor->selectAll();
    typeText(editor, QStringLiteral("副会長"));
    // Called while the cell editor is still open, when the new text is not yet in the grid. The
    // dialog has to fetch it from the editor before it stores the names.
    dialog->accept();
    EXPECT_EQ(ini.CouncilPostName[1], QStringLiteral("副会長"));
}

TEST_F(NameSettings, ACompositionStaysInItsCellWhenAnotherCellIsClicked)
{
    auto dialog = open();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTableWidget* grid = &Child<QTableWidget>(*dialog, "committeeNamesGrid");
    Child<QTabWidget>(*dialog, "pages").setCurrentIndex(1);
    // Both cells are emptied, so text found in them later can only come from the composition.
    setCell(grid, 0, QString());
    setCell(grid, 2, QString());
    QLineEdit* editor = openCellEditor(grid, 0);
    ASSERT_NE(editor, nullptr);
    QInputMethodEvent composing(QStringLiteral("ほけん"), {});
    // Sent straight to the editor, so this step does not depend on where the focus is.
    QApplication::sendEvent(editor, &composing);

    // visualRect is in the viewport's coordinates, so the click has to go to the viewport and not
    // to the grid.
    const QRect target = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, target.center());
    ASSERT_EQ(grid->currentRow(), 2);
    // Leaving the cell must turn the open composition into its text; it would be lost if the
    // editor closed without that.
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("ほけん"));
    // The input method's own copy of the composition, a moment later,
    // reaches whatever has the keyboard then.
    QInputMethodEvent late;
    late.setCommitString(QStringLiteral("ほけん"));
    if (QObject* focus = QGuiApplication::focusObject())
        QApplication::sendEvent(focus, &late);
    // If the click opened an editor on the third row, its text is moved into the grid here, as
    // leaving it would do. Otherwise a late copy sitting in that editor would go unnoticed.
    if (QWidget* open = grid->indexWidget(grid->model()->index(2, 0)))
        grid->itemDelegate()->setModelData(open, grid->model(), grid->model()->index(2, 0));
    EXPECT_EQ(grid->item(2, 0)->text(), QString());
}

TEST_F(NameSettings, ACompositionOpenWhenTheTeacherLeavesGoesIntoItsOwnFieldOnce)
{
    // Where the composition is typed, and how the teacher leaves it.
    // CommitteeList: typed into the list itself, which opens the cell's
    // editor on the first key with the cell's name selected.
    enum class Field { SpecialName, CommitteeCell, CouncilCell, CommitteeCount, CommitteeList };
    // With OtherTab the dialog stays open and OK is pressed later, Ok presses it at once, and
    // Close leaves without storing.
    enum class Leave { OtherTab, Ok, Close };
    const struct {
        const char* what;
        Field field;
        const char* composing;
        Leave leave;
        int tab; // for OtherTab
    } cases[] = {
        {"print name, then the 委員 tab", Field::SpecialName, "に", Leave::OtherTab, 1},
        {"print name, then the 生徒会 tab", Field::SpecialName, "に", Leave::OtherTab, 2},
        {"print name, then OK", Field::SpecialName, "に", Leave::Ok, 0},
        {"print name, then closing", Field::SpecialName, "に", Leave::Close, 0},
        {"committee post, then the 生徒会 tab", Field::CommitteeCell, "ちょう", Leave::OtherTab, 2},
        {"committee post, then the 設定 tab", Field::CommitteeCell, "ちょう", Leave::OtherTab, 0},
        {"committee post, then OK", Field::CommitteeCell, "ちょう", Leave::Ok, 0},
        {"council post, then the 委員 tab", Field::CouncilCell, "ちょう", Leave::OtherTab, 1},
        {"council post, then closing", Field::CouncilCell, "ちょう", Leave::Close, 0},
        {"committee count, then the 委員 tab", Field::CommitteeCount, "９", Leave::OtherTab, 1},
        {"typed into the committee list, then the 生徒会 tab", Field::CommitteeList, "ちょう", Leave::OtherTab, 2},
        {"typed into the committee list, then OK", Field::CommitteeList, "ちょう", Leave::Ok, 0},
        {"committee count, then OK", Field::CommitteeCount, "９", Leave::Ok, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the counts and names back, because the case before may have stored its text in
        // ini.
        SetUp();
        // The first names differ from the fixture's, and the compositions go to row 1, so a text
        // landing in the wrong row changes one of these.
        ini.CommitteePostName[0] = QStringLiteral("学級委員長");
        ini.CouncilPostName[0] = QStringLiteral("生徒会長");
        const QString composing = QString::fromUtf8(c.composing);
        auto dialog = open();
        ShowActive(dialog.get());
        QTabWidget& pages = Child<QTabWidget>(*dialog, "pages");
        QTableWidget* committee = &Child<QTableWidget>(*dialog, "committeeNamesGrid");
        QTableWidget* council = &Child<QTableWidget>(*dialog, "councilNamesGrid");
        // Puts the focus, and the caret or selection, where the composition is to start.
        switch (c.field) {
        case Field::SpecialName: {
            QLineEdit& name = Child<QLineEdit>(*dialog, "specialClassNameEdit");
            name.setFocus(Qt::MouseFocusReason);
            // End puts the caret behind the text and takes away any selection, so the composition
            // is added: ひまわり学級 and に give ひまわり学級に.
            QTest::keyClick(&name, Qt::Key_End);
            break;
        }
        case Field::CommitteeCell:
        case Field::CouncilCell: {
            QTableWidget* grid = c.field == Field::CommitteeCell ? committee : council;
            ClickTab(pages, c.field == Field::CommitteeCell ? 1 : 2);
            QLineEdit* editor = openCellEditor(grid, 1);
            ASSERT_NE(editor, nullptr);
            editor->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(editor, Qt::Key_End);
            break;
        }
        case Field::CommitteeList: {
            ClickTab(pages, 1);
            QLineEdit* editor = openCellEditor(committee, 1);
            ASSERT_NE(editor, nullptr);
            // Escape closes the editor opened a moment ago and gives the keyboard back to the
            // list, the state in which a first key opens a new editor.
            QTest::keyClick(editor, Qt::Key_Escape); // the list has the keyboard, no editor open
            ASSERT_EQ(QApplication::focusWidget(), committee);
            break;
        }
        case Field::CommitteeCount: {
            QSpinBox& count = Child<QSpinBox>(*dialog, "committeeCountSpin");
            count.setFocus(Qt::TabFocusReason);
            // The old 7 is selected, so the composed ９ replaces it instead of making a number of
            // two digits.
            count.selectAll();
            break;
        }
        }
        Compose(composing);

        QLineEdit stillOpen; // the window that has the keyboard once the dialog is gone
        switch (c.leave) {
        case Leave::OtherTab:
            // Leaving the page has to finish the composition in the field it was typed into,
            // before the keyboard goes elsewhere.
            ClickTab(pages, c.tab);
            Commit(composing); // the late copy, to whatever has the keyboard now
            // click() is enough here: the focus has already left the composing field with the
            // change of page.
            button(dialog.get(), "okButton")->click();
            break;
        case Leave::Ok:
            // A real mouse click, because the composing field still has the focus and has to lose
            // it as it would for a user.
            QTest::mouseClick(button(dialog.get(), "okButton"), Qt::LeftButton);
            Commit(composing);
            break;
        case Leave::Close:
            dialog->close();
            // Gives the late copy a window to go to. The field there must stay empty, so the
            // closing dialog has to keep the copy from it.
            ShowActive(&stillOpen);
            stillOpen.setFocus();
            Commit(composing);
            EXPECT_TRUE(stillOpen.text().isEmpty());
            break;
        }
        ASSERT_TRUE(dialog->isHidden());

        // Closing by the window counts as Cancel: ini must be unchanged, whatever was being
        // composed.
        const bool stored = c.leave != Leave::Close;
        // The composition ends the text of its own field, and only there.
        const auto expect = [&](Field field, const QString& before) {
            return stored && c.field == field ? before + composing : before;
        };
        EXPECT_EQ(ini.SpecialClassName, expect(Field::SpecialName, QStringLiteral("ひまわり学級")));
        EXPECT_EQ(ini.CommitteePostName[0], QStringLiteral("学級委員長"));
        // The composition typed into the list replaces the name, since the editor opens with the
        // name selected: ちょう, not 委員2ちょう. In the cell's own editor the caret stood at the end,
        // which gives 委員2ちょう.
        EXPECT_EQ(ini.CommitteePostName[1], stored && c.field == Field::CommitteeList
                                                ? composing
                                                : expect(Field::CommitteeCell, QStringLiteral("委員2")));
        EXPECT_EQ(ini.CouncilPostName[0], QStringLiteral("生徒会長"));
        EXPECT_EQ(ini.CouncilPostName[1], expect(Field::CouncilCell, QStringLiteral("役員2")));
        // The composed ９ is full-width and is stored as the number 9.
        EXPECT_EQ(ini.CommitteePostCount, stored && c.field == Field::CommitteeCount ? 9 : 7);
        EXPECT_EQ(ini.CouncilPostCount, 3);
    }
}

TEST_F(NameSettings, TheBackgroundFieldTakesNoInputOfAnyKind)
{
    const QString picture = writePicture(QStringLiteral("背景.png"));
    ini.BackgroundFile = picture;
    auto dialog = open();
    ShowActive(dialog.get());
    QLineEdit& field = Child<QLineEdit>(*dialog, "backgroundEdit");
    // The field may show a shortened path, so the text is compared with what it showed on opening,
    // not with the full path.
    const QString shown = field.text();
    field.setFocus(Qt::MouseFocusReason);
    Compose(QStringLiteral("あ"));
    Commit(QStringLiteral("あ"));
    EXPECT_EQ(field.text(), shown);
    button(dialog.get(), "okButton")->click();
    EXPECT_EQ(ini.BackgroundFile, picture);
}

TEST_F(NameSettings, CommasAndLineBreaksAreRefusedWhereTheyAreTyped)
{
    auto dialog = open();
    dialog->show();
    QLineEdit* name = &Child<QLineEdit>(*dialog, "specialClassNameEdit");
    name->clear();
    // The comma alone is refused: the characters after it still go in, and at the right place.
    typeText(name, QStringLiteral("ひまわり,学級"));
    EXPECT_EQ(name->text(), QStringLiteral("ひまわり学級"));
    // Six characters are in the field, so the caret stands behind the last one, as if the comma
    // had never been typed.
    EXPECT_EQ(name->cursorPosition(), 6);
    ExpectFieldNote(kFieldBreakRefused);

    QTableWidget* grid = &Child<QTableWidget>(*dialog, "committeeNamesGrid");
    Child<QTabWidget>(*dialog, "pages").setCurrentIndex(1);
    QLineEdit* editor = openCellEditor(grid, 0);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Takes away the note left by the print name, so that the one checked below must come from the
    // cell editor.
    HideFieldNote();
    typeText(editor, QStringLiteral("委員,長"));
    EXPECT_EQ(editor->text(), QStringLiteral("委員長"));
    ExpectFieldNote(kFieldBreakRefused);
    dialog->accept();
    EXPECT_EQ(ini.CommitteePostName[0], QStringLiteral("委員長"));
}

TEST(FieldText, PastedCommasAndLineBreaksAreTakenOut)
{
    QLineEdit edit;
    RefuseFieldBreaks(&edit);
    edit.setText(QStringLiteral("ab"));
    // The caret stands between a and b. Of the five characters inserted x and y remain, which
    // gives axyb and moves the caret from 1 to 3.
    edit.setCursorPosition(1);
    edit.insert(QStringLiteral("x,\r\ny")); // a paste goes through insert
    EXPECT_EQ(edit.text(), QStringLiteral("axyb"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    // The function behind it, tried without a field: the comma and the line break go, and the text
    // on both sides closes up.
    EXPECT_EQ(WithoutFieldBreaks(QStringLiteral("第1,\n2")), QStringLiteral("第12"));
}

TEST_F(NameSettings, ABackgroundChosenOrRemovedIsInForceAtOnceEvenAfterCancel)
{
    const QString picture = writePicture(QStringLiteral("背景.png"));
    {
        auto dialog = open();
        answer = picture;
        Child<QAction>(*dialog, "choosePictureAction").trigger();
        EXPECT_EQ(asked, QStringList{NoFileYet()}); // no path yet: no folder, no file
        EXPECT_EQ(ini.BackgroundFile, picture);
        // One call, made before the dialog is closed, so the new picture can be seen while the
        // dialog is still open.
        EXPECT_EQ(backgroundLoads, QStringList{picture});
        EXPECT_EQ(Child<QLineEdit>(*dialog, "backgroundEdit").toolTip(), picture);
        // Only the end is compared, because the field may shorten the path; the hint has it in
        // full.
        EXPECT_TRUE(Child<QLineEdit>(*dialog, "backgroundEdit").text().endsWith(QStringLiteral("背景.png")));
        button(dialog.get(), "cancelButton")->click();
    }
    EXPECT_EQ(ini.BackgroundFile, picture);
    {
        auto dialog = open();
        asked.clear();
        answer.clear();
        Child<QAction>(*dialog, "choosePictureAction").trigger(); // starts at the picture in use; cancelled
        // The file part is the full path of the picture here, while the roster's file dialog is
        // given the bare name.
        EXPECT_EQ(asked, QStringList{dir.path() + QLatin1Char('|') + picture});
        EXPECT_EQ(ini.BackgroundFile, picture);
        Child<QAction>(*dialog, "removePictureAction").trigger();
        EXPECT_TRUE(ini.BackgroundFile.isEmpty());
        EXPECT_TRUE(Child<QLineEdit>(*dialog, "backgroundEdit").text().isEmpty());
        // The list belongs to the fixture and runs on over both dialogs. The cancelled choice
        // added nothing, and the removal added an empty path, so the loader is called for that
        // too.
        EXPECT_EQ(backgroundLoads, (QStringList{picture, QString()}));
        button(dialog.get(), "cancelButton")->click();
    }
    EXPECT_TRUE(ini.BackgroundFile.isEmpty());
}

TEST_F(NameSettings, TheProgramsFramesAreOfferedFirst)
{
    // Makes the test's folder stand for the program's own, with a frames folder in it. This is
    // done before open(), so that the frames are there when the dialog is made.
    qputenv("TSUBASA_HOME", dir.path().toUtf8());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("frames")));
    // The frames are the real ones from the resources, so the drawing formats are tested with what
    // the program offers.
    for (const char* name : {"frame-landscape.svg", "frame-portrait.svg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TSUBASA_TEST_DATA "/../../resources/frames/") + QString::fromUtf8(name),
                                dir.filePath(QStringLiteral("frames/")) + QString::fromUtf8(name)));
    auto dialog = open();
    QStringList offered;
    // The menu is reached through the action, as the first object it has been added to. The empty
    // case is caught because front() needs at least one entry.
    for (QAction* action :
         Child<QAction>(*dialog, "choosePictureAction").associatedObjects().isEmpty()
             ? QList<QAction*>()
             : qobject_cast<QMenu*>(Child<QAction>(*dialog, "choosePictureAction").associatedObjects().front())
                   ->actions())
        offered << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // The separator is noted as "|" and divides the program's frames from the entries for a file
    // of one's own.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("認証状の枠（横長）"), QStringLiteral("認証状の枠（縦長）"),
                                    QStringLiteral("|"), QStringLiteral("画像ファイル指定"),
                                    QStringLiteral("画像ファイル削除")}));
    Child<QAction>(*dialog, "portraitFrameAction").trigger();
    const QString frame = dir.filePath(QStringLiteral("frames/frame-portrait.svg"));
    EXPECT_EQ(ini.BackgroundFile, frame);
    EXPECT_EQ(backgroundLoads, QStringList{frame});
    EXPECT_TRUE(messages.isEmpty());

    // A drawing chosen from the file dialog is taken as a picture is.
    answer = dir.filePath(QStringLiteral("frames/frame-landscape.svg"));
    Child<QAction>(*dialog, "choosePictureAction").trigger();
    EXPECT_EQ(ini.BackgroundFile, answer);
    // The environment belongs to the whole test program, so the variable is taken back before
    // other tests run.
    qunsetenv("TSUBASA_HOME");
}

TEST_F(NameSettings, AMissingBackgroundShowsAsStoredAndPreselectsNothing)
{
    // The file is missing but its folder exists: the file dialog starts in that folder with
    // nothing after the bar.
    ini.BackgroundFile = dir.filePath(QStringLiteral("消えた.png"));
    auto dialog = open();
    EXPECT_EQ(Child<QLineEdit>(*dialog, "backgroundEdit").toolTip(), ini.BackgroundFile);
    Child<QAction>(*dialog, "choosePictureAction").trigger();
    EXPECT_EQ(asked, QStringList{dir.path() + QLatin1Char('|')});
    // Now the folder is missing as well, and the start falls back to the documents folder. ini is
    // changed while the dialog is open, so the path is read from it at each choice.
    ini.BackgroundFile = QStringLiteral("/もう無いフォルダ/背景.png");
    asked.clear();
    Child<QAction>(*dialog, "choosePictureAction").trigger();
    EXPECT_EQ(asked, QStringList{NoFileYet()});
}

// A picture that cannot be read, broken or of a size beyond any page (a
// 128-byte bitmap of 2 x 16,187,394 pixels), is named and refused; the
// picture in use stays.
TEST_F(NameSettings, APictureThatCannotBeReadIsRefusedAndTheOldOneKept)
{
    QFile huge(QStringLiteral(TSUBASA_TEST_DATA "/picture_huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a picture")},
        {"huge.bmp", huge.readAll()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written and set again for each case, so a good picture is in use when the bad one is
        // chosen.
        const QString good = writePicture(QStringLiteral("good.png"));
        ini.BackgroundFile = good;
        const QString refused = dir.filePath(QString::fromLatin1(c.name));
        QFile file(refused);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closed before the dialog opens it; bytes still in the buffer would not be on disk.
        file.close();

        messages.clear();
        auto dialog = open();
        answer = refused;
        Child<QAction>(*dialog, "choosePictureAction").trigger();
        ASSERT_EQ(messages.size(), 1);
        // The message gives the bare file name, without the folder, unlike the one for a refused
        // roster.
        EXPECT_EQ(messages.first(),
                  QStringLiteral("画像ファイル( %1 )を読み込めません。").arg(QString::fromLatin1(c.name)));
        EXPECT_EQ(ini.BackgroundFile, good);
        // A refused picture must not reach the loader, or the picture in use would be loaded again
        // or replaced.
        EXPECT_TRUE(backgroundLoads.isEmpty());
    }
}

// The path is 27 characters long, so room for 27 shows it whole. In 26 the first folder gives way
// to the ellipsis, which takes 25; room for 21 leaves C:\...\bg.jpg with 13. In 12 the root goes
// too (10), and in 9 the ellipsis, which leaves bg.jpg.
TEST(ShortenedPathTest, DropsLeadingFoldersThenTheRootThenTheEllipsis)
{
    // One pixel per character keeps the cases readable.
    const auto width = [](const QString& text) { return int(text.size()); };
    const struct {
        const char* path;
        // An exact fit counts as fitting: the 先生 path is 17 characters long with its first folder
        // dropped and is shown so in room for 17. The file name is the least that is shown, even
        // in room for 2.
        int room;
        // The shortened form keeps the separator of the path, slash or backslash, and for a
        // network path the two leading backslashes as its root, until that root no longer fits.
        const char* shown;
    } cases[] = {
        {"C:\\Users\\me\\Pictures\\bg.jpg", 100, "C:\\Users\\me\\Pictures\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 27, "C:\\Users\\me\\Pictures\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 26, "C:\\...\\me\\Pictures\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 24, "C:\\...\\Pictures\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 21, "C:\\...\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 12, "...\\bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 9, "bg.jpg"},
        {"C:\\Users\\me\\Pictures\\bg.jpg", 2, "bg.jpg"},
        {"/home/先生/画像/背景.jpg", 17, "/.../先生/画像/背景.jpg"},
        {"/home/先生/画像/背景.jpg", 16, "/.../画像/背景.jpg"},
        {"/home/先生/画像/背景.jpg", 13, "/.../背景.jpg"},
        {"/home/先生/画像/背景.jpg", 10, ".../背景.jpg"},
        {"\\\\server\\share\\bg.jpg", 20, "\\\\...\\share\\bg.jpg"},
        {"\\\\server\\share\\bg.jpg", 11, "...\\bg.jpg"},
        {"背景.jpg", 3, "背景.jpg"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenedPath(QString::fromUtf8(c.path), width, c.room), QString::fromUtf8(c.shown))
            << c.path << " in " << c.room;
}

} // namespace
