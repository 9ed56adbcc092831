// The name input pad with its roster window and grade-and-class pad, driven
// as a teacher would: typing, picking, changing classes and groups, and
// printing one certificate, with the system dialogs replaced.
#include "widgets/Composition.h"
#include "designer/DesignerWindow.h"
#include "data/Recovery.h"
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/TextCodec.h"
#include "entry/GradeClassPad.h"
#include "entry/GridMetrics.h"
#include "entry/NameInputPad.h"
#include "widgets/FieldText.h"
#include "entry/RosterWindow.h"
#include "layout/CertificateLayout.h"
#include "print/PrinterSession.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"
#include "support/InputMethodStandIn.h"
#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

// The index here is the grid row, and SetUp copies the five names into ini.CommitteePostName in
// this order. Post n (row n - 1) keeps its first student in table slot n and its second in slot 15
// + n, so 保健委員 in row 2 uses slots 3 and 18. The slot numbers in the tests below follow from this.
const QString kPosts[] = {QStringLiteral("学級委員長"), QStringLiteral("副委員長"), QStringLiteral("保健委員"),
                          QStringLiteral("図書委員"), QStringLiteral("放送委員")};

QString Student(int number)
{
    // The roster number is part of the name, so a test can tell from a grid cell which roster line
    // the name came from.
    return QStringLiteral("生徒%1").arg(number);
}

// A roster line per number: "101,男,生徒101".
QStringList RosterLines(int first, int last, const QString& mark = QStringLiteral("男"))
{
    QStringList lines;
    // Both ends are included: 101 to 135 gives 35 lines. The hundreds of a number are the class
    // and the rest the student, so 201 is the first student of class 2.
    for (int n = first; n <= last; ++n)
        lines << QStringLiteral("%1,%2,%3").arg(n).arg(mark, Student(n));
    return lines;
}

// Key presses carrying text, as a keyboard (or an input method that sends
// keys) gives them; QTest's own helpers know ASCII only.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // For anything but the comma the key code is 0, so the receiver can go only by the text
        // the event carries. The comma keeps its real key code and text, as the pad has to refuse
        // it.
        const int key = c == QLatin1Char(',') ? Qt::Key_Comma : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and to this widget, whichever one has the focus. When the
        // call returns, the character has been handled, so tests can compare cells without running
        // the event loop. The widget has to outlive the whole text, as the pointer is used for
        // each character.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Fixture for the pad without the designer. SetUp fills the settings, a test adjusts ini, table
// and the answer fields, and open() then builds the pad on them. What the pad does is read back
// through the grid, through table and through the lists ScriptedPrompts records. Anything the pad
// reads while opening, such as class counts, the first roster file and the names of grade 1, has
// to be set before open().
class Pad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // directory to write rosters in.
        ASSERT_TRUE(dir.isValid());
        // Classes per grade: two tabs for grade 1, three for grade 2 and one for grade 3. The
        // counts differ so that tabs left over from another grade are noticed.
        ini.ClassCount = {2, 3, 1};
        ini.CommitteePostCount = 5;
        // Seven council posts against five committee posts: the row count alone shows which list
        // the grid has loaded.
        ini.CouncilPostCount = 7;
        for (int k = 0; k < 5; ++k)
            ini.CommitteePostName[k] = kPosts[k];
        for (int k = 0; k < 7; ++k)
            ini.CouncilPostName[k] = QStringLiteral("役員%1").arg(k + 1);
        ini.SpecialClassName = QStringLiteral("ひまわり学級");
        // The □ stands for the post name. In the printed texts expected further down, the name
        // takes the place of the box together with the space after it: "本期間 □ であることを" becomes "本期間
        // 副委員長であることを".
        ini.BodyText = QStringLiteral("本期間 □ であることを認証する");
    }

    // Writes the lines in code page 932 with CRLF ends, the last line included, and returns the
    // path for ini.RosterFile. An empty list still writes one line end, so the file then holds a
    // single empty line and not zero bytes. The QFile closes and flushes when it goes out of
    // scope, before the caller uses the path.
    QString writeRoster(const QString& name, const QStringList& lines)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        // This is an EXPECT because the function returns a value; gtest's ASSERT macros need a
        // void function.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return path;
    }

    // Grade 1 with 35 students in class 1 and 34 in class 2.
    void giveGrade1Roster()
    {
        // The sizes 35 and 34 are an odd and an even class, which the roster splits differently
        // over its two halves. The mark also differs by class, so a mark left over from the other
        // class would show.
        ini.RosterFile[0] = writeRoster(QStringLiteral("grade1.csv"),
                                        RosterLines(101, 135) + RosterLines(201, 234, QStringLiteral("女")));
    }

    // Installs the scripted answers, then builds and shows a new pad. It may be called again after
    // the earlier pad was closed: pad then points to the new one, and the helpers that look up
    // children through pad follow it. The scripts capture this and read the fixture's fields when
    // a dialog comes up, so a test may change an answer after opening.
    NameInputPad* open()
    {
        prompts.realNotes = realNotices;
        // The grade-and-class pad: OK with the grade and class answered
        // ("" for none chosen), Cancel for no answer.
        prompts.dialogScripts[QStringLiteral("gradeClassPad")] = [this](QDialog& dialog) {
            // Counted before the answer is looked at, so a cancelled question counts as well.
            ++gradeClassAsked;
            if (!gradeClassAnswer)
                return int(QDialog::Rejected);
            // The cast relies on the script's key: only a GradeClassPad may come up under the name
            // gradeClassPad.
            auto& gradeClass = static_cast<GradeClassPad&>(dialog);
            if (!gradeClassAnswer->isEmpty()) {
                // In 第２学年１組 the character at index 1 is ２, whose digitValue is 2, which gives
                // grade index 1. The answer therefore has to start with 第 and a single digit.
                const int grade = gradeClassAnswer->at(1).digitValue() - 1; // 第Ｎ学年: a full-width digit
                gradeClass.chooseGrade(grade);
                // The loop goes on after a match, so the last matching row wins. That matters from
                // eleven classes on: 第１学年１１組 ends with １組 as well as １１組, and the later row is the
                // right one. A class the grade does not have matches no row and leaves the class
                // unchosen.
                for (int row = 0; row < gradeClass.classList->count(); ++row)
                    if (gradeClassAnswer->endsWith(gradeClass.classList->item(row)->text()))
                        gradeClass.classList->setCurrentRow(row);
            }
            return int(QDialog::Accepted);
        };
        // Takes the place of the print dialog: either the full range from page 1 to the last, or
        // nullopt for a dialog that was cancelled.
        prompts.pages = [this](QPrinter&, int pages) {
            return confirmPrint ? std::optional<PageRange>(PageRange{1, pages}) : std::nullopt;
        };
        // The point and the 40 decide where the pad opens: 556 + 20 = 576 across and 266 + 40 + 5
        // = 311 down, the position the first test expects. The designer test at the end derives
        // the same sum from a real window's position and its non-client height.
        PrintContext context{ini, table, layout, printers, QPoint(556, 266), 40, QString()};
        // The pad becomes a child of owner, so one that a test leaves open is deleted with owner.
        // The member is a QPointer and turns null when the pad deletes itself after closing.
        pad = new NameInputPad(std::move(context), prompts, &owner);
        pad->show();
        return pad;
    }

    QTableView& grid() { return Child<QTableView>(*pad, "nameGrid"); }
    // Takes the column first, as do cell(), setCell(), typeInto() and pressGridCell(). The model's
    // index(), setCurrentCell() and clickRoster() take the row first. Swapped arguments compile
    // without complaint, so check the order when adding a test.
    QModelIndex at(int column, int row) { return grid().model()->index(row, column); }
    // A name written into a cell, as the cell editor writes it.
    void setCell(int column, int row, const QString& text) { grid().model()->setData(at(column, row), text); }
    void setCurrentCell(int row, int column)
    {
        // ClearAndSelect drops the earlier selection, so afterwards this cell alone is selected.
        grid().selectionModel()->setCurrentIndex(at(column, row), QItemSelectionModel::ClearAndSelect);
    }
    void selectRange(int top, int left, int bottom, int right)
    {
        // Select adds to what is selected already. Call setCurrentCell() first to start from a
        // single cell, or the old selection stays part of the range.
        grid().selectionModel()->select(QItemSelection(at(left, top), at(right, bottom)), QItemSelectionModel::Select);
    }
    QTabBar& classTabs() { return Child<QTabBar>(*pad, "classTabs"); }
    QButtonGroup& groupButtons() { return Child<QButtonGroup>(*pad, "groupButtons"); }
    QAction& printAction() { return Child<QAction>(*pad, "printCellAction"); }
    // The roster window is found as a child of the pad, so the pointer is good only as long as
    // that pad exists. Fetch it again after a new open().
    RosterWindow* rosterWindow() { return &Child<RosterWindow>(*pad, "rosterWindow"); }
    // The pad as the window with the keyboard, where the input method sends its text.
    void activate()
    {
        pad->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    }
    // Looked up anew at each call, so it belongs to the pad that is open at that moment.
    QTableWidget& rosterGrid() { return Child<QTableWidget>(*rosterWindow(), "rosterGrid"); }
    QString cell(int column, int row) { return at(column, row).data().toString(); }
    // x is the column and y the row: QPoint(1, 0) is the first student of the first post,
    // QPoint(2, 0) the second.
    QPoint current() { return QPoint(grid().currentIndex().column(), grid().currentIndex().row()); }

    QLineEdit* editor()
    {
        // The view hides a closed editor and deletes it later, so old line edits can still be
        // children of the viewport. The visible one is the editor in use; without one, as in
        // picking mode, the result is null.
        for (QLineEdit* edit : grid().viewport()->findChildren<QLineEdit*>()) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    // Types text into the cell as a teacher does in typing mode.
    void typeInto(int column, int row, const QString& text)
    {
        // Moving the current cell is enough to open its editor in typing mode. In picking mode no
        // editor opens and the assertion below fails.
        setCurrentCell(row, column);
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        // With the old text selected, the first character typed replaces it, so the cell ends up
        // holding exactly this text.
        edit->selectAll();
        TypeText(edit, text);
    }

    QStringList tabs(QTabBar& bar)
    {
        QStringList texts;
        for (int i = 0; i < bar.count(); ++i)
            texts << bar.tabText(i);
        return texts;
    }

    QRect rosterCell(int row, int column) { return rosterGrid().visualRect(rosterGrid().model()->index(row, column)); }

    void clickRoster(int row, int column)
    {
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the table. The column must be a visible one; a hidden column has no place to click.
        QTest::mouseClick(rosterGrid().viewport(), Qt::LeftButton, {}, rosterCell(row, column).center());
    }

    // Indexes 0 to 2 are the grades, 3 the council and 4 the special-support group; the table
    // block is the index plus 1. A click on the button that is already down still counts, and
    // tests use it to make the pad store and reload.
    void chooseGroup(int index) { groupButtons().button(index)->click(); }

    void pressGridCell(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The rectangle is taken before the press, so the release goes to the same point of the
        // viewport even when the press opens an editor over it.
        const QRect rect = grid().visualRect(grid().model()->index(row, column));
        QTest::mousePress(grid().viewport(), button, {}, rect.center());
        QTest::mouseRelease(grid().viewport(), button, {}, rect.center());
    }

    ScriptedPrompts prompts;
    QTemporaryDir dir;
    QWidget owner;
    QPointer<NameInputPad> pad;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    // This and the other reference members are other names for lists inside prompts. Clearing one
    // here clears what prompts has recorded, so a later count starts from zero.
    QStringList& messages = prompts.told;
    QStringList& notices = prompts.notes;
    // open() copies this into prompts, so a change has no effect until the next open().
    bool realNotices = false; // the pad's own note at the grid as well
    std::optional<QString> gradeClassAnswer;
    int gradeClassAsked = 0;
    bool confirmPrint = true;
    // pageDialogs gets one entry for each print dialog shown, holding the number of pages offered.
    // Its size is therefore the number of dialogs, the cancelled ones included.
    int printDialogs() const { return prompts.pageDialogs.size(); }
    QStringList& printedPages = prompts.printed;
    QStringList& printersInstalled = prompts.printers;
};

