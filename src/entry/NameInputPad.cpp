/*
 * Runs the window in which posts are given to students: group buttons, a class tab bar and a grid
 * showing one class's part of the appointee table. Choosing a group closes the open cell editor,
 * refills the tabs, points the model at the new block and class, and then takes the roster window
 * through load, mode, tabs, split and show. Picked and pasted names go through setCellText into
 * NameTableModel, which checks them and writes the table. typing_ decides whether an editor
 * follows the cursor, and the cell last pressed is remembered for the double click, the menu and
 * printing.
 */
#include "entry/NameInputPad.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Logging.h"
#include "data/Product.h"
#include "data/TextHelpers.h"
#include "widgets/DialogFont.h"
#include "widgets/FieldText.h"
#include "entry/ClassTabs.h"
#include "entry/GradeClassPad.h"
#include "entry/GridMetrics.h"
#include "entry/NameCellDelegate.h"
#include "entry/NameGrid.h"
#include "entry/NameTableModel.h"
#include "entry/RosterWindow.h"
#include "render/PrintQueue.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tsubasa {

namespace {

constexpr int kPanelHeight = 41;
constexpr int kClassAreaHeight = 231;
constexpr int kPadWidth = 374;
// Three such columns take 360 pixels and the grid's side margins 8, so the pad width of 374 leaves
// 6 for the frame.
constexpr int kNameColumnWidth = 120;
constexpr int kRowHeight = 24;
constexpr int kPostColumn = NameTableModel::kPostColumn;
constexpr int kFirstName = NameTableModel::kFirstName;
constexpr int kSecondName = NameTableModel::kSecondName;

// The origin is moved to the middle before turning, so the two 8 by 8 squares tilt about the edge
// they share. Their outer corners lie about 8.9 pixels from the centre, within the 10 the pixmap
// has on either side.
QIcon ClearNamesIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(10, 10);
    p.rotate(-35);
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(QColor(240, 130, 150));
    p.drawRect(QRectF(-8, -4, 8, 8));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(0, -4, 8, 8));
    return QIcon(pixmap);
}

// The cast is unchecked. It holds because build() gives nameGrid a NameGrid, so another kind of
// view must not be put there.
NameGrid* AsNameGrid(QTableView* grid)
{
    return static_cast<NameGrid*>(grid);
}

} // namespace

// The widgets must exist before the roster window is made and connected, and both before the first
// group is filled in. The steps follow chooseGroup for grade 1, but the roster window is shown
// only once its content and the editing mode are set.
NameInputPad::NameInputPad(PrintContext context, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , ctx_(std::move(context))
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("nameInputPad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("氏名入力パッド"));
    setFont(PixelFont(12));
    build();

    roster_ = new RosterWindow(ctx_.ini, ctx_.designerPos, ctx_.nonClientHeight, prompts_, this);
    connectRoster();
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight + 5);

    groupNumber_ = BlockOf(Group::Grade1);
    shownGroup_ = IndexOf(Group::Council);
    showGroupTabs(0);
    loadNames();

    // The order matters: loading decides whether there are tabs at all and drops the old class
    // split, splitting works on the loaded rows, and showing a class reads the split.
    roster_->loadRoster(0);
    roster_->setGroupMode(false, 0);
    roster_->setClassTabs(0);
    roster_->splitClasses(0);
    roster_->showClass(1);
    // Comes after showClass(1), which shows or hides the roster grid that the typing mode is read
    // from.
    applyEditingMode();
    roster_->show();
    cursorToFirstName();
    nameGrid->setFocus();
}

NameInputPad::~NameInputPad()
{
    // The grid outlives this part of the pad while the window is torn down.
    AsNameGrid(nameGrid)->detach();
}

