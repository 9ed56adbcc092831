#pragma once
// The help window (ヘルプ): shows the manual, help.html, with a small tool
// bar (start page, back, forward, stop, reload) and a close button. Several
// may be open at once; each frees itself when closed and leaves its place
// and size in the settings for the next one.
#include "data/IniData.h"

#include <QWidget>

class QAction;
class QPushButton;
class QTextBrowser;
class QToolBar;

namespace tsubasa {

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Starts at the place and size remembered in ini; startPage is the full
    // path of the manual.
    HelpWindow(IniData& ini, const QString& startPage, QWidget* parent = nullptr);

    QString startPage() const { return startPage_; }

    QToolBar* toolBar = nullptr;
    QTextBrowser* browser = nullptr;
    QPushButton* closeButton = nullptr;
    QAction* homeAction = nullptr;
    QAction* backAction = nullptr;
    QAction* forwardAction = nullptr;
    QAction* stopAction = nullptr;
    QAction* reloadAction = nullptr;

    void goHome();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void placeCloseButton();
    void fitFrameToRememberedSize();

    IniData& ini_;
    QString startPage_;
    QRect remembered_;    // outer place and size at opening
    bool framed_ = false; // the remembered size has been given to the framed window
};

// The left of a button of buttonWidth centred on a client width, as the
// window keeps its close button: may be negative when the window is narrower.
int CentredLeft(int clientWidth, int buttonWidth);

} // namespace tsubasa