TEST_F(Pad, OpensOnGrade1WithTheRosterBeside)
{
    giveGrade1Roster();
    ini.MeiboHeight = 300;
    open();
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("氏名入力パッド"));
    EXPECT_EQ(pad->pos(), QPoint(576, 311));
    EXPECT_EQ(pad->size(), QSize(374, 313));
    EXPECT_EQ(groupButtons().checkedId(), 0);
    EXPECT_EQ(tabs(classTabs()), (QStringList{QStringLiteral("1組"), QStringLiteral("2組")}));
    EXPECT_EQ(classTabs().currentIndex(), 0);
    ASSERT_EQ(grid().model()->rowCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(cell(0, row), kPosts[row]);
    // The cursor starts in column 1, the first student, as column 0 holds the post names.
    EXPECT_EQ(current(), QPoint(1, 0));
    // A roster to pick from: the grid is in picking mode, no editor open.
    EXPECT_FALSE(pad->isTyping());
    EXPECT_FALSE(pad->isEditorOpen());

    RosterWindow* roster = rosterWindow();
    EXPECT_TRUE(roster->isVisible());
    EXPECT_EQ(roster->windowTitle(), QStringLiteral("１ 年 名簿"));
    EXPECT_EQ(roster->pos(), QPoint(976, 311));
    // MeiboHeight is the outer height, frame included, so it is compared with frameGeometry() and
    // not with height().
    EXPECT_EQ(roster->frameGeometry().height(), 300);
    EXPECT_EQ(roster->width(), roster->fittingWidth());
    // While a grade is shown the roster follows the pad, so its own group buttons are locked. They
    // open up for the council, whose officers come from different grades.
    EXPECT_FALSE(Child<QFrame>(*roster, "rosterGroupPanel").isEnabled());
    EXPECT_EQ(tabs(Child<QTabBar>(*roster, "rosterClassTabs")),
              (QStringList{QStringLiteral("1組"), QStringLiteral("2組")}));
    EXPECT_EQ(rosterGrid().horizontalHeaderItem(2)->text(), QStringLiteral("氏　名"));
    // Column 1 holds the 男 or 女 mark. It is hidden but filled, and the next test reads it.
    EXPECT_TRUE(rosterGrid().isColumnHidden(1));
}

TEST_F(Pad, RosterShowsEachClassInTwoHalves)
{
    giveGrade1Roster();
    open();
    // 35 students: 18 down the left half, 17 down the right.
    ASSERT_EQ(rosterGrid().rowCount(), 18);
    // Columns 0 to 2 are number, mark and name of the left half, 3 to 5 the same for the right
    // half. The left half takes the extra student of an odd class: 101 to 118 on the left, 119 to
    // 135 on the right.
    EXPECT_EQ(rosterGrid().item(0, 0)->text(), QStringLiteral("101"));
    EXPECT_EQ(rosterGrid().item(17, 2)->text(), Student(118));
    EXPECT_EQ(rosterGrid().item(0, 3)->text(), QStringLiteral("119"));
    EXPECT_EQ(rosterGrid().item(16, 5)->text(), Student(135));
    // With 17 students on the right, row 17 has nobody there. The cell still has an item, with an
    // empty text, as the test reads it through the pointer.
    EXPECT_EQ(rosterGrid().item(17, 5)->text(), QString());

    // The roster follows the pad's class tab: 34 students, 17 each side.
    classTabs().setCurrentIndex(1);
    EXPECT_EQ(Child<QTabBar>(*rosterWindow(), "rosterClassTabs").currentIndex(), 1);
    ASSERT_EQ(rosterGrid().rowCount(), 17);
    // Students 201 to 217 stand on the left and 218 to 234 on the right, so 234 is in row 16 of
    // the last column.
    EXPECT_EQ(rosterGrid().item(0, 2)->text(), Student(201));
    EXPECT_EQ(rosterGrid().item(16, 5)->text(), Student(234));
    EXPECT_EQ(rosterGrid().item(0, 1)->text(), QStringLiteral("女"));
}

TEST_F(Pad, RosterFindsEveryClassByItsOwnNumber)
{
    // No class 3 in the roster: 401 is still 4組, never 2組.
    ini.ClassCount[0] = 4;
    // Classes 1, 2 and 4 have students and class 3 has none. A roster that numbered the classes it
    // finds one after the other would put 401 under the third tab.
    ini.RosterFile[0] = writeRoster(QStringLiteral("g1.csv"),
                                    RosterLines(101, 103) + RosterLines(201, 202) + RosterLines(401, 402));
    open();
    classTabs().setCurrentIndex(1);
    ASSERT_EQ(rosterGrid().rowCount(), 1);
    // Two students make one row: 201 in the left half and 202 in the right.
    EXPECT_EQ(rosterGrid().item(0, 5)->text(), Student(202));
    classTabs().setCurrentIndex(2);
    EXPECT_EQ(rosterGrid().rowCount(), 0);
    EXPECT_TRUE(rosterWindow()->isRosterShown()); // the title row alone

    // Picked for the council from 4組, the officer is printed as of 4組.
    chooseGroup(3);
    // For the council the roster's own tabs choose the class. Index 3 is class 4, the one whose
    // students start at 401.
    Child<QTabBar>(*rosterWindow(), "rosterClassTabs").setCurrentIndex(3);
    ASSERT_EQ(rosterGrid().rowCount(), 1);
    EXPECT_EQ(rosterGrid().item(0, 2)->text(), Student(401));
    clickRoster(0, 2);
    EXPECT_EQ(cell(1, 0), Student(401));
    // The officer's second column is filled from the roster's grade and tab, with full-width
    // digits.
    EXPECT_EQ(cell(2, 0), QStringLiteral("第１学年４組"));
}

TEST_F(Pad, PicksFillBothStudentsOfAPostThenMoveDown)
{
    giveGrade1Roster();
    open();
    clickRoster(0, 2);
    EXPECT_EQ(cell(1, 0), Student(101));
    EXPECT_EQ(current(), QPoint(2, 0));
    // Row 1 of the right half is the second number after 118, which is 120. The cursor was in the
    // second student's column, so it now goes to the first student of the next post.
    clickRoster(1, 5);
    EXPECT_EQ(cell(2, 0), Student(120));
    EXPECT_EQ(current(), QPoint(1, 1));
    // A click on a number picks the name that is current already.
    clickRoster(3, 0);
    EXPECT_EQ(cell(1, 1), Student(120));
    EXPECT_EQ(current(), QPoint(2, 1));

    // Pressing on one name and letting go on another picks nothing.
    QTest::mousePress(rosterGrid().viewport(), Qt::LeftButton, {}, rosterCell(4, 2).center());
    QTest::mouseRelease(rosterGrid().viewport(), Qt::LeftButton, {}, rosterCell(5, 2).center());
    EXPECT_EQ(cell(2, 1), QString());

    // The last row's second student stays where it is.
    setCurrentCell(4, 2);
    clickRoster(2, 2);
    EXPECT_EQ(cell(2, 4), Student(103));
    EXPECT_EQ(current(), QPoint(2, 4));
}

TEST_F(Pad, NamesNeverLandOnAPostName)
{
    giveGrade1Roster();
    open();
    pressGridCell(0, 2);
    EXPECT_EQ(current(), QPoint(1, 0));
    // Column 1 is the leftmost the cursor may reach, so the left arrow leaves it where it is.
    QTest::keyClick(&grid(), Qt::Key_Left);
    EXPECT_EQ(current(), QPoint(1, 0));
    // A right click on a post name leaves the cursor, and "印刷" there prints nothing.
    pressGridCell(0, 3, Qt::RightButton);
    // The menu event is sent by hand, at a point near the grid's top left corner. The menu it
    // opens is hidden again before the test goes on, so that no popup stays open and takes the
    // later clicks.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), grid().mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&grid(), &menu);
    Child<QMenu>(*pad, "gridMenu").hide();
    EXPECT_EQ(current(), QPoint(1, 0));
    // Printing goes by the cell that was pressed, not by the cursor. The press was on a post name,
    // so no print dialog may come up, although the cursor still stands on a name cell.
    printAction().trigger();
    EXPECT_TRUE(printedPages.isEmpty());
    EXPECT_EQ(printDialogs(), 0);
    // The pick after all those presses still goes to the cursor at column 1, row 0, and the post
    // name beside it stays whole.
    clickRoster(0, 2);
    EXPECT_EQ(cell(0, 0), kPosts[0]);
    EXPECT_EQ(cell(1, 0), Student(101));
}

TEST_F(Pad, TypedNamesGoToTheirSlotsWhenTheClassChanges)
{
    ini.ClassCount[0] = 3;
    open();
    EXPECT_TRUE(pad->isTyping());
    EXPECT_TRUE(pad->isEditorOpen());
    classTabs().setCurrentIndex(1);
    typeInto(2, 2, QStringLiteral("山田　花子"));
    // Tab 1 is class 2, and row 2 is the third post, so the second student's slot is 15 + 3 = 18.
    // The value is read before the tab changes: the name reaches the table without the editor
    // being closed.
    EXPECT_EQ(table.Slot(1, 2, 18), QStringLiteral("山田　花子")) << "in the table as it is typed";
    classTabs().setCurrentIndex(2);
    EXPECT_EQ(table.Slot(1, 2, 18), QStringLiteral("山田　花子"));
    EXPECT_EQ(cell(2, 2), QString());
    classTabs().setCurrentIndex(1);
    EXPECT_EQ(cell(2, 2), QStringLiteral("山田　花子"));
}