void NameInputPad::build()
{
    groupPanel = new QFrame(this);
    groupPanel->setObjectName(QStringLiteral("groupPanel"));
    groupPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    groupPanel->setMinimumHeight(kPanelHeight);
    groupButtons = new QButtonGroup(this);
    groupButtons->setObjectName(QStringLiteral("groupButtons"));
    auto* groupRow = new QHBoxLayout(groupPanel);
    groupRow->setContentsMargins(5, 2, 21, 2);
    groupRow->setSpacing(0);
    struct Button {
        const char* name;
        const char* caption;
        int width;
        int fontSize;
    };
    const Button buttons[] = {{"grade1Button", "１年", 50, 19},
                              {"grade2Button", "２年", 50, 19},
                              {"grade3Button", "３年", 50, 19},
                              {"councilButton", "生徒会", 50, 15},
                              {"specialButton", "特別支援", 70, 15}};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(groupPanel);
        button->setObjectName(QString::fromLatin1(buttons[i].name));
        button->setFont(PixelFont(buttons[i].fontSize));
        button->setText(QString::fromUtf8(buttons[i].caption));
        button->setMinimumWidth(buttons[i].width);
        button->setCheckable(true);
        // The button id is the group index, which idClicked hands straight to chooseGroup.
        // Reordering the buttons would therefore change the group each one opens.
        groupButtons->addButton(button, i);
        groupRow->addWidget(button);
    }
    groupButtons->button(0)->setChecked(true);
    groupRow->addStretch(1);
    clearButton = new QToolButton(groupPanel);
    clearButton->setObjectName(QStringLiteral("clearNamesButton"));
    clearButton->setMinimumWidth(33);
    clearButton->setIcon(ClearNamesIcon());
    clearButton->setToolTip(QStringLiteral("生徒名消去"));
    groupRow->addWidget(clearButton);

    classArea = new QWidget(this);
    classArea->setObjectName(QStringLiteral("classArea"));
    classArea->setMinimumSize(kPadWidth, kClassAreaHeight);
    classTabs = new QTabBar(classArea);
    classTabs->setObjectName(QStringLiteral("classTabs"));
    classTabs->setExpanding(false);
    classTabs->setUsesScrollButtons(true);
    classTabs->setFocusPolicy(Qt::NoFocus);
    // Many classes scroll in the tab bar rather than widen the pad.
    classTabs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* grid = new NameGrid(classArea);
    nameGrid = grid;
    nameModel = new NameTableModel(ctx_.table, this);
    nameModel->setObjectName(QStringLiteral("nameModel"));
    grid->setModel(nameModel);
    grid->setObjectName(QStringLiteral("nameGrid"));
    grid->setFont(PixelFont(16));
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->verticalHeader()->hide();
    grid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->setLineWidth(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(true);
    grid->setWordWrap(false);
    grid->setAttribute(Qt::WA_InputMethodEnabled, true);
    for (int c = 0; c < 3; ++c)
        SetColumnWidth(*grid, c, kNameColumnWidth);
    SetRowHeight(*grid, kRowHeight);
    // setModel() has just given the view a selection model of its own, and the view does not
    // delete it when another one is set. It is kept here so that it can be deleted after the
    // exchange.
    QItemSelectionModel* plain = grid->selectionModel();
    grid->setSelectionModel(
        new CellGuard(grid->model(), grid, [grid](const QModelIndex& index) { return grid->allows(index); }));
    plain->deleteLater();

    // While a cell editor is open it has the keyboard, so Enter, Delete and paste are wired here
    // as well as in the grid's keyPressed below. Both ways end in the same methods.
    auto* delegate = new NameCellDelegate(grid, [this] { notice(kNameRefusedMessage); });
    delegate->enterPressed = [this] { toggleTyping(); };
    delegate->deletePressed = [this] { clearSelectedNames(); };
    delegate->pastePressed = [this] { pasteFromClipboard(); };
    grid->setItemDelegate(delegate);

    grid->mayBecomeCurrent = [this](const QModelIndex& index) { return mayBecomeCurrent(index.row(), index.column()); };
    // For an officer a refused move to the grade-and-class cell opens the pad that asks for it. In
    // the other groups a refused move does nothing more.
    grid->refusedMove = [this](int row) {
        if (councilShown())
            askGradeClassLater(row);
    };
    // The pressed cell is kept apart from the current cell, because a press on a post name or an
    // officer's second cell does not move the cursor there.
    grid->pressed = [this](int column, int row) {
        downColumn_ = column;
        downRow_ = row;
    };
    grid->doubleClicked = [this] {
        // In picking mode a double click opens the editor on this cell
        // alone, to correct a picked name by hand.
        if (downColumn_ > 0 && roster_->isRosterShown())
            openEditorOnCurrent();
    };
    // True tells the grid that the key has been dealt with; false leaves it to the grid's own
    // handling.
    grid->keyPressed = [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            toggleTyping();
            return true;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            clearSelectedNames();
            return true;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteFromClipboard();
            return true;
        }
        return false;
    };
    grid->menuRequested = [this](const QPoint& globalPos) { showGridMenu(globalPos); };
    grid->typing = [this] { return typing_; };
    grid->startTyping = [this] { setTyping(true); };

    gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("gridMenu"));
    printAction = gridMenu->addAction(QStringLiteral("印刷"));
    printAction->setObjectName(QStringLiteral("printCellAction"));

    buttonPanel = new QFrame(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttonPanel->setMinimumHeight(kPanelHeight);
    closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&C)"),
                                  buttonPanel);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setMinimumWidth(83);
    closeButton->setFont(PixelFont(12, kButtonFace));
    closeButton->setAutoDefault(false);
    closeButton->setFocusPolicy(Qt::TabFocus);
    auto* buttonRow = new QHBoxLayout(buttonPanel);
    buttonRow->setContentsMargins(4, 7, 4, 6);
    buttonRow->addWidget(closeButton, 0, Qt::AlignCenter);

    // The tabs run the whole width; the grid keeps a small margin.
    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(4, 0, 4, 0);
    gridBox->addWidget(grid);
    auto* classColumn = new QVBoxLayout(classArea);
    classColumn->setContentsMargins(0, 0, 0, 4);
    classColumn->setSpacing(2);
    classColumn->addWidget(classTabs);
    classColumn->addLayout(gridBox, 1);

    // The pad keeps its designed size while everything fits, and grows
    // where a larger font needs the room.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupPanel);
    layout->addWidget(classArea, 1);
    layout->addWidget(buttonPanel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(groupButtons, &QButtonGroup::idClicked, this, &NameInputPad::chooseGroup);
    connect(classTabs, &QTabBar::currentChanged, this, &NameInputPad::changeClassTab);
    connect(nameModel, &NameTableModel::namesEdited, this, &NameInputPad::namesChanged);
    connect(clearButton, &QToolButton::clicked, this, &NameInputPad::clearSelectedNames);
    connect(printAction, &QAction::triggered, this, &NameInputPad::printPressedCell);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void NameInputPad::connectRoster()
{
    connect(roster_, &RosterWindow::namePicked, this, &NameInputPad::takePickedName);
    connect(roster_, &RosterWindow::groupChosen, this, &NameInputPad::afterRosterGroupChosen);
}

bool NameInputPad::councilShown() const
{
    return groupNumber_ == BlockOf(Group::Council);
}

// The row plays no part. In a grade columns 1 and 2 are open to the cursor; for the council column
// 1 alone, since column 2 holds the officer's grade and class.
bool NameInputPad::mayBecomeCurrent(int /*row*/, int column) const
{
    if (column == kPostColumn)
        return false;
    return !(column == kSecondName && councilShown());
}

// Follows the group whose tabs are shown, while groupNumber_ follows the group chosen. They agree
// once showGroupTabs has run.
int NameInputPad::shownBlock() const
{
    return BlockOf(GroupAtIndex(shownGroup_));
}

// Tabs count from 0 and the table's classes from 1, so the third tab, index 2, gives row 3. With
// no tab, or an index past kMaxClasses, the answer is 0, which the model takes as no class: blank
// names and no writing.
int NameInputPad::shownClassRow() const
{
    if (shownTab_ < 0 || shownTab_ >= kMaxClasses || shownTab_ >= classTabs->count())
        return 0;
    return shownTab_ + 1;
}

QString NameInputPad::cellText(int column, int row) const
{
    return nameModel->index(row, column).data().toString();
}

// Goes through setData, so the text is checked and a real change reaches namesChanged. Refused
// text leaves the cell as it was.
void NameInputPad::setCellText(int column, int row, const QString& text)
{
    nameModel->setData(nameModel->index(row, column), text);
}

void NameInputPad::showGroupTabs(int groupIndex)
{
    // shownGroup_ still names the group shown before, which SetClassTabs takes beside the new one.
    // It must not be updated until this call is done.
    SetClassTabs(*classTabs, ctx_.ini, shownGroup_, groupIndex);
    {
        // Blocked so that returning to the first tab does not run changeClassTab, which would load
        // names and move the roster while the group is half changed.
        const QSignalBlocker blocker(classTabs);
        classTabs->setCurrentIndex(0);
    }
    // Read back from the bar rather than set to 0: a group without classes has no tab, and the
    // index is then -1.
    shownTab_ = classTabs->currentIndex();
    shownGroup_ = groupIndex;
    // A grade without classes has nowhere to keep names.
    nameGrid->setEnabled(classTabs->count() > 0);
}

QStringList NameInputPad::postNames(int groupIndex) const
{
    const bool council = GroupAtIndex(groupIndex) == Group::Council;
    // The count comes from the settings and sets how far the name list is read. A count of -1
    // gives no rows, and one above kMaxPosts gives kMaxPosts rows.
    const int posts = std::clamp(council ? ctx_.ini.CouncilPostCount : ctx_.ini.CommitteePostCount, 0, kMaxPosts);
    const auto& names = council ? ctx_.ini.CouncilPostName : ctx_.ini.CommitteePostName;
    return QStringList(names.begin(), names.begin() + posts);
}

void NameInputPad::loadNames()
{
    nameModel->showClass(shownBlock(), shownClassRow(), postNames(shownGroup_));
}

void NameInputPad::finishEditing()
{
    // The editor writes every keystroke into its cell; closing it keeps an
    // editor of the class left behind from writing into the class shown next.
    AsNameGrid(nameGrid)->closeOpenEditor();
}

void NameInputPad::chooseGroup(int groupIndex)
{
    // A click has already checked the button; a call from code has not. setChecked() does not send
    // idClicked, so this does not run chooseGroup again.
    if (groupButtons->checkedId() != groupIndex)
        groupButtons->button(groupIndex)->setChecked(true);
    // Must come before the group changes, while the model still shows the class the editor belongs
    // to.
    finishEditing();
    groupNumber_ = BlockOf(GroupAtIndex(groupIndex));
    showGroupTabs(groupIndex);
    loadNames();

    roster_->loadRoster(groupIndex);
    // Indexes 3 and 4, the council and special support, let the teacher choose the roster freely.
    // For grades 0 to 2 the roster is tied to the pad.
    roster_->setGroupMode(groupIndex >= IndexOf(Group::Council), groupIndex);
    // The council picks its officers from the grade 1 roster at first.
    const int rosterIndex = GroupAtIndex(groupIndex) == Group::Council ? 0 : groupIndex;
    roster_->setClassTabs(rosterIndex);
    roster_->splitClasses(rosterIndex);
    roster_->showClass(1);

    // Read after showClass(1), because a roster that could not be loaded hides its grid and turns
    // typing on.
    applyEditingMode();
    nameGrid->setFocus();
    cursorToFirstName();
    // Measures the rows that showClass(1) has just put in the roster grid.
    roster_->fitMaxHeight();
    fitNameColumns();
}

// The editor is closed before shownTab_ moves on, so its text stays with the class it was typed
// for. When the bar runs empty the index is -1: the names go blank, and the roster is asked for
// class 0, which has no students.
void NameInputPad::changeClassTab(int index)
{
    finishEditing();
    shownTab_ = index;
    loadNames();
    roster_->selectClassTab(index);
    roster_->showClass(index + 1);
}

// With a roster to click on, the cursor moves without an editor; without one, typing is the way
// in.
void NameInputPad::applyEditingMode()
{
    setTyping(!roster_->isRosterShown());
}

// typing_ is set first because the grid asks for it through its typing callback while editors open
// and close.
void NameInputPad::setTyping(bool on)
{
    typing_ = on;
    // With CurrentChanged among the triggers, moving the cursor opens an editor on the new cell.
    // With no triggers, the cursor moves on while names are picked from the roster.
    nameGrid->setEditTriggers(on ? QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    if (on)
        openEditorOnCurrent();
    else
        AsNameGrid(nameGrid)->closeOpenEditor();
}

bool NameInputPad::isEditorOpen() const
{
    return !AsNameGrid(nameGrid)->editor.isNull();
}

// Calls edit() directly, so it also serves the double click in picking mode, where the edit
// triggers are off. The flags keep it off the post column, and an editor already open is left
// alone.
void NameInputPad::openEditorOnCurrent()
{
    const QModelIndex current = nameGrid->currentIndex();
    if (!isEditorOpen() && current.isValid() && (current.flags() & Qt::ItemIsEditable))
        nameGrid->edit(current);
}

// Goes by the open editor and not by typing_. After a double click in picking mode an editor is
// open while typing_ is false, and Enter then closes it and stays in picking mode.
void NameInputPad::toggleTyping()
{
    setTyping(!isEditorOpen());
}

void NameInputPad::cursorToFirstName()
{
    if (nameModel->rowCount() == 0)
        return;
    nameGrid->selectionModel()->setCurrentIndex(nameModel->index(0, kFirstName), QItemSelectionModel::ClearAndSelect);
    // If the cursor already stood on the first name, nothing changed and no trigger fired, so the
    // editor is opened here.
    if (typing_)
        openEditorOnCurrent();
}

void NameInputPad::fitNameColumns()
{
    // Measured with the columns as they stand, so a narrowing is undone by
    // the next measure.
    const int needed = GetGridWidth(*nameGrid, true);
    // The 8 is the grid's two side margins of 4. When the columns do not fit, the two name columns
    // share the loss: a scroll bar of 17 gives 119 - 8 = 111 each, while the post column keeps its
    // 120.
    const int width = needed > classArea->width() - 8 ? 119 - ScrollBarExtent(*nameGrid) / 2 : kNameColumnWidth;
    SetColumnWidth(*nameGrid, kFirstName, width);
    SetColumnWidth(*nameGrid, kSecondName, width);
}

// Fills the current cell and moves on to the next one to fill. In a grade, a pick at row 0 column
// 1 moves to column 2, and the next pick moves to row 1 column 1. After the second name of the
// last row the cursor stays.
void NameInputPad::takePickedName(const QString& name, const QString& gradeClass)
{
    if (!NameTableModel::IsAcceptedText(name)) {
        // Told at the name clicked, in the window the teacher is looking at.
        qCDebug(lcEntry) << "roster name refused:" << name;
        const QTableWidget* list = roster_->rosterGrid;
        const QRect cell = list->visualRect(list->currentIndex());
        prompts_.note(roster_->rosterGrid, list->viewport()->mapToGlobal(cell.bottomLeft()), kNameRefusedMessage);
        return;
    }
    const QModelIndex current = nameGrid->currentIndex();
    if (!current.isValid())
        return;
    int column = current.column();
    const int row = current.row();
    setCellText(column, row, name);
    // One pick fills both cells of an officer. Setting column to the second name makes the step
    // below go straight to the next row.
    if (councilShown()) {
        setCellText(kSecondName, row, gradeClass);
        column = kSecondName;
    }
    if (column == kFirstName)
        nameGrid->selectionModel()->setCurrentIndex(nameModel->index(row, kSecondName),
                                                    QItemSelectionModel::ClearAndSelect);
    else if (row < nameModel->rowCount() - 1)
        nameGrid->selectionModel()->setCurrentIndex(nameModel->index(row + 1, kFirstName),
                                                    QItemSelectionModel::ClearAndSelect);
}

void NameInputPad::afterRosterGroupChosen()
{
    applyEditingMode();
    // For the council the cursor stays where it is, so the teacher can look for the same officer
    // in another grade's roster.
    if (!councilShown()) {
        cursorToFirstName();
        nameGrid->setFocus();
    }
}

void NameInputPad::clearSelectedNames()
{
    ClearGridSelection(*nameGrid);
}

void NameInputPad::pasteFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    const QVector<QStringList> cells = SplitPastedCells(text);
    NameCellEditor* editor = AsNameGrid(nameGrid)->editor;
    // A single cell goes into the open editor, joining the text being typed. Several cells are
    // laid over the grid even while an editor is open.
    if (editor && cells.size() == 1 && cells.first().size() == 1) {
        editor->insert(TrimBlanksAndControls(cells.first().first()));
        return;
    }
    pasteCells(text);
}

void NameInputPad::pasteCells(const QString& text)
{
    const QModelIndex start = nameGrid->currentIndex();
    if (!start.isValid() || start.column() == kPostColumn)
        return;
    const QVector<QStringList> cells = SplitPastedCells(text);
    // The whole paste is checked before the first cell is written, so a refusal leaves no part of
    // it behind. A tab still inside a cell after the split is refused too.
    for (const QStringList& row : cells) {
        for (const QString& cell : row) {
            if (!NameTableModel::IsAcceptedText(cell) || cell.contains(QLatin1Char('\t'))) {
                notice(kNameRefusedMessage);
                return;
            }
        }
    }
    // Rows below the last post and columns beyond the second name are dropped. Pasting three
    // columns from column 1 fills columns 1 and 2 and leaves the third out. Every changed cell
    // sends its own namesChanged.
    for (int i = 0; i < cells.size(); ++i) {
        const int row = start.row() + i;
        if (row >= nameModel->rowCount())
            break;
        for (int j = 0; j < cells.at(i).size(); ++j) {
            const int column = start.column() + j;
            if (column > kSecondName)
                break;
            setCellText(column, row, TrimBlanksAndControls(cells.at(i).at(j)));
        }
    }
}

void NameInputPad::askGradeClassLater(int row)
{
    // The pad opens once the key or click that asked for it is done.
    if (gradeClassPending_)
        return;
    // Further requests made before the queued call runs are dropped, so one action does not open
    // two pads; the row of the first request counts.
    gradeClassPending_ = true;
    // Queued with this as its context, so the call is discarded if the pad is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            gradeClassPending_ = false;
            askGradeClass(row);
        },
        Qt::QueuedConnection);
}

