// Editing the certificate on the designer window as a user does it: mouse
// presses, drags and double clicks sent through the window, keys typed into
// the in-place editor, the font dialog answered by a script.
#include "designer/DesignerWindow.h"
#include "widgets/ItemFontDialog.h"
#include "designer/CanvasBinding.h"
#include "designer/LayoutEditor.h"
#include "widgets/VerticalLabel.h"
#include "data/TextCodec.h"
#include "data/TextHelpers.h"
#include "layout/LayoutFile.h"
#include "print/PrinterSession.h"
#include "render/CertificateRenderer.h"
#include "support/ClientMouse.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QFontDatabase>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace tsubasa;

namespace {

// Where the hidden drag frame is expected to rest between drags. Tests compare the frame's
// position with it after a drop that was taken and after one that was refused, so ending a drag
// must both hide the frame and bring it back here.
const QPoint kParked(530, 370);

// Runs a real DesignerWindow on a temporary home folder. The test bodies send mouse and key events
// to the canvas, then read the results from three places: the fixture's own ini and layout, which
// the window changes directly, the canvas's drawing, and the editor's undo stack. Dialogs are
// answered by prompts, so a test sets the answer before the click that opens one.
class Editing : public ::testing::Test, protected ClientMouse
{
protected:
    // Paired with the call in TearDownTestSuite, so the setting holds for the whole suite and is
    // given back after it. The plain TEST that works without this fixture has to make the same two
    // calls itself.
    static void SetUpTestSuite() { DropGrabNotes(); }
    static void TearDownTestSuite() { KeepGrabNotes(); }
    // Gives the inherited mouse helpers their target. It is null until SetUp has found the canvas,
    // and since the target is the canvas, the points handed to press, moveTo and release are the
    // canvas's own coordinates.
    QWidget* mouseClient() const override { return client; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Both the variable and the settings file must be in place before the window is
        // constructed below, so that it starts from this temporary folder and not from the user's
        // own settings.
        qputenv("TSUBASA_HOME", home.path().toUtf8());
        QFile settings(QDir(home.path()).filePath(QStringLiteral("tsubasa.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // One post is enough for the tests: it is the name that
        // CommittingTheBodyTakesTheTemplateAndShowsThePost expects in place of □ in the body. The
        // text is encoded as code page 932 with CRLF line ends, so writing it as UTF-8 would
        // garble the Japanese section name and value.
        settings.write(EncodeCp932(QStringLiteral("[学級委員]\r\ndata1=学級委員長\r\n")));
        settings.close();
        window = std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
        window->show();
        // Several tests check keyboard focus and send shortcuts, which need an active window and
        // not merely a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        client = &Child<CertificateCanvas>(*window, "certificateCanvas");
        editor = &Child<LayoutEditor>(*window, "layoutEditor");
        ASSERT_NE(editor, nullptr);
        // Copied after the window has been built, so that the snapshots hold what the window
        // really started with, including anything it set while starting. Comparing layout with
        // atStart then shows the user's changes alone.
        atStart = layout;
        atStartDate = ShownDate(*window);
    }
    void TearDown() override
    {
        // The window goes first, while the variable still points at the temporary folder, because
        // the window writes its layout there when it closes. The folder itself is removed later,
        // with the fixture's members.
        window.reset();
        qunsetenv("TSUBASA_HOME");
    }

    // The action toggles, so the check before it keeps a second call from locking the editor
    // again. An ASSERT failing in here returns from this helper and not from the test that called
    // it; the failure is still recorded.
    void unlock()
    {
        if (editor->isLocked())
            Child<QAction>(*window, "editLockAction").trigger();
        ASSERT_FALSE(editor->isLocked());
    }

    CertificateCanvas& canvas() const { return Canvas(*window); }
    // Points on what the canvas drew: local from the item's corner.
    QPoint at(CertificateText text, QPoint local = QPoint(3, 3)) const
    {
        // The default offset of 3 pixels each way lands just inside the item. The rectangle is
        // read at the moment of the call, so a point kept in a variable goes stale once the item
        // has moved or been laid out again.
        return canvas().textRect(text).topLeft() + local;
    }
    QPoint shownPos(CertificateText text) const { return canvas().textRect(text).topLeft(); }
    QString shown(CertificateText text) const { return canvas().shownText(text); }
    // Near the top left corner the date shows its era, in a line as in a column. A double click on
    // the default point therefore opens the era's editor.
    QPoint atDate(QPoint local = QPoint(3, 3)) const { return canvas().dateRect().topLeft() + local; }
    // The middle of the number's box, where a click picks that number for typing. The box follows
    // the drawn text, so the point has to be asked for again after the date or its direction
    // changes.
    QPoint atField(DateField field) const { return canvas().dateFieldRect(field).center(); }
    // The middle of a character of the date as drawn ("年", "月", "日").
    QPoint atDateText(const QString& part) const
    {
        // Measured on the text as it is drawn now, so the same call works after the date, the
        // numerals or the font have changed. The first occurrence counts, and part must occur in
        // the text: with an index of -1 both branches give a point outside the date.
        const PageDrawing& drawing = canvas().drawing();
        const int index = drawing.DateText.indexOf(part);
        const QFontMetrics metrics(drawing.Date.Font);
        const QRect date = canvas().dateRect();
        // A column is taken as equal cells, one per character, and the middle of cell i lies at
        // (2i + 1) / (2n) of the height. In 令和8年1月5日, with n = 8, 年 has index 3 and its middle is
        // at 7/16 of the height from the top.
        if (drawing.Date.Vertical)
            return QPoint(date.center().x(),
                          date.top() + (2 * index + 1) * date.height() / (2 * int(drawing.DateText.size())));
        // In a line the characters differ in width, so the x is the width of everything before the
        // part plus half of the part's own width, measured with the font the canvas draws with.
        return QPoint(date.left() + metrics.horizontalAdvance(drawing.DateText.left(index))
                          + metrics.horizontalAdvance(part) / 2,
                      date.center().y());
    }
    QPoint atTerm(QPoint local = QPoint(3, 3)) const { return canvas().termRect().topLeft() + local; }
    QPoint atSeal(QPoint local = QPoint(3, 3)) const { return canvas().sealRect().topLeft() + local; }
    // The popup a click opened: the term's list opens once no second click
    // of a double click has come.
    static QWidget* openedPopup()
    {
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                              2 * QApplication::doubleClickInterval());
        // Read after the wait, whose result is dropped because null is a valid answer: the test
        // that drags the term away and back expects no popup. Such a call lasts the full two
        // double click intervals.
        return QApplication::activePopupWidget();
    }
    // Null while nothing is being edited, which is how the tests see that Return, Esc or a click
    // elsewhere has closed the box. Ask again after each such step instead of keeping the old
    // pointer.
    QLineEdit* inPlaceEditor() const { return editor->inPlaceEditor(); }

    // The order of these members matters. The references at the end bind to fields of prompts,
    // which must exist first, and window comes after the data it was built with, so it would be
    // destroyed before that data even without TearDown.
    ScriptedPrompts prompts;
    QTemporaryDir home;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    CertificateLayout atStart;
    EraDate atStartDate;
    PrinterSession printers;
    std::unique_ptr<DesignerWindow> window;
    // Borrowed pointers, like editor below: both objects belong to the window and are gone once
    // TearDown has reset it.
    QWidget* client = nullptr;
    LayoutEditor* editor = nullptr;
    QMessageBox::StandardButton& answer = prompts.answer;
    QStringList& messages = prompts.told;
    // The font each dialog was opened with, in the order of opening. Its size therefore tells how
    // many times the font dialog came up, and an empty list that it did not.
    QList<LayoutFont>& fontDialogStarts = prompts.fontStarts;
    // What the scripted font dialog gives back. An empty optional stands for Cancel, and a value
    // for OK with that font.
    std::optional<LayoutFont>& fontAnswer = prompts.font;
};

TEST_F(Editing, TheLockCaptionNamesTheStateAndStartsLocked)
{
    QAction* lock = &Child<QAction>(*window, "editLockAction");
    EXPECT_TRUE(editor->isLocked());
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(lock->text(), QStringLiteral("編集Lock(&L)"));
    // QIcon has no comparison of its own, so the icons are drawn at 16 pixels and compared as
    // images. The picture of the closed padlock is kept to show that the second toggle brings the
    // very same one back.
    const QImage lockedImage = lock->icon().pixmap(16).toImage();
    lock->trigger();
    EXPECT_FALSE(editor->isLocked());
    EXPECT_EQ(lock->text(), QStringLiteral("編集UnLock(&L)"));
    EXPECT_NE(lock->icon().pixmap(16).toImage(), lockedImage) << "the open padlock";
    lock->trigger();
    EXPECT_TRUE(editor->isLocked());
    EXPECT_EQ(lock->text(), QStringLiteral("編集Lock(&L)"));
    EXPECT_EQ(lock->icon().pixmap(16).toImage(), lockedImage);
}

TEST_F(Editing, LockedTheItemsIgnoreTheMouse)
{
    const QPoint name = at(CertificateText::Name);
    // The points are well inside the name label and the path is long enough for a drag, so that
    // the lock is the one reason for nothing to happen.
    drag(name, name + QPoint(80, 60));
    EXPECT_EQ(shownPos(CertificateText::Name), QPoint(159, 101));
    EXPECT_FALSE(DragFrame(*window).isVisible());

    doubleClick(at(CertificateText::Body));
    EXPECT_EQ(inPlaceEditor(), nullptr);
    press(at(CertificateText::School), Qt::RightButton);
    release(at(CertificateText::School), Qt::RightButton);
    press(atDate(), Qt::RightButton);
    release(atDate(), Qt::RightButton);
    EXPECT_TRUE(fontDialogStarts.empty());
    // The date offers its calendar and numerals instead, and changes
    // nothing until one is chosen.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("dateMenu"));
    // An open popup takes the mouse for itself, so it is closed before the next press is meant for
    // the term.
    popup->close();

    // A press on the term opens its list.
    press(atTerm());
    release(atTerm());
    // The press on the term must not leave a drag waiting behind the list, or the mouse would
    // carry the term off once the list is closed.
    EXPECT_FALSE(editor->isDragging());
    popup = openedPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("termMenu"));
    popup->close();
    EXPECT_EQ(layout, atStart) << "nothing moved";
    EXPECT_EQ(editor->undoStack()->count(), 0);
}

// The name label grabbed 10 right of and 5 below its corner and let go with
// the mouse at (210, 120) lands at (200, 115).
TEST_F(Editing, ALabelLandsAtTheMouseLessTheGrabPoint)
{
    unlock();
    const QSize size = canvas().textRect(CertificateText::Name).size();
    press(QPoint(159 + 10, 101 + 5));
    EXPECT_TRUE(DragFrame(*window).isVisible());
    EXPECT_EQ(DragFrame(*window).geometry(), QRect(QPoint(159, 101), size)) << "the frame starts over the label";
    // Goes through a point short of the end before the last move. The place of the frame follows
    // from the last mouse position alone: (210, 120) less the grab offset (10, 5) gives (200,
    // 115), whatever the path was.
    moveTo(QPoint(190, 110));
    moveTo(QPoint(210, 120));
    EXPECT_EQ(DragFrame(*window).pos(), QPoint(200, 115));
    EXPECT_EQ(shownPos(CertificateText::Name), QPoint(159, 101)) << "the label waits for the drop";
    release(QPoint(210, 120));
    EXPECT_EQ(shownPos(CertificateText::Name), QPoint(200, 115));
    // The place on the canvas and the place in the layout are the same numbers for a text label,
    // tool bar included. The print test further down takes the tool bar's height off again.
    EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, QPoint(200, 115));
    EXPECT_FALSE(DragFrame(*window).isVisible());
    EXPECT_EQ(DragFrame(*window).pos(), kParked);
    EXPECT_FALSE(editor->isDragging());
    EXPECT_EQ(editor->undoStack()->count(), 1) << "a whole drag is one step";
}

// Pressed 30 right of and 10 below the date's corner and let go 80 right
// of and 13 below where it was pressed: the frame stands 2 pixels outside
// the date, which moves with the mouse.
TEST_F(Editing, TheDateMovesWithItsFrameMargin)
{
    unlock();
    const QRect date = canvas().dateRect();
    ASSERT_EQ(date.topLeft(), QPoint(120 + 6, 225 + 12)) << "at the era label's place in the date panel";
    const QPoint start = date.topLeft() + QPoint(30, 10);
    const QPoint eraBefore = layout.DateLabels[DatePart::Era].Pos;
    press(start);
    EXPECT_EQ(DragFrame(*window).geometry(), date.adjusted(-2, -2, 2, 2));
    // Goes beyond the target and comes back, so that a place added up from the single moves would
    // show as a wrong one.
    moveTo(start + QPoint(90, 25));
    moveTo(start + QPoint(80, 13));
    // The margin belongs to the frame and not to the drop. The frame's corner is 2 pixels up and
    // left of where the date will land, and the next checks expect the date itself at the full
    // (80, 13).
    EXPECT_EQ(DragFrame(*window).pos(), date.topLeft() + QPoint(80 - 2, 13 - 2));
    release(start + QPoint(80, 13));
    EXPECT_EQ(canvas().dateRect().topLeft(), date.topLeft() + QPoint(80, 13));
    // The drag is stored in the panel's place: 120 + 80 = 200 and 225 + 13 = 238. The labels keep
    // their offsets within the panel, so the date's corner is still the panel's place plus the era
    // label's offset.
    EXPECT_EQ(layout.DatePanelPos, QPoint(200, 238));
    EXPECT_EQ(layout.DateLabels[DatePart::Era].Pos, eraBefore) << "nothing moves within the panel";
}

TEST_F(Editing, TheDateTakesTheGrabPointFromWhereItIsPressed)
{
    unlock();
    const struct {
        const char* what;
        // A function and not a point, because the first round moves the date. The second case has
        // to find the day where it stands by then, 30 to the left and 20 down.
        std::function<QPoint()> pressed;
    } cases[] = {{"on 月", [this] { return atDateText(QStringLiteral("月")); }},
                 {"on the day", [this] { return atField(DateField::Day); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint panel = layout.DatePanelPos;
        const QPoint from = c.pressed();
        drag(from, from + QPoint(-30, 20));
        // The same movement results whichever part of the date is pressed, so the grab offset must
        // be taken from the date as a whole and not from the number or character under the mouse.
        EXPECT_EQ(layout.DatePanelPos, panel + QPoint(-30, 20));
    }
    EXPECT_EQ(ShownDate(*window).Day, atStartDate.Day) << "a press that drags does not change the day";
}

TEST_F(Editing, TheTermAndTheSealMove)
{
    unlock();
    const QRect term = canvas().termRect();
    const QPoint termFrom = term.topLeft() + QPoint(12, 8);
    press(termFrom);
    EXPECT_EQ(DragFrame(*window).size(), term.size());
    // Unlike the date's, the term's frame has no margin, so its corner can be compared with the
    // term's own.
    EXPECT_EQ(DragFrame(*window).pos(), term.topLeft()) << "the frame's corner is the drop place";
    // Moves in fifty small steps of 2 left and 3 down, as a hand does it. The first goes to (-2,
    // 3) and the last to exactly (-100, 150), so small moves must neither be lost nor add up to an
    // error.
    for (int step = 1; step <= 50; ++step)
        moveTo(termFrom + QPoint(-100, 150) * step / 50);
    release(termFrom + QPoint(-100, 150));
    EXPECT_EQ(canvas().termRect().topLeft(), term.topLeft() + QPoint(-100, 150));
    EXPECT_EQ(layout.Term.Pos, term.topLeft() + QPoint(-100, 150));

    // A click without a move opens the list, as when locked, and moves
    // nothing; a hand's jitter is no move.
    const CertificateLayout beforeClick = layout;
    // The steps so far are counted before the click, since the drag above has already made one and
    // the click must add none.
    const int undoSteps = editor->undoStack()->count();
    const QPoint termNow = atTerm(QPoint(12, 8));
    press(termNow);
    // One pixel each way stays below the distance at which a press turns into a drag, so the
    // release still counts as a click and the list opens.
    moveTo(termNow + QPoint(1, 1));
    release(termNow + QPoint(1, 0));
    EXPECT_FALSE(editor->isDragging());
    QWidget* list = openedPopup();
    ASSERT_NE(list, nullptr) << "the list is open";
    EXPECT_EQ(list->objectName(), QStringLiteral("termMenu"));
    EXPECT_EQ(layout, beforeClick);
    EXPECT_EQ(editor->undoStack()->count(), undoSteps);
    list->close();

    // Dragged away and back, it is a drag that ends where it began.
    press(termNow);
    moveTo(termNow + QPoint(40, 0));
    moveTo(termNow);
    release(termNow);
    // Once the mouse has gone 40 pixels away the press is a drag for good. Coming back to the
    // start does not turn it into a click again, so no list opens even after the full wait.
    EXPECT_EQ(openedPopup(), nullptr);

    const QPoint seal = atSeal(QPoint(20, 30));
    drag(seal, seal + QPoint(-300, -200));
    // The seal starts at (384, 288), so a drag by (-300, -200) puts it at (84, 88), both in the
    // layout and as drawn.
    EXPECT_EQ(layout.SealPos, QPoint(384 - 300, 288 - 200));
    EXPECT_EQ(canvas().sealRect().topLeft(), QPoint(84, 88));
}

// Over the tool bar or the bare background the drop is refused: the frame
// stays where it last was, and a release there changes nothing.
TEST_F(Editing, DropsOverRefusingPlacesChangeNothing)
{
    unlock();
    // One grab point serves every round, because a refused drop leaves the label where it was. A
    // round that moved it would make the following ones fail too.
    const QPoint grab = at(CertificateText::Name, QPoint(10, 5));
    const struct {
        const char* what;
        QPoint at;
    } cases[] = {
        {"tool bar", QPoint(200, 10)},
        {"background", QPoint(480, 360)},
        {"the bare background beside the date", QPoint(20, 280)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        press(grab);
        // First to a place where a drop is allowed, so that the frame has moved and there is a
        // last place for it to stay at when the mouse goes on to the refusing one.
        moveTo(QPoint(300, 200));
        const QPoint frame = DragFrame(*window).pos();
        moveTo(c.at);
        EXPECT_EQ(DragFrame(*window).pos(), frame);
        release(c.at);
        EXPECT_EQ(shownPos(CertificateText::Name), QPoint(159, 101));
        EXPECT_FALSE(DragFrame(*window).isVisible());
        // A refused drop must clean up exactly as a successful one does, or the next round's press
        // would start from a frame that is still out.
        EXPECT_EQ(DragFrame(*window).pos(), kParked);
    }
    EXPECT_EQ(editor->undoStack()->count(), 0);
}

TEST_F(Editing, EscapeCancelsADrag)
{
    unlock();
    const QPoint grab = at(CertificateText::School);
    press(grab);
    moveTo(grab + QPoint(40, -40));
    // The key goes to the canvas while the mouse button is still down. The release after it finds
    // no drag to finish, so the label stays at its starting place.
    QTest::keyClick(client, Qt::Key_Escape);
    EXPECT_FALSE(editor->isDragging());
    release(grab + QPoint(40, -40));
    EXPECT_EQ(shownPos(CertificateText::School), QPoint(51, 316));
}

TEST_F(Editing, DoubleClicksOpenTheEditorOverTheirText)
{
    unlock();
    const struct {
        const char* what;
        // These points are worked out once, before the first round. They stay good because Esc
        // ends every round and leaves texts and places untouched.
        QPoint clicked;
        // Names the text whose rectangle and font the editor has to match. The era's case is
        // clicked on 年, yet the editor must lie over the era and hold the era alone.
        std::optional<EditableText> under; // none: the term
        QString text;
        int extraWidth;
    } cases[] = {
        {"body shows the template", at(CertificateText::Body), EditableText::Body, ini.BodyText, 20},
        {"school", at(CertificateText::School), EditableText::School, ini.SchoolLine, 20},
        {"principal", at(CertificateText::Principal), EditableText::Principal, ini.PrincipalLine, 20},
        {"年 opens the era", atDateText(QStringLiteral("年")), EditableText::Era, ini.Era, 5},
        {"the term", atTerm(), std::nullopt, ini.Term, 20},
    };
    // Makes sure that the template holds its □ mark. Otherwise the body's case could not tell the
    // template from the text on the canvas, where the mark has been replaced by the post.
    ASSERT_TRUE(ini.BodyText.contains(QChar(0x25A1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doubleClick(c.clicked);
        QLineEdit* edit = inPlaceEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->parentWidget(), client);
        // Over the text, unless that would run off the certificate.
        const QRect under = canvas().editRect(c.under);
        const int room = client->width();
        // The box is wanted somewhat wider than the text, but no wider than the certificate.
        const int width = std::min(under.width() + c.extraWidth, room);
        // The box starts 2 pixels up and left of the text and is pushed left when it would run
        // over the right edge. On a canvas 500 wide, a box of 200 for a text at x = 320 goes to
        // min(318, 300) = 300.
        EXPECT_EQ(edit->pos(), QPoint(std::min(under.x() - 2, room - edit->width()), under.y() - 2));
        // The 2 pixels above the text are matched by 2 below it, hence the 4.
        EXPECT_GE(edit->height(), under.height() + 4);
        EXPECT_GE(edit->width(), width);
        EXPECT_GT(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text())) << "no text hidden";
        EXPECT_EQ(edit->font(), canvas().shownFont(c.under));
        EXPECT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(inPlaceEditor(), nullptr);
    }
    doubleClick(at(CertificateText::Name));
    // A double click on the name opens nothing although the editor is unlocked: the name is not
    // one of the texts typed on the certificate.
    EXPECT_EQ(inPlaceEditor(), nullptr) << "names come from the entered data";
    EXPECT_EQ(editor->undoStack()->count(), 0) << "double clicks move nothing";
}

// A vertical column near the certificate's right edge is retyped in a box
// that starts at the column's top and stays on the certificate, however long
// the text grows; a column with room keeps the box at its corner.
TEST_F(Editing, TheEditorOverAVerticalColumnStaysOnTheCertificate)
{
    Child<QAction>(*window, "portraitAction").trigger();
    unlock();
    // The portrait certificate is 364 pixels wide. A column at x = 20 leaves room for the box,
    // while one at 330 leaves some 30 pixels, so there the box has to move left.
    for (int x : {20, 330}) {
        SCOPED_TRACE(x);
        layout.Labels[CertificateText::Body].Font.Vertical = true;
        layout.Labels[CertificateText::Body].Pos = QPoint(x, 60);
        // The layout is written to directly, past the model and the undo stack, so the canvas must
        // be told to lay itself out again before its rectangles can be asked for.
        canvas().applyLayout();
        const QRect body = canvas().textRect(CertificateText::Body);
        // Guards the premise: were the body still drawn as a line, the checks below would pass
        // without trying anything.
        ASSERT_GT(body.height(), 3 * body.width()) << "a column";
        doubleClick(at(CertificateText::Body));
        QLineEdit* edit = inPlaceEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->y(), body.y() - 2);
        // The column's rectangle is tall and narrow, but typing goes on in a horizontal line, so
        // the box must take its height from the font and not from the rectangle.
        EXPECT_LT(edit->height(), 3 * edit->fontMetrics().height()) << "one line, not the column's height";
        // From two characters to twice the whole body. The box adjusts at every change of its
        // text, so its limits are checked after each one and not just when it opens.
        for (const QString& typed : {QStringLiteral("委員"), ini.BodyText, ini.BodyText + ini.BodyText}) {
            edit->setText(typed);
            EXPECT_GE(edit->x(), 0);
            EXPECT_LE(edit->geometry().right(), edit->parentWidget()->width() - 1);
            // Just the short text is sure to fit beside the column at x = 20. Longer ones may push
            // the box to the left, so its corner is not checked for them.
            if (x == 20 && typed.size() == 2) {
                EXPECT_EQ(edit->x(), body.x() - 2) << "a column with room keeps the box at its corner";
            }
        }
        // Esc drops the long text, so the second column is opened with the same body as the first.
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

// A body longer than the window is wide is typed in a box that stays in the
// window, its text scrolling: the caret and the composition stay in sight,
// and the caret the input method is told of (where it puts its candidate
// list) lies in the window.
TEST_F(Editing, TheBodysEditorAndItsCaretStayInTheWindow)
{
    unlock();
    const QString longBody = QStringLiteral("本期間において生徒会の □ として学校のために力を尽くしたことを認め"
                                            "ここに認証する");
    const struct {
        const char* what;
        QPoint place;
    } cases[] = {{"at its place", QPoint(56, 166)}, {"near the right edge", QPoint(400, 166)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layout.Labels[CertificateText::Body].Pos = c.place;
        canvas().applyLayout();
        doubleClick(at(CertificateText::Body));
        QLineEdit* edit = inPlaceEditor();
        ASSERT_NE(edit, nullptr);
        edit->setText(longBody);
        // Puts the caret behind the last character without selecting anything. With a selection,
        // the composition that follows would replace text instead of adding to it.
        edit->end(false);
        // The teacher goes on typing with the input method: a composition at the end.
        QInputMethodEvent composing(QStringLiteral("にんしょう"), {});
        // A composition is shown in the box but is not yet part of its text, so both the box and
        // the caret have to take it into account on top of longBody.
        QApplication::sendEvent(edit, &composing);
        const QRect inWindow(edit->mapTo(window.get(), QPoint(0, 0)), edit->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << "the box lies in the window";
        EXPECT_TRUE(QRect(QPoint(0, 0), client->size()).contains(edit->geometry())) << "and on the certificate";
        // This rectangle is in the box's own coordinates, so it can be compared with the box
        // directly but has to be mapped before it is compared with the window.
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_TRUE(edit->rect().contains(caret.center())) << "the text scrolls: the caret is in the box";
        EXPECT_TRUE(window->rect().contains(QRect(edit->mapTo(window.get(), caret.topLeft()), caret.size())));
        // Once drawn, the input method is told where the caret is.
        edit->repaint();
        // QInputMethod gives its rectangle in window coordinates already, so it is compared with
        // the window and with inWindow without any mapping. The repaint before it happens at once,
        // so no event loop is needed in between.
        const QRect told = QGuiApplication::inputMethod()->cursorRectangle().toRect();
        EXPECT_TRUE(window->rect().contains(told)) << told.x() << "," << told.y();
        EXPECT_TRUE(inWindow.contains(told.center()));
        QInputMethodEvent done({}, {});
        // An empty composition together with a commit string ends the composing: にんしょう disappears
        // and 認証 takes its place, as when a candidate is chosen.
        done.setCommitString(QStringLiteral("認証"));
        QApplication::sendEvent(edit, &done);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(ini.BodyText, longBody + QStringLiteral("認証")) << "every character typed is kept";
        // Takes back the typed body so that the second place starts from the same template. The
        // label's place was set directly and is not part of the undo step; the next round
        // overwrites it.
        editor->undoStack()->undo();
    }
}

TEST_F(Editing, CommittingTheBodyTakesTheTemplateAndShowsThePost)
{
    unlock();
    doubleClick(at(CertificateText::Body));
    ASSERT_NE(inPlaceEditor(), nullptr);
    inPlaceEditor()->setText(QStringLiteral("頭書の者を □ に任命する □"));
    QTest::keyClick(inPlaceEditor(), Qt::Key_Return);
    EXPECT_EQ(inPlaceEditor(), nullptr);
    EXPECT_EQ(ini.BodyText, QStringLiteral("頭書の者を □ に任命する □"));
    // The model keeps the template while the canvas shows the text with the post put in. The
    // expected text is made with the program's own InsertPostName, from the one post written in
    // SetUp.
    EXPECT_EQ(shown(CertificateText::Body),
              InsertPostName(QStringLiteral("頭書の者を □ に任命する □"), QStringLiteral("学級委員長")));
    EXPECT_TRUE(messages.isEmpty());

    doubleClick(at(CertificateText::Body));
    inPlaceEditor()->setText(QStringLiteral("委員に任命する"));
    // Key_Enter is the key of the number pad. It has to commit just as Key_Return did above.
    QTest::keyClick(inPlaceEditor(), Qt::Key_Enter);
    // The earlier commit left the list empty, so this comparison also shows that the missing mark
    // is reported exactly once. The message is a warning and does not refuse the text.
    EXPECT_EQ(messages, QStringList{QStringLiteral("委員名を差し込みするための書式 □ がありません。\n\n"
                                                   "正しく、差し込み印刷ができません。")});
    EXPECT_EQ(ini.BodyText, QStringLiteral("委員に任命する")) << "the text is taken all the same";
    EXPECT_EQ(shown(CertificateText::Body), QStringLiteral("委員に任命する"));
}

TEST_F(Editing, EscapeAndAnEmptyTextLeaveTheItemAsItWas)
{
    unlock();
    const struct {
        const char* what;
        // An empty text with Return counts as giving up and not as a wish for an empty line, so it
        // must leave neither a change nor an undo step.
        QString typed;
        Qt::Key key;
    } cases[] = {{"escape", QStringLiteral("新しい学校"), Qt::Key_Escape}, {"empty", QString(), Qt::Key_Return}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doubleClick(at(CertificateText::School));
        ASSERT_NE(inPlaceEditor(), nullptr);
        inPlaceEditor()->setText(c.typed);
        QTest::keyClick(inPlaceEditor(), c.key);
        EXPECT_EQ(inPlaceEditor(), nullptr);
        EXPECT_EQ(shown(CertificateText::School), QStringLiteral("若葉市立若葉中学校長"));
    }
    EXPECT_EQ(editor->undoStack()->count(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

// Every way of leaving the editor but Esc takes its text.
TEST_F(Editing, TheEditorCommitsWhenTheUserGoesElsewhere)
{
    unlock();
    // The right click in the table below opens the term's font dialog. Cancelled, it changes
    // nothing, so the principal's text is all that can change.
    fontAnswer = std::nullopt;
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"press on the background",
         [this] {
             press(QPoint(480, 380));
             release(QPoint(480, 380));
         }},
        {"press on the tool bar strip",
         [this] {
             press(QPoint(480, 20));
             release(QPoint(480, 20));
         }},
        {"a drag begins", [this] { drag(at(CertificateText::Name), at(CertificateText::Name)); }},
        {"right click on the term",
         [this] {
             press(atTerm(), Qt::RightButton);
             release(atTerm(), Qt::RightButton);
         }},
        {"double click on the grade label", [this] { doubleClick(at(CertificateText::GradeClass)); }},
        {"the keyboard moves on", [this] { window->menuBar()->setFocus(Qt::TabFocusReason); }},
        {"the certificate is saved or printed", [this] { window->model().finishEditing(); }},
    };
    // Numbers the texts, so that every round types something new and a text left over from the
    // round before cannot pass for a commit.
    int n = 0;
    // Text typed, and text still being composed with the input method.
    for (const bool composing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(composing ? "composing" : "typed");
            // The seven ways of leaving are tried twice, first typed and then composing, so n runs
            // from 1 to 14. The last text is therefore 校長 14 with たろう behind it, which is what the
            // check after the loops looks for.
            const QString typed = QStringLiteral("校長 %1").arg(++n);
            doubleClick(at(CertificateText::Principal));
            ASSERT_NE(inPlaceEditor(), nullptr);
            inPlaceEditor()->setText(typed);
            if (composing) {
                QInputMethodEvent composition(QStringLiteral("たろう"), {});
                // The composition is still open when the user leaves. Its text must be taken along
                // behind the typed one and not be lost with the box.
                QApplication::sendEvent(inPlaceEditor(), &composition);
            }
            // The editor has to be closed by the time this returns, since no events are processed
            // before the checks.
            c.leave();
            EXPECT_EQ(inPlaceEditor(), nullptr);
            EXPECT_EQ(shown(CertificateText::Principal), typed + (composing ? QStringLiteral("たろう") : QString()));
        }
    }
    EXPECT_EQ(ini.PrincipalLine, QStringLiteral("校長 14たろう")) << "the print dialog saw the typed text";
}

TEST_F(Editing, TheEraEditorShowsItsTextWhole)
{
    unlock();
    for (const QString& era : {QStringLiteral("令和"), QStringLiteral("西暦"), QStringLiteral("平成")}) {
        SCOPED_TRACE(era.toStdString());
        // Set through the model so that the canvas is redrawn, because the double click on the
        // next line needs the place of 年 after an era of another width.
        window->model().setText(EditableText::Era, era);
        doubleClick(atDateText(QStringLiteral("年")));
        QLineEdit* edit = inPlaceEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), era);
        const QFontMetrics metrics = edit->fontMetrics();
        // The whole font high, and room for the text and more as it is typed.
        EXPECT_GE(edit->height(), edit->sizeHint().height());
        EXPECT_GE(edit->height(), metrics.height() + 2);
        // Two full-width spaces stand for the spare room: the box must be wide enough for the era
        // and two more characters.
        EXPECT_GE(edit->width(), metrics.horizontalAdvance(era + QStringLiteral("　　")));
        edit->setText(era + QStringLiteral("元年"));
        // The box has to grow with its text. With 元年 added it must be wider than before and still
        // have room for two characters.
        EXPECT_GE(edit->width(), metrics.horizontalAdvance(edit->text() + QStringLiteral("　　")));
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

TEST_F(Editing, CommasAndLineBreaksCannotEnterTheTexts)
{
    unlock();
    doubleClick(atDate());
    QLineEdit* edit = inPlaceEditor();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    // Replaces the selected era, so the text is built up from a known start: 令, then a comma typed
    // as a key, which leaves no trace.
    edit->insert(QStringLiteral("令"));
    QTest::keyClick(edit, ',');
    EXPECT_EQ(edit->text(), QStringLiteral("令"));
    edit->insert(QStringLiteral("和"));
    // Inserted in one piece, as from the clipboard. The line break and the comma are dropped and
    // 元年 remains, so the text is four characters long and the caret stands behind the fourth.
    edit->insert(QStringLiteral("元\r\n年,"));
    EXPECT_EQ(edit->text(), QStringLiteral("令和元年"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ShownDate(*window).Era, QStringLiteral("令和元年"));
}

TEST_F(Editing, TheFontDialogStartsFromTheItemAndCancelChangesNothing)
{
    unlock();
    LayoutFont red = layout.Labels[CertificateText::School].Font;
    // Layout colours keep red in the lowest byte, so 255 is pure red, as the check against
    // QColor(255, 0, 0) further down shows.
    red.Color = 255;
    red.SetSizePt(18);
    red.StrikeOut = true;

    fontAnswer = std::nullopt;
    press(at(CertificateText::School), Qt::RightButton);
    release(at(CertificateText::School), Qt::RightButton);
    ASSERT_EQ(fontDialogStarts.size(), 1);
    // Compared with a freshly made layout, whose fonts are the ones the window started with. The
    // dialog must be opened with the item's full font and not with defaults of its own.
    EXPECT_EQ(fontDialogStarts[0], CertificateLayout().Labels[CertificateText::School].Font);
    EXPECT_EQ(layout, atStart);
    EXPECT_EQ(editor->undoStack()->count(), 0);

    fontAnswer = red;
    press(at(CertificateText::School), Qt::RightButton);
    release(at(CertificateText::School), Qt::RightButton);
    EXPECT_EQ(layout.Labels[CertificateText::School].Font, red);
    const PageText& school = canvas().drawing().Labels[CertificateText::School];
    EXPECT_TRUE(school.Font.strikeOut());
    EXPECT_TRUE(school.Visible) << "shown struck through";
    // The layout's number and the colour really painted are checked separately, since the font has
    // to pass from the layout into the prepared drawing.
    EXPECT_EQ(school.Color, QColor(255, 0, 0));
    EXPECT_EQ(shownPos(CertificateText::School), QPoint(51, 316)) << "a right press does not drag";
}

TEST_F(Editing, TheDateLabelsShareOneFont)
{
    unlock();
    CertificateLayout start = layout;
    // Makes the month differ from the era on purpose. Otherwise it could not be told which of the
    // labels the dialog took its starting font from.
    start.DateLabels[DatePart::Month].Font.Bold = true; // a hand-made file may differ
    layout = start;
    canvas().applyLayout();
    LayoutFont chosen = layout.DateLabels[DatePart::Era].Font;
    chosen.Face = QStringLiteral("ＭＳ ゴシック");
    chosen.Italic = true;
    fontAnswer = chosen;
    press(atDateText(QStringLiteral("月")), Qt::RightButton);
    release(atDateText(QStringLiteral("月")), Qt::RightButton);
    ASSERT_EQ(fontDialogStarts.size(), 1);
    EXPECT_EQ(fontDialogStarts[0], start.DateLabels[DatePart::Era].Font) << "starts from the era";
    // One answer goes to every part of the date, which also removes the difference set up above,
    // while the labels' places remain as they were.
    for (DatePart part : kDateParts) {
        EXPECT_EQ(layout.DateLabels[part].Font, chosen) << int(part);
        EXPECT_EQ(layout.DateLabels[part].Pos, start.DateLabels[part].Pos) << int(part);
    }
    EXPECT_TRUE(canvas().drawing().Date.Font.italic());
}

TEST_F(Editing, ARightClickOnTheTermGivesItsFont)
{
    LayoutFont chosen = layout.Term.Font;
    chosen.SetSizePt(20);
    chosen.Underline = true;
    fontAnswer = chosen;
    press(atTerm(), Qt::RightButton); // locked: its list, no font dialog
    release(atTerm(), Qt::RightButton);
    if (QWidget* menu = openedPopup())
        menu->close();
    // While locked, the right button must not reach the font dialog, although an answer is ready
    // for it. If it did, the term's font would change here already.
    EXPECT_TRUE(fontDialogStarts.empty());

    unlock();
    press(atTerm(), Qt::RightButton);
    release(atTerm(), Qt::RightButton);
    ASSERT_EQ(fontDialogStarts.size(), 1);
    EXPECT_EQ(layout.Term.Font, chosen);
    EXPECT_TRUE(canvas().drawing().Term.Font.underline());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// One step per user action, each undone and redone whole.
TEST_F(Editing, EveryKindOfChangeIsUndoneAndRedone)
{
    CertificateLayout defaults;
    defaults.Labels[CertificateText::Body].Pos = QPoint(70, 180);
    defaults.Term.Font.Bold = true;
    // Written into the temporary home before any change is made, because the last case restores
    // the default layout from this file. It differs from the built-in layout in two places, so
    // restoring it makes a visible change.
    ASSERT_TRUE(SaveLayoutFile(QDir(home.path()).filePath(kDefaultLayoutFile), defaults));
    unlock();
    LayoutFont bigger = layout.Labels[CertificateText::Principal].Font;
    bigger.SetSizePt(28);

    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"move", [this] { drag(at(CertificateText::GradeClass), at(CertificateText::GradeClass) + QPoint(5, 7)); }},
        {"font",
         [this, bigger] {
             fontAnswer = bigger;
             press(at(CertificateText::Principal), Qt::RightButton);
             release(at(CertificateText::Principal), Qt::RightButton);
         }},
        {"body text",
         [this] {
             doubleClick(at(CertificateText::Body));
             inPlaceEditor()->setText(QStringLiteral("□ を命ずる"));
             QTest::keyClick(inPlaceEditor(), Qt::Key_Return);
         }},
        {"era text",
         [this] {
             doubleClick(atDateText(QStringLiteral("日")));
             inPlaceEditor()->setText(QStringLiteral("令和"));
             QTest::keyClick(inPlaceEditor(), Qt::Key_Return);
         }},
        {"term from its list",
         [this] {
             press(atTerm());
             release(atTerm());
             auto* menu = qobject_cast<QMenu*>(openedPopup());
             // A failing ASSERT leaves this lambda and not the test. The step count checked right
             // after change() then stops the test.
             ASSERT_NE(menu, nullptr);
             Child<QAction>(*menu, "termChoice2").trigger();
             menu->close();
         }},
        {"a number of the date typed",
         [this] {
             press(atField(DateField::Month));
             release(atField(DateField::Month));
             QTest::keyClicks(client, QStringLiteral("11"));
             QTest::keyClick(client, Qt::Key_Return);
         }},
        {"default layout", [this] { window->restoreDefaultLayout(); }},
    };
    QAction* undo = editor->undoAction();
    QAction* redo = editor->redoAction();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Each round ends redone, so the next starts from what the earlier ones left, and the undo
    // stack grows by exactly one step per round. The state to go back to is therefore copied
    // afresh every time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CertificateLayout layoutBefore = layout;
        const IniData textsBefore = ini;
        const EraDate dateBefore = ShownDate(*window);
        const QString termBefore = ShownTerm(*window);
        const QString bodyShownBefore = shown(CertificateText::Body);
        const int steps = editor->undoStack()->count();
        c.change();
        ASSERT_EQ(editor->undoStack()->count(), steps + 1);
        EXPECT_TRUE(undo->isEnabled());
        // A new change must discard whatever could have been redone, so nothing is left for redo
        // at this point.
        EXPECT_FALSE(redo->isEnabled());
        const CertificateLayout layoutAfter = layout;
        const QString bodyAfter = ini.BodyText;
        const EraDate dateAfter = ShownDate(*window);
        const QString termAfter = ShownTerm(*window);
        // Makes sure that the action really changed the layout, the body, the date or the term.
        // Without this an undo that does nothing would pass the checks below.
        ASSERT_TRUE(!(layoutAfter == layoutBefore) || bodyAfter != textsBefore.BodyText || !(dateAfter == dateBefore)
                    || termAfter != termBefore);

        undo->trigger();
        EXPECT_EQ(layout, layoutBefore);
        EXPECT_EQ(ini.BodyText, textsBefore.BodyText);
        EXPECT_EQ(shown(CertificateText::Body), bodyShownBefore);
        EXPECT_EQ(ShownDate(*window), dateBefore);
        EXPECT_EQ(ShownTerm(*window), termBefore);
        // Looks at the canvas as well, because undo must redraw the label and not just put the
        // number back in the layout.
        EXPECT_EQ(shownPos(CertificateText::GradeClass), layoutBefore.Labels[CertificateText::GradeClass].Pos);
        EXPECT_TRUE(redo->isEnabled());

        redo->trigger();
        EXPECT_EQ(layout, layoutAfter);
        EXPECT_EQ(ini.BodyText, bodyAfter);
        EXPECT_EQ(ShownDate(*window), dateAfter);
        EXPECT_EQ(ShownTerm(*window), termAfter);
        EXPECT_FALSE(redo->isEnabled());
    }
    // Restoring the defaults was the last case and was left redone, so the file's values must be
    // in force now: the body at (70, 180) and the term in bold.
    EXPECT_EQ(layout.Labels[CertificateText::Body].Pos, QPoint(70, 180));
    EXPECT_TRUE(canvas().drawing().Term.Font.bold());
}

TEST_F(Editing, UndoAndRedoSitInTheEditMenuWithTheirKeys)
{
    QMenu* edit = window->findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    QStringList items;
    // Turns the menu into one line of object names, with a bar for each separator, so that order
    // and grouping are compared in one go and a difference can be read at once.
    for (QAction* action : edit->actions())
        items << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(items.join(QLatin1Char(' ')),
              QStringLiteral("nameInputAction | undoAction redoAction | editLockAction "
                             "saveLayoutAsDefaultAction restoreDefaultLayoutAction | "
                             "portraitAction paperMenuAction sheetPlacementAction sampleMenuAction"));
    EXPECT_EQ(editor->undoAction()->text(), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(editor->undoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    // Redo may have several keys, depending on the platform, so the test asks for Ctrl+Y among
    // them and not for an exact list.
    EXPECT_TRUE(editor->redoAction()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));

    unlock();
    const QPoint name = at(CertificateText::Name);
    press(name);
    // Goes 10 pixels away to start the drag and then back to 1 pixel from the start. A move of a
    // single pixel would count as jitter and make no step to undo.
    moveTo(name + QPoint(10, 10));
    moveTo(name + QPoint(1, 1));
    release(name + QPoint(1, 1));
    // The action's text ends with the name of the step it would take back, here the moving of the
    // name.
    EXPECT_EQ(editor->undoAction()->text(), QStringLiteral("元に戻す(&U) 氏名の移動"));
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(shownPos(CertificateText::Name), QPoint(159, 101));
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Y")));
    // The default place (159, 101) moved by (1, 1).
    EXPECT_EQ(shownPos(CertificateText::Name), QPoint(160, 102));
}

TEST_F(Editing, ArrowKeysNudgeTheLastItemTouched)
{
    QTest::keyClick(client, Qt::Key_Right);
    EXPECT_EQ(layout, atStart) << "locked";
    unlock();
    const QPoint seal = atSeal();
    // A click without a move makes the seal the item that the arrow keys act on, and gives the
    // canvas the keyboard. It makes no undo step of its own, as the count at the end shows.
    press(seal);
    release(seal);
    ASSERT_EQ(QApplication::focusWidget(), client);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, QPoint(385, 288)},
        {Qt::Key_Down, Qt::ShiftModifier, QPoint(385, 298)},
        {Qt::Key_Left, Qt::ShiftModifier, QPoint(375, 298)},
        {Qt::Key_Up, Qt::NoModifier, QPoint(375, 297)},
    };
    for (const auto& step : steps) {
        // Sent to whatever widget has the focus and not to the canvas by name, so a key that moved
        // the focus away would be noticed at the next step.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(layout.SealPos, step.expected);
        EXPECT_EQ(canvas().sealRect().topLeft(), step.expected);
    }
    EXPECT_EQ(editor->undoStack()->count(), 4) << "one step per key";
}

// What was moved prints at its new place and is kept for the next start.
TEST_F(Editing, AMovedItemPrintsThereAndIsSavedAtClose)
{
    unlock();
    // (169, 106) is 10 right of and 5 below the name's corner, so letting go at (210, 120) puts
    // the corner at (200, 115).
    press(QPoint(169, 106));
    moveTo(QPoint(210, 120));
    release(QPoint(210, 120));
    ASSERT_EQ(layout.Labels[CertificateText::Name].Pos, QPoint(200, 115));

    CertificateSource source;
    QString error;
    ASSERT_TRUE(PrepareCertificateSource(ini, layout, QString(), &source, &error));
    // A page as wide as the designer at 96 dots per inch: one dot per pixel,
    // the certificate starting below the tool bar.
    const PrintScales scales = ComputePrintScales(kClientWidth, 96, 96);
    const PageDrawing page = PreparePageDrawing(source, scales, 96);
    // The designer counts from the top of the window and the page from the top of the certificate.
    // At one dot per pixel the two differ by the tool bar's height and nothing else.
    EXPECT_EQ(page.Labels[CertificateText::Name].Pos, QPoint(200, 115 - kToolBarHeight));
    QImage paper(kClientWidth, kClientHeight, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        // The block ends the painter before the image is read, since painting is complete only
        // then.
        QPainter painter(&paper);
        DrawPreparedPage(painter, page, QString(), QStringLiteral("山田　太郎"), QString());
    }
    // Counts as ink any pixel darker than middle grey, so the pale edges of smoothed letters do
    // not decide the matter.
    const auto inkIn = [&paper](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(paper.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(200, 115 - kToolBarHeight, 200, 45)));
    // This area ends at x = 198, just left of the new place, so the moved text cannot touch it
    // while text at the old x of 159 would fall into it.
    EXPECT_FALSE(inkIn(QRect(100, 0, 99, 85))) << "nothing left at the old place or above";

    window->close();
    CertificateLayout saved;
    // Closing the window is what writes this file. It is read back from disk, so the check covers
    // the saved form and not just the layout in memory.
    ASSERT_TRUE(LoadLayoutFile(QDir(home.path()).filePath(kNowLayoutFile), saved));
    EXPECT_EQ(saved.Labels[CertificateText::Name].Pos, QPoint(200, 115));
}

// The font dialog itself, with the colour dialog scripted.
TEST(ItemFontDialogTest, GivesBackWhatItStartedWithUnlessChanged)
{
    LayoutFont start;
    start.Face = QStringLiteral("ＭＳ 明朝");
    // A pixel height at 96 dots per inch: 27 × 72 / 96 = 20.25, shown as 20 points. Turned back,
    // 20 points would give 26.67 pixels, so the dialog has to keep the original number while the
    // size is untouched.
    start.Height = -27;
    start.Color = kWindowTextColor;
    start.Bold = true;
    QColor offered;
    QColor answer;
    // Takes the place of the colour dialog. Both variables are caught by reference, so the test
    // can change the answer between two calls, and a QColor left invalid stands for Cancel.
    ItemFontDialog dialog(start, [&](const QColor& from) {
        offered = from;
        return answer;
    });
    EXPECT_EQ(Child<QLineEdit>(dialog, "faceEdit").text(), start.Face);
    EXPECT_EQ(Child<QSpinBox>(dialog, "sizeSpin").value(), 20);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "boldBox").isChecked());
    EXPECT_EQ(dialog.selectedFont(), start) << "the system colour and the pixel height stay as they were";

    dialog.chooseColor(); // cancelled
    // A system colour has to be offered as a real one, here black. Cancelling must then leave the
    // system colour's own value and not this black.
    EXPECT_EQ(offered, QColor(0, 0, 0));
    EXPECT_EQ(dialog.selectedFont().Color, kWindowTextColor);
    answer = QColor(255, 0, 0);
    // Goes through the button this time, to show that it leads to the same choice as the direct
    // call above.
    Child<QPushButton>(dialog, "colorButton").click();
    EXPECT_EQ(dialog.selectedFont().Color, 255);

    Child<QCheckBox>(dialog, "strikeOutBox").setChecked(true);
    Child<QCheckBox>(dialog, "underlineBox").setChecked(true);
    Child<QSpinBox>(dialog, "sizeSpin").setValue(16);
    LayoutFont expected = start;
    expected.Color = 255;
    expected.StrikeOut = true;
    expected.Underline = true;
    // Now that the size was changed the height is worked out anew: 16 × 96 / 72 = 21.33, rounded
    // to 21, with the minus sign kept.
    expected.Height = -21;
    EXPECT_EQ(dialog.selectedFont(), expected);
}

TEST(ItemFontDialogTest, OnlyFacesOfTheListCanBeTaken)
{
    LayoutFont start;
    start.Face = QStringLiteral("HG正楷書体-PRO"); // named by a file from another machine
    ItemFontDialog dialog(start, {});
    EXPECT_TRUE(Child<QPushButton>(dialog, "okButton").isEnabled()) << "the item's own face stays choosable";
    EXPECT_EQ(Child<QListWidget>(dialog, "faceList").currentItem()->text(), start.Face);

    const QStringList offered = OfferedFontFaces();
    EXPECT_EQ(offered.mid(0, 2), (QStringList{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝")}));
    // removeDuplicates gives back the number of entries it removed, so 0 means that there were
    // none. It changes the list, hence the copy.
    EXPECT_EQ(QStringList(offered).removeDuplicates(), 0);
    for (const QString& face : offered)
        EXPECT_FALSE(face.contains(QStringLiteral(" ["))) << "no foundry in a face name: " << face.toStdString();

    Child<QLineEdit>(dialog, "faceEdit").clear();
    Child<QLineEdit>(dialog, "faceEdit").insert(QStringLiteral("ｎｏ such face")); // as typed
    // An unknown face must not be accepted, so OK is switched off for as long as the typed name
    // matches nothing in the list.
    EXPECT_FALSE(Child<QPushButton>(dialog, "okButton").isEnabled());
    Child<QLineEdit>(dialog, "faceEdit").clear();
    Child<QLineEdit>(dialog, "faceEdit").insert(QStringLiteral("ｍｓ ゴシック"));
    EXPECT_TRUE(Child<QPushButton>(dialog, "okButton").isEnabled())
        << "names compare as Windows compares them, without case";
    // The result carries the list's spelling with its capitals and not the lower case letters as
    // typed.
    EXPECT_EQ(dialog.selectedFont().Face, QStringLiteral("ＭＳ ゴシック"));
    // The item's own face is not among the offered ones and takes a row of its own ahead of them,
    // so a face at index i of offered stands in row i + 1.
    Child<QListWidget>(dialog, "faceList").setCurrentRow(offered.indexOf(QStringLiteral("ＭＳ Ｐゴシック")) + 1);
    EXPECT_EQ(dialog.selectedFont().Face, QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST(ItemFontDialogTest, CertificateFacesComeFirst)
{
    const struct {
        // The region at the end matters: of two otherwise equal Noto Serif names, the one for JP
        // counts as Mincho and the one for SC does not. A serif face such as DejaVu Serif is not
        // enough either.
        const char* face;
        CertificateFaceKind kind;
    } kinds[] = {
        {"ＭＳ 明朝", CertificateFaceKind::Mincho},         {"IPAPMincho", CertificateFaceKind::Mincho},
        {"Noto Serif CJK JP", CertificateFaceKind::Mincho}, {"Noto Serif CJK SC", CertificateFaceKind::Other},
        {"KouzanBrushFont", CertificateFaceKind::Brush},    {"HG正楷書体-PRO", CertificateFaceKind::Brush},
        {"AoyagiSosekiFont2", CertificateFaceKind::Brush},  {"ＭＳ ゴシック", CertificateFaceKind::Other},
        {"DejaVu Serif", CertificateFaceKind::Other},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(CertificateFaceKindOf(QString::fromUtf8(c.face)), c.kind) << c.face;

    const QStringList windows{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")};
    const QStringList installed{QStringLiteral("DejaVu Sans"),      QStringLiteral("KouzanBrushFont"),
                                QStringLiteral("IPAMincho"),        QStringLiteral("ｍｓ 明朝"),
                                QStringLiteral("IPAGothic"),        QStringLiteral("IPAMincho"),
                                QStringLiteral("Noto Serif CJK JP")};
    // Nine names go in and seven come out: IPAMincho is listed twice, and ｍｓ 明朝 is ＭＳ 明朝 in lower
    // case. The order is Mincho, then brush faces, then the rest, with the Windows face ahead of
    // the installed ones of its kind.
    EXPECT_EQ(
        OrderedFontFaces(windows, installed),
        (QStringList{QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP"),
                     QStringLiteral("KouzanBrushFont"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("DejaVu Sans"),
                     QStringLiteral("IPAGothic")}));

    // As installed here: the certificate faces before the first gothic.
    const QStringList offered = OfferedFontFaces();
    const qsizetype gothic = offered.indexOf(QStringLiteral("ＭＳ ゴシック"));
    // Also rules out -1 for a missing entry, with which the loop below would run zero times and
    // check nothing.
    ASSERT_GT(gothic, 1);
    for (qsizetype i = 0; i < gothic; ++i)
        EXPECT_NE(CertificateFaceKindOf(offered[i]), CertificateFaceKind::Other) << offered[i].toStdString();
    // Depends on the machine, so this is checked just where the brush font is installed.
    if (QFontDatabase::families().contains(QStringLiteral("KouzanBrushFont"))) {
        EXPECT_LT(offered.indexOf(QStringLiteral("KouzanBrushFont")), gothic);
    }
}

// The editor needs a canvas and a model, no designer window: the lock
// is its own and is announced, drags and retyped texts change the canvas
// and the layout, and undo takes them back.
TEST(EditorOnACanvas, WorksWithoutTheDesignerWindow)
{
    ClientMouse::DropGrabNotes();
    IniData ini;
    ini.SchoolLine = QStringLiteral("第一中学校");
    CertificateLayout layout;
    AppointeeTable table;
    CertificateModel model(ini, table, layout);
    CertificateCanvas canvas(ini, layout);
    const CanvasBinding binding(canvas, model); // the canvas shows the model after every change
    ScriptedPrompts prompts;
    const QStringList& errors = prompts.told;
    // Declared last and so destroyed first: the editor works on the canvas, the model and the
    // prompts, which must all outlive it. The model and the canvas in turn share the ini and the
    // layout above.
    LayoutEditor editor(canvas, model, prompts);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));

    QSignalSpy lock(&editor, &LayoutEditor::lockChanged);
    EXPECT_TRUE(editor.isLocked());
    editor.toggleEditLock();
    EXPECT_FALSE(editor.isLocked());
    ASSERT_EQ(lock.count(), 1);
    // The signal carries the new state, and false means unlocked. One toggle must announce itself
    // exactly once.
    EXPECT_FALSE(lock.at(0).at(0).toBool());

    const auto namePos = [&canvas] { return canvas.textRect(CertificateText::Name).topLeft(); };
    const QPoint start = namePos();
    // Here the canvas is a window of its own, so the events go to its native window and reach it
    // along the usual path, without the fixture's mouse helpers.
    QTest::mousePress(canvas.windowHandle(), Qt::LeftButton, {}, start + QPoint(10, 5));
    EXPECT_TRUE(canvas.dragFrame()->isVisible());
    QTest::mouseMove(canvas.windowHandle(), start + QPoint(30, 25));
    QTest::mouseRelease(canvas.windowHandle(), Qt::LeftButton, {}, start + QPoint(30, 25));
    // Grabbed at (10, 5) and let go at (30, 25) from the old corner, so the label moves by (20,
    // 20).
    EXPECT_EQ(namePos(), start + QPoint(20, 20));
    EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, start + QPoint(20, 20));
    EXPECT_FALSE(canvas.dragFrame()->isVisible());

    editor.openInPlaceEditor(EditableText::School);
    ASSERT_NE(editor.inPlaceEditor(), nullptr);
    EXPECT_EQ(editor.inPlaceEditor()->text(), QStringLiteral("第一中学校"));
    editor.inPlaceEditor()->setText(QStringLiteral("第二中学校"));
    QTest::keyClick(editor.inPlaceEditor(), Qt::Key_Return);
    EXPECT_EQ(editor.inPlaceEditor(), nullptr);
    EXPECT_EQ(model.text(EditableText::School), QStringLiteral("第二中学校"));

    editor.openInPlaceEditor(EditableText::Body);
    editor.inPlaceEditor()->setText(QStringLiteral("本文"));
    // False reports that the text was warned about and not that it was refused: the checks below
    // find the body changed and an undo step made.
    EXPECT_FALSE(editor.commitInPlaceEdit()) << "no place for the post";
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ini.BodyText, QStringLiteral("本文"));

    // The move, the school and the body, one step each. Undo runs backwards, so two steps bring
    // the school's old text back and the third returns the label.
    EXPECT_EQ(editor.undoStack()->count(), 3);
    editor.undoStack()->undo();
    editor.undoStack()->undo();
    EXPECT_EQ(model.text(EditableText::School), QStringLiteral("第一中学校"));
    editor.undoStack()->undo();
    EXPECT_EQ(namePos(), start);
    EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, start);
    ClientMouse::KeepGrabNotes();
}

// Writing direction and the certificate's orientation: one undo step each,
// shown on the canvas as they will print, and back again.
TEST_F(Editing, DirectionAndOrientationAreUndoneAndRedone)
{
    unlock();
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    const auto vertical = [](LayoutFont font) {
        font.Vertical = true;
        return font;
    };
    const auto rightClick = [this](QPoint point) {
        press(point, Qt::RightButton);
        release(point, Qt::RightButton);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        // Called twice, after the change and again after redo, so it may just look at the state
        // and must not change anything.
        std::function<void()> checkAfter;
    } cases[] = {
        {"vertical name",
         [&] {
             // The answer is made from the item's present font with the direction alone changed,
             // so any other difference in the layout would come from the editor.
             fontAnswer = vertical(layout.Labels[CertificateText::Name].Font);
             rightClick(at(CertificateText::Name));
         },
         [&] {
             EXPECT_TRUE(layout.Labels[CertificateText::Name].Font.Vertical);
             const QRect name = canvas.textRect(CertificateText::Name);
             EXPECT_GT(name.height(), 3 * name.width()) << "a column on the canvas";
             EXPECT_EQ(name.topLeft(), layout.Labels[CertificateText::Name].Pos);
         }},
        {"vertical date",
         [&] {
             fontAnswer = vertical(layout.DateLabels[DatePart::Era].Font);
             rightClick(atDateText(QStringLiteral("年")));
         },
         [&] {
             for (DatePart part : kDateParts)
                 EXPECT_TRUE(layout.DateLabels[part].Font.Vertical) << int(part);
             EXPECT_EQ(layout.DateNumerals, Numerals::Kanji) << "kanji for a vertical date";
             EXPECT_TRUE(canvas.drawing().Date.Vertical);
             // The date is drawn as one text down a column, so 年 must be found in the drawn text
             // itself and not in a label beside it.
             EXPECT_TRUE(canvas.drawing().DateText.contains(QStringLiteral("年"))) << "the date as it prints";
             EXPECT_GT(canvas.dateRect().height(), 5 * canvas.dateRect().width());
         }},
        {"vertical term",
         [&] {
             fontAnswer = vertical(layout.Term.Font);
             rightClick(atTerm());
         },
         [&] {
             EXPECT_TRUE(layout.Term.Font.Vertical);
             EXPECT_TRUE(canvas.drawing().Term.Vertical);
             EXPECT_GT(canvas.termRect().height(), canvas.termRect().width());
             EXPECT_EQ(canvas.drawing().TermText, ShownTerm(*window));
         }},
        {"portrait", [&] { Child<QAction>(*window, "portraitAction").trigger(); },
         [&] {
             EXPECT_EQ(layout.Orientation, PageOrientation::Portrait);
             EXPECT_EQ(canvas.size(), QSize(364, 541));
             EXPECT_EQ(window->centralWidget()->size(), QSize(364, 541));
             // The certificate starts 29 pixels down, below the tool bar, and 29 + 512 makes up
             // the canvas's height of 541.
             EXPECT_EQ(canvas.drawing().BackgroundRect, QRect(0, 29, 364, 512));
             EXPECT_TRUE(Child<QAction>(*window, "portraitAction").isChecked());
             // The printer has to follow the layout, or the sheet would come out the other way
             // round from what the canvas shows. The check after undo looks at the printer for the
             // same reason.
             EXPECT_EQ(printers.Printer().pageLayout().orientation(), QPageLayout::Portrait);
             // The term (x 368) and the seal (x 384) would be off the certificate:
             // each comes just inside its right edge, whole as it is drawn.
             EXPECT_EQ(layout.Term.Pos, QPoint(364 - canvas.termRect().width(), 72));
             EXPECT_EQ(layout.SealPos, QPoint(364 - layout.SealSize.width(), 288));
             EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, QPoint(159, 101)) << "the others stay";
         }},
        {"B4 paper", [&] { Child<QAction>(*window, "paperB4Action").trigger(); },
         [&] {
             EXPECT_EQ(layout.Paper, PaperSize::B4);
             EXPECT_TRUE(Child<QAction>(*window, "paperB4Action").isChecked());
             EXPECT_FALSE(Child<QAction>(*window, "paperA4Action").isChecked());
             // Japanese B4 and not the ISO size of the same name, which is smaller.
             EXPECT_TRUE(printers.Printer().pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::JisB4)));
             EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, QPoint(159, 101)) << "the items stay";
         }},
        {"whole sheet", [&] { Child<QAction>(*window, "sheetPlacementAction").trigger(); },
         [&] {
             EXPECT_EQ(layout.Fit, Placement::Sheet);
             EXPECT_TRUE(Child<QAction>(*window, "sheetPlacementAction").isChecked());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CertificateLayout before = layout;
        const QSize canvasBefore = canvas.size();
        // Uses index() and not count(), because each round ends undone and its step stays on the
        // stack until the next change replaces it. In the second round the count is 1 before and
        // after the change, while the index goes from 0 to 1.
        const int steps = editor->undoStack()->index();
        c.change();
        ASSERT_EQ(editor->undoStack()->index(), steps + 1);
        const CertificateLayout after = layout;
        c.checkAfter();

        editor->undoAction()->trigger();
        EXPECT_EQ(layout, before);
        EXPECT_EQ(canvas.size(), canvasBefore);
        // Every round starts from and returns to the window's first state, so these checks hold
        // for all the cases, whichever one has just been undone.
        EXPECT_FALSE(canvas.drawing().Date.Vertical);
        EXPECT_FALSE(canvas.drawing().Term.Vertical);
        EXPECT_GT(canvas.termRect().width(), canvas.termRect().height());
        EXPECT_FALSE(Child<QAction>(*window, "portraitAction").isChecked());
        EXPECT_EQ(printers.Printer().pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_TRUE(Child<QAction>(*window, "paperA4Action").isChecked());
        EXPECT_FALSE(Child<QAction>(*window, "sheetPlacementAction").isChecked());
        EXPECT_TRUE(printers.Printer().pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));

        editor->redoAction()->trigger();
        EXPECT_EQ(layout, after);
        c.checkAfter();
        editor->undoAction()->trigger();
    }
}

// A vertical date is changed where it is drawn, as a horizontal one: a
// number clicked and typed (its limits, the month's last day), the era
// retyped; each change one undo step.
TEST_F(Editing, AVerticalDateIsEditedWhereItIsDrawn)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    for (LayoutItem& part : layout.DateLabels)
        part.Font.Vertical = true;
    layout.DateNumerals = Numerals::Kanji;
    layout.DatePanelPos = QPoint(120, 40); // the whole column on the certificate
    canvas.applyLayout();
    // The date as a data file brings it, outside undo.
    ini.Era = QStringLiteral("令和");
    ini.Year = 8;
    ini.Month = 12;
    ini.Day = 15;
    window->model().noteReplaced(CertificateModel::Part::Texts | CertificateModel::Part::Date);
    const EraDate before = canvas.shownDate();
    // Picks the number with a click, types the digits into the canvas and confirms with Return.
    // The digits go to the canvas itself, as no in-place editor is opened for a number.
    const auto typeInto = [&](DateField field, const QString& digits) {
        const QPoint number = atField(field);
        press(number);
        release(number);
        ASSERT_EQ(canvas.selectedDateField(), field);
        QTest::keyClicks(client, digits);
        QTest::keyClick(client, Qt::Key_Return);
    };

    // Picked and left with Esc: nothing changes.
    press(atField(DateField::Month));
    release(atField(DateField::Month));
    // Esc gives up the selection. Picking a number must not by itself count as a change, so no
    // undo step may appear.
    QTest::keyClick(client, Qt::Key_Escape);
    EXPECT_EQ(canvas.shownDate(), before);
    EXPECT_EQ(editor->undoStack()->count(), 0);

    // Locked or not; 2月 ends the day at the month's last.
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        const int steps = editor->undoStack()->index();
        if (!locked) {
            unlock();
            doubleClick(atDate(QPoint(3, 3)));
            ASSERT_NE(inPlaceEditor(), nullptr);
            EXPECT_EQ(inPlaceEditor()->text(), QStringLiteral("令和"));
            inPlaceEditor()->setText(QStringLiteral("平成"));
            QTest::keyClick(inPlaceEditor(), Qt::Key_Return);
        } else {
            // While locked the in-place editor does not open, so the era is set through the model.
            // That is one undo step as well, which keeps the count equal in both rounds.
            window->model().setText(EditableText::Era, QStringLiteral("平成"));
        }
        typeInto(DateField::Year, QStringLiteral("31"));
        typeInto(DateField::Day, QStringLiteral("31"));
        // The order matters. The day 31 is typed while the month is 12 and is valid; changing the
        // month to 2 then cuts it to 28, since the 31st year of 平成 is 2019 and no leap year.
        typeInto(DateField::Month, QStringLiteral("2"));
        const EraDate edited{QStringLiteral("平成"), 31, 2, 28};
        EXPECT_EQ(canvas.shownDate(), edited);
        EXPECT_EQ(canvas.drawing().DateText, QStringLiteral("平成三十一年二月二十八日"))
            << canvas.drawing().DateText.toStdString();
        const int made = editor->undoStack()->index() - steps;
        // The day cut by the change of month belongs to the month's step. Were it a step of its
        // own there would be five, and one undo would leave a mixed date.
        EXPECT_EQ(made, 4) << "one step for the era and one for each number";
        for (int i = 0; i < made; ++i)
            editor->undoAction()->trigger();
        EXPECT_EQ(canvas.shownDate(), before);
        for (int i = 0; i < made; ++i)
            editor->redoAction()->trigger();
        EXPECT_EQ(canvas.shownDate(), edited);
        // Leaves the date as it was before, so that the next round starts from the same one.
        for (int i = 0; i < made; ++i)
            editor->undoAction()->trigger();
    }
}

TEST_F(Editing, AVerticalDateShowsAndMovesAtTheEraLabel)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    for (LayoutItem& part : layout.DateLabels)
        part.Font.Vertical = true;
    // The column hangs from the era label and not from the panel. With the panel at (120, 225) it
    // starts at (140, 60), well above the panel's own place.
    layout.DateLabels[DatePart::Era].Pos = QPoint(20, -165); // above the panel's place
    canvas.applyLayout();
    const auto columnAt = [&] { return canvas.dateRect().topLeft(); };
    const QPoint panel = layout.DatePanelPos;
    EXPECT_EQ(columnAt(), panel + QPoint(20, -165));
    EXPECT_GT(canvas.dateRect().height(), 5 * canvas.dateRect().width()) << "one column, all of it";

    unlock();
    // Taken 30 pixels down the column, still above the panel's place, so the date must react to
    // the mouse where it is drawn and not where its panel lies.
    const QPoint grab = atDate(QPoint(5, 30));
    drag(grab, grab + QPoint(10, 6));
    EXPECT_EQ(layout.DatePanelPos, panel + QPoint(10, 6));
    // The drag changed the panel's place by (10, 6) and left the era's offset alone, so the column
    // keeps its distance from the panel.
    EXPECT_EQ(columnAt(), layout.DatePanelPos + QPoint(20, -165));
}

// The date's numbers are shown as they print, a day typed past the month's
// end is taken as the month's last with a note, and a date outside its era
// is warned of, whichever way the numbers come: in kanji or full-width from
// the input method.
TEST_F(Editing, TheDatesNumbersAsPrintedTheMonthsLastDayAndTheEra)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    layout.DateNumerals = Numerals::Kanji;
    canvas.applyLayout();
    window->model().setDate({QStringLiteral("令和"), 8, 2, 10});
    EXPECT_EQ(canvas.drawing().DateText, QStringLiteral("令和八年二月十日"));
    const auto pick = [&](DateField field) {
        press(atField(field));
        release(atField(field));
        ASSERT_EQ(canvas.selectedDateField(), field);
    };
    // Delivers finished text as an input method does, in one event and without key presses. Kanji
    // and full-width digits reach the canvas this way.
    const auto commit = [&](const QString& text) {
        QInputMethodEvent typing;
        typing.setCommitString(text);
        QApplication::sendEvent(client, &typing);
    };
    pick(DateField::Day);
    commit(QStringLiteral("三十一"));
    QTest::keyClick(client, Qt::Key_Tab);
    // 三十一 is read as 31. February of the eighth year of 令和, which is 2026, has 28 days, so Tab
    // takes the number as 28, and the note says so.
    EXPECT_EQ(canvas.shownDate(), (EraDate{QStringLiteral("令和"), 8, 2, 28}));
    EXPECT_EQ(canvas.drawing().DateText, QStringLiteral("令和八年二月二十八日"));
    EXPECT_TRUE(canvas.lastDateNote().contains(QStringLiteral("28日にしました")))
        << canvas.lastDateNote().toStdString();

