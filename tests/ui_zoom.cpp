// The designer at 150 % and 200 %: the certificate is shown larger while the
// layout keeps designer pixels. Mouse and keys are sent through the window
// as the window system sends them.
#include "designer/DesignerWindow.h"
#include "designer/LayoutEditor.h"
#include "widgets/VerticalLabel.h"
#include "data/TextCodec.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "layout/ViewZoom.h"
#include "print/PrinterSession.h"
#include "support/Files.h"
#include "support/ClientMouse.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

using namespace tsubasa;
using namespace test_support;

namespace {

class Zoomed : public ::testing::Test, protected ClientMouse
{
protected:
    static void SetUpTestSuite() { DropGrabNotes(); }
    static void TearDownTestSuite() { KeepGrabNotes(); }
    QWidget* mouseClient() const override { return canvas; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TSUBASA_HOME", home.path().toUtf8());
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("TSUBASA_HOME");
    }

    QString homeFile(const QString& name) const { return QDir(home.path()).filePath(name); }

    // Starts the designer with the settings' zoom line ("Zoom=200"; none: no key).
    void start(const QString& zoomLine)
    {
        window.reset();
        ini = IniData();
        layout = CertificateLayout();
        QStringList lines{QStringLiteral("[Window]"), QStringLiteral("Left=10"), QStringLiteral("Top=10")};
        if (!zoomLine.isEmpty())
            lines << zoomLine;
        ASSERT_TRUE(WriteCp932Lines(homeFile(QStringLiteral("tsubasa.ini")), lines));
        startAgain();
    }
    // Starts the designer on the settings and layout as they are in the home folder.
    void startAgain()
    {
        window.reset();
        ini = IniData();
        layout = CertificateLayout();
        window = std::make_unique<DesignerWindow>(ini, table, layout, printers, prompts);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        canvas = &Child<CertificateCanvas>(*window, "certificateCanvas");
        editor = &Child<LayoutEditor>(*window, "layoutEditor");
        atStart = layout;
    }
    void closeWindow()
    {
        window->close();
        window.reset();
    }
    void unlock()
    {
        if (editor->isLocked())
            Child<QAction>(*window, "editLockAction").trigger();
        ASSERT_FALSE(editor->isLocked());
    }

    QLabel* label(CertificateText text) const { return &CertificateLabel(*window, text); }
    QScrollArea& view() const { return Child<QScrollArea>(*window, "certificateScroller"); }
    // The window lies on its screen and every part of the certificate can
    // be reached: all of it is shown, or the scroll bars go over the rest.
    void expectWholeCertificateReachable() const
    {
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
        const QSize shown = view().viewport()->size();
        EXPECT_EQ(view().horizontalScrollBar()->maximum(), std::max(0, canvas->width() - shown.width()));
        EXPECT_EQ(view().verticalScrollBar()->maximum(), std::max(0, canvas->height() - shown.height()));
        if (canvas->width() <= shown.width() && canvas->height() <= shown.height()) {
            EXPECT_EQ(window->centralWidget()->size(), canvas->size()) << "no room around the certificate";
        }
    }
    QStringList settingsLines() const { return FileLines(homeFile(QStringLiteral("tsubasa.ini"))); }