TEST_F(Pad, TypingStraightAwayGoesIntoTheFirstCell)
{
    open();
    activate();
    // A fatal failure inside activate() leaves only that function, so the test asserts the active
    // window once more itself before it relies on the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    TypeText(QApplication::focusWidget(), QStringLiteral("山田"));
    // Keys that reach the grid itself while its editor is open land there too.
    TypeText(&grid(), QStringLiteral("太郎"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("山田太郎"));
}

TEST_F(Pad, GroupChangesStoreTheClassShownAndLoadTheNext)
{
    // Block 2 is grade 2, block 4 the council and block 5 the special-support group. Slot 16 is
    // the second column of the first post, which for the council holds an officer's grade and
    // class and not a second student.
    table.Slot(2, 1, 1) = QStringLiteral("二年の委員長");
    table.Slot(4, 1, 16) = QStringLiteral("第１学年１組");
    table.Slot(5, 1, 3) = QStringLiteral("支援の保健委員");
    open();
    typeInto(1, 0, QStringLiteral("一年の委員長"));
    chooseGroup(1);
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("一年の委員長"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("二年の委員長"));
    chooseGroup(3);
    EXPECT_EQ(cell(2, 0), QStringLiteral("第１学年１組"));
    chooseGroup(4);
    EXPECT_EQ(cell(1, 2), QStringLiteral("支援の保健委員"));
    // The editor shows what the cell now holds.
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(current(), QPoint(1, 0));
    // The names of this group are in row 2 alone, so the first cell is empty. An editor that kept
    // the text of the group before would fail here.
    EXPECT_EQ(editor()->text(), QString());

    // The button already down stores, reloads and goes back to the first tab.
    typeInto(2, 4, QStringLiteral("支援の放送委員"));
    // Row 4 is the fifth post, so the name typed goes to slot 15 + 5 = 20. The reload must come
    // after the storing, or the name would be gone from the grid.
    chooseGroup(4);
    EXPECT_EQ(table.Slot(5, 1, 20), QStringLiteral("支援の放送委員"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("支援の放送委員"));
    EXPECT_EQ(classTabs().currentIndex(), 0);
}

TEST_F(Pad, ClassTabsFollowTheGradesClassCount)
{
    ini.ClassCount = {5, 3, 1};
    open();
    // The fifth tab exists for grade 1 but not for grade 2. The index has to go back to 0, or it
    // would point past the three tabs shown next.
    classTabs().setCurrentIndex(4);
    chooseGroup(1);
    EXPECT_EQ(tabs(classTabs()), (QStringList{QStringLiteral("1組"), QStringLiteral("2組"), QStringLiteral("3組")}));
    EXPECT_EQ(classTabs().currentIndex(), 0);
    // Coming back to grade 1 does not bring back the fifth tab: a group change starts at the first
    // class.
    chooseGroup(0);
    EXPECT_EQ(tabs(classTabs()).size(), 5);
    EXPECT_EQ(classTabs().tabText(4), QStringLiteral("5組"));
    EXPECT_EQ(classTabs().currentIndex(), 0);

    chooseGroup(3);
    // The council has a single tab and so uses class 1 of its block, with the seven council posts
    // as its rows.
    EXPECT_EQ(tabs(classTabs()), QStringList{QStringLiteral("役員")});
    ASSERT_EQ(grid().model()->rowCount(), 7);
    EXPECT_EQ(cell(0, 6), QStringLiteral("役員7"));
    chooseGroup(4);
    // The tab's text comes from ini.SpecialClassName, while the rows are the committee posts
    // again.
    EXPECT_EQ(tabs(classTabs()), QStringList{QStringLiteral("ひまわり学級")});
    ASSERT_EQ(grid().model()->rowCount(), 5);
    EXPECT_EQ(cell(0, 4), kPosts[4]);
    chooseGroup(2);
    EXPECT_EQ(tabs(classTabs()), QStringList{QStringLiteral("1組")});
}

TEST_F(Pad, CouncilPicksWriteTheOfficersGradeAndClass)
{
    giveGrade1Roster();
    // RosterFile has one entry per grade, at 0 to 2, and the special-support roster at index 3.
    // The council has no roster of its own and picks from these four.
    ini.RosterFile[1] = writeRoster(QStringLiteral("grade2.csv"),
                                    RosterLines(101, 102) + RosterLines(201, 203) + RosterLines(301, 304));
    // The special-support roster counts from 1 without a class in the hundreds, as there is just
    // one class.
    ini.RosterFile[3] = writeRoster(QStringLiteral("support_class.csv"), RosterLines(1, 2));
    open();
    chooseGroup(3);
    RosterWindow* roster = rosterWindow();
    EXPECT_TRUE(Child<QFrame>(*roster, "rosterGroupPanel").isEnabled());
    EXPECT_EQ(roster->windowTitle(), QStringLiteral("１ 年 名簿"));
    Child<QButtonGroup>(*roster, "rosterGroupButtons").button(1)->click();
    EXPECT_EQ(roster->windowTitle(), QStringLiteral("２ 年 名簿"));
    EXPECT_EQ(current(), QPoint(1, 0)); // the council's cursor stays where it was
    // Tab 2 is class 3 of grade 2, whose first student is 301. Both the roster's group and its tab
    // go into the officer's text below.
    Child<QTabBar>(*roster, "rosterClassTabs").setCurrentIndex(2);
    EXPECT_EQ(rosterGrid().item(0, 2)->text(), Student(301));
    clickRoster(0, 2);
    EXPECT_EQ(cell(1, 0), Student(301));
    EXPECT_EQ(cell(2, 0), QStringLiteral("第２学年３組"));
    // One pick fills name and grade-and-class together, so the cursor goes straight to the next
    // officer's name instead of to column 2.
    EXPECT_EQ(current(), QPoint(1, 1));

    Child<QButtonGroup>(*roster, "rosterGroupButtons").button(3)->click();
    EXPECT_EQ(roster->windowTitle(), QStringLiteral("特別支援名簿"));
    EXPECT_EQ(tabs(Child<QTabBar>(*roster, "rosterClassTabs")), QStringList{QStringLiteral("ひまわり学級")});
    clickRoster(0, 5);
    EXPECT_EQ(cell(1, 1), Student(2));
    // A special-support officer gets the name of the class, not a text made of a grade and a class
    // number.
    EXPECT_EQ(cell(2, 1), QStringLiteral("ひまわり学級"));
    EXPECT_EQ(current(), QPoint(1, 2));

    // Back on a grade the roster is locked to the pad again.
    chooseGroup(0);
    EXPECT_FALSE(Child<QFrame>(*roster, "rosterGroupPanel").isEnabled());
    // Even a change made directly on the tab bar is taken back: the roster has to show the class
    // the pad shows, or picks would land in the wrong class.
    Child<QTabBar>(*roster, "rosterClassTabs").setCurrentIndex(1);
    EXPECT_EQ(Child<QTabBar>(*roster, "rosterClassTabs").currentIndex(), 0);
}

TEST_F(Pad, MovingOntoAnOfficersGradeAndClassAsksForIt)
{
    open();
    chooseGroup(3);
    setCell(2, 1, QStringLiteral("第１学年１組"));
    // answer is what the scripted pad replies, in the three forms gradeClassAnswer knows; cell is
    // the text expected in the officer's second column afterwards.
    struct Case {
        const char* what;
        std::optional<QString> answer;
        QString cell;
    };
    const Case cases[] = {
        {"OK with a grade and a class", QStringLiteral("第３学年１組"), QStringLiteral("第３学年１組")},
        {"OK with either missing", QString(), QString()},
        {"Cancel", std::nullopt, QStringLiteral("第１学年１組")},
    };
    for (const Case& c : cases) {
        // Each case starts from the same text, so that "kept" after Cancel and "emptied" after OK
        // without a choice can be told apart.
        setCell(2, 1, QStringLiteral("第１学年１組"));
        setCurrentCell(1, 1);
        gradeClassAnswer = c.answer;
        gradeClassAsked = 0;
        QTest::keyClick(editor(), Qt::Key_Tab);
        // Runs whatever the key press has queued, so the question has been asked and answered
        // before the counts and cells are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(gradeClassAsked, 1) << c.what;
        EXPECT_EQ(cell(2, 1), c.cell) << c.what;
        // The cursor goes back to the name it came from with its editor open, so the
        // grade-and-class cell is never edited as text here.
        EXPECT_EQ(current(), QPoint(1, 1)) << c.what;
        EXPECT_TRUE(pad->isEditorOpen()) << c.what;
    }
    // A click on the cell asks as well; a click on the officer's name does not.
    gradeClassAsked = 0;
    gradeClassAnswer = QStringLiteral("第２学年１組");
    pressGridCell(2, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(gradeClassAsked, 1);
    EXPECT_EQ(cell(2, 3), QStringLiteral("第２学年１組"));
    // The count is still the 1 from the click before, so a click on a name asks nothing.
    pressGridCell(1, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(gradeClassAsked, 1);
    EXPECT_EQ(current(), QPoint(1, 4));
}

TEST_F(Pad, DeleteEmptiesTheSelectedCells)
{
    giveGrade1Roster();
    open();
    for (int row = 0; row < 5; ++row) {
        setCell(1, row, QStringLiteral("一%1").arg(row));
        setCell(2, row, QStringLiteral("二%1").arg(row));
    }
    setCurrentCell(1, 1);
    // Arguments are top, left, bottom, right: posts 1 and 2 with both name columns, four cells in
    // all. The rows above and below hold names, to show that nothing outside the range is emptied.
    selectRange(1, 1, 2, 2);
    QTest::keyClick(&grid(), Qt::Key_Delete);
    EXPECT_EQ(cell(1, 1) + cell(2, 1) + cell(1, 2) + cell(2, 2), QString());
    EXPECT_EQ(cell(1, 0), QStringLiteral("一0"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("二3"));
    EXPECT_EQ(cell(0, 1), kPosts[1]);

    setCurrentCell(3, 1);
    selectRange(3, 1, 4, 2);
    // The button has to do what the Delete key does, with the selection made while the grid had
    // it.
    Child<QToolButton>(*pad, "clearNamesButton").click();
    EXPECT_EQ(cell(1, 3) + cell(2, 3) + cell(1, 4) + cell(2, 4), QString());
    EXPECT_EQ(cell(1, 0), QStringLiteral("一0"));
}

TEST_F(Pad, DeleteWhileTypingEmptiesTheWholeCell)
{
    open();
    typeInto(1, 0, QStringLiteral("山田　太郎"));
    QLineEdit* edit = editor();
    // With the caret at the start and nothing selected, a plain line edit would delete 山 and leave
    // the rest. In this grid the key empties the whole cell.
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(cell(1, 0), QString());
    EXPECT_EQ(edit->text(), QString());
    // Leaving the class gives the pad a chance to store an old text again; slot 1 has to stay
    // empty.
    classTabs().setCurrentIndex(1);
    EXPECT_EQ(table.Slot(1, 1, 1), QString());
}

TEST_F(Pad, PastedBlocksFillRightwardsAndDownwards)
{
    open();
    setCurrentCell(1, 1);
    // Tabs separate columns and line ends separate rows. The last line end starts no further row:
    // three rows from row 1 fill rows 1 to 3, and row 4 stays empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("佐藤\t鈴木\r\n高橋\t田中\r\n伊藤\t渡辺\r\n"));
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 1) + cell(2, 1), QStringLiteral("佐藤鈴木"));
    EXPECT_EQ(cell(1, 3) + cell(2, 3), QStringLiteral("伊藤渡辺"));
    EXPECT_EQ(cell(1, 0) + cell(1, 4), QString());
    // The open editor stands on a cell the paste has changed. It must show the new text, or its
    // old one would be written back when it closes.
    EXPECT_EQ(editor()->text(), QStringLiteral("佐藤"));
    EXPECT_TRUE(notices.isEmpty());

    // Cells beyond the name columns and the last post are left out.
    setCurrentCell(4, 2);
    // From row 4, column 2 only the first cell fits. 中村 would need a column 3 and the second line
    // a row 5, and neither wraps round to another cell.
    pad->pasteCells(QStringLiteral("山本\t中村\n小林\t加藤\n"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("山本"));
    EXPECT_EQ(cell(0, 4), kPosts[4]);

    // One cell with a comma refuses the whole block.
    setCurrentCell(0, 1);
    // The whole block is checked before anything is written: 吉田 and 山田 are fine by themselves, yet
    // the cells of row 0 stay empty because of the comma in the second line.
    pad->pasteCells(QStringLiteral("吉田\t山田\n林,二世\t清水\n"));
    EXPECT_EQ(notices, QStringList{kNameRefusedMessage});
    EXPECT_EQ(cell(1, 0) + cell(2, 0), QString());

    // The editor's own menu pastes a block the same way.
    setCurrentCell(0, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("吉田\t山田\r\n"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), editor()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor(), &menuEvent);
    // The menu is created by the event handler, so the test gets hold of it as the popup that is
    // open now.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Qt appends the shortcut to the text of this action, so the start is compared and not the
        // whole text. translate() gives the wording of the language in use.
        if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = action;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(cell(1, 0) + cell(2, 0), QStringLiteral("吉田山田"));

    classTabs().setCurrentIndex(1);
    // Slot 17 is row 1, second student (15 + 2); slot 4 is row 3, first student; slot 16 is row 0,
    // second student (15 + 1).
    EXPECT_EQ(table.Slot(1, 1, 17), QStringLiteral("鈴木"));
    EXPECT_EQ(table.Slot(1, 1, 4), QStringLiteral("伊藤"));
    EXPECT_EQ(table.Slot(1, 1, 16), QStringLiteral("山田"));
}

TEST_F(Pad, APastedColumnFillsDownInPickingMode)
{
    giveGrade1Roster();
    open();
    setCurrentCell(0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("佐藤\n鈴木\n高橋\n"));
    // With a roster no editor is open, so the grid itself has to handle the paste key. A block of
    // one column goes down the second students and leaves the first ones alone.
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(2, 0) + cell(2, 1) + cell(2, 2), QStringLiteral("佐藤鈴木高橋"));
    EXPECT_EQ(cell(1, 0), QString());
}

TEST_F(Pad, CommasAndLineBreaksCannotEnterANameCell)
{
    open();
    typeInto(1, 0, QStringLiteral("山田"));
    // The typed comma is dropped with one note, and the characters after it go in as usual.
    TypeText(editor(), QStringLiteral(",太郎"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("山田太郎"));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.value(0), kNameRefusedMessage);

    QGuiApplication::clipboard()->setText(QStringLiteral("二,世"));
    // A paste is refused as a whole: neither 二 nor 世 reaches the cell, and there is one more note.
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 0), QStringLiteral("山田太郎"));
    EXPECT_EQ(notices.size(), 2);

    // A full-width comma and an ideographic one are text like any other.
    TypeText(editor(), QStringLiteral("，、"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("山田太郎，、"));

    // A roster name in quotes may hold a comma: it is refused as well.
    ini.RosterFile[0] = writeRoster(QStringLiteral("quoted.csv"), {QStringLiteral("101,男,\"山田,太郎\"")});
    // The file was set after the pad had opened. Clicking the group again makes the pad read it,
    // which is what puts a name on the roster to click.
    chooseGroup(0);
    clickRoster(0, 2);
    EXPECT_EQ(cell(1, 0), QStringLiteral("山田太郎，、"));
    // A refused pick leaves the cursor where it was, so the next click still fills this post.
    EXPECT_EQ(current(), QPoint(1, 0));
    EXPECT_EQ(notices.size(), 3);
}

TEST_F(Pad, ARosterNameWithACommaIsRefusedWithTheNoteTypingGives)
{
    // Has to be set before open(), which passes it on to prompts; otherwise the note is merely
    // recorded and no label is shown.
    realNotices = true;
    ini.RosterFile[0] = writeRoster(QStringLiteral("quoted.csv"), {QStringLiteral("101,男,\"山田,太郎\"")});
    open();
    // Clears a note that may still be up from something earlier, so that the one found below comes
    // from this click.
    HideFieldNote();
    clickRoster(0, 2);
    // The wait lets the click's after-effects run, such as changes of focus or of the active
    // window. The note has to be up still afterwards.
    QTest::qWait(100);
    const QLabel* note = ShownFieldNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), kNameRefusedMessage);
    EXPECT_EQ(cell(1, 0), QString());
    // The note stands at the name clicked, in the window that has just been
    // clicked, where the teacher is looking.
    ASSERT_NE(note->parentWidget(), nullptr);
    EXPECT_EQ(note->parentWidget()->window(), rosterWindow());
    const QRect clicked = rosterCell(0, 2);
    // The note's position is compared in screen coordinates with the lower left corner of the name
    // clicked; less than 10 pixels across and down together are allowed.
    EXPECT_LT((note->pos() - rosterGrid().viewport()->mapToGlobal(clicked.bottomLeft())).manhattanLength(), 10);
}