    layout.DateNumerals = Numerals::FullWidth;
    canvas.applyLayout();
    window->model().setDate({QStringLiteral("令和"), 1, 4, 7});
    // The first year of an era is written 元年 and not with the digit 1, while the month and the day
    // appear as full-width digits.
    EXPECT_EQ(canvas.drawing().DateText, QStringLiteral("令和元年４月７日"));
    EXPECT_TRUE(canvas.lastDateNote().contains(QStringLiteral("令和元年5月1日"))) << "令和 began on 2019-05-01";
    pick(DateField::Month);
    // Moving the month from 4 to 5 gives 7 May, after the era's first day, so the warning must
    // disappear by itself when the number is taken.
    commit(QStringLiteral("５"));
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_TRUE(canvas.lastDateNote().isEmpty()) << "令和元年5月7日 is within 令和";
    EXPECT_EQ(canvas.shownDate(), (EraDate{QStringLiteral("令和"), 1, 5, 7}));
}

// Typed with an input method, the date's numbers get the candidate list
// under the number being typed: the canvas takes input-method text only
// while a number is selected, and tells the input method that number's box
// each time the selection moves or the number is drawn anew.
TEST_F(Editing, TheInputMethodIsToldWhereTheSelectedNumberIs)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    window->model().setDate({QStringLiteral("令和"), 8, 1, 5});
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    // What the input method was told each time it was asked to look again.
    QList<QRect> told;
    // The handler uses local variables of this test by reference, while the input method lives as
    // long as the application. It must therefore be disconnected before the test ends.
    const auto connection = QObject::connect(inputMethod, &QInputMethod::cursorRectangleChanged,
                                             [&] { told.append(inputMethod->cursorRectangle().toRect()); });
    const auto inWindow = [&](DateField field) {
        const QRect box = canvas.dateFieldRect(field);
        // The canvas gives the number's box in its own coordinates and the input method answers in
        // the window's, so the box is mapped before the two are compared.
        return QRect(canvas.mapTo(window.get(), box.topLeft()), box.size());
    };
    const auto expectToldOf = [&](DateField field, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(canvas.inputMethodQuery(Qt::ImEnabled).toBool());
        EXPECT_EQ(canvas.inputMethodQuery(Qt::ImCursorRectangle).toRect(), canvas.dateFieldRect(field));
        ASSERT_FALSE(told.isEmpty()) << "the input method is asked to look again";
        EXPECT_EQ(told.last(), inWindow(field));
        // Emptied after each check, so the next one needs a fresh notice and cannot pass on an old
        // one.
        told.clear();
    };
    EXPECT_FALSE(canvas.inputMethodQuery(Qt::ImEnabled).toBool()) << "no number selected";
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        for (LayoutItem& part : layout.DateLabels)
            part.Font.Vertical = vertical;
        canvas.applyLayout();
        // Laying out anew may already have caused notices. They are dropped, so that the first
        // check counts what the click brings.
        told.clear();
        press(atField(DateField::Year));
        release(atField(DateField::Year));
        ASSERT_EQ(canvas.selectedDateField(), DateField::Year);
        expectToldOf(DateField::Year, "clicked");
        QTest::keyClick(client, Qt::Key_Right);
        ASSERT_EQ(canvas.selectedDateField(), DateField::Month);
        expectToldOf(DateField::Month, "moved with the arrow key");
        QInputMethodEvent typing;
        typing.setCommitString(QStringLiteral("１２"));
        QApplication::sendEvent(client, &typing);
        // The full-width １２ is taken over at once, with the number still selected. It is therefore
        // drawn anew, perhaps with another width, and its box has to be reported again.
        ASSERT_EQ(canvas.shownDate().Month, 12);
        expectToldOf(DateField::Month, "the number typed");
        QTest::keyClick(client, Qt::Key_Escape);
        EXPECT_FALSE(canvas.inputMethodQuery(Qt::ImEnabled).toBool()) << "the selection is gone";
        // Puts the date back so that the vertical round starts with the same numbers as the
        // horizontal one.
        window->model().setDate({QStringLiteral("令和"), 8, 1, 5});
    }
    QObject::disconnect(connection);
}