    ScriptedPrompts prompts;
    QTemporaryDir home;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    CertificateLayout atStart;
    PrinterSession printers;
    std::unique_ptr<DesignerWindow> window;
    CertificateCanvas* canvas = nullptr;
    LayoutEditor* editor = nullptr;
};

// Every item of the certificate, the tool bar and the canvas are shown at
// the zoom; the layout itself is not touched.
TEST_F(Zoomed, TheCertificateIsShownLargerAndTheLayoutStaysAsItWas)
{
    CertificateLayout at100;
    for (int percent : {100, 150, 200}) {
        SCOPED_TRACE(percent);
        start(QStringLiteral("Zoom=%1").arg(percent));
        EXPECT_EQ(canvas->zoom(), percent);
        EXPECT_TRUE(Child<QAction>(*window, QStringLiteral("zoom%1Action").arg(percent)).isChecked());
        EXPECT_EQ(canvas->size(), ToShown(QSize(kClientWidth, kClientHeight), percent));
        EXPECT_EQ(ToolBar(*window).geometry(), QRect(0, 0, canvas->width(), ToShown(kToolBarHeight, percent)));
        EXPECT_EQ(ToolBar(*window).iconSize(), ToShown(QSize(20, 20), percent));
        for (CertificateText text : kCertificateTexts) {
            EXPECT_EQ(label(text)->pos(), ToShown(layout.Labels[text].Pos, percent)) << int(text);
            EXPECT_EQ(label(text)->font().pixelSize(), ToShown(std::abs(layout.Labels[text].Font.Height), percent));
        }
        EXPECT_EQ(DatePanel(*window).geometry(), ToShown(QRect(layout.DatePanelPos, layout.DatePanelSize), percent));
        EXPECT_EQ(YearSpin(*window).geometry(), ToShown(QRect(58, 9, 50, 24), percent));
        EXPECT_EQ(SealImage(*window).geometry(), ToShown(QRect(layout.SealPos, layout.SealSize), percent));
        EXPECT_EQ(BackgroundImage(*window).geometry(), ToShown(layout.BackgroundRect, percent));
        EXPECT_EQ(TermBox(*window).pos(), ToShown(layout.Term.Pos, percent));
        if (percent == 100)
            at100 = layout;
        EXPECT_EQ(layout, at100) << "nothing of the layout changes";
        // The window takes the canvas's size, as far as the screen holds
        // it, and is not resized by hand.
        expectWholeCertificateReachable();
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
    }
}

// A drag by real mouse events lands on the whole designer pixel nearest to
// where the item's corner is let go, whatever the zoom.
TEST_F(Zoomed, ADragLandsOnTheNearestWholeDesignerPixel)
{
    const struct {
        int percent;
        QPoint shownWay;    // how far the mouse goes on the screen
        QPoint designerWay; // how far the name goes in the layout
    } cases[] = {
        {100, {50, 30}, {50, 30}},  {150, {75, 45}, {50, 30}},     {200, {100, 60}, {50, 30}},
        {200, {101, 61}, {51, 31}}, {200, {-99, -59}, {-49, -29}}, {150, {76, 44}, {51, 30}},
        {150, {-31, 2}, {-20, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% by " << c.shownWay.x() << "," << c.shownWay.y());
        start(QStringLiteral("Zoom=%1").arg(c.percent));
        unlock();
        const QPoint name = atStart.Labels[CertificateText::Name].Pos;
        const QPoint from = on(label(CertificateText::Name));
        drag(from, from + c.shownWay);
        // The corner was shown at ToShown(name); where it is let go, back in designer pixels.
        EXPECT_EQ(layout.Labels[CertificateText::Name].Pos,
                  ToDesigner(ToShown(name, c.percent) + c.shownWay, c.percent));
        EXPECT_EQ(layout.Labels[CertificateText::Name].Pos, name + c.designerWay);
        EXPECT_EQ(label(CertificateText::Name)->pos(), ToShown(name + c.designerWay, c.percent));
        EXPECT_FALSE(DragFrame(*window).isVisible());
    }
}

// The date panel (its frame margin) and the seal land the same way; undo
// and redo move them on the zoomed canvas.
TEST_F(Zoomed, TheDatePanelAndTheSealMoveAndAreUndone)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    const QPoint panel = on(&DatePanel(*window), QPoint(4, 4));
    drag(panel, panel + QPoint(40, 20));
    EXPECT_EQ(layout.DatePanelPos, atStart.DatePanelPos + QPoint(20, 10));
    // Grabbed well inside: the frame is under the mouse at each step.
    const QPoint seal = on(&SealImage(*window), QPoint(10, 10));
    drag(seal, seal - QPoint(21, 0));
    EXPECT_EQ(layout.SealPos, atStart.SealPos - QPoint(10, 0)) << "10.5 rounds up to -10";
    EXPECT_EQ(SealImage(*window).pos(), ToShown(layout.SealPos, 200));
    editor->undoAction()->trigger();
    editor->undoAction()->trigger();
    EXPECT_EQ(layout, atStart);
    EXPECT_EQ(DatePanel(*window).pos(), ToShown(atStart.DatePanelPos, 200));
    editor->redoAction()->trigger();
    EXPECT_EQ(DatePanel(*window).pos(), ToShown(atStart.DatePanelPos + QPoint(20, 10), 200));
}

TEST_F(Zoomed, AnArrowKeyNudgesOneDesignerPixel)
{
    for (int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        start(QStringLiteral("Zoom=%1").arg(percent));
        unlock();
        const QPoint seal = on(&SealImage(*window));
        press(seal);
        release(seal);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(1, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(1, 10));
        EXPECT_EQ(SealImage(*window).pos(), ToShown(atStart.SealPos + QPoint(1, 10), percent));
    }
}

// The same drag on the screen scaled by the zoom writes the same layout
// file as at 100 %.
TEST_F(Zoomed, TheLayoutFileIsTheSameAtEveryZoom)
{
    QByteArray at100;
    for (int percent : {100, 150, 200}) {
        SCOPED_TRACE(percent);
        QFile::remove(homeFile(kNowLayoutFile));
        start(QStringLiteral("Zoom=%1").arg(percent));
        unlock();
        const QPoint from = on(label(CertificateText::Body));
        drag(from, from + ToShown(QPoint(-40, 22), percent));
        const QPoint seal = on(&SealImage(*window));
        press(seal);
        release(seal);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        closeWindow();
        const QByteArray written = FileBytes(homeFile(kNowLayoutFile));
        ASSERT_FALSE(written.isEmpty());
        if (percent == 100)
            at100 = written;
        else
            EXPECT_EQ(written, at100);
    }
}

// The zoom is kept in the settings and comes back at the next start; a
// value the program does not know is 100 %. A file that never had the key
// gets none while the zoom stays 100 %.
TEST_F(Zoomed, TheZoomIsKeptInTheSettings)
{
    start(QString());
    EXPECT_EQ(canvas->zoom(), 100);
    closeWindow();
    for (const QString& line : settingsLines())
        EXPECT_FALSE(line.startsWith(QLatin1String("Zoom"))) << line.toStdString();

    startAgain();
    Child<QAction>(*window, "zoom150Action").trigger();
    EXPECT_EQ(canvas->zoom(), 150);
    closeWindow();
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Zoom=150")));
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Left=10"))) << "the window's place stays";
    startAgain();
    EXPECT_EQ(canvas->zoom(), 150);
    EXPECT_TRUE(Child<QAction>(*window, "zoom150Action").isChecked());
    Child<QAction>(*window, "zoom100Action").trigger();
    closeWindow();
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Zoom=100"))) << "a key once written is kept up to date";

    for (const char* bad : {"Zoom=175", "Zoom=abc", "Zoom=", "Zoom=-200", "Zoom=20000000000"}) {
        SCOPED_TRACE(bad);
        start(QString::fromLatin1(bad));
        EXPECT_EQ(canvas->zoom(), 100);
        EXPECT_TRUE(Child<QAction>(*window, "zoom100Action").isChecked());
        closeWindow();
        EXPECT_TRUE(settingsLines().contains(QStringLiteral("Zoom=100")));
    }
    start(QStringLiteral("zoom= fit "));
    EXPECT_TRUE(Child<QAction>(*window, "zoomFitAction").isChecked());
    closeWindow();
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("Zoom=Fit")));
}

