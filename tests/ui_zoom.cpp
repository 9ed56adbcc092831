// The designer at 150 % and 200 %: the certificate is shown larger while the
// layout keeps designer pixels. Mouse and keys are sent through the window
// as the window system sends them.
#include "designer/DesignerWindow.h"
#include "designer/LayoutEditor.h"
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
#include <QWheelEvent>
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

    QRect textRect(CertificateText text) const { return canvas->textRect(text); }
    QPoint at(CertificateText text, QPoint local = QPoint(3, 3)) const { return textRect(text).topLeft() + local; }
    QPoint atSeal(QPoint local = QPoint(3, 3)) const { return canvas->sealRect().topLeft() + local; }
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
        // Places and font sizes as the page at that scale has them: scaled
        // and truncated below the tool bar strip.
        const auto shown = [percent](QPoint designer) {
            return QPoint(designer.x() * percent / 100,
                          ToShown(kToolBarHeight, percent) + (designer.y() - kToolBarHeight) * percent / 100);
        };
        for (CertificateText text : kCertificateTexts) {
            EXPECT_EQ(textRect(text).topLeft(), shown(layout.Labels[text].Pos)) << int(text);
            EXPECT_EQ(canvas->drawing().Labels[text].Font.pixelSize(),
                      std::abs(layout.Labels[text].Font.Height) * percent / 100);
        }
        EXPECT_EQ(canvas->dateRect().topLeft(), shown(layout.DatePanelPos + layout.DateLabels[DatePart::Era].Pos));
        EXPECT_EQ(canvas->sealRect().topLeft(), shown(layout.SealPos));
        EXPECT_EQ(canvas->sealRect().width(), layout.SealSize.width() * percent / 100);
        EXPECT_EQ(canvas->drawing().BackgroundRect,
                  QRect(shown(layout.BackgroundRect.topLeft()), layout.BackgroundRect.size() * percent / 100));
        EXPECT_EQ(canvas->termRect().topLeft(), shown(layout.Term.Pos));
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
// where the item's corner is let go, whatever the zoom. The canvas shows a
// place as the page at that scale prints it: scaled and truncated, below
// the tool bar strip.
TEST_F(Zoomed, ADragLandsOnTheNearestWholeDesignerPixel)
{
    const struct {
        int percent;
        QPoint shownWay;    // how far the mouse goes on the screen
        QPoint designerWay; // how far the name goes in the layout
    } cases[] = {
        {100, {50, 30}, {50, 30}},  {150, {75, 45}, {50, 30}},     {200, {100, 60}, {50, 30}},
        {200, {101, 61}, {51, 31}}, {200, {-99, -59}, {-49, -29}}, {150, {76, 44}, {50, 29}},
        {150, {-31, 2}, {-21, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% by " << c.shownWay.x() << "," << c.shownWay.y());
        start(QStringLiteral("Zoom=%1").arg(c.percent));
        unlock();
        const auto shownAt = [&c](QPoint designer) {
            return QPoint(designer.x() * c.percent / 100,
                          ToShown(kToolBarHeight, c.percent) + (designer.y() - kToolBarHeight) * c.percent / 100);
        };
        const QPoint name = atStart.Labels[CertificateText::Name].Pos;
        const QPoint from = at(CertificateText::Name);
        drag(from, from + c.shownWay);
        const QPoint letGo = shownAt(name) + c.shownWay;
        const QPoint landed = layout.Labels[CertificateText::Name].Pos;
        // No whole designer pixel beside it is shown nearer to where it was let go.
        for (const QPoint beside : {QPoint(1, 0), QPoint(-1, 0)})
            EXPECT_LE(std::abs(shownAt(landed).x() - letGo.x()), std::abs(shownAt(landed + beside).x() - letGo.x()));
        for (const QPoint beside : {QPoint(0, 1), QPoint(0, -1)})
            EXPECT_LE(std::abs(shownAt(landed).y() - letGo.y()), std::abs(shownAt(landed + beside).y() - letGo.y()));
        EXPECT_EQ(landed, name + c.designerWay);
        EXPECT_EQ(textRect(CertificateText::Name).topLeft(), shownAt(landed))
            << "drawn where the page at that scale puts it";
        EXPECT_FALSE(DragFrame(*window).isVisible());
    }
}

// The date panel (its frame margin) and the seal land the same way; undo
// and redo move them on the zoomed canvas.
TEST_F(Zoomed, TheDatePanelAndTheSealMoveAndAreUndone)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    const QPoint date = canvas->dateRect().topLeft() + QPoint(4, 4);
    const QPoint dateShown = canvas->dateRect().topLeft();
    drag(date, date + QPoint(40, 20));
    EXPECT_EQ(layout.DatePanelPos, atStart.DatePanelPos + QPoint(20, 10));
    // Grabbed well inside: the frame is under the mouse at each step.
    const QPoint seal = atSeal(QPoint(10, 10));
    drag(seal, seal - QPoint(21, 0));
    EXPECT_EQ(layout.SealPos, atStart.SealPos - QPoint(10, 0)) << "10.5 rounds up to -10";
    EXPECT_EQ(canvas->sealRect().topLeft(), seal - QPoint(10, 10) - QPoint(20, 0));
    editor->undoAction()->trigger();
    editor->undoAction()->trigger();
    EXPECT_EQ(layout, atStart);
    EXPECT_EQ(canvas->dateRect().topLeft(), dateShown);
    editor->redoAction()->trigger();
    EXPECT_EQ(canvas->dateRect().topLeft(), dateShown + QPoint(40, 20));
}

TEST_F(Zoomed, AnArrowKeyNudgesOneDesignerPixel)
{
    for (int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        start(QStringLiteral("Zoom=%1").arg(percent));
        unlock();
        const QPoint seal = atSeal();
        const QPoint sealShown = canvas->sealRect().topLeft();
        press(seal);
        release(seal);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(1, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(1, 10));
        EXPECT_EQ(canvas->sealRect().topLeft(), canvas->drawnAt(atStart.SealPos + QPoint(1, 10)));
        EXPECT_NE(canvas->sealRect().topLeft(), sealShown);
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
        const QPoint from = at(CertificateText::Body);
        drag(from, from + ToShown(QPoint(-40, 22), percent));
        const QPoint seal = atSeal();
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
    const QPoint seal = atSeal(QPoint(10, 10));
    ASSERT_TRUE(view().viewport()->rect().contains(canvas->mapTo(view().viewport(), seal)));
    drag(seal, seal + QPoint(40, -20));
    EXPECT_EQ(layout.SealPos, atStart.SealPos + QPoint(20, -10));

    // The body's edit box stays in what is seen of the certificate, its
    // caret with it, wherever the view is scrolled to.
    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->maximum() / 2);
    view().verticalScrollBar()->setValue(0);
    const QRect body = textRect(CertificateText::Body);
    const QPoint onBody(view().horizontalScrollBar()->value() + 20, body.y() + 5);
    ASSERT_TRUE(body.contains(onBody));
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
        const QRect principal = textRect(CertificateText::Principal);
        layout.SealPos = layout.Labels[CertificateText::Principal].Pos
                         + QPoint(ToDesigner(QPoint(principal.width(), 0), percent).x() - 40, -20);
        canvas->applyLayout();
        const QImage shown = canvas->grab().toImage();
        const QRect overlap = canvas->sealRect() & textRect(CertificateText::Principal);
        ASSERT_FALSE(overlap.isEmpty());
        int dark = 0;
        for (int y = overlap.top(); y <= overlap.bottom(); ++y)
            for (int x = overlap.left(); x <= overlap.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        EXPECT_GT(dark, 0) << "the name is seen through the seal";

        const QRect date = canvas->dateRect();
        int seen = 0;
        int white = 0;
        for (int y = date.top(); y <= date.bottom(); y += 3) {
            for (int x = date.left(); x <= date.right(); x += 3) {
                ++seen;
                white += shown.pixelColor(x, y) == QColor(Qt::white);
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
    // Drawn as vectors into the background's box on the canvas, the page's
    // box at the zoom: the grey reaches its corners.
    const auto greyToTheCorners = [this] {
        const QRect box = canvas->drawing().BackgroundRect;
        const QImage shown = canvas->grab().toImage();
        for (QPoint corner : {box.topLeft() + QPoint(1, 1), box.bottomRight() - QPoint(1, 1)})
            if (shown.pixelColor(corner) != QColor(0xc0, 0xc0, 0xc0))
                return false;
        return box.size() == canvas->size() - QSize(0, canvas->toolBar()->height());
    };
    EXPECT_TRUE(canvas->drawing().BackgroundDrawing.isNull() == false);
    EXPECT_TRUE(greyToTheCorners());
    Child<QAction>(*window, "zoom200Action").trigger();
    EXPECT_TRUE(greyToTheCorners());
    Child<QAction>(*window, "portraitAction").trigger();
    ASSERT_EQ(layout.Orientation, PageOrientation::Portrait);
    EXPECT_TRUE(greyToTheCorners());
    EXPECT_TRUE(prompts.told.isEmpty()) << prompts.told.join(QLatin1Char('\n')).toStdString();
}

// A double click opens the edit box over the text, in the text's shown size.
TEST_F(Zoomed, TheInPlaceEditorLiesOverItsText)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    const QRect school = textRect(CertificateText::School);
    doubleClick(at(CertificateText::School));
    QLineEdit* edit = editor->inPlaceEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->font().pixelSize(), canvas->drawing().Labels[CertificateText::School].Font.pixelSize());
    EXPECT_TRUE(edit->geometry().contains(school.topLeft()));
    EXPECT_GE(edit->width(), school.width());
    edit->setText(QStringLiteral("若葉中学校長"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(canvas->shownText(CertificateText::School), QStringLiteral("若葉中学校長"));
    EXPECT_EQ(layout, atStart);
    // Changing the zoom while typing takes what was typed.
    doubleClick(at(CertificateText::School));
    ASSERT_NE(editor->inPlaceEditor(), nullptr);
    editor->inPlaceEditor()->setText(QStringLiteral("若葉校長"));
    Child<QAction>(*window, "zoom100Action").trigger();
    EXPECT_EQ(editor->inPlaceEditor(), nullptr);
    EXPECT_EQ(canvas->shownText(CertificateText::School), QStringLiteral("若葉校長"));
    EXPECT_EQ(textRect(CertificateText::School).topLeft(), layout.Labels[CertificateText::School].Pos);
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
    const QPoint name = at(CertificateText::Name);
    press(name, Qt::RightButton);
    release(name, Qt::RightButton);
    ASSERT_EQ(prompts.fontStarts.size(), 1);
    EXPECT_EQ(prompts.fontStarts[0].Height, atStart.Labels[CertificateText::Name].Font.Height);
    EXPECT_EQ(layout.Labels[CertificateText::Name].Font.Height, -30);
    // Shown as the page prints it: the font in whole points (-30 pixels are
    // 23 points, 31 pixels), at the zoom.
    EXPECT_EQ(canvas->drawing().Labels[CertificateText::Name].Font.pixelSize(), 46);
}

// The date panel's menu opens at the mouse.
TEST_F(Zoomed, TheDateMenuOpensAtTheMouse)
{
    start(QStringLiteral("Zoom=200"));
    const QPoint local = canvas->dateFieldRect(DateField::Month).center();
    QString shownName;
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownName = menu->objectName();
            shownAt = menu->pos();
            menu->close();
        }
    });
    QTest::mousePress(canvas, Qt::RightButton, {}, local);
    QTest::mouseRelease(canvas, Qt::RightButton, {}, local);
    QTRY_VERIFY(!shownName.isEmpty());
    EXPECT_EQ(shownName, QStringLiteral("dateMenu"));
    EXPECT_LE((shownAt - canvas->mapToGlobal(local)).manhattanLength(), 2);
}

// The term's list opens from a click under the term, and the date's
// numbers take the arrow keys and the wheel, at the zoom as at 100 %.
TEST_F(Zoomed, TheTermListAndTheDatesNumbersWork)
{
    start(QStringLiteral("Zoom=200"));
    unlock();
    const QRect term = canvas->termRect();
    const QPoint box = term.topLeft() + QPoint(20, 10);
    press(box);
    release(box);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    QWidget* list = QApplication::activePopupWidget();
    EXPECT_EQ(list->objectName(), QStringLiteral("termMenu"));
    list->close();
    EXPECT_EQ(layout, atStart) << "a click does not move the term";

    Child<QAction>(*window, "editLockAction").trigger();
    const int before = canvas->shownDate().Month;
    ASSERT_LT(before, 11);
    const QPoint month = canvas->dateFieldRect(DateField::Month).center();
    press(month);
    release(month);
    QTest::keyClick(canvas, Qt::Key_Up);
    EXPECT_EQ(canvas->shownDate().Month, before + 1);
    // One notch of the wheel over the number, without clicking it.
    const QPoint global = canvas->mapToGlobal(month);
    QWheelEvent wheel(month, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_EQ(canvas->shownDate().Month, before + 2);
}

} // namespace