// The date's numbers from the keyboard alone: the certificate has the keys
// from the start; Tab picks the era-year, Shift+Tab the day, the arrow keys
// go from number to number, and Tab or Esc leaves the date.
TEST_F(Editing, TheDatesNumbersAreReachedFromTheKeyboard)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    EXPECT_EQ(QApplication::focusWidget(), client) << "the certificate takes the keys when the window opens";
    using Keys = QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const struct {
        const char* what;
        Keys keys;
        std::optional<DateField> selected;
    } cases[] = {
        {"Tab", {{Qt::Key_Tab, {}}}, DateField::Year},
        {"Shift+Tab", {{Qt::Key_Backtab, Qt::ShiftModifier}}, DateField::Day},
        {"Tab with Shift", {{Qt::Key_Tab, Qt::ShiftModifier}}, DateField::Day},
        {"Tab, right twice", {{Qt::Key_Tab, {}}, {Qt::Key_Right, {}}, {Qt::Key_Right, {}}}, DateField::Day},
        {"Shift+Tab, left", {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Left, {}}}, DateField::Month},
        {"Tab twice leaves the date", {{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}}, std::nullopt},
        {"Tab, Esc", {{Qt::Key_Tab, {}}, {Qt::Key_Escape, {}}}, std::nullopt},
        {"Ctrl+Tab is not the date's", {{Qt::Key_Tab, Qt::ControlModifier}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before has selected, since Tab does one thing with a number
        // selected and another without.
        canvas.selectDateField(std::nullopt);
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(client, key, modifiers);
        EXPECT_EQ(canvas.selectedDateField(), c.selected);
    }
    // A number reached so is typed into as a clicked one is.
    window->model().setDate({QStringLiteral("令和"), 8, 1, 5});
    canvas.selectDateField(std::nullopt);
    QTest::keyClick(client, Qt::Key_Tab);
    QTest::keyClick(client, Qt::Key_Right);
    QTest::keyClicks(client, QStringLiteral("11"));
    // From the year, Right has gone to the month. This Tab both takes the typed 11 and leaves the
    // date, so the day stays 5 and no number is selected afterwards.
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(canvas.shownDate(), (EraDate{QStringLiteral("令和"), 8, 11, 5}));
    EXPECT_FALSE(canvas.selectedDateField().has_value());
}

