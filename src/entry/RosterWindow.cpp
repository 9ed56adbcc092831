/*
 * Shows a roster file class by class in a two-halved grid and sends the name clicked to the pad.
 * loadRoster reads the rows, setClassTabs fills the tabs, splitClasses sorts row numbers into
 * classes, and showClass lays one class out; each step uses what the one before it left. The group
 * panel being enabled marks the free mode, in which the teacher chooses group and class here;
 * otherwise the pad leads. The window fits its own width and highest height, and wantedHeight_
 * keeps the teacher's height apart from such forced changes.
 */
#include "entry/RosterWindow.h"

#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "data/TextHelpers.h"
#include "entry/ClassTabs.h"
#include "entry/GridMetrics.h"
#include "widgets/DialogFont.h"
#include "widgets/Prompts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tsubasa {

namespace {

constexpr int kGroupPanelHeight = 41;
constexpr int kGridMargin = 4; // beside the grid, within the class area
constexpr int kRowHeight = 24;
// The grid holds number, mark and name twice side by side, so the names stand in columns 2 and 5.
constexpr int kLeftName = 2;
constexpr int kRightName = 5;
// The roster window's group buttons count the rosters from 0.
constexpr int kSpecialButton = RosterNumberOf(Group::Special) - 1;
// A tab list index that is no roster: the next SetClassTabs starts afresh.
constexpr int kFreshTabs = IndexOf(Group::Council);

const QString kColumnWidths = QStringLiteral("35,-1,100,35,-1,100");

bool IsNameColumn(int column)
{
    return column == kLeftName || column == kRightName;
}

// Names in blue for boys and fuchsia for girls, every cell bold and centred.
class RosterCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The Active colours are used throughout, so the list looks the same while the pad has the
        // focus.
        const QPalette& palette = option.palette;
        QColor font = palette.color(QPalette::Active, QPalette::Text);
        if (IsNameColumn(index.column())) {
            // The mark stands just left of its name: column 2 reads column 1, and column 5 reads
            // column 4. A mark not taken for a boy's, an empty one too, gives fuchsia.
            const QString mark = index.siblingAtColumn(index.column() - 1).data().toString();
            font = IsBoyMark(mark) ? QColor(0, 0, 255) : QColor(255, 0, 255);
        }
        QColor background = palette.color(QPalette::Active, QPalette::Base);
        if (option.state & QStyle::State_Selected) {
            background = palette.color(QPalette::Active, QPalette::Highlight);
            font = palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        PaintNameCell(*painter, option, index.data().toString(), background, font);
    }
};

// The title row: stays in place while the names scroll.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // One pixel is left free on the right and at the bottom for the dividing lines drawn last.
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        painter->save();
        painter->setFont(font());
        CellTextStyle bold;
        bold.Bold = true;
        DrawCellText(*painter, cell, model()->headerData(logicalIndex, orientation()).toString(),
                     palette().color(QPalette::Active, QPalette::Button),
                     palette().color(QPalette::Active, QPalette::WindowText), bold);
        DrawFixedCellEdge(*painter, cell, palette().color(QPalette::Active, QPalette::Light));
        painter->setPen(palette().color(QPalette::Active, QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }
};

} // namespace

// The council has no roster of its own, so its index falls through to grade 1.
int RosterGroupOf(int rosterIndex)
{
    const Group group = GroupAtIndex(rosterIndex);
    if (group == Group::Grade2 || group == Group::Grade3 || group == Group::Special)
        return RosterNumberOf(group);
    return RosterNumberOf(Group::Grade1);
}

QString RosterCaption(int rosterGroup)
{
    if (rosterGroup == RosterNumberOf(Group::Special))
        return QStringLiteral("特別支援名簿");
    return ToFullWidthDigits(rosterGroup) + QStringLiteral(" 年 名簿");
}

RosterWindow::RosterWindow(IniData& ini, QPoint designerPos, int nonClientHeight, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ini_(ini)
    , designerPos_(designerPos)
    , nonClientHeight_(nonClientHeight)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("rosterWindow"));
    setWindowTitle(QStringLiteral("名簿"));
    setFont(PixelFont(12));
    resize(394, 347);
    build();
}