TEST_F(Pad, EnterTogglesBetweenTypingAndMoving)
{
    open();
    ASSERT_TRUE(pad->isEditorOpen());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(pad->isEditorOpen());
    EXPECT_EQ(current(), QPoint(1, 0));
    // With the editor closed the arrow moves the cursor and opens nothing. In typing mode the same
    // key would open the next cell's editor.
    QTest::keyClick(&grid(), Qt::Key_Down);
    EXPECT_EQ(current(), QPoint(1, 1));
    EXPECT_FALSE(pad->isEditorOpen());
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_TRUE(pad->isEditorOpen());
    EXPECT_EQ(current(), QPoint(1, 1));
}

TEST_F(Pad, EscapeTakesBackWhatWasTypedInTheCell)
{
    table.Slot(1, 1, 2) = QStringLiteral("副委員長の名前");
    open();
    typeInto(1, 1, QStringLiteral("打ち間違い"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("打ち間違い"));
    // Names go into the grid while they are typed, so by now the old one has been overwritten.
    // Escape has to bring back the text the cell had when its editing began, not just close the
    // editor.
    QTest::keyClick(editor(), Qt::Key_Escape);
    // Lets queued work run, so that the cell is seen in its final state, with an editor open
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, 1), QStringLiteral("副委員長の名前"));
    // Typing goes on in the same cell.
    ASSERT_TRUE(pad->isEditorOpen());
    EXPECT_EQ(editor()->text(), QStringLiteral("副委員長の名前"));
    EXPECT_EQ(current(), QPoint(1, 1));
}

TEST_F(Pad, AGradeWithoutClassesKeepsNoNames)
{
    // Without a class there is no tab, and so no table row the names could belong to.
    ini.ClassCount = {0, 1, 1};
    open();
    EXPECT_EQ(classTabs().count(), 0);
    EXPECT_FALSE(grid().isEnabled());
    // Writes through the model, which a disabled grid does not prevent. The name has to be dropped
    // at the group change: it may neither turn up in grade 2 nor be stored under a class of grade
    // 1.
    setCell(1, 0, QStringLiteral("行き場のない名前"));
    chooseGroup(1);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(cell(1, 0), QString());
    for (int row = 1; row <= kMaxClasses; ++row)
        EXPECT_EQ(table.Slot(1, row, 1), QString());
}

TEST_F(Pad, EnterThatCommitsACompositionStaysInTheCell)
{
    open();
    setCurrentCell(2, 1);
    QLineEdit* edit = editor();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled));

    // The input method shows its composition in place.
    QInputMethodEvent composing(QStringLiteral("やまだ"), {});
    QApplication::sendEvent(edit, &composing);
    EXPECT_EQ(edit->displayText(), QString()); // not yet text of the cell
    QTest::keyClick(edit, Qt::Key_Return);     // a key the input method let through
    EXPECT_TRUE(pad->isEditorOpen());

    // The commit, and an Enter that the input method passes on with it.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山田"));
    QApplication::sendEvent(edit, &commit);
    // This Enter comes right after the commit and is taken as part of it. The editor stays open
    // and the cursor does not move.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(pad->isEditorOpen());
    EXPECT_EQ(current(), QPoint(1, 2));
    EXPECT_EQ(cell(1, 2), QStringLiteral("山田"));

    // The teacher's own Enter afterwards ends the typing as always.
    QTest::qWait(150);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(pad->isEditorOpen());
    EXPECT_EQ(current(), QPoint(1, 2));
}

// What the input method sends: a composition shown in place, or text
// committed (with the composition ended).
void SendPreedit(QObject* receiver, const QString& text)
{
    // A preedit text with no attributes and no commit string: the receiver shows it but does not
    // take it over as its own text.
    QInputMethodEvent event(text, {});
    QApplication::sendEvent(receiver, &event);
}

void SendCommit(QObject* receiver, const QString& text)
{
    QInputMethodEvent event;
    // The event's preedit text stays empty, which ends a composition that is showing, and the
    // commit string becomes ordinary text.
    event.setCommitString(text);
    QApplication::sendEvent(receiver, &event);
}