// The term's list: a click on the term opens it, locked or not; a term of
// one's own is typed over the term; a vertical term the same.
TEST_F(Editing, TheTermIsPickedOrTypedWhereItIsDrawn)
{
    auto& canvas = Child<CertificateCanvas>(*window, "certificateCanvas");
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        layout.Term.Font.Vertical = vertical;
        canvas.applyLayout();
        press(atTerm());
        release(atTerm());
        auto* menu = qobject_cast<QMenu*>(openedPopup());
        ASSERT_NE(menu, nullptr);
        QStringList choices;
        // Separators have no text of their own and would add empty entries to the list.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                choices << action->text();
        EXPECT_EQ(choices, (QStringList{QStringLiteral("１学期"), QStringLiteral("２学期"), QStringLiteral("３学期"),
                                        QStringLiteral("（なし）"), QStringLiteral("入力する(&E)...")}));
        // Choosing to type opens the in-place editor over the term even while locked, which a
        // double click on another text does not do.
        Child<QAction>(*menu, "typeTermAction").trigger();
        menu->close();
        ASSERT_NE(inPlaceEditor(), nullptr);
        inPlaceEditor()->setText(QStringLiteral("後期"));
        QTest::keyClick(inPlaceEditor(), Qt::Key_Return);
        EXPECT_EQ(ShownTerm(*window), QStringLiteral("後期"));
        EXPECT_EQ(canvas.drawing().TermText, QStringLiteral("後期"));
        EXPECT_EQ(ini.Term, QStringLiteral("後期")) << "in the model at once";

        // The empty term prints nothing and can still be clicked.
        press(atTerm());
        release(atTerm());
        menu = qobject_cast<QMenu*>(openedPopup());
        ASSERT_NE(menu, nullptr);
        // The choices are numbered from 0, so termChoice3 is the fourth entry, the empty term.
        Child<QAction>(*menu, "termChoice3").trigger();
        menu->close();
        EXPECT_TRUE(ShownTerm(*window).isEmpty());
        // The term's area must keep a size with no text in it, or there would be nothing left to
        // click for choosing another term.
        EXPECT_FALSE(canvas.termRect().isEmpty());
        // Sets a term again, so the vertical round begins with something drawn.
        TypeTerm(*window, QStringLiteral("１学期"));
        EXPECT_EQ(ShownTerm(*window), QStringLiteral("１学期"));
    }
}

