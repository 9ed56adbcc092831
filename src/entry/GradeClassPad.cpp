#include "entry/GradeClassPad.h"

#include "data/IniData.h"
#include "data/TextHelpers.h"
#include "widgets/DialogFont.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace {

} // namespace

QPoint GradeClassPadPlace(const QRect& padFrame, int gridHeight, int topPanelTop, int topPanelHeight,
                          int bottomPanelHeight)
{
    const int top = padFrame.top() + (padFrame.height() - (bottomPanelHeight + topPanelHeight + gridHeight)) + topPanelTop
        + topPanelHeight;
    return QPoint(padFrame.left() + padFrame.width(), top);
}

GradeClassPad::GradeClassPad(const IniData& ini, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ini_(ini)
{
    setObjectName(QStringLiteral("gradeClassPad"));
    setWindowTitle(QStringLiteral("学年・組入力パッド"));
    setFont(PixelFont(12));
    setFixedSize(173, 139);

    auto* gradeBox = new QGroupBox(QStringLiteral("学年"), this);
    gradeBox->setGeometry(8, 8, 81, 89);
    gradeButtons = new QButtonGroup(this);
    gradeButtons->setObjectName(QStringLiteral("gradeButtons"));
    const QStringList grades{QStringLiteral("第１学年"), QStringLiteral("第２学年"), QStringLiteral("第３学年")};
    for (int i = 0; i < grades.size(); ++i) {
        auto* radio = new QRadioButton(grades.at(i), gradeBox);
        radio->setObjectName(QStringLiteral("grade%1Radio").arg(i + 1));
        radio->setGeometry(8, 18 + i * 22, 70, 20);
        gradeButtons->addButton(radio, i);
    }

    auto* classHeading = new QLabel(QStringLiteral("組"), this);
    classHeading->setGeometry(104, 6, 14, 14);
    classList = new QListWidget(this);
    classList->setObjectName(QStringLiteral("classList"));
    classList->setGeometry(96, 21, 65, 76);
    classList->setUniformItemSizes(true);

    auto* buttonPanel = new QFrame(this);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttonPanel->setGeometry(0, 139 - 35, 173, 35);
    const QFont buttonFont = PixelFont(12, kButtonFace);
    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), buttonPanel);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(8, 5, 78, 25);
    okButton->setFont(buttonFont);
    okButton->setDefault(true);
    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"),
                                   buttonPanel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(88, 5, 78, 25);
    cancelButton->setFont(buttonFont);
    cancelButton->setAutoDefault(false);

    connect(gradeButtons, &QButtonGroup::idClicked, this, &GradeClassPad::chooseGrade);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void GradeClassPad::chooseGrade(int index)
{
    classList->clear();
    if (index < 0 || index >= kGrades)
        return;
    if (gradeButtons->checkedId() != index)
        gradeButtons->button(index)->setChecked(true);
    // Items as high as the font needs: the Windows faces' 12 pixels clip
    // the substitute faces.
    const int itemHeight = std::max(12, classList->fontMetrics().height());
    const int classes = std::clamp(ini_.ClassCount[index], 0, kMaxClasses);
    for (int c = 1; c <= classes; ++c) {
        auto* item = new QListWidgetItem(ToFullWidthDigits(c) + QStringLiteral("組"), classList);
        item->setSizeHint(QSize(0, itemHeight));
    }
}

int GradeClassPad::chosenGrade() const
{
    return gradeButtons->checkedId();
}

int GradeClassPad::chosenClass() const
{
    const QListWidgetItem* item = classList->currentItem();
    return item && item->isSelected() ? classList->row(item) : -1;
}

QString GradeClassPad::gradeClassText() const
{
    const int grade = chosenGrade();
    const int cls = chosenClass();
    if (grade < 0 || cls < 0)
        return QString();
    return QStringLiteral("第") + ToFullWidthDigits(grade + 1) + QStringLiteral("学年") + classList->item(cls)->text();
}