void RosterWindow::build()
{
    groupPanel = new QFrame(this);
    groupPanel->setObjectName(QStringLiteral("rosterGroupPanel"));
    groupPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    groupButtons = new QButtonGroup(this);
    groupButtons->setObjectName(QStringLiteral("rosterGroupButtons"));
    struct Button {
        const char* caption;
        int width;
        int fontSize;
    };
    const Button buttons[] = {{"１年", 50, 19}, {"２年", 50, 19}, {"３年", 50, 19}, {"特別支援", 71, 16}};
    auto* groupRow = new QHBoxLayout(groupPanel);
    groupRow->setContentsMargins(11, 2, 11, 2);
    groupRow->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(groupPanel);
        button->setObjectName(QStringLiteral("rosterGroupButton%1").arg(i + 1));
        button->setFont(PixelFont(buttons[i].fontSize));
        button->setText(QString::fromUtf8(buttons[i].caption));
        button->setMinimumWidth(buttons[i].width);
        button->setCheckable(true);
        // Ids run from 0 to 3 and roster group numbers from 1, so code here turns one into the
        // other by adding or taking 1.
        groupButtons->addButton(button, i);
        groupRow->addWidget(button);
    }
    groupButtons->button(0)->setChecked(true);
    groupRow->addStretch(1);
    groupPanel->setMinimumHeight(kGroupPanelHeight);
    groupPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    classArea = new QWidget(this);
    classArea->setObjectName(QStringLiteral("rosterClassArea"));
    classTabs = new QTabBar(classArea);
    classTabs->setObjectName(QStringLiteral("rosterClassTabs"));
    classTabs->setExpanding(false);
    classTabs->setUsesScrollButtons(true);
    classTabs->setDocumentMode(true);
    // Many classes scroll in the tab bar rather than widen the window.
    classTabs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    rosterGrid = new QTableWidget(0, 6, classArea);
    rosterGrid->setObjectName(QStringLiteral("rosterGrid"));
    rosterGrid->setHorizontalHeader(new TitleHeader(rosterGrid));
    rosterGrid->horizontalHeader()->setFixedHeight(kRowHeight + 1);
    rosterGrid->verticalHeader()->hide();
    rosterGrid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rosterGrid->setLineWidth(1);
    rosterGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    rosterGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rosterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rosterGrid->setTabKeyNavigation(false);
    rosterGrid->setWordWrap(false);
    rosterGrid->setItemDelegate(new RosterCellDelegate(rosterGrid));
    // Mouse events of a table arrive at its viewport, so the filter that notes presses and picks
    // names has to sit there.
    rosterGrid->viewport()->installEventFilter(this);
    SetRowHeight(*rosterGrid, kRowHeight);

    noRosterNote = new QLabel(QStringLiteral("名簿がありません。\n氏名は左の表に入力してください。"), classArea);
    noRosterNote->setObjectName(QStringLiteral("noRosterNote"));
    noRosterNote->setAlignment(Qt::AlignCenter);
    noRosterNote->setWordWrap(true);
    noRosterNote->hide();

    // The tabs run the whole width; the grid, or the note in its place,
    // keeps a small margin.
    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(kGridMargin, 0, kGridMargin, 0);
    gridBox->addWidget(rosterGrid);
    gridBox->addWidget(noRosterNote);
    auto* classColumn = new QVBoxLayout(classArea);
    classColumn->setContentsMargins(0, 0, 0, kGridMargin);
    classColumn->setSpacing(2);
    classColumn->addWidget(classTabs);
    classColumn->addLayout(gridBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupPanel);
    layout->addWidget(classArea, 1);

    connect(groupButtons, &QButtonGroup::idClicked, this, &RosterWindow::chooseGroup);
    connect(classTabs, &QTabBar::currentChanged, this, &RosterWindow::changeClassTab);
}

// Adds the file's path to a message that does not name it yet. An empty message stays empty, which
// callers take as nothing to tell.
QString RosterMessage(const QString& path, const QString& message)
{
    if (message.isEmpty())
        return message;
    const QString shown = QDir::toNativeSeparators(path);
    if (message.contains(shown))
        return message;
    return QStringLiteral("名簿ファイル( %1 )\n%2").arg(shown, message);
}

