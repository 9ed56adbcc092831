#pragma once
// The name input pad: which students hold which posts, one group and one
// class at a time. Names are typed in or picked from the roster window
// beside the pad. Every name the teacher enters, picks, pastes or clears
// goes into the appointee table at once; showing another class only reads
// the table, so looking through the classes never changes a name.
#include "data/AppointeeTable.h"
#include "entry/NameTableModel.h"
#include "print/PrintRun.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QButtonGroup;
class QFrame;
class QMenu;
class QPushButton;
class QTabBar;
class QTableView;
class QToolButton;

namespace tsubasa {
class Prompts;
class RosterWindow;

inline const QString kNameRefusedMessage = QStringLiteral("氏名に半角のカンマ「,」や改行は使えません。");

class NameInputPad : public QWidget
{
    Q_OBJECT
public:
    // Opens on grade 1, its first class, with the roster window beside it.
    // Asks and tells through prompts.
    NameInputPad(PrintContext context, Prompts& prompts, QWidget* parent = nullptr);
    ~NameInputPad() override;

    // Group indexes: 0-2 grades 1-3, 3 the student council, 4 the
    // special-support group. The group buttons run chooseGroup.
    void chooseGroup(int groupIndex);
    int groupNumber() const { return groupNumber_; } // 1-5, as the table's blocks

    // Shows the class of the tab chosen: the model shows that part of the
    // table. Not an edit: nothing is written.
    void loadNames();
    // Puts what the open cell editor holds (a composition too) into the
    // table and closes it; typing mode opens it again on the current cell.
    void finishEditing();

    // Empties the selected name cells ("生徒名消去", the Delete key).
    void clearSelectedNames();
    // Cells copied from a spreadsheet, from the current cell rightwards and
    // downwards; refused whole when a cell holds a comma or a line break.
    void pasteCells(const QString& text);
    // Prints the certificate of the cell last pressed ("印刷").
    void printPressedCell();
    // Typing (the cell editor always open) or moving/picking.
    void setTyping(bool on);
    bool isTyping() const { return typing_; }
    bool isEditorOpen() const;

    RosterWindow* roster() const { return roster_; }

    QFrame* groupPanel = nullptr;
    QButtonGroup* groupButtons = nullptr; // ids are the group indexes
    QToolButton* clearButton = nullptr;   // 生徒名消去
    QWidget* classArea = nullptr;
    QTabBar* classTabs = nullptr;
    QTableView* nameGrid = nullptr; // a NameGrid
    NameTableModel* nameModel = nullptr;
    QFrame* buttonPanel = nullptr;
    QPushButton* closeButton = nullptr;
    QMenu* gridMenu = nullptr;
    QAction* printAction = nullptr;

Q_SIGNALS:
    void closed();
    // A name of the table was changed by the teacher (typed, picked, pasted
    // or cleared); never sent while a class is only being shown.
    void namesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void connectRoster();
    void showGroupTabs(int groupIndex);
    QStringList postNames(int groupIndex) const;
    void changeClassTab(int index);
    void applyEditingMode();
    void fitNameColumns();
    void cursorToFirstName();
    void takePickedName(const QString& name, const QString& gradeClass);
    void afterRosterGroupChosen();
    void openEditorOnCurrent();
    void toggleTyping();
    void pasteFromClipboard();
    void askGradeClassLater(int row);
    void askGradeClass(int row);
    void showGridMenu(const QPoint& globalPos);
    void notice(const QString& text);
    bool mayBecomeCurrent(int row, int column) const;
    bool councilShown() const;
    int shownBlock() const;
    int shownClassRow() const;
    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString& text);

    PrintContext ctx_;
    Prompts& prompts_;
    RosterWindow* roster_ = nullptr;
    int groupNumber_ = BlockOf(Group::Grade1);
    int shownGroup_ = IndexOf(
        Group::Council); // the group whose tabs are shown; the council makes the first fill start empty
    int shownTab_ = 0;
    int downColumn_ = -1;
    int downRow_ = -1;
    bool typing_ = true;
    bool gradeClassPending_ = false;
};

} // namespace tsubasa
