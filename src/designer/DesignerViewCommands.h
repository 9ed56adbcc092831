#pragma once
// The designer's 表示 menu: the certificate shown at a zoom step or as large
// as the screen holds, and the window fitted around it and kept on the
// desktop. The layout is not touched; the settings keep the choice.
#include "layout/ViewZoom.h"

#include <QObject>
#include <QRect>
#include <QSize>
class QMainWindow;
class QScrollArea;
class QToolBar;

namespace tsubasa {

class CertificateCanvas;
class LayoutEditor;
struct CertificateLayout;
struct IniData;

// The tool bar's icons at 100 %.
inline constexpr QSize kToolIconSize(20, 20);

// Moves and shrinks window so that it lies on desktop.
QRect KeepOnDesktop(QRect window, const QRect& desktop);

class DesignerViewCommands : public QObject
{
    Q_OBJECT
public:
    // window shows canvas in scroller, with toolBar along its top.
    DesignerViewCommands(QMainWindow& window, QScrollArea& scroller, QToolBar& toolBar, CertificateCanvas& canvas,
                         LayoutEditor& editor, IniData& ini, const CertificateLayout& layout);

    void setZoom(ZoomChoice choice);
    // The choice the settings keep.
    ZoomChoice zoomChoice() const;
    // One step of 100 / 150 / 200 % up (direction > 0) or down.
    void zoomBy(int direction);
    // The largest zoom at which the whole window fits on its screen's
    // available area, at least 100.
    int fitPercent() const;
    // The zoom the canvas is to be shown at: the chosen step, or fitted.
    int chosenPercent() const;
    // The canvas at the chosen zoom, the menu's checks and the window's size.
    void showZoom();
    // The certificate was turned, or the window is framed now (its first
    // activation): a fitted zoom is worked out again for the room there is,
    // or the window takes the canvas's size.
    void refit();
    // The window takes the canvas's size, or as much of it as its screen
    // holds with scroll bars, and stays on the desktop.
    void fitWindowToCanvas();
    void pullOntoDesktop();
    // The outer height minus the client height, as the window is framed now.
    int measureNonClientHeight() const;

private:
    // The frame, borders and menu bar around the certificate's view.
    QSize nonClientSize() const;

    QMainWindow& window_;
    QScrollArea& scroller_;
    QToolBar& toolBar_;
    CertificateCanvas& canvas_;
    LayoutEditor& editor_;
    IniData& ini_;
    const CertificateLayout& layout_;
};

} // namespace tsubasa
