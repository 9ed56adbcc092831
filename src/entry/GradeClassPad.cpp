/*
 * Builds the dialog and turns its two choices into one text. A click on a grade button runs
 * chooseGrade, which refills the class list from the settings; gradeClassText then reads the
 * checked button and the selected row back through chosenGrade and chosenClass. The settings are
 * held by reference and read anew at each choice of a grade, so they must outlive the dialog.
 * Until a grade is chosen the class list is empty, and the text is too.
 */
#include "entry/GradeClassPad.h"

#include "data/IniData.h"
#include "data/TextHelpers.h"
#include "widgets/DialogFont.h"
#include "widgets/LayOutNow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tsubasa {

namespace {

// The class list: as wide as "２０組" needs beside the scroll bar, in
// whatever font it has, and about five classes high.
class ClassList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override
    {
        // The item delegate leaves the focus margin plus one pixel on each side of the text, so
        // the text's width alone would not be enough to show it uncut.
        const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int width = fontMetrics().horizontalAdvance(QStringLiteral("２０組")) + 2 * textMargin + 4
                          + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
        return QSize(std::max(65, width), std::max(76, 5 * fontMetrics().height() + 2 * frameWidth()));
    }
    // With the hint as the minimum too, a layout short of room cannot squeeze the list below the
    // width of its longest entry.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

QPoint GradeClassPadPlace(const QRect& padFrame, int gridHeight, int topPanelTop, int topPanelHeight,
                          int bottomPanelHeight)
{
    // What the panels and the grid leave of the frame's height is taken as lying above the top
    // panel, as a title bar does. With a frame at top 100 and 400 high, a grid of 270, a top panel
    // of 40 at 0 and a bottom panel of 60, 30 are left over, and the result is 100 + 30 + 0 + 40 =
    // 170.
    const int top = padFrame.top() + (padFrame.height() - (bottomPanelHeight + topPanelHeight + gridHeight))
                    + topPanelTop + topPanelHeight;
    // Left plus width is the first pixel outside the frame; QRect::right() would be one less and
    // overlap it.
    return QPoint(padFrame.left() + padFrame.width(), top);
}

GradeClassPad::GradeClassPad(const IniData& ini, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ini_(ini)
{
    setObjectName(QStringLiteral("gradeClassPad"));
    setWindowTitle(QStringLiteral("学年・組入力パッド"));
    setFont(PixelFont(12));

    auto* gradeBox = new QGroupBox(QStringLiteral("学年"), this);
    gradeButtons = new QButtonGroup(this);
    gradeButtons->setObjectName(QStringLiteral("gradeButtons"));
    auto* gradeColumn = new QVBoxLayout(gradeBox);
    gradeColumn->setContentsMargins(8, 2, 4, 4);
    gradeColumn->setSpacing(2);
    const QStringList grades{QStringLiteral("第１学年"), QStringLiteral("第２学年"), QStringLiteral("第３学年")};
    for (int i = 0; i < grades.size(); ++i) {
        auto* radio = new QRadioButton(grades.at(i), gradeBox);
        radio->setObjectName(QStringLiteral("grade%1Radio").arg(i + 1));
        // The button's id is the grade index from 0: idClicked hands it to chooseGrade, and
        // checkedId gives it back in chosenGrade.
        gradeButtons->addButton(radio, i);
        gradeColumn->addWidget(radio);
    }
    gradeColumn->addStretch(1);

    auto* classHeading = new QLabel(QStringLiteral("組"), this);
    classList = new ClassList(this);
    classList->setObjectName(QStringLiteral("classList"));
    classList->setUniformItemSizes(true);
    auto* classColumn = new QVBoxLayout;
    classColumn->setSpacing(1);
    classColumn->addWidget(classHeading, 0, Qt::AlignLeft);
    classColumn->addWidget(classList, 1);

    auto* buttonPanel = new QFrame(this);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QFont buttonFont = PixelFont(12, kButtonFace);
    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setFont(buttonFont);
    okButton->setMinimumWidth(78);
    okButton->setDefault(true);
    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setFont(buttonFont);
    cancelButton->setMinimumWidth(78);
    cancelButton->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(buttonPanel);
    buttons->setCenterButtons(true);
    // The buttons are made without a parent; the box takes them over here, and their roles decide
    // whether a click comes out as accepted or rejected.
    buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    auto* buttonRow = new QHBoxLayout(buttonPanel);
    buttonRow->setContentsMargins(4, 5, 4, 5);
    buttonRow->addWidget(buttons);
    // The window manager writes the title in a font of its own, commonly
    // the desktop's in bold, beside the window's icon and buttons (some
    // show all three on a dialog): the dialog is wide enough for all of it,
    // so the title is never cut short.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // Five title bar heights stand for the icon and the buttons: a title 120 wide with a bar of 24
    // gives at least 120 + 5 * 24 = 240.
    buttonPanel->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 5 * titleBar);

    auto* choices = new QHBoxLayout;
    choices->setContentsMargins(8, 6, 8, 6);
    choices->setSpacing(7);
    choices->addWidget(gradeBox);
    choices->addLayout(classColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(choices, 1);
    layout->addWidget(buttonPanel);
    // Holds the dialog at its size hint, so the minimum widths and the list's hint above settle
    // its size and it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutNow(this);

    // idClicked comes from clicks and not from setChecked, so chooseGrade can check a button
    // itself without being called again.
    connect(gradeButtons, &QButtonGroup::idClicked, this, &GradeClassPad::chooseGrade);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void GradeClassPad::chooseGrade(int index)
{
    // Clearing comes before the range check: an index that is no grade leaves the list empty,
    // while the checked button stays as it was.
    classList->clear();
    if (index < 0 || index >= kGrades)
        return;
    // After a click the button is already checked; this is for a call from code, so that
    // chosenGrade agrees with the list being filled.
    if (gradeButtons->checkedId() != index)
        gradeButtons->button(index)->setChecked(true);
    // A stored count outside the range is brought to its nearest end, so a negative one gives an
    // empty list.
    const int classes = std::clamp(ini_.ClassCount[index], 0, kMaxClasses);
    for (int c = 1; c <= classes; ++c)
        classList->addItem(ToFullWidthDigits(c) + QStringLiteral("組"));
}

int GradeClassPad::chosenGrade() const
{
    return gradeButtons->checkedId();
}

int GradeClassPad::chosenClass() const
{
    const QListWidgetItem* item = classList->currentItem();
    // An item can be current without being selected, for instance after its selection is taken
    // away; only a selected one counts as chosen.
    return item && item->isSelected() ? classList->row(item) : -1;
}

QString GradeClassPad::gradeClassText() const
{
    const int grade = chosenGrade();
    const int cls = chosenClass();
    if (grade < 0 || cls < 0)
        return QString();
    // The list's text already ends in 組, so grade index 1 and row 2 join as 第２学年 and ３組.
    return QStringLiteral("第") + ToFullWidthDigits(grade + 1) + QStringLiteral("学年") + classList->item(cls)->text();
}

} // namespace tsubasa