void NameInputPad::askGradeClass(int row)
{
    // Checked again here because the group, and with it the number of rows, may have changed since
    // the call was queued.
    if (!councilShown() || row < 0 || row >= nameModel->rowCount())
        return;
    GradeClassPad pad(ctx_.ini, this);
    pad.move(GradeClassPadPlace(frameGeometry(), nameGrid->height(), groupPanel->y(), groupPanel->height(),
                                buttonPanel->height()));
    if (prompts_.exec(pad) == QDialog::Accepted)
        setCellText(kSecondName, row, pad.gradeClassText());
    // The dialog took the focus. In typing mode the editor is opened again even if the dialog was
    // cancelled.
    nameGrid->setFocus();
    if (typing_)
        openEditorOnCurrent();
}

void NameInputPad::showGridMenu(const QPoint& globalPos)
{
    // The post names and the officers' grade-and-class cells stay where
    // they are: the cursor does not move onto them.
    if (downRow_ >= 0 && downColumn_ >= 0 && mayBecomeCurrent(downRow_, downColumn_))
        nameGrid->selectionModel()->setCurrentIndex(nameModel->index(downRow_, downColumn_),
                                                    QItemSelectionModel::ClearAndSelect);
    nameGrid->setFocus();
    gridMenu->popup(globalPos);
}