TEST_F(Pad, TextTypedAfterTypingIsOffStartsTypingInTheCurrentCell)
{
    // A name that starts as the typed text does: the grid's own search
    // would jump to it.
    table.Slot(1, 1, 1) = QStringLiteral("山本");
    // Each round uses a new pad on the same table. The first round leaves 山田 in the cell at row 1,
    // and the second expects exactly "ya" there, so text typed in cursor mode replaces what the
    // cell held.
    for (const bool inputMethod : {true, false}) {
        SCOPED_TRACE(inputMethod ? "input method" : "keys");
        open();
        activate();
        QTest::keyClick(editor(), Qt::Key_Return);
        ASSERT_FALSE(pad->isEditorOpen());
        QTest::keyClick(&grid(), Qt::Key_Down);
        ASSERT_EQ(QGuiApplication::focusObject(), &grid());
        if (inputMethod) {
            // The composition is sent to the grid, which has the focus. The grid has to open the
            // editor and pass the text on to it.
            SendPreedit(&grid(), QStringLiteral("やま"));
            ASSERT_TRUE(pad->isEditorOpen());
            EXPECT_EQ(CompositionOf(editor()), QStringLiteral("やま")); // shown in the cell
            // The keyboard stays where the composition began: a move would
            // make the input method commit the first letter unconverted.
            EXPECT_EQ(QGuiApplication::focusObject(), &grid());
            const QRect caret = grid().inputMethodQuery(Qt::ImCursorRectangle).toRect();
            // visualRect is relative to the viewport and the caret to the grid, so the cell is
            // shifted by the viewport's place in the grid before the two are compared.
            const QRect shownCell = grid().visualRect(grid().currentIndex()).translated(grid().viewport()->pos());
            EXPECT_TRUE(shownCell.intersects(caret)) << "the candidates open at the cell";
            // The commit goes to the grid as the focus object and still has to arrive in the
            // editor. The focus moves to the editor once the events have run, as the two checks
            // that follow show.
            SendCommit(QGuiApplication::focusObject(), QStringLiteral("山田"));
            EXPECT_EQ(QGuiApplication::focusObject(), &grid()) << "not while the commit is delivered";
            QCoreApplication::processEvents();
            EXPECT_EQ(QGuiApplication::focusObject(), editor()) << "the composition is over";
        } else {
            TypeText(&grid(), QStringLiteral("ya"));
        }
        EXPECT_EQ(current(), QPoint(1, 1));
        EXPECT_TRUE(pad->isTyping());
        EXPECT_EQ(cell(1, 1), inputMethod ? QStringLiteral("山田") : QStringLiteral("ya"));
        EXPECT_EQ(cell(1, 0), QStringLiteral("山本"));
        pad->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(Pad, TheInputMethodSeesTheCaretInTheCellForEveryWayAnEditorOpens)
{
    // way names the case in failures, cell is the column and row the cursor should end on, and
    // open performs the steps on a pad that has just opened with its editor at column 1, row 0.
    struct Case {
        const char* way;
        QPoint cell;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"click", QPoint(1, 3), [this] { pressGridCell(1, 3); }},
        {"arrow key", QPoint(1, 1), [this] { QTest::keyClick(editor(), Qt::Key_Down); }},
        {"tab", QPoint(2, 0), [this] { QTest::keyClick(editor(), Qt::Key_Tab); }},
        {"enter", QPoint(1, 2),
         [this] {
             QTest::keyClick(editor(), Qt::Key_Return);
             // The first Return has closed the editor, so the arrows go to the grid: two steps
             // down from row 0 reach row 2, and the last Return opens the editor there.
             QTest::keyClick(&grid(), Qt::Key_Down);
             QTest::keyClick(&grid(), Qt::Key_Down);
             QTest::keyClick(&grid(), Qt::Key_Return);
         }},
        {"composition", QPoint(1, 4),
         [this] {
             QTest::keyClick(editor(), Qt::Key_Return);
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(&grid(), Qt::Key_Down);
             SendPreedit(&grid(), QStringLiteral("た"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        open();
        activate();
        c.open();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), c.cell);
        ASSERT_NE(editor(), nullptr);
        // A composition keeps the keyboard on the grid until it ends.
        const bool composing = std::string(c.way) == "composition";
        ASSERT_EQ(QGuiApplication::focusObject(), composing ? static_cast<QObject*>(&grid()) : editor());
        // Where the input method puts its candidate list: the caret, in
        // the window's coordinates.
        const QRectF caret = QGuiApplication::inputMethod()->cursorRectangle();
        const QRect cellRect = grid().visualRect(grid().model()->index(c.cell.y(), c.cell.x()));
        // The caret is in window coordinates, so the cell's rectangle is mapped from the viewport
        // to the pad. The tolerance of 2 pixels below allows for a caret drawn on the cell's edge.
        const QRect inWindow(grid().viewport()->mapTo(pad, cellRect.topLeft()), cellRect.size());
        EXPECT_TRUE(inWindow.adjusted(-2, -2, 2, 2).contains(caret.center().toPoint()))
            << caret.x() << "," << caret.y() << " not in " << inWindow.x() << "," << inWindow.y();
        pad->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(Pad, ACompositionStaysInItsCellWhenAnotherCellIsClicked)
{
    open();
    activate();
    SendPreedit(editor(), QStringLiteral("やまだ"));
    pressGridCell(1, 2);
    ASSERT_EQ(current(), QPoint(1, 2));
    // The click ends the composition, and its text stays in the cell it was typed in, as if it had
    // been committed.
    EXPECT_EQ(cell(1, 0), QStringLiteral("やまだ"));
    // The input method's own copy of the composition, a moment later.
    SendCommit(QGuiApplication::focusObject(), QStringLiteral("やまだ"));
    EXPECT_EQ(cell(1, 2), QString());
    // What is typed next goes in as typed, the same text too.
    SendPreedit(editor(), QStringLiteral("やまだ"));
    SendCommit(editor(), QStringLiteral("やまだ"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("やまだ"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("やまだ"));
}

// Every name of the table, "block/class/slot=name", for comparing whole tables.
std::string NamesIn(const AppointeeTable& table)
{
    // Blocks, rows and slots count from 1. The names come out in the order of block, class and
    // slot, so two tables with the same names give the same string, and a name stored in a wrong
    // place shows in the failure message.
    QStringList names;
    for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
        for (int row = 1; row <= AppointeeTable::kRows; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                if (!table.Slot(block, row, slot).isEmpty())
                    names << QStringLiteral("%1/%2/%3=%4")
                                 .arg(block)
                                 .arg(row)
                                 .arg(slot)
                                 .arg(table.Slot(block, row, slot));
    return names.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Pad, ACompositionOpenWhenTheTeacherSwitchesGoesIntoItsOwnCellOnce)
{
    struct Case {
        const char* what;
        QPoint cell; // column, row of grade 1, class 1, where the teacher types
        QString composition;
        std::function<void()> leave; // the switch made while composing
        const char* stored;          // every name of the table afterwards
    };
    // The first case adds to an existing name, the others fill empty cells. Row 0, column 2 is
    // slot 16 and row 2, column 1 is slot 3, as the expected strings show. In each case the switch
    // comes from outside the editor while the composition is still open.
    const Case cases[] = {
        {"another class tab", QPoint(1, 0), QStringLiteral("さｎ"),
         [this] {
             QTest::mouseClick(&classTabs(), Qt::LeftButton, {}, classTabs().tabRect(1).center());
             ASSERT_EQ(classTabs().currentIndex(), 1);
         },
         "1/1/1=山田さｎ"},
        {"another group", QPoint(2, 0), QStringLiteral("きむら"), [this] { chooseGroup(1); },
         "1/1/1=山田 | 1/1/16=きむら"},
        {"閉じる", QPoint(1, 2), QStringLiteral("うえだ"),
         [this] { QTest::mouseClick(&Child<QPushButton>(*pad, "closeButton"), Qt::LeftButton); },
         "1/1/1=山田 | 1/1/3=うえだ"},
        {"the window's close box", QPoint(1, 2), QStringLiteral("うえだ"), [this] { pad->close(); },
         "1/1/1=山田 | 1/1/3=うえだ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table outlives each round, so it is emptied and given its one name again before the
        // next pad opens.
        table.Clear();
        table.Slot(1, 1, 1) = QStringLiteral("山田");
        test_support::LogCapture qtWarnings("default");
        test_support::InputMethodStandIn inputMethod;
        open();
        activate();
        pressGridCell(c.cell.x(), c.cell.y());
        ASSERT_NE(editor(), nullptr);
        // Puts the caret behind the existing text, so that the composition is added to it: 山田 and
        // さｎ become 山田さｎ.
        QTest::keyClick(editor(), Qt::Key_End);
        inputMethod.compose(c.composition);
        ASSERT_EQ(CompositionOf(editor()), c.composition);
        c.leave();
        // The input method's own copy, a moment later, wherever the keyboard is.
        inputMethod.deliverLate();
        QCoreApplication::processEvents();
        // In the two closing cases the pad is closed by now and may be gone, hence the null check.
        // In the others the test returns to grade 1, class 1 and closes the pad, so that a copy
        // stored on a later switch would show as well.
        if (pad && pad->isVisible()) {
            chooseGroup(0);
            classTabs().setCurrentIndex(0);
            pad->close();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(NamesIn(table), c.stored);
        EXPECT_EQ(inputMethod.composition(), QString());
        // Qt prints this warning when a view is told to commit or close an editor it no longer
        // holds. Its absence shows that the editor was closed just once.
        EXPECT_TRUE(qtWarnings.messages().filter(QStringLiteral("does not belong to this view")).isEmpty())
            << qtWarnings.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Pad, EscapeTakesBackACompositionInEitherMode)
{
    struct Case {
        const char* what;
        bool cursorMode;  // Return pressed first: the cursor moves, no editor open
        bool keyPassesOn; // the input method lets the Esc key through as well
    };
    // The two flags are independent, so the four cases cover each combination.
    const Case cases[] = {
        {"typing mode", false, false},
        {"cursor mode", true, false},
        {"typing mode, the key let through", false, true},
        {"cursor mode, the key let through", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table.Clear();
        table.Slot(1, 1, 2) = QStringLiteral("副委員長の名前");
        test_support::LogCapture qtWarnings("default");
        test_support::InputMethodStandIn inputMethod;
        open();
        activate();
        if (c.cursorMode) {
            QTest::keyClick(editor(), Qt::Key_Return);
            ASSERT_FALSE(pad->isEditorOpen());
            // One step down from row 0 reaches the vice chair's cell, where the other branch
            // clicks.
            QTest::keyClick(&grid(), Qt::Key_Down);
        } else {
            pressGridCell(1, 1);
            QTest::keyClick(editor(), Qt::Key_End);
        }
        ASSERT_EQ(current(), QPoint(1, 1));
        inputMethod.compose(QStringLiteral("けｎ"));
        ASSERT_NE(editor(), nullptr);
        ASSERT_EQ(CompositionOf(editor()), QStringLiteral("けｎ"));
        // With the key let through, nothing tells the editor that the composition is cancelled;
        // the pad has to drop it on the key itself. The key goes to the focus widget, which while
        // composing from cursor mode is the grid and not the editor.
        if (c.keyPassesOn)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            inputMethod.cancel();
        QCoreApplication::processEvents();
        ASSERT_NE(editor(), nullptr) << "the cell is still being typed in";
        EXPECT_EQ(CompositionOf(editor()), QString());
        EXPECT_EQ(editor()->displayText(), QStringLiteral("副委員長の名前"));
        // Moving on, or away, stores nothing of it.
        pressGridCell(1, 3);
        inputMethod.deliverLate();
        QTest::mouseClick(&classTabs(), Qt::LeftButton, {}, classTabs().tabRect(1).center());
        pad->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(NamesIn(table), "1/1/2=副委員長の名前");
        EXPECT_TRUE(qtWarnings.messages().filter(QStringLiteral("does not belong to this view")).isEmpty())
            << qtWarnings.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(Pad, TheInputMethodIsToldTheCaretOfTheCellTheCursorMovesTo)
{
    open();
    activate();
    QRectF told;
    // Records the rectangle at the moment the input method is notified, not one asked for later. A
    // cursor move without a notification leaves the old value in told and fails the check for the
    // next cell. The pad is the context object, so the connection ends with it.
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, pad,
                     [&told] { told = QGuiApplication::inputMethod()->cursorRectangle(); });
    const auto cellInWindow = [this](int column, int row) {
        const QRect rect = grid().visualRect(at(column, row));
        return QRect(grid().viewport()->mapTo(pad, rect.topLeft()), rect.size()).adjusted(-2, -2, 2, 2);
    };
    // Cursor mode: the candidates of what is typed next open at the cell
    // the cursor stands on, not at the one it came from.
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_FALSE(pad->isEditorOpen());
    // The path is down, down and right; the column of the next cell decides which key is pressed.
    for (const QPoint cell : {QPoint(1, 1), QPoint(1, 2), QPoint(2, 2)}) {
        QTest::keyClick(&grid(), cell.x() == 2 ? Qt::Key_Right : Qt::Key_Down);
        ASSERT_EQ(current(), cell);
        EXPECT_TRUE(cellInWindow(cell.x(), cell.y()).contains(told.center().toPoint()))
            << "told " << told.x() << "," << told.y() << " for cell " << cell.x() << "," << cell.y();
    }
    // Once a composition opens the editor there, the caret is the editor's.
    told = QRectF();
    SendPreedit(&grid(), QStringLiteral("た"));
    ASSERT_TRUE(pad->isEditorOpen());
    EXPECT_TRUE(told.isValid());
    EXPECT_TRUE(cellInWindow(2, 2).contains(told.center().toPoint())) << "told " << told.x() << "," << told.y();
}

TEST_F(Pad, DoubleClickOpensTheEditorOnceInPickingMode)
{
    giveGrade1Roster();
    open();
    // Fills the first cell with 生徒101 and moves the cursor to the cell beside it, so the double
    // click below comes from another cell.
    clickRoster(0, 2);
    const QRect rect = grid().visualRect(grid().model()->index(0, 1));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(pad->isEditorOpen());
    EXPECT_EQ(editor()->text(), Student(101));
    // Double-clicking opens this one editor without switching the pad to typing mode, which is why
    // moving to the next cell opens none.
    EXPECT_FALSE(pad->isTyping());
    setCurrentCell(1, 1);
    EXPECT_FALSE(pad->isEditorOpen());
}

TEST_F(Pad, PrintsTheCertificateOfTheCellPressed)
{
    // Grade 3 needs at least two classes for the first case, which prints from its second tab.
    ini.ClassCount = {2, 3, 3};
    open();
    struct Case {
        const char* what;
        int group;
        int tab;
        QPoint cell; // column, row
        QString printed;
    };
    // Slot 17 is the second column of the second post. For grade 3 that is a second student, but
    // for the council it is the grade and class of the officer whose name is in slot 2.
    table.Slot(3, 2, 17) = QStringLiteral("三年二組の副");
    table.Slot(5, 1, 3) = QStringLiteral("支援の保健");
    table.Slot(4, 1, 2) = QStringLiteral("副会長");
    table.Slot(4, 1, 17) = QStringLiteral("第２学年１組");
    // The expected text is the class line, the name and the body, joined by |. The two council
    // cases press different cells of one officer and expect the same certificate, as both columns
    // describe one person.
    const Case cases[] = {
        {"second student of grade 3, class 2", 2, 1, QPoint(2, 1),
         QStringLiteral("第３学年２組|三年二組の副|本期間 副委員長であることを認証する")},
        {"the special-support group under its print name", 4, 0, QPoint(1, 2),
         QStringLiteral("ひまわり学級|支援の保健|本期間 保健委員であることを認証する")},
        {"an officer's grade-and-class cell", 3, 0, QPoint(2, 1),
         QStringLiteral("第２学年１組|副会長|本期間 役員2であることを認証する")},
        {"an officer's name", 3, 0, QPoint(1, 1),
         QStringLiteral("第２学年１組|副会長|本期間 役員2であることを認証する")},
        {"an empty cell", 0, 0, QPoint(1, 0), QString()},
    };
    for (const Case& c : cases) {
        chooseGroup(c.group);
        classTabs().setCurrentIndex(c.tab);
        printedPages.clear();
        // Cleared for each case, so the dialog count below is 0 or 1 for this case alone.
        prompts.pageDialogs.clear();
        // The right press decides what the print action prints; the action takes no cell of its
        // own.
        pressGridCell(c.cell.x(), c.cell.y(), Qt::RightButton);
        printAction().trigger();
        EXPECT_EQ(printedPages.value(0), c.printed) << c.what;
        EXPECT_EQ(printDialogs(), c.printed.isEmpty() ? 0 : 1) << c.what;
    }
}

TEST_F(Pad, APrintOfTextRunningOffThePageAsksFirst)
{
    const QString longName = QString(40, QChar(0x5C71)); // 山 x 40
    table.Slot(1, 1, 1) = longName;
    open();
    QStringList asked;
    bool goOn = false;
    // Records each question and answers by goOn, which is captured by reference, so the test can
    // change the answer between the two prints.
    prompts.answerFor = [&](const QString& question) {
        asked << question;
        return goOn ? QMessageBox::Yes : QMessageBox::No;
    };
    pressGridCell(1, 0, Qt::RightButton);
    printAction().trigger();
    ASSERT_EQ(asked.size(), 1);
    // The question names the page, the class, the person and the text that does not fit, so the
    // teacher can find the certificate.
    EXPECT_TRUE(asked[0].contains(QStringLiteral("1 ページ　第１学年１組　") + longName + QStringLiteral("（氏名")))
        << asked[0].toStdString();
    EXPECT_TRUE(printedPages.isEmpty());

    goOn = true;
    // Triggered again without a new press: the pad still knows the cell, and after Yes one page is
    // printed.
    printAction().trigger();
    EXPECT_EQ(printedPages.size(), 1);
}

TEST_F(Pad, ACancelledPrintKeepsTheQueuedTexts)
{
    table.Slot(1, 1, 1) = QStringLiteral("一組の委員長");
    confirmPrint = false;
    open();
    pressGridCell(1, 0, Qt::RightButton);
    printAction().trigger();
    EXPECT_EQ(printDialogs(), 1);
    EXPECT_EQ(prompts.pageDialogs, QList<int>{1}) << "one page, the pressed cell's";
    EXPECT_TRUE(printedPages.isEmpty());

    // An empty printer list is noticed before the print dialog, so the dialog count stays at 1 and
    // the teacher gets the message instead.
    printersInstalled.clear();
    printAction().trigger();
    EXPECT_EQ(printDialogs(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("プリンタがありません。PDF保存をお使いください。")});
}

TEST_F(Pad, RostersThatCannotBeUsedLeaveThePadTyping)
{
    struct Case {
        const char* what;
        QString path;
        QString message; // contained in the one message, empty for none
    };
    const QString notCsv = writeRoster(QStringLiteral("note.txt"),
                                       {QStringLiteral("名簿"), QStringLiteral("101,男,a")});
    const QString title = writeRoster(QStringLiteral("title.csv"),
                                      {QStringLiteral("101,男,a"), QStringLiteral("番号,性別,氏名")});
    // A missing path, a missing file and a list with a line that is no student are passed over in
    // silence. A first line without a comma and a read error are told. /proc/self/mem is a Linux
    // file that opens but fails when read from the start, which gives a read error even to a user
    // who may read everything.
    const Case cases[] = {
        {"no roster file", QString(), QString()},
        {"a file that is gone", QDir(dir.path()).filePath(QStringLiteral("gone.csv")), QString()},
        {"a first line without a comma", notCsv, QStringLiteral("このファイルは、CSVファイルではありません。")},
        {"a line that is no student", title, QString()},
        {"a file that cannot be read", QStringLiteral("/proc/self/mem"), QStringLiteral("/proc/self/mem")},
    };
    for (const Case& c : cases) {
        ini.RosterFile[0] = c.path;
        messages.clear();
        open();
        EXPECT_TRUE(pad->isTyping()) << c.what;
        EXPECT_TRUE(pad->isEditorOpen()) << c.what;
        EXPECT_FALSE(rosterWindow()->isRosterShown()) << c.what;
        EXPECT_EQ(rosterWindow()->windowTitle(), QStringLiteral("１ 年 名簿")) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(messages.size(), 1) << c.what;
            EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
        }
        // Each reading tells again.
        chooseGroup(0);
        EXPECT_EQ(messages.size(), c.message.isEmpty() ? 0 : 2) << c.what;
        pad->close();
    }
}

TEST_F(Pad, ARosterThatCannotBeUsedLeavesNoStaleClassesAndKeepsTheWindowsHeight)
{
    giveGrade1Roster();
    ini.RosterFile[1] = writeRoster(QStringLiteral("note.txt"), {QStringLiteral("名簿")});
    // The helper turns the empty list into a single line end, so this is a roster file without
    // students.
    ini.RosterFile[2] = writeRoster(QStringLiteral("empty.csv"), {});
    ini.MeiboHeight = 300;
    open();
    RosterWindow* roster = rosterWindow();
    // The first group change brings in the height limit, so the height to compare with is taken
    // after it and not right after opening.
    chooseGroup(0);
    ASSERT_GT(rosterGrid().rowCount(), 0);
    const int height = roster->height();
    for (int group : {1, 2}) {
        chooseGroup(group);
        EXPECT_FALSE(roster->isRosterShown()) << group;
        EXPECT_EQ(rosterGrid().rowCount(), 0) << group;
        EXPECT_EQ(Child<QTabBar>(*roster, "rosterClassTabs").count(), 0) << group;
        EXPECT_TRUE(Child<QLabel>(*roster, "noRosterNote").isVisibleTo(roster)) << group;
        // The limit that fits grade 1's rows must be lifted. With a limit for zero rows the window
        // would shrink and the last check would fail.
        EXPECT_EQ(roster->maximumHeight(), QWIDGETSIZE_MAX) << group;
        EXPECT_EQ(roster->height(), height) << group;
    }
    // A usable roster afterwards shows its classes again.
    chooseGroup(0);
    EXPECT_EQ(tabs(Child<QTabBar>(*roster, "rosterClassTabs")),
              (QStringList{QStringLiteral("1組"), QStringLiteral("2組")}));
    EXPECT_TRUE(roster->isRosterShown());
    EXPECT_FALSE(Child<QLabel>(*roster, "noRosterNote").isVisibleTo(roster));
    EXPECT_EQ(rosterGrid().item(0, 2)->text(), QStringLiteral("生徒101"));
}

TEST_F(Pad, EveryRosterMessageNamesTheFileAndComesOverAnEmptiedRoster)
{
    giveGrade1Roster();
    const QString notCsv = writeRoster(QStringLiteral("名簿メモ.txt"), {QStringLiteral("名簿")});
    const QString gap = writeRoster(QStringLiteral("gap.csv"),
                                    {QStringLiteral("301,男,a"), QString(), QStringLiteral("302,男,b")});
    struct Case {
        const char* what;
        QString path;
        QString message;
    };
    const Case cases[] = {
        {"a first line without a comma", notCsv, kNotCsvMessage},
        {"students after an empty line", gap, QStringLiteral("2 行目が空行")},
        {"a file that cannot be read", QStringLiteral("/proc/self/mem"), QStringLiteral("読み込めませんでした")},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ini.RosterFile[1] = c.path;
        // Each round goes back to grade 1 and its good roster first, so there are names on show
        // that could wrongly stay behind the message.
        chooseGroup(0);
        ASSERT_TRUE(rosterWindow()->isRosterShown());
        messages.clear();
        QStringList shownMeanwhile;
        // Called while the message is up. It collects the names that can be seen in the roster at
        // that moment, which cannot be told once the message is gone.
        prompts.whileTelling = [&](const QString&) {
            for (int row = 0; row < rosterGrid().rowCount(); ++row)
                if (const QTableWidgetItem* item = rosterGrid().item(row, 2); item && !rosterGrid().isHidden())
                    shownMeanwhile << item->text();
        };
        chooseGroup(1);
        // The callback refers to shownMeanwhile, which ends with this round, so it is removed
        // before it can be called again.
        prompts.whileTelling = nullptr;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(c.path))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
        // The path may stand in the message once only, not a second time from the text of the read
        // error.
        EXPECT_EQ(messages[0].count(QDir::toNativeSeparators(c.path)), 1) << messages[0].toStdString();
        // Grade 1's students are not shown beside a message about grade 2's roster.
        for (const QString& name : shownMeanwhile)
            EXPECT_FALSE(name.startsWith(QStringLiteral("生徒1"))) << name.toStdString();
    }
}

TEST_F(Pad, TheRosterWindowGetsItsHeightBackAfterAShortOrEmptyRoster)
{
    giveGrade1Roster();
    // A title line alone has a comma, so it passes as a CSV file, but it lists no student.
    ini.RosterFile[1] = writeRoster(QStringLiteral("title.csv"), {QStringLiteral("番号,性別,氏名")});
    ini.RosterFile[2] = writeRoster(QStringLiteral("two.csv"),
                                    {QStringLiteral("101,男,甲"), QStringLiteral("102,男,乙")});
    ini.MeiboHeight = 359;
    open();
    RosterWindow* roster = rosterWindow();
    chooseGroup(0);
    const int height = roster->height();
    ASSERT_EQ(roster->frameGeometry().height(), 359);

    chooseGroup(1); // a roster that lists nobody
    EXPECT_EQ(roster->height(), height);
    chooseGroup(2); // one row of names: the window is as high as that row, for now
    // Two students make one row, and the height limit for one row makes the window smaller than
    // the teacher's height. The larger height has to be remembered for the next full roster.
    EXPECT_LT(roster->height(), height);
    chooseGroup(0);
    EXPECT_EQ(roster->height(), height);

    chooseGroup(2);
    // Closed while the window is short: the height forced by the roster must not be saved as the
    // teacher's choice.
    pad->close();
    EXPECT_EQ(ini.MeiboHeight, 359) << "the height the teacher chose is kept for the next time";
}

TEST_F(Pad, ManyPostsNarrowTheNameColumnsOnEveryOtherGroupChange)
{
    ini.CommitteePostCount = 15;
    open();
    EXPECT_EQ(ColumnWidth(grid(), 1), 120);
    chooseGroup(1);
    // With 15 posts the grid needs a scroll bar, and the two name columns share its width. For a
    // bar of 16 pixels each would be 119 - 8 = 111 wide. The next group change goes back to 120,
    // so the widths alternate.
    const int narrowed = 119 - ScrollBarExtent(grid()) / 2;
    EXPECT_EQ(ColumnWidth(grid(), 1), narrowed);
    EXPECT_EQ(ColumnWidth(grid(), 2), narrowed);
    EXPECT_EQ(ColumnWidth(grid(), 0), 120);
    chooseGroup(2);
    EXPECT_EQ(ColumnWidth(grid(), 1), 120);
}

TEST_F(Pad, RosterHeightIsLimitedAndKept)
{
    giveGrade1Roster();
    ini.MeiboHeight = 300;
    open();
    RosterWindow* roster = rosterWindow();
    EXPECT_EQ(roster->maximumHeight(), QWIDGETSIZE_MAX); // no limit before the first group change
    chooseGroup(0);
    const int rows = GetGridHeight(rosterGrid(), false);
    // Class 1 has 35 students and so 18 rows. With the title row that is 19 x 24 = 456, and 20 + 2
    // more make 478.
    EXPECT_EQ(rows, 19 * 24 + 20 + 2); // the title row and 18 rows of names
    EXPECT_EQ(roster->maximumHeight(),
              rows + 41 + (Child<QWidget>(*roster, "rosterClassArea").height() - rosterGrid().height()));
    // Asks for far more than the limit: the height stops at the maximum, and the width stays at
    // what the columns need.
    roster->resize(roster->width(), 5000);
    EXPECT_EQ(roster->height(), roster->maximumHeight());
    EXPECT_EQ(roster->width(), roster->fittingWidth());
    // The roster cannot be closed on its own.
    roster->close();
    EXPECT_TRUE(roster->isVisible());

    roster->resize(roster->width(), 250);
    pad->close();
    const int outer = ini.MeiboHeight;
    // The outer height goes back into ini when the pad closes. The roster can still be read here
    // because closed windows are deleted later, through a posted event.
    EXPECT_EQ(outer, roster->frameGeometry().height());
    open();
    EXPECT_EQ(rosterWindow()->frameGeometry().height(), outer);
}

TEST_F(Pad, ClosingStoresTheNamesShown)
{
    open();
    bool closed = false;
    // The lambda sets a local flag, which shows that the signal was sent by the time click()
    // returned.
    QObject::connect(pad, &NameInputPad::closed, [&closed] { closed = true; });
    typeInto(2, 3, QStringLiteral("最後の名前"));
    Child<QPushButton>(*pad, "closeButton").click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(table.Slot(1, 1, 19), QStringLiteral("最後の名前"));
    // The pad deletes itself through deleteLater(). No event loop runs in the test, so the
    // deletion is delivered by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pad.isNull());
}

TEST(GradeClassPad, ListsTheClassesOfTheGradeChosen)
{
    IniData ini;
    ini.ClassCount = {12, 4, 1};
    GradeClassPad pad(ini);
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("学年・組入力パッド"));
    // -1 means that nothing is chosen, for the grade here and for the class further down.
    EXPECT_EQ(pad.chosenGrade(), -1);
    EXPECT_EQ(Child<QListWidget>(pad, "classList").count(), 0);
    EXPECT_EQ(pad.gradeClassText(), QString()); // OK at once empties the cell

    // Button 1 is grade 2, which has four classes. Row 2 of its list, chosen below, is class 3,
    // written with full-width digits.
    Child<QButtonGroup>(pad, "gradeButtons").button(1)->click();
    ASSERT_EQ(Child<QListWidget>(pad, "classList").count(), 4);
    EXPECT_EQ(Child<QListWidget>(pad, "classList").item(3)->text(), QStringLiteral("４組"));
    EXPECT_EQ(pad.gradeClassText(), QString()); // a grade but no class
    Child<QListWidget>(pad, "classList").setCurrentRow(2);
    EXPECT_EQ(pad.gradeClassText(), QStringLiteral("第２学年３組"));

    Child<QButtonGroup>(pad, "gradeButtons").button(0)->click();
    EXPECT_EQ(Child<QListWidget>(pad, "classList").count(), 12);
    EXPECT_EQ(Child<QListWidget>(pad, "classList").item(11)->text(), QStringLiteral("１２組"));
    // Changing the grade refills the list and drops the class. Keeping row 2 would silently turn
    // 第２学年３組 into 第１学年３組.
    EXPECT_EQ(pad.chosenClass(), -1);
    EXPECT_EQ(pad.gradeClassText(), QString());
}

TEST(GradeClassPad, OkAndCancelAnswerTheCaller)
{
    IniData ini;
    ini.ClassCount = {3, 3, 3};
    for (bool ok : {true, false}) {
        GradeClassPad pad(ini);
        // exec() blocks, so the clicks are queued first and run inside its event loop. The pad is
        // the context object, so the call cannot come after the pad is gone.
        QTimer::singleShot(0, &pad, [&pad, ok] {
            Child<QButtonGroup>(pad, "gradeButtons").button(2)->click();
            Child<QListWidget>(pad, "classList").setCurrentRow(1);
            QTest::keyClick(&pad, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(pad.exec(), ok ? QDialog::Accepted : QDialog::Rejected);
        // The choice can be read after Escape as well. The caller has to look at the result of
        // exec() before using the text.
        EXPECT_EQ(pad.gradeClassText(), QStringLiteral("第３学年２組"));
    }
}

TEST(GradeClassPad, IsWideEnoughForItsTitle)
{
    // The window manager writes the title in bold, in the desktop's font,
    // between the window's icon and its three buttons.
    IniData ini;
    GradeClassPad pad(ini);
    pad.show();
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // The icon and the three buttons are each counted as a square as high as the title bar, hence
    // four times this value beside the width of the bold title.
    const int titleBar = pad.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &pad);
    EXPECT_GE(pad.width(),
              QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("学年・組入力パッド")) + 4 * titleBar);
}

// The place is the right edge of the pad's frame, 576 + 380 = 956, and a height of 311 + 64 + 41 =
// 416 pixels from the top.
TEST(GradeClassPad, StandsAgainstThePadLevelWithItsGrid)
{
    // A pad at 576, 311 framed 380 x 343, with a 197-pixel grid.
    EXPECT_EQ(GradeClassPadPlace(QRect(576, 311, 380, 343), 197, 0, 41, 41), QPoint(956, 311 + 64 + 41));
}

} // namespace

namespace {

// Fixture for the designer together with the pad it opens. A test may write a data file and
// settings into home before start(), which the designer then loads into ini and table. The names
// are followed from the pad through the shared table into the data file or the recovery file.
class DesignerAndPad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Must be set before the designer is created, so that its settings and its recovery file
        // go into this test's own directory and not into the user's.
        qputenv("TSUBASA_HOME", home.path().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("TSUBASA_HOME");
        // No test of this fixture expects a message, so one that was told fails the test and is
        // printed.
        EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<DesignerWindow> start()
    {
        // The answer given when the designer asks for a file name, so a save without a known data
        // file ends up in dataFile.
        prompts.file = dataFile;
        auto window = std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
        window->show();
        return window;
    }

    // Returns the first pad found, or null when none is open. A closed pad is found as well until
    // its deferred deletion has been delivered.
    NameInputPad* padOf(DesignerWindow& window) { return window.findChild<NameInputPad*>(); }

    void typeFirstName(NameInputPad& pad, const QString& name)
    {
        QTableView& grid = Child<QTableView>(pad, "nameGrid");
        grid.selectionModel()->setCurrentIndex(grid.model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
        QLineEdit* edit = grid.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        TypeText(edit, name);
    }

    QTemporaryDir home;
    // Built from home, so home has to stay declared before it: members are initialised in the
    // order of their declaration.
    QString dataFile = QDir(home.path()).filePath(QStringLiteral("school.meb"));
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    ScriptedPrompts prompts;
};

// A whole school as a data file holds it: every grade with several
// classes, both students of several posts, the council with its officers'
// grade-and-class texts and the special-support group.
AppointeeTable FullSchool(const IniData& ini)
{
    AppointeeTable school;
    for (int block = 1; block <= 5; ++block) {
        const bool council = block == 4;
        // Blocks 1 to 3 take the grade's class count. The council and the special-support group
        // have one class each.
        const int classes = block <= 3 ? ini.ClassCount[block - 1] : 1;
        const int posts = council ? ini.CouncilPostCount : ini.CommitteePostCount;
        for (int row = 1; row <= classes; ++row) {
            for (int post = 1; post <= posts; ++post) {
                // Leaves out about a quarter of the posts: block 1, class 1, post 2 gives 4 and is
                // skipped. Empty cells matter here, since a name left over from another class
                // would show in them.
                if ((block + row + post) % 4 == 0)
                    continue; // some posts stay empty
                school.Slot(block, row, post) = QStringLiteral("名%1の%2の%3").arg(block).arg(row).arg(post);
                // The council gets a grade-and-class text for each officer written, such as 第2学年1組
                // for post 1. The other groups get a second student for the odd posts only, so
                // posts with one and with two students both occur.
                if (council)
                    school.Slot(block, row, 15 + post) = QStringLiteral("第%1学年%2組").arg(post % 3 + 1).arg(post);
                else if (post % 2 == 1)
                    school.Slot(block, row, 15 + post) = QStringLiteral("相%1の%2の%3").arg(block).arg(row).arg(post);
            }
        }
    }
    return school;
}

// Looking through the classes and groups never changes a name: the data
// file opened, every tab and group clicked in several orders while the
// designer's autosave runs, the pad closed and opened again, with and
// without a roster.
TEST_F(DesignerAndPad, LookingThroughEveryClassAndGroupKeepsEveryName)
{
    for (const bool withRoster : {false, true}) {
        SCOPED_TRACE(withRoster ? "with a roster" : "without a roster");
        IniData school;
        school.ClassCount = {4, 3, 2};
        school.CommitteePostCount = 4;
        school.CouncilPostCount = 6;
        for (int k = 0; k < 6; ++k) {
            school.CommitteePostName[k] = QStringLiteral("委員%1").arg(k + 1);
            school.CouncilPostName[k] = QStringLiteral("役員%1").arg(k + 1);
        }
        // The settings name the data file, which is how the designer finds it at its start.
        school.LastFile = dataFile;
        if (withRoster)
            school.RosterFile[0] = QStringLiteral(TSUBASA_TEST_DATA "/roster_grade1.csv");
        const AppointeeTable loaded = FullSchool(school);
        ASSERT_TRUE(SaveDataFile(school, loaded).ok());
        QFile original(dataFile);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray originalBytes = original.readAll();
        original.close();
        ASSERT_TRUE(SaveSettings(school, QPoint(100, 100), QDir(home.path()).filePath(QStringLiteral("tsubasa.ini"))));
        // Emptied so that the comparison after start() shows the names really came from the file.
        table = AppointeeTable();

        auto window = start();
        ASSERT_TRUE(table == loaded) << "the data file as written";

        const auto clickGroup = [&](NameInputPad& pad, int group) {
            QTest::mouseClick(Child<QButtonGroup>(pad, "groupButtons").button(group), Qt::LeftButton);
        };
        const auto clickTab = [&](NameInputPad& pad, int tab) {
            QTabBar& tabs = Child<QTabBar>(pad, "classTabs");
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
        };
        // Each step lets the timers run and forces an autosave too: neither may
        // store a half-filled grid anywhere.
        const auto settle = [&] {
            QCoreApplication::processEvents();
            window->document().autosave();
            // An ASSERT inside a lambda leaves only the lambda. The test itself goes on and fails
            // at the end.
            ASSERT_TRUE(table == loaded);
        };
        // Forwards, backwards, and a mixed order that returns to the council and to grade 1
        // several times. Each order uses a newly opened pad.
        const QList<QList<int>> groupOrders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {3, 4, 3, 0, 2, 0, 1, 4}};
        for (const QList<int>& order : groupOrders) {
            window->openNameInputPad();
            NameInputPad* pad = padOf(*window);
            ASSERT_NE(pad, nullptr);
            for (int group : order) {
                clickGroup(*pad, group);
                settle();
                const int tabs = Child<QTabBar>(*pad, "classTabs").count();
                for (int tab = 0; tab < tabs; ++tab) {
                    clickTab(*pad, tab);
                    settle();
                }
                // Back from the last tab in steps of two, so that tabs are also left for one that
                // is not their neighbour: with four tabs these are 3 and 1.
                for (int tab = tabs - 1; tab >= 0; tab -= 2) {
                    clickTab(*pad, tab);
                    settle();
                }
                if (tabs > 0) {
                    const int shown = Child<QTabBar>(*pad, "classTabs").currentIndex();
                    const QAbstractItemModel& names = *Child<QTableView>(*pad, "nameGrid").model();
                    const int block = group + 1;
                    for (int row = 0; row < names.rowCount(); ++row) {
                        // Compares what is shown with the names loaded, not just the table: grid
                        // row 0 is slot 1 in the first name column and slot 16 in the second.
                        EXPECT_EQ(names.index(row, 1).data().toString(), loaded.Slot(block, shown + 1, row + 1));
                        EXPECT_EQ(names.index(row, 2).data().toString(), loaded.Slot(block, shown + 1, row + 16));
                    }
                }
            }
            QTest::mouseClick(&Child<QPushButton>(*pad, "closeButton"), Qt::LeftButton);
            // Really deletes the closed pad, so that padOf() finds the new one in the next round
            // and not the old.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
        }
        EXPECT_TRUE(window->saveData() == DesignerWindow::SaveOutcome::Saved);
        QFile saved(dataFile);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), originalBytes) << "saved byte for byte as opened";
        window->close();
    }
}

// Names are written as they are entered, so the designer's autosave and a
// shutdown see them without asking the pad; a shutdown with the pad open
// then lets the program end.
TEST_F(DesignerAndPad, AShutdownWithThePadOpenSavesItsNamesAndEnds)
{
    IniData named;
    named.LastFile = dataFile;
    // An empty school is saved first, so the name looked for at the end can have come only from
    // the shutdown's save.
    ASSERT_TRUE(SaveDataFile(named, AppointeeTable()).ok());
    ASSERT_TRUE(SaveSettings(named, QPoint(100, 100), QDir(home.path()).filePath(QStringLiteral("tsubasa.ini"))));
    auto window = start();
    window->openNameInputPad();
    QPointer<NameInputPad> pad = padOf(*window);
    typeFirstName(*pad, QStringLiteral("終了前の名前"));
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("終了前の名前"));
    // Queued before exec(), so saving and quitting happen inside the running event loop, while the
    // pad is still open.
    QTimer::singleShot(0, window.get(), [&window] {
        window->saveForShutdown();
        QCoreApplication::quit();
    });
    // A quit that a window refuses leaves the loop running: the watchdog ends it.
    bool stuck = false;
    QTimer::singleShot(20000, window.get(), [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    // quit() ends the loop with 0 and the watchdog with 1, so the return value tells which of the
    // two ended it.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(stuck);
    EXPECT_FALSE(window->isVisible());
    QFile saved(dataFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DecodeFileText(saved.readAll()).contains(QStringLiteral("終了前の名前")));
}

TEST_F(DesignerAndPad, TheDesignerWaitsWhileThePadIsOpen)
{
    auto window = start();
    QAction* nameInput = window->actionNamed(QStringLiteral("nameInputAction"));
    ASSERT_TRUE(nameInput->isEnabled());
    nameInput->trigger();
    QPointer<NameInputPad> pad = padOf(*window);
    ASSERT_FALSE(pad.isNull());
    EXPECT_TRUE(pad->isVisible());
    // The designer's menu bar and central widget are disabled one by one and the window itself is
    // not, as a disabled window would disable its child windows or leave the teacher without a way
    // in.
    EXPECT_TRUE(pad->isEnabled());
    EXPECT_FALSE(window->menuBar()->isEnabled());
    EXPECT_FALSE(window->centralWidget()->isEnabled());
    EXPECT_EQ(pad->pos(), window->pos() + QPoint(20, window->measureNonClientHeight() + 5));

    typeFirstName(*pad, QStringLiteral("山田　太郎"));
    pad->close();
    EXPECT_TRUE(window->menuBar()->isEnabled());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("山田　太郎"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pad.isNull());
}

TEST_F(DesignerAndPad, ClosingTheDesignerKeepsTheNamesOfTheOpenPad)
{
    auto window = start();
    window->openNameInputPad();
    typeFirstName(*padOf(*window), QStringLiteral("鈴木　花子"));
    // The pad is still open and nothing has been saved yet. Closing the designer has to save the
    // table to the file name that prompts supplies, with the typed name in it.
    window->close();
    QFile file(dataFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DecodeFileText(file.readAll()).contains(QStringLiteral("鈴木　花子")));
}

// Names typed in the pad reach the recovery file while the pad is still on
// the same class: a crash in the middle of a class loses nothing.
TEST_F(DesignerAndPad, NamesTypedInThePadReachTheRecoveryFile)
{
    auto window = start();
    window->openNameInputPad();
    typeFirstName(*padOf(*window), QStringLiteral("佐藤　一郎"));
    // Forces the save that the timer would make later. The pad has neither changed class nor
    // closed, so the name must have reached the table while it was typed.
    window->document().autosave();
    QFile recovery(QDir(home.path()).filePath(kRecoveryDataFile));
    ASSERT_TRUE(recovery.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DecodeFileText(recovery.readAll()).contains(QStringLiteral("佐藤　一郎")));
}

} // namespace