// Ctrl++ and Ctrl+- go through the steps and stop at their ends; Ctrl+0 is 100 %.
TEST_F(Zoomed, TheZoomKeysStepThroughTheZooms)
{
    start(QString());
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window.get(), k, modifiers);
        return canvas->zoom();
    };
    EXPECT_EQ(key(Qt::Key_Plus), 150);
    EXPECT_EQ(key(Qt::Key_Equal), 200);
    EXPECT_EQ(key(Qt::Key_Plus), 200);
    EXPECT_EQ(key(Qt::Key_Minus), 150);
    EXPECT_EQ(key(Qt::Key_Minus), 100);
    EXPECT_EQ(key(Qt::Key_Minus), 100);
    EXPECT_EQ(key(Qt::Key_Plus), 150);
    EXPECT_EQ(key(Qt::Key_0), 100);
    EXPECT_TRUE(Child<QAction>(*window, "zoom100Action").isChecked());
    EXPECT_EQ(layout, atStart);
}

// Fitted, the window is as large as its screen holds: one percent more
// would not fit. Turned to portrait it fits again, at a smaller zoom.
TEST_F(Zoomed, FittedTheWholeWindowLiesOnTheScreen)
{
    start(QString());
    Child<QAction>(*window, "zoomFitAction").trigger();
    const QSize available = window->screen()->availableGeometry().size();
    const auto checkFits = [&] {
        const int percent = canvas->zoom();
        EXPECT_EQ(percent, window->fitPercent());
        EXPECT_GE(percent, 100);
        const QSize nonClient = window->frameGeometry().size() - canvas->size();
        const QSize frame = window->frameGeometry().size();
        EXPECT_LE(frame.width(), available.width());
        EXPECT_LE(frame.height(), available.height());
        const QSize larger = ToShown(layout.ClientSize(), percent + 1) + nonClient;
        EXPECT_TRUE(larger.width() > available.width() || larger.height() > available.height());
    };
    checkFits();
    const int landscape = canvas->zoom();
    EXPECT_GT(landscape, 100) << "the test screen is larger than the designer";
    Child<QAction>(*window, "portraitAction").trigger();
    checkFits();
    EXPECT_LT(canvas->zoom(), landscape);
    EXPECT_EQ(canvas->size(), ToShown(ClientSizeFor(PageOrientation::Portrait), canvas->zoom()));
    editor->undoAction()->trigger();
    EXPECT_EQ(canvas->zoom(), landscape);
}

