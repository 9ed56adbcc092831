#include "dialogs/ClassSettingsDialog.h"

#include "data/AppPaths.h"
#include "data/TextHelpers.h"
#include "widgets/DialogFont.h"
#include "widgets/Icons.h"
#include "widgets/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// A path's folder and file name; both empty for an empty path.
QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString fileNameOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

} // namespace

ClassSettingsDialog::ClassSettingsDialog(IniData& ini, const AppointeeTable& table, QPoint designerPos,
                                         int nonClientHeight, QWidget* parent)
    : ClassSettingsDialog(ini, table, designerPos, nonClientHeight, SystemPrompts(), parent)
{
}

ClassSettingsDialog::ClassSettingsDialog(IniData& ini, const AppointeeTable& table, QPoint designerPos,
                                         int nonClientHeight, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ini_(ini)
    , table_(table)
    , prompts_(prompts)
{
    build();
    move(designerPos.x() + 20, designerPos.y() + nonClientHeight);
}

void ClassSettingsDialog::build()
{
    setWindowTitle(QStringLiteral("初期設定"));
    setFont(PixelFont(12));

    auto* rows = new QFrame(this);
    rows->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rows->setLineWidth(2);
    rows->setGeometry(0, 0, 350, 162);
    auto* buttons = new QFrame(this);
    buttons->setGeometry(0, 162, 350, 41);

    auto addLabel = [rows](const QString& text, int left, int top) {
        auto* label = new QLabel(text, rows);
        label->setFont(PixelFont(16));
        label->move(left, top);
        label->adjustSize();
        return label;
    };
    addLabel(QStringLiteral("クラス数"), 60, 12)->setFont(PixelFont(12));
    addLabel(QStringLiteral("名簿ファイル名"), 160, 12)->setFont(PixelFont(12));

    struct Row {
        const char* caption;
        int labelTop;
        int spinTop; // -1: no class count (the special-support group is one class)
        int editTop;
    };
    const Row layout[kRosterGroups] = {{"１学年", 32, 28, 32},
                                       {"２学年", 64, 57, 63},
                                       {"３学年", 96, 86, 92},
                                       {"特別支援", 128, -1, 124}};
    const char* spinNames[kGrades] = {"grade1ClassSpin", "grade2ClassSpin", "grade3ClassSpin"};
    for (int group = 1; group <= kRosterGroups; ++group) {
        const Row& row = layout[group - 1];
        addLabel(QString::fromUtf8(row.caption), 8, row.labelTop);
        if (row.spinTop >= 0) {
            auto* spin = new QSpinBox(rows);
            spin->setObjectName(QString::fromLatin1(spinNames[group - 1]));
            spin->setFont(PixelFont(16));
            spin->setRange(1, kMaxClasses);
            spin->setGeometry(59, row.spinTop, 49, 26);
            spin->setValue(ini_.ClassCount[group - 1]);
            classCountSpins[group - 1] = spin;
        }
        auto* edit = new QLineEdit(rows);
        edit->setObjectName(QStringLiteral("rosterFileEdit%1").arg(group));
        edit->setReadOnly(true);
        edit->setGeometry(112, row.editTop, 185, 20);
        rosterFileEdits[group - 1] = edit;

        auto* open = new QToolButton(rows);
        open->setObjectName(QStringLiteral("rosterOpenButton%1").arg(group));
        open->setIcon(ThemedIcon(QStringLiteral("document-open")));
        open->setToolTip(QStringLiteral("名簿ファイルを開く"));
        open->setAutoRaise(true);
        open->setGeometry(298, row.editTop, 23, 22);
        rosterOpenButtons[group - 1] = open;
        connect(open, &QToolButton::clicked, this, [this, group] { chooseRoster(group); });

        auto* clear = new QToolButton(rows);
        clear->setObjectName(QStringLiteral("rosterClearButton%1").arg(group));
        clear->setIcon(ThemedIcon(QStringLiteral("edit-clear")));
        clear->setToolTip(QStringLiteral("名簿ファイルの指定を外す"));
        clear->setAutoRaise(true);
        clear->setGeometry(322, row.editTop, 23, 22);
        rosterClearButtons[group - 1] = clear;
        connect(clear, &QToolButton::clicked, this, [this, group] { clearRoster(group); });
        showRoster(group);
    }

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(75, 8, 89, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"),
                                   buttons);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(187, 8, 89, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(350, 203);
}

void ClassSettingsDialog::showRoster(int group)
{
    const QString& path = ini_.RosterFile[group - 1];
    QLineEdit* edit = rosterFileEdits[group - 1];
    edit->setText(fileNameOf(path));
    edit->setToolTip(QDir::toNativeSeparators(path));
    edit->setCursorPosition(0);
    rosterClearButtons[group - 1]->setEnabled(!path.isEmpty());
}

void ClassSettingsDialog::chooseRoster(int group)
{
    if (group < 1 || group > kRosterGroups)
        return;
    const QString& current = ini_.RosterFile[group - 1];
    FileChoice choice;
    choice.caption = QStringLiteral("名簿ファイル名選択");
    choice.folder = folderOf(current).isEmpty() ? AppPaths::DocumentFolder(ini_.LastFile) : folderOf(current);
    choice.file = fileNameOf(current);
    // The caption of the first filter is the one the Windows program
    // showed; the patterns after it are what the dialog filters by.
    choice.filters = {QStringLiteral("テキストファイル(*.txt,*.csv,*.dat) (*.txt *.csv *.dat)"),
                      QStringLiteral("すべてのファイル(*.*) (*)")};
    choice.hideFilterDetails = true;
    const QString chosen = prompts_.chooseFile(this, choice);
    if (chosen.isEmpty())
        return;
    ini_.RosterFile[group - 1] = QFileInfo(chosen).absoluteFilePath();
    showRoster(group);
}

void ClassSettingsDialog::clearRoster(int group)
{
    if (group < 1 || group > kRosterGroups)
        return;
    ini_.RosterFile[group - 1].clear();
    showRoster(group);
}

QString ClassSettingsDialog::droppedNamesWarning() const
{
    QStringList dropped;
    for (int grade = 1; grade <= kGrades; ++grade) {
        const int from = classCountSpins[grade - 1]->value() + 1;
        const int to = std::min(ini_.ClassCount[grade - 1], kMaxClasses);
        for (int row = from; row <= to; ++row) {
            bool named = false;
            for (int slot = 1; slot <= 2 * kMaxPosts && !named; ++slot)
                named = !table_.Slot(grade, row, slot).isEmpty();
            if (named)
                dropped << ToFullWidthDigits(grade) + QStringLiteral("年") + ToFullWidthDigits(row) + QStringLiteral("組");
        }
    }
    if (dropped.isEmpty())
        return {};
    return dropped.join(QStringLiteral("、"))
           + QStringLiteral(" には氏名が入っています。\nクラス数を減らすと、これらの氏名は入力・印刷の対象から外れます。"
                            "データファイルには上書き保存するまで残ります。\nクラス数を減らしてもよいですか");
}

void ClassSettingsDialog::accept()
{
    const QString warning = droppedNamesWarning();
    if (!warning.isEmpty()
        && prompts_.ask(this, windowTitle(), warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                        Prompts::Tone::Warning)
            != QMessageBox::Yes)
        return;
    for (int grade = 1; grade <= kGrades; ++grade)
        ini_.ClassCount[grade - 1] = classCountSpins[grade - 1]->value();
    QDialog::accept();
}