// Replaces the rows and leaves the class split empty, so setClassTabs, splitClasses and showClass
// must follow. Old students are taken off the screen before the message appears.
void RosterWindow::loadRoster(int rosterIndex)
{
    rosterLoaded_ = true;
    const int group = RosterGroupOf(rosterIndex);
    setWindowTitle(RosterCaption(group));
    // Roster groups count from 1 and the file list from 0: grade 1 reads entry 0.
    const QString path = ini_.RosterFile[group - 1];
    const RosterReadResult result = ReadRosterFile(path);
    rows_ = result.Rows;
    // The split holds positions in rows_, which would point at the wrong students, or past the
    // end, once the rows are replaced.
    classRows_.clear(); // split again for the new rows
    rosterLoaded_ = result.loaded();
    // The students of the roster shown before are gone before anything is
    // said about this one.
    if (!rosterLoaded_)
        clearClassTabs();
    // A message may come with a roster that did load. The grid is emptied then too, and the
    // caller's showClass(1) fills it again.
    if (!rosterLoaded_ || !result.Message.isEmpty()) {
        rosterGrid->clearContents();
        rosterGrid->setRowCount(0);
        showClass(0);
    }
    if (!result.Message.isEmpty())
        prompts_.tell(parentWidget(), AppTitle, RosterMessage(path, result.Message));
}

void RosterWindow::clearClassTabs()
{
    // Removing tabs changes the current one; blocked so that changeClassTab does not run for tabs
    // that are on their way out.
    const QSignalBlocker blocker(classTabs);
    while (classTabs->count() > 0)
        classTabs->removeTab(classTabs->count() - 1);
    shownIndex_ = kFreshTabs;
    shownTab_ = 0;
}

// Enabling the panel does more than open the buttons: changeClassTab reads it to tell whether the
// teacher may change the class here.
void RosterWindow::setGroupMode(bool free, int rosterIndex)
{
    groupPanel->setEnabled(free);
    for (QAbstractButton* button : groupButtons->buttons())
        static_cast<QToolButton*>(button)->setAutoRaise(!free);
    classTabs->setDocumentMode(!free);
    const int group = RosterGroupOf(rosterIndex);
    // setChecked() does not send idClicked, so marking the group does not load its roster a second
    // time.
    groupButtons->button(group - 1)->setChecked(true);
}

void RosterWindow::setClassTabs(int rosterIndex)
{
    // Without a roster there are no classes to show: the tabs go, and the
    // next roster read starts from an empty tab list.
    if (!rosterLoaded_) {
        clearClassTabs();
        return;
    }
    // shownIndex_ still names the tabs shown before and is updated only after the call, as
    // SetClassTabs takes both the old and the new index.
    SetClassTabs(*classTabs, ini_, shownIndex_, rosterIndex);
    selectClassTab(0);
    shownIndex_ = rosterIndex;
}

// The pad's way to move the tab without starting changeClassTab. shownTab_ is read back because
// the bar ignores an index it does not have.
void RosterWindow::selectClassTab(int index)
{
    const QSignalBlocker blocker(classTabs);
    classTabs->setCurrentIndex(index);
    shownTab_ = classTabs->currentIndex();
}

// Special support is kept as one class; a grade has as many as the settings say. Needs a grade or
// special-support index: the pad turns the council into 0 before calling.
void RosterWindow::splitClasses(int rosterIndex)
{
    const int classes = GroupAtIndex(rosterIndex) == Group::Special ? 1 : ClassesOfGrade(ini_, rosterIndex);
    classRows_ = SplitClasses(rows_, classes);
}

