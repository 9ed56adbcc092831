#pragma once
// The roster window: the class roster of one roster group, one class at a
// time, beside the name input pad. A click on a name hands it to the pad.
// The pad creates, steers and closes the window; the user cannot close it.
#include "data/RosterFile.h"

#include <QPoint>
#include <QWidget>
class QButtonGroup;
class QFrame;
class QLabel;
class QTabBar;
class QTableWidget;

namespace tsubasa {

class Prompts;

struct IniData;

// Roster indexes the pad steers the window with: 0-2 the grades, 3 the pad's
// council group (which picks from grade 1 at first), 4 the special-support
// group. The roster group is the settings' roster file number (1-4).
int RosterGroupOf(int rosterIndex);

// "１ 年 名簿" … "３ 年 名簿", "特別支援名簿".
QString RosterCaption(int rosterGroup);

// A message about the roster file at path, naming the file.
QString RosterMessage(const QString& path, const QString& message);

class RosterWindow : public QWidget
{
    Q_OBJECT
public:
    // designerPos and nonClientHeight place the window beside the designer
    // window; a roster file that cannot be used is told through prompts, over
    // the parent.
    RosterWindow(IniData& ini, QPoint designerPos, int nonClientHeight, Prompts& prompts, QWidget* parent);

    // Reads the roster file of the roster index and names it in the caption.
    void loadRoster(int rosterIndex);
    // Group buttons free to use (the pad shows the council or the
    // special-support group) or locked, and the roster index's button down.
    void setGroupMode(bool free, int rosterIndex);
    void setClassTabs(int rosterIndex);
    void splitClasses(int rosterIndex);
    // Shows class number classNumber (1-based), or hides the grid when no
    // roster is loaded.
    void showClass(int classNumber);
    // No taller than what shows every row of the class shown.
    void fitMaxHeight();
    // Follows the pad's class tab; no handler of the tabs runs.
    void selectClassTab(int index);

    bool isRosterShown() const;
    bool isRosterLoaded() const { return rosterLoaded_; }

    // Closes the window for the pad, recording its height in the settings.
    void closeForPad();

    // The width the window takes: every column and, when the grid needs
    // it, the vertical scroll bar.
    int fittingWidth();

    QFrame* groupPanel = nullptr;
    QButtonGroup* groupButtons = nullptr; // ids 0-3: grades 1-3, special-support
    QWidget* classArea = nullptr;
    QTabBar* classTabs = nullptr;
    QTableWidget* rosterGrid = nullptr;
    QLabel* noRosterNote = nullptr; // in the grid's place while no roster is read

Q_SIGNALS:
    // A name was clicked; gradeClass is the officer's grade-and-class text
    // for the roster and class shown.
    void namePicked(const QString& name, const QString& gradeClass);
    // The user chose a roster group with this window's own buttons.
    void groupChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void fitWidth();
    void clearClassTabs();
    void chooseGroup(int buttonId);
    void changeClassTab(int index);
    void pickAt(const QPoint& viewportPos);
    QString gradeClassText() const;
    int decorationHeight() const;

    IniData& ini_;
    QPoint designerPos_;
    int nonClientHeight_ = 0;
    Prompts& prompts_;
    QVector<RosterEntry> rows_;
    QVector<QVector<int>> classRows_; // the roster rows of each class
    bool rosterLoaded_ = true;
    int shownIndex_ = 3; // the roster index whose tabs are shown
    int shownTab_ = 0;
    int downRow_ = -1;
    int downColumn_ = -1;
    bool shownOnce_ = false;
    bool closing_ = false;
    bool fittingWidth_ = false;
    bool fittingHeight_ = false;
    int wantedHeight_ = 0; // the height the teacher gave the window
};

} // namespace tsubasa