// Works from the cell last pressed, not the current cell, so an officer's grade-and-class cell can
// be printed from too. The row is checked against the present count because the press may date
// from a group with more posts.
void NameInputPad::printPressedCell()
{
    // Only a name cell prints: a post name is no student.
    if (downRow_ < 0 || downRow_ >= nameModel->rowCount() || downColumn_ < kFirstName)
        return;
    const QString pressed = cellText(downColumn_, downRow_);
    if (pressed.isEmpty())
        return;
    // Printed as the print selection dialog prints the same slot; a council
    // officer's second cell holds the officer's own grade and class.
    QString officerGrade;
    QString name = pressed;
    // Whichever of the officer's two cells was pressed, the name is taken from the first and the
    // grade and class from the second.
    if (councilShown()) {
        officerGrade = cellText(kSecondName, downRow_);
        name = cellText(kFirstName, downRow_);
    }
    if (name.isEmpty())
        return;
    PrintQueue one;
    // The tab index is turned into the class number, counted from 1.
    one.Add(CertificateFor(ctx_.ini, groupNumber_, classTabs->currentIndex() + 1, cellText(kPostColumn, downRow_), name,
                           officerGrade));
    PrintRun run(ctx_, prompts_, this, AppTitle, false);
    if (!run.checkPrinterInstalled())
        return;
    run.print(std::move(one));
}

// Places the message at the lower left corner of the current cell, which is where refused text was
// being entered.
void NameInputPad::notice(const QString& text)
{
    const QRect cell = nameGrid->visualRect(nameGrid->currentIndex());
    prompts_.note(nameGrid, nameGrid->viewport()->mapToGlobal(cell.bottomLeft()), text);
}

void NameInputPad::closeEvent(QCloseEvent* event)
{
    // Stores what the open editor still holds before anyone hears closed().
    finishEditing();
    // The roster window ignores an ordinary close, so it is closed through its own call. That also
    // puts its height into the settings before closed() is sent.
    roster_->closeForPad();
    event->accept();
    Q_EMIT closed();
}

} // namespace tsubasa
