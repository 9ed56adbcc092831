/*
 * Shows the manual in a text browser and carries the window's outer place and size from one
 * opening to the next through IniData. The constructor copies the remembered rectangle, builds the
 * widgets and loads the start page. As the frame's size is unknown until the window is on screen,
 * show, move and activation events each try the correction until it has been done once. Closing
 * writes the outer rectangle back and then frees the window, so the IniData object must outlive
 * it.
 */
#include "help/HelpWindow.h"

#include "widgets/DialogFont.h"
#include "widgets/Icons.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

// The close button starts at 6 and is 25 high, so it ends at 31, within this height.
constexpr int kButtonPanelHeight = 32;

// The path goes into HTML, so it is escaped: a "<" in a folder name would otherwise be read as the
// start of a tag.
QString missingPage(const QString& path)
{
    return QStringLiteral("<p>ヘルプファイル( %1 )がありません。</p>")
        .arg(QDir::toNativeSeparators(path).toHtmlEscaped());
}

} // namespace

// A client width of 400 and a button of 89 give 311 / 2 = 155; a client width of 60 gives -29 / 2
// = -14.
int CentredLeft(int clientWidth, int buttonWidth)
{
    return (clientWidth - buttonWidth) / 2; // C++ division truncates toward zero
}

HelpWindow::HelpWindow(IniData& ini, const QString& startPage, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ini_(ini)
    , startPage_(startPage)
    , remembered_(ini.HelpLeft, ini.HelpTop, ini.HelpWidth, ini.HelpHeight)
{
    // Closing deletes the window, so it must be created with new, and a pointer to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // The frame is not known before the window is shown: start with the
    // remembered outer size as the client size and correct it once framed.
    move(remembered_.topLeft());
    resize(remembered_.size());
    // Comes after build, because it needs the browser.
    goHome();
}

void HelpWindow::build()
{
    setWindowTitle(QStringLiteral("ヘルプ"));
    setFont(PixelFont(12));

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setFixedHeight(29);
    toolBar->setContentsMargins(10, 0, 0, 0);
    // The tool bar owns each action; the members keep pointers to them. The hints are decoded as
    // UTF-8 because they hold Japanese text, while names and icon names are plain ASCII.
    auto addAction = [this](const char* name, const char* icon, const char* hint) {
        QAction* action = toolBar->addAction(ThemedIcon(QString::fromLatin1(icon)), QString::fromUtf8(hint));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromUtf8(hint));
        return action;
    };
    homeAction = addAction("homeAction", "go-home", "起動ページに戻る");
    toolBar->addSeparator();
    backAction = addAction("backAction", "go-previous", "戻る");
    forwardAction = addAction("forwardAction", "go-next", "進む");
    toolBar->addSeparator();
    stopAction = addAction("stopAction", "process-stop", "読み込み中止");
    reloadAction = addAction("reloadAction", "view-refresh", "読み直し");

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    // Links to outside addresses go to the desktop's program instead of being loaded in this
    // browser.
    browser->setOpenExternalLinks(true);

    auto* bottom = new QFrame(this);
    bottom->setFixedHeight(kButtonPanelHeight);
    closeButton = new QPushButton(ThemedIcon(QStringLiteral("window-close")), QStringLiteral("閉じる(&C)"), bottom);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(0, 6, 89, 25);
    // Outside a QDialog this does not make Enter press the button; keyPressEvent does that work.
    closeButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(browser, 1);
    layout->addWidget(bottom);

    // The pages load at once: there is never anything to stop, and going
    // back or forward is offered only where there is history.
    stopAction->setEnabled(false);
    backAction->setEnabled(false);
    forwardAction->setEnabled(false);
    connect(browser, &QTextBrowser::backwardAvailable, backAction, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forwardAction, &QAction::setEnabled);
    connect(homeAction, &QAction::triggered, this, &HelpWindow::goHome);
    connect(backAction, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forwardAction, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(reloadAction, &QAction::triggered, browser, &QTextBrowser::reload);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    placeCloseButton();
}

// The file is looked for at each call, so the home action finds a manual that was put in place
// after the window opened. A folder of that name counts as missing too.
void HelpWindow::goHome()
{
    if (QFileInfo(startPage_).isFile())
        browser->setSource(QUrl::fromLocalFile(startPage_));
    else
        browser->setHtml(missingPage(startPage_));
}

// The layout has no margins, so the bottom panel is as wide as the window and the window's width
// serves for a button placed inside the panel. Only the left changes; the top stays as build set
// it.
void HelpWindow::placeCloseButton()
{
    closeButton->move(CentredLeft(width(), closeButton->width()), closeButton->y());
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void HelpWindow::fitFrameToRememberedSize()
{
    // The outer size less the client size is what the frame adds. It is null while there is no
    // frame yet, and then a later event tries again.
    const QSize frame = frameGeometry().size() - size();
    if (framed_ || frame.isNull())
        return;
    // Set before the resize and move, since the move can bring a Move event that calls this method
    // again. It also keeps the window from snapping back when the user later moves or resizes it.
    framed_ = true;
    // With 640 by 480 remembered and a frame adding 8 by 32, the client becomes 632 by 448 and the
    // outer size is 640 by 480 again.
    resize(remembered_.size() - frame);
    move(remembered_.topLeft());
}

void HelpWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitFrameToRememberedSize();
}

bool HelpWindow::event(QEvent* event)
{
    // A window manager may frame the window only after it is shown.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move)
        fitFrameToRememberedSize();
    return QWidget::event(event);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc close the window, as its default and cancel button;
    // they arrive here when the page has no use for them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The outer rectangle is stored, the same measure the constructor reads back; storing the client
// size would make the window shrink by its frame at each opening. With several windows open, the
// one closed last decides.
void HelpWindow::closeEvent(QCloseEvent* event)
{
    const QRect outer = frameGeometry();
    ini_.HelpLeft = outer.x();
    ini_.HelpTop = outer.y();
    ini_.HelpWidth = outer.width();
    ini_.HelpHeight = outer.height();
    QWidget::closeEvent(event);
}

} // namespace tsubasa