// At a zoom step the window is turned at that zoom.
TEST_F(Zoomed, ATurnKeepsTheZoom)
{
    start(QStringLiteral("Zoom=150"));
    Child<QAction>(*window, "portraitAction").trigger();
    EXPECT_EQ(canvas->zoom(), 150);
    EXPECT_EQ(canvas->size(), ToShown(ClientSizeFor(PageOrientation::Portrait), 150));
    expectWholeCertificateReachable();
}

// At 200 % the certificate is larger than the test screen (800 × 800): the
// window stays on the screen and scrolls, and the mouse works on the part
// scrolled into sight as anywhere.
TEST_F(Zoomed, ACertificateLargerThanTheScreenScrolls)
{
    start(QStringLiteral("Zoom=200"));
    const QSize available = window->screen()->availableGeometry().size();
    ASSERT_GT(canvas->height() + window->menuBar()->height(), available.height()) << "the test needs a small screen";
    expectWholeCertificateReachable();
    EXPECT_TRUE(view().verticalScrollBar()->isVisible());

    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->maximum());
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
    const QPoint corner = canvas->mapTo(view().viewport(), QPoint(canvas->width() - 1, canvas->height() - 1));
    EXPECT_TRUE(view().viewport()->rect().contains(corner)) << "the far corner is reached";

    unlock();
    const QPoint seal = on(&SealImage(*window), QPoint(10, 10));
    ASSERT_TRUE(view().viewport()->rect().contains(canvas->mapTo(view().viewport(), seal)));
    drag(seal, seal + QPoint(40, -20));
    EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(20, -10));

    // The body's edit box stays in what is seen of the certificate, its
    // caret with it, wherever the view is scrolled to.
    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->maximum() / 2);
    view().verticalScrollBar()->setValue(0);
    QLabel* body = label(CertificateText::Body);
    const QPoint onBody(view().horizontalScrollBar()->value() + 20, body->y() + 5);
    ASSERT_TRUE(body->geometry().contains(onBody));
    doubleClick(onBody);
    QLineEdit* edit = editor->inPlaceEditor();
    ASSERT_NE(edit, nullptr);
    edit->setText(edit->text() + edit->text());
    edit->end(false);
    const QRect seen(edit->mapTo(view().viewport(), QPoint(0, 0)), edit->size());
    EXPECT_TRUE(view().viewport()->rect().contains(seen));
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(view().viewport()->rect().contains(edit->mapTo(view().viewport(), caret.center())));
    QTest::keyClick(edit, Qt::Key_Escape);
}