TEST(ItemFontDialogTest, TheVerticalSwitchStartsFromTheItem)
{
    for (bool vertical : {false, true}) {
        LayoutFont start;
        start.Face = QStringLiteral("ＭＳ 明朝");
        start.Vertical = vertical;
        ItemFontDialog dialog(start, {});
        EXPECT_EQ(dialog.verticalBox->isChecked(), vertical);
        EXPECT_EQ(dialog.selectedFont(), start);
        dialog.verticalBox->setChecked(!vertical);
        // The switch is turned to the opposite of its start, so both directions of the change are
        // covered and a result that merely repeats the start would fail.
        EXPECT_EQ(dialog.selectedFont().Vertical, !vertical);
    }
}

// The sample is written the way the item will be: a column when 縦書き is
// on, a line when it is off, following the switch.
TEST(ItemFontDialogTest, TheSampleFollowsTheWritingDirection)
{
    LayoutFont start;
    start.Face = QStringLiteral("ＭＳ 明朝");
    ItemFontDialog dialog(start, {});
    // Asks for the size hint at each call, since it changes with the switch. The hint and not the
    // widget's size is used because the dialog is not shown here and has not been laid out.
    auto shape = [&] { return dialog.sample->sizeHint(); };
    EXPECT_FALSE(dialog.sample->isVertical());
    EXPECT_GT(shape().width(), shape().height());
    dialog.verticalBox->setChecked(true);
    EXPECT_TRUE(dialog.sample->isVertical());
    EXPECT_GT(shape().height(), shape().width());
    dialog.verticalBox->setChecked(false);
    EXPECT_FALSE(dialog.sample->isVertical());
}

} // namespace