// The first half of the class goes into the left three columns and the rest into the right three.
// With 5 students half is 3: students 0 to 2 fill the left, 3 and 4 the right rows 0 and 1, and
// the last right cells stay blank.
void RosterWindow::showClass(int classNumber)
{
    rosterGrid->setVisible(rosterLoaded_);
    noRosterNote->setVisible(!rosterLoaded_);
    if (!rosterLoaded_) {
        rosterGrid->clearContents();
        rosterGrid->setRowCount(0);
        return;
    }
    // value() gives an empty list for a number without a class, so class 0 shows an empty grid
    // instead of failing.
    const QVector<int> classRows = classRows_.value(classNumber - 1);
    const int students = static_cast<int>(classRows.size());
    const int half = (students + 1) / 2;

    // Keep the current cell where it was, as long as the class has it.
    const int currentRow = rosterGrid->currentRow();
    // Read before the rows are removed, since removing them can move the current cell.
    const int currentColumn = rosterGrid->currentColumn();
    rosterGrid->clearContents();
    rosterGrid->setRowCount(half);
    for (int r = 0; r < half; ++r) {
        for (int c = 0; c < rosterGrid->columnCount(); ++c) {
            // Blank cells get an item too. The loop below relies on item() finding one, and the
            // flags keep the cursor on the name columns.
            auto* item = new QTableWidgetItem;
            item->setFlags(IsNameColumn(c) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
            rosterGrid->setItem(r, c, item);
        }
    }
    for (int i = 0; i < students; ++i) {
        const RosterEntry& entry = rows_.at(classRows.at(i));
        const int row = i < half ? i : i - half;
        const int column = i < half ? 0 : 3;
        rosterGrid->item(row, column)->setText(entry.Number);
        rosterGrid->item(row, column + 1)->setText(entry.Gender);
        rosterGrid->item(row, column + 2)->setText(entry.Name);
    }
    if (half > 0) {
        // A kept cell may be the blank right-hand one of an odd class; pickAt sends nothing for
        // it.
        const bool keep = currentRow >= 0 && currentRow < half && IsNameColumn(currentColumn);
        rosterGrid->setCurrentCell(keep ? currentRow : 0, keep ? currentColumn : kLeftName);
    }
}

void RosterWindow::fitMaxHeight()
{
    // Marks the changes of height below as forced, so that resizeEvent does not take them for the
    // teacher's choice.
    fittingHeight_ = true;
    // Without a roster, or with one that lists no student, there are no
    // rows to fit: the window keeps the height the teacher gave it.
    if (!rosterLoaded_ || rows_.isEmpty()) {
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // The layout must be up to date before measuring, as both heights used next come from it.
        layout()->activate();
        // The second part is what the window needs around the grid. If the rows need 300 and a
        // window of 400 has a grid of 320, the limit is 300 + 80 = 380.
        setMaximumHeight(GetGridHeight(*rosterGrid, false) + (height() - rosterGrid->height()));
    }
    // A short class lowers the window only while it is shown: the next
    // longer one gives back the height the teacher chose.
    const int wanted = std::min(wantedHeight_, maximumHeight());
    // A wanted height of 500 under a limit of 380 gives 380; when a later roster allows 600, the
    // window returns to 500. Before the first show wantedHeight_ is 0 and the height is left
    // alone.
    if (wantedHeight_ > 0 && height() != wanted)
        resize(width(), wanted);
    fittingHeight_ = false;
}

bool RosterWindow::isRosterShown() const
{
    // Asks whether the grid itself was hidden, not whether it is on screen, because the pad needs
    // the answer before this window is first shown.
    return !rosterGrid->isHidden();
}

int RosterWindow::fittingWidth()
{
    // Every column of the grid, and no less than the group buttons need.
    return std::max(GetGridWidth(*rosterGrid, true) + 2 * kGridMargin, groupPanel->sizeHint().width());
}

// Sets the flag without which closeEvent refuses, so the roster goes when the pad does and not
// before.
void RosterWindow::closeForPad()
{
    closing_ = true;
    close();
}

int RosterWindow::decorationHeight() const
{
    // Before the window manager has framed this window, its frame is taken
    // to be that of the nearest framed window it belongs to.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        w = w->window();
        const int extra = w->frameGeometry().height() - w->geometry().height();
        if (w->isVisible() && extra > 0)
            return extra;
    }
    return 0;
}

void RosterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Size and place are set at the first show alone; later shows keep what the teacher has made
    // of them.
    if (shownOnce_)
        return;
    SetGridColWidths(kColumnWidths, *rosterGrid);
    SetGridTitles({QStringLiteral("番号"), QString(), QStringLiteral("氏　名"), QStringLiteral("番号"), QString(),
                   QStringLiteral("氏　名")},
                  *rosterGrid);
    move(designerPos_.x() + 420, designerPos_.y() + nonClientHeight_ + 5);
    fittingHeight_ = true;
    // The stored height includes the frame, which is taken off here and added again on closing:
    // 600 with a frame of 30 gives 570 inside.
    resize(width(), ini_.MeiboHeight - decorationHeight());
    fittingHeight_ = false;
    // Takes the height actually reached, which a minimum size may have kept above the stored one.
    wantedHeight_ = height();
    // Set after the first move and resize, so that resizeEvent does not start fitting the width
    // before the columns and the height are ready.
    shownOnce_ = true;
    setFixedWidth(fittingWidth());
}

void RosterWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height the teacher gives the window, not one a short class forces.
    if (shownOnce_ && !fittingHeight_ && event->size().height() != event->oldSize().height())
        wantedHeight_ = height();
    // A change of height may bring the scroll bar in or take it away.
    fitWidth();
}

bool RosterWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A font change can widen the group buttons.
    if (event->type() == QEvent::LayoutRequest)
        fitWidth();
    return handled;
}

void RosterWindow::fitWidth()
{
    if (!shownOnce_ || fittingWidth_)
        return;
    const int fitting = fittingWidth();
    if (fitting != width()) {
        // A new width brings another resizeEvent, which calls fitWidth again; the flag ends that
        // inner call at once.
        fittingWidth_ = true;
        setFixedWidth(fitting);
        fittingWidth_ = false;
    }
}

void RosterWindow::closeEvent(QCloseEvent* event)
{
    // Without closeForPad a close is refused, so the pad is not left with a roster window that is
    // gone.
    if (!closing_) {
        event->ignore();
        return;
    }
    // The height the teacher chose, even while a short class has lowered it.
    const int decoration = frameGeometry().height() - height();
    ini_.MeiboHeight = (wantedHeight_ > 0 ? wantedHeight_ : height()) + decoration;
    event->accept();
}

void RosterWindow::chooseGroup(int buttonId)
{
    // The buttons leave out the council, so the special-support button has id 3 while its group
    // index is 4. The grades have the same number in both.
    const int rosterIndex = buttonId == kSpecialButton ? IndexOf(Group::Special) : buttonId;
    loadRoster(rosterIndex);
    setClassTabs(rosterIndex);
    splitClasses(rosterIndex);
    showClass(1);
    // Sent after showClass(1), because the pad answers by asking isRosterShown to choose between
    // typing and picking.
    Q_EMIT groupChosen();
    fitMaxHeight();
}

void RosterWindow::changeClassTab(int index)
{
    // While the pad shows a grade, the roster follows the pad's class.
    if (!groupPanel->isEnabled()) {
        // Puts the tab back on the pad's class. The signal is blocked in there, so this does not
        // call itself again.
        selectClassTab(shownTab_);
        return;
    }
    shownTab_ = index;
    showClass(index + 1);
}

// Notes the cell under a press and tries a pick on release. The event is passed on, so the grid
// still moves its own cursor.
bool RosterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rosterGrid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex index = rosterGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // A press beside the cells is kept as -1, which no valid cell on release can match.
            downRow_ = index.isValid() ? index.row() : -1;
            downColumn_ = index.isValid() ? index.column() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pickAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RosterWindow::pickAt(const QPoint& viewportPos)
{
    // Pressing on one cell and letting go on another picks nothing, and so
    // does a click beside the cells.
    const QModelIndex index = rosterGrid->indexAt(viewportPos);
    if (!index.isValid() || index.row() != downRow_ || index.column() != downColumn_)
        return;
    // The name comes from the current item, which a press on a name cell has already moved there.
    // A blank cell sends nothing.
    const QTableWidgetItem* current = rosterGrid->currentItem();
    const QString name = current ? current->text() : QString();
    if (name.isEmpty())
        return;
    Q_EMIT namePicked(name, gradeClassText());
}

// Describes the class shown here, not the pad's: button id 1 with tab index 2 is grade 2, class 3.
// The pad writes it beside an officer's name.
QString RosterWindow::gradeClassText() const
{
    const int group = groupButtons->checkedId() + 1;
    if (group == RosterNumberOf(Group::Special))
        return ini_.SpecialClassName;
    return GradeClassLine(group, classTabs->currentIndex() + 1);
}

} // namespace tsubasa