// A seal picture with a white square lies under the principal's name, and
// the date panel lets the background through, on the designer as on the
// printed page.
TEST_F(Zoomed, TheSealAndTheDatePanelLetThroughWhatPrints)
{
    QImage white(65, 65, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(homeFile(QStringLiteral("stamp.bmp")), "BMP"));
    const QColor paper(170, 210, 240);
    QImage background(64, 48, QImage::Format_RGB32);
    background.fill(paper);
    ASSERT_TRUE(background.save(homeFile(QStringLiteral("paper.png")), "PNG"));
    for (int percent : {100, 200}) {
        SCOPED_TRACE(percent);
        ASSERT_TRUE(WriteCp932Lines(homeFile(QStringLiteral("tsubasa.ini")),
                                    {QStringLiteral("[Window]"), QStringLiteral("Left=10"), QStringLiteral("Top=10"),
                                     QStringLiteral("Zoom=%1").arg(percent), QStringLiteral("[Data]"),
                                     QStringLiteral("背景画像ファイル名=") + homeFile(QStringLiteral("paper.png"))}));
        startAgain();
        // The seal over the principal's last characters, as a school puts it.
        const QLabel* principal = label(CertificateText::Principal);
        layout.SealPos = layout.Labels[CertificateText::Principal].Pos
                         + QPoint(ToDesigner(QPoint(principal->width(), 0), percent).x() - 40, -20);
        canvas->applyLayout();
        const QImage shown = canvas->grab().toImage();
        const QRect overlap = SealImage(*window).geometry() & principal->geometry();
        ASSERT_FALSE(overlap.isEmpty());
        int dark = 0;
        for (int y = overlap.top(); y <= overlap.bottom(); ++y)
            for (int x = overlap.left(); x <= overlap.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        EXPECT_GT(dark, 0) << "the name is seen through the seal";

        QWidget& panel = DatePanel(*window);
        int seen = 0;
        int white = 0;
        for (int y = 0; y < panel.height(); y += 3) {
            for (int x = 0; x < panel.width(); x += 3) {
                if (panel.childAt(x, y))
                    continue;
                const QPoint at = panel.mapTo(canvas, QPoint(x, y));
                ++seen;
                white += shown.pixelColor(at) == QColor(Qt::white);
            }
        }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(white, 0) << "no white box around the date";
    }
}

// A drawing as the background has no pixels of its own: it is drawn at the
// size the certificate is shown at, again after a zoom or a turn, and never
// at the size it declares (a few bytes may declare gigapixels).
TEST_F(Zoomed, ADrawnBackgroundIsDrawnAtTheSizeItIsShownAt)
{
    const QString drawing = homeFile(QStringLiteral("枠.svg"));
    ASSERT_TRUE(WriteBytes(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"2000\">"
                                    "<rect width=\"3000\" height=\"2000\" fill=\"#c0c0c0\"/></svg>"));
    ASSERT_TRUE(WriteCp932Lines(homeFile(QStringLiteral("tsubasa.ini")),
                                {QStringLiteral("[Window]"), QStringLiteral("Left=10"), QStringLiteral("Top=10"),
                                 QStringLiteral("Zoom=100"), QStringLiteral("[Data]"),
                                 QStringLiteral("背景画像ファイル名=") + drawing}));
    startAgain();
    const auto shownPicture = [this] { return BackgroundImage(*window).pixmap().size(); };
    EXPECT_EQ(shownPicture(), layout.BackgroundRect.size());
    Child<QAction>(*window, "zoom200Action").trigger();
    EXPECT_EQ(shownPicture(), ToShown(layout.BackgroundRect.size(), 200));
    Child<QAction>(*window, "portraitAction").trigger();
    ASSERT_EQ(layout.Orientation, PageOrientation::Portrait);
    EXPECT_EQ(shownPicture(), ToShown(layout.BackgroundRect.size(), 200));
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();
}

// A double click opens the edit box over the text, in the text's shown size.
TEST_F(Zoomed, TheInPlaceEditorLiesOverItsText)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    QLabel* school = label(CertificateText::School);
    doubleClick(on(school));
    QLineEdit* edit = editor->inPlaceEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->font().pixelSize(), school->font().pixelSize());
    EXPECT_TRUE(edit->geometry().contains(school->geometry().topLeft()));
    EXPECT_GE(edit->width(), school->width());
    edit->setText(QStringLiteral("若葉中学校長"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(school->text(), QStringLiteral("若葉中学校長"));
    EXPECT_EQ(layout, atStart);
    // Changing the zoom while typing takes what was typed.
    doubleClick(on(school));
    ASSERT_NE(editor->inPlaceEditor(), nullptr);
    editor->inPlaceEditor()->setText(QStringLiteral("若葉校長"));
    Child<QAction>(*window, "zoom100Action").trigger();
    EXPECT_EQ(editor->inPlaceEditor(), nullptr);
    EXPECT_EQ(school->text(), QStringLiteral("若葉校長"));
    EXPECT_EQ(school->pos(), layout.Labels[CertificateText::School].Pos);
}

// A right click gives the font in designer pixels; the chosen one is shown
// at the zoom and kept as chosen.
TEST_F(Zoomed, TheFontDialogWorksInDesignerPixels)
{
    start(QStringLiteral("Zoom=150"));
    unlock();
    LayoutFont chosen = atStart.Labels[CertificateText::Name].Font;
    chosen.Height = -30;
    prompts.font = chosen;
    const QPoint name = on(label(CertificateText::Name));
    press(name, Qt::RightButton);
    release(name, Qt::RightButton);
    ASSERT_EQ(prompts.fontStarts.size(), 1);
    EXPECT_EQ(prompts.fontStarts[0].Height, atStart.Labels[CertificateText::Name].Font.Height);
    EXPECT_EQ(layout.Labels[CertificateText::Name].Font.Height, -30);
    EXPECT_EQ(label(CertificateText::Name)->font().pixelSize(), 45);
}

// The date panel's menu opens at the mouse.
TEST_F(Zoomed, TheDateMenuOpensAtTheMouse)
{
    start(QStringLiteral("Zoom=200"));
    QWidget& panel = DatePanel(*window);
    const QPoint local(3, 30);
    QString shownName;
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownName = menu->objectName();
            shownAt = menu->pos();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, panel.mapToGlobal(local));
    QApplication::sendEvent(&panel, &event);
    QTRY_VERIFY(!shownName.isEmpty());
    EXPECT_EQ(shownName, QStringLiteral("dateMenu"));
    EXPECT_LE((shownAt - panel.mapToGlobal(local)).manhattanLength(), 2);
}

// The term box's list opens from a click, and the spin boxes take their
// arrows, at the zoom as at 100 %.
TEST_F(Zoomed, TheTermListAndTheSpinBoxesWork)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    QComboBox& term = TermBox(*window);
    const QPoint box = on(&term, QPoint(20, 10));
    press(box);
    release(box);
    QTRY_VERIFY(term.view()->isVisible());
    EXPECT_GE(term.view()->width(), term.width() - 4);
    term.hidePopup();
    EXPECT_EQ(layout, atStart) << "a click does not move the box";

    Child<QAction>(*window, "editLockAction").trigger();
    QSpinBox& month = MonthSpin(*window);
    const int before = month.value();
    ASSERT_LT(before, 12);
    month.setFocus();
    QTest::keyClick(&month, Qt::Key_Up);
    EXPECT_EQ(month.value(), before + 1);
}

} // namespace
