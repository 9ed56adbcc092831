/*
 * Works out the zoom of the certificate and the size and place of the window around it. The choice
 * lives only as text in the settings: setZoom writes it, and showZoom reads it back and passes it
 * to the menu check, the tool icons, the canvas and at last the window. A fitted zoom depends on
 * the screen and on the frame and menu bar, so refit must be called again once these or the
 * orientation change.
 */
#include "designer/DesignerViewCommands.h"

#include "data/IniData.h"
#include "designer/CertificateCanvas.h"
#include "designer/LayoutEditor.h"
#include "layout/CertificateLayout.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>

namespace tsubasa {

namespace {

// The bounding rectangle of the screens: two of 1920x1080 side by side give 3840x1080. Without a
// screen it is empty.
QRect desktopRect()
{
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

} // namespace

// Shrinks first, then pulls in from the right and bottom, and corrects the left and top last, so
// the title bar's corner wins. On a 1920x1080 desktop at 0,0, a 400x300 window at 1800,-20 goes to
// x 1520, as 2200 passes 1920, and then to y 0.
QRect KeepOnDesktop(QRect window, const QRect& desktop)
{
    if (window.width() > desktop.width())
        window.setWidth(desktop.width());
    if (window.height() > desktop.height())
        window.setHeight(desktop.height());
    if (window.x() + window.width() > desktop.x() + desktop.width())
        window.moveLeft(desktop.x() + desktop.width() - window.width());
    if (window.y() + window.height() > desktop.y() + desktop.height())
        window.moveTop(desktop.y() + desktop.height() - window.height());
    if (window.x() < desktop.x())
        window.moveLeft(desktop.x());
    if (window.y() < desktop.y())
        window.moveTop(desktop.y());
    return window;
}

DesignerViewCommands::DesignerViewCommands(QMainWindow& window, QScrollArea& scroller, QToolBar& toolBar,
                                           CertificateCanvas& canvas, LayoutEditor& editor, IniData& ini,
                                           const CertificateLayout& layout)
    : QObject(&window)
    , window_(window)
    , scroller_(scroller)
    , toolBar_(toolBar)
    , canvas_(canvas)
    , editor_(editor)
    , ini_(ini)
    , layout_(layout)
{
    setObjectName(QStringLiteral("viewCommands"));
}

void DesignerViewCommands::refit()
{
    if (zoomChoice().fit && canvas_.zoom() != fitPercent())
        showZoom();
    else
        fitWindowToCanvas();
}

QSize DesignerViewCommands::nonClientSize() const
{
    // Until the window is shown its frame is not known, and the menu bar
    // only by its size hint.
    const QMenuBar* menu = window_.menuBar();
    const int menuHeight = menu->isVisible() ? menu->height() : menu->sizeHint().height();
    // The menu bar lies inside the window but outside the view, so it is added to the frame: an
    // outer 808x640 around 800x600 with a menu of 22 gives 8x62.
    return QSize(window_.frameGeometry().width() - window_.width(),
                 window_.frameGeometry().height() - window_.height() + menuHeight);
}

void DesignerViewCommands::fitWindowToCanvas()
{
    // The window shows the whole certificate when the screen holds it, and
    // otherwise as much as it holds, scrolling.
    const QScreen* on = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    const QSize room = on ? on->availableGeometry().size() - nonClientSize() : canvas_.size();
    const QSize view = ScrolledViewSize(canvas_.size(), room, window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Leaving here skips the pull onto the desktop too; a caller that needs it calls
    // pullOntoDesktop itself.
    if (scroller_.size() == view && window_.size() == window_.sizeHint())
        return;
    scroller_.setFixedSize(view);
    // The last call fixed the window's size, so the limits are lifted before it can change.
    // adjustSize holds a window to two thirds of the screen, which is why the size is then fixed
    // from the hint.
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.adjustSize();
    window_.setFixedSize(window_.sizeHint());
    pullOntoDesktop();
}

ZoomChoice DesignerViewCommands::zoomChoice() const
{
    return ParseZoomSetting(ini_.Zoom);
}

int DesignerViewCommands::chosenPercent() const
{
    const ZoomChoice choice = zoomChoice();
    return choice.fit ? fitPercent() : choice.percent;
}

void DesignerViewCommands::setZoom(ZoomChoice choice)
{
    ini_.Zoom = ZoomSettingText(choice);
    showZoom();
}

// Steps from the zoom shown, not the one chosen, so a fitted view goes on from its own percentage.
// A step that does not lead in the wanted direction is dropped: with 230 shown, a next step of 200
// is no enlargement, and the fitted choice stays.
void DesignerViewCommands::zoomBy(int direction)
{
    const int shown = canvas_.zoom();
    const int next = NextZoomStep(shown, direction);
    if (direction > 0 ? next > shown : next < shown)
        setZoom({false, next});
}

int DesignerViewCommands::fitPercent() const
{
    const QScreen* on = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!on)
        return kUnzoomed;
    return FitPercent(layout_.ClientSize(), nonClientSize(), on->availableGeometry().size());
}

void DesignerViewCommands::showZoom()
{
    const ZoomChoice choice = zoomChoice();
    const QString checked = choice.fit ? QStringLiteral("zoomFitAction")
                                       : QStringLiteral("zoom%1Action").arg(choice.percent);
    // setChecked does not emit triggered, so marking the entry does not call setZoom again.
    if (QAction* action = window_.findChild<QAction*>(checked))
        action->setChecked(true);
    const int percent = chosenPercent();
    toolBar_.setIconSize(ToShown(kToolIconSize, percent));
    // The size is compared as well, because a turned certificate has another size at the same
    // percentage.
    if (percent == canvas_.zoom() && canvas_.size() == ToShown(layout_.ClientSize(), percent)) {
        fitWindowToCanvas();
        return;
    }
    // What is being dragged or typed is placed or taken before the items move.
    editor_.cancelDrag();
    editor_.commitInPlaceEdit();
    canvas_.setZoom(percent);
    canvas_.applyLayout();
    // Comes last, as it takes the window's size from the canvas's new one.
    fitWindowToCanvas();
}

int DesignerViewCommands::measureNonClientHeight() const
{
    return window_.frameGeometry().height() - scroller_.height();
}

// Only the position is used; a size that KeepOnDesktop shrank is not applied. Both frameGeometry
// and move count the frame.
void DesignerViewCommands::pullOntoDesktop()
{
    const QRect placed = KeepOnDesktop(window_.frameGeometry(), desktopRect());
    if (placed.topLeft() != window_.frameGeometry().topLeft())
        window_.move(placed.topLeft());
}

} // namespace tsubasa
