/*
 * Lets the teacher set the number of classes per grade and a roster file per group, working
 * directly on the settings it is given. The two kinds of setting take effect at different times: a
 * roster file is stored as soon as it is chosen and found readable, while the class counts stay in
 * their spin boxes until OK. On OK the old counts are compared with the new ones to find classes
 * that would drop out with names in them, so the settings must still hold the old counts at that
 * moment. Groups are numbered from 1 and the arrays from 0, hence the many "group - 1".
 */
#include "dialogs/ClassSettingsDialog.h"

#include "data/AppPaths.h"
#include "data/RosterFile.h"
#include "data/TextHelpers.h"
#include "widgets/CompositionGuard.h"
#include "widgets/DialogFont.h"
#include "widgets/Icons.h"
#include "widgets/LayOutNow.h"
#include "widgets/NumberField.h"
#include "widgets/Prompts.h"
#include "widgets/ReadOnlyField.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tsubasa {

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

// Why the roster reader can give no class list from the file at path, read
// as it reads it; empty when the file gives one.
QString rosterRefusal(const QString& path, const RosterReadResult& roster)
{
    const QString file = QStringLiteral("名簿ファイル( %1 )").arg(QDir::toNativeSeparators(path));
    const QString unusable = file + QStringLiteral("は名簿として使えません。\n");
    // A file that loads is still refused when it holds no students. An empty text from here means
    // the file can be used, so each refusal has to return some text.
    switch (roster.status) {
    case RosterReadResult::Loaded:
        if (!roster.Rows.isEmpty())
            return {};
        return unusable + QStringLiteral("生徒の行がありません。");
    case RosterReadResult::NoFile:
        return file + QStringLiteral("がありません。");
    case RosterReadResult::NotCsv:
        // An empty file has no comma-separated first line either, so it is told apart by its size
        // and gets a plainer message.
        if (QFileInfo(path).size() == 0)
            return unusable + QStringLiteral("ファイルが空です。");
        return unusable + kNotCsvMessage + QStringLiteral("\n1 行目に、カンマ「,」で区切った項目がありません。");
    case RosterReadResult::Unusable:
        // The rows read before the bad one are counted, so with 4 good rows the message names the
        // 5th.
        return unusable
               + QStringLiteral("%1 人目の行が番号で始まっていません。\n名簿の各行は「番号,性別,氏名」です。")
                     .arg(roster.Rows.size() + 1);
    case RosterReadResult::Unreadable:
        // The reader's own message is passed on as it is.
        return roster.Message;
    }
    return {};
}

} // namespace

ClassSettingsDialog::ClassSettingsDialog(IniData& ini, const AppointeeTable& table, QPoint designerPos,
                                         int nonClientHeight, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ini_(ini)
    , table_(table)
    , prompts_(prompts)
{
    build();
    // Has to come after build(), which settles the fixed size of the dialog; the place is 20
    // pixels right of the designer window's left edge.
    move(designerPos.x() + 20, designerPos.y() + nonClientHeight);
}

void ClassSettingsDialog::build()
{
    setWindowTitle(QStringLiteral("初期設定"));
    setFont(PixelFont(12));

    auto* rows = new QFrame(this);
    rows->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rows->setLineWidth(2);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(8, 8, 6, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(2, 1);

    auto addLabel = [rows](const QString& text, int pixelSize) {
        auto* label = new QLabel(text, rows);
        label->setFont(PixelFont(pixelSize));
        return label;
    };
    grid->addWidget(addLabel(QStringLiteral("クラス数"), 12), 0, 1, Qt::AlignCenter);
    grid->addWidget(addLabel(QStringLiteral("名簿ファイル名"), 12), 0, 2, Qt::AlignCenter);

    // The special-support group is one class: it has no class count.
    const char* captions[kRosterGroups] = {"１学年", "２学年", "３学年", "特別支援"};
    const char* spinNames[kGrades] = {"grade1ClassSpin", "grade2ClassSpin", "grade3ClassSpin"};
    // The group number is also the grid row, as row 0 holds the headings.
    for (int group = 1; group <= kRosterGroups; ++group) {
        const int row = group;
        grid->addWidget(addLabel(QString::fromUtf8(captions[group - 1]), 16), row, 0);
        if (group <= kGrades) {
            auto* spin = new QSpinBox(rows);
            spin->setObjectName(QString::fromLatin1(spinNames[group - 1]));
            spin->setFont(PixelFont(16));
            spin->setRange(1, kMaxClasses);
            // The spin box clamps what it is given: a stored count of 0 shows as 1, and OK then
            // stores 1.
            spin->setValue(ini_.ClassCount[group - 1]);
            AcceptWideDigits(spin);
            classCountSpins[group - 1] = spin;
            grid->addWidget(spin, row, 1);
        }
        auto* edit = new QLineEdit(rows);
        edit->setObjectName(QStringLiteral("rosterFileEdit%1").arg(group));
        // Chosen with its button; shows the file name, its tip the path.
        MakeReadOnly(edit);
        edit->setMinimumWidth(185);
        rosterFileEdits[group - 1] = edit;
        grid->addWidget(edit, row, 2);

        auto* open = new QToolButton(rows);
        open->setObjectName(QStringLiteral("rosterOpenButton%1").arg(group));
        open->setIcon(ThemedIcon(QStringLiteral("document-open")));
        open->setToolTip(QStringLiteral("名簿ファイルを開く"));
        open->setAutoRaise(true);
        rosterOpenButtons[group - 1] = open;
        grid->addWidget(open, row, 3);
        // The group is captured by value, because the loop variable is gone when the button is
        // clicked.
        connect(open, &QToolButton::clicked, this, [this, group] { chooseRoster(group); });

        auto* clear = new QToolButton(rows);
        clear->setObjectName(QStringLiteral("rosterClearButton%1").arg(group));
        clear->setIcon(ThemedIcon(QStringLiteral("edit-clear")));
        clear->setToolTip(QStringLiteral("名簿ファイルの指定を外す"));
        clear->setAutoRaise(true);
        rosterClearButtons[group - 1] = clear;
        grid->addWidget(clear, row, 4);
        connect(clear, &QToolButton::clicked, this, [this, group] { clearRoster(group); });
        // Only now are this group's edit and clear button in their arrays, and showRoster() uses
        // both.
        showRoster(group);
    }

    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setMinimumWidth(89);
    ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumWidth(89);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    layout->addWidget(rows);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutNow(this);
    GuardCompositions(this);
}

void ClassSettingsDialog::showRoster(int group)
{
    const QString& path = ini_.RosterFile[group - 1];
    QLineEdit* edit = rosterFileEdits[group - 1];
    edit->setText(fileNameOf(path));
    edit->setToolTip(QDir::toNativeSeparators(path));
    // Setting the text leaves the cursor at its end, which would scroll the start of a long file
    // name out of sight.
    edit->setCursorPosition(0);
    // With no file there is nothing to take away.
    rosterClearButtons[group - 1]->setEnabled(!path.isEmpty());
}

void ClassSettingsDialog::chooseRoster(int group)
{
    // Public and called with a number, so a group outside the arrays is ignored.
    if (group < 1 || group > kRosterGroups)
        return;
    const QString& current = ini_.RosterFile[group - 1];
    FileChoice choice;
    choice.caption = QStringLiteral("名簿ファイル名選択");
    // Starts in the folder of the present roster, or in the document folder when the group has
    // none yet.
    choice.folder = folderOf(current).isEmpty() ? AppPaths::DocumentFolder(ini_.LastFile) : folderOf(current);
    choice.file = fileNameOf(current);
    // The caption of the first filter is the one the Windows program
    // showed; the patterns after it are what the dialog filters by.
    choice.filters = {QStringLiteral("テキストファイル(*.txt,*.csv,*.dat) (*.txt *.csv *.dat)"),
                      QStringLiteral("すべてのファイル(*.*) (*)")};
    choice.hideFilterDetails = true;
    const QString chosen = prompts_.chooseFile(this, choice);
    // An empty answer means that the file dialog was cancelled.
    if (chosen.isEmpty())
        return;
    // A file the roster window could not list is refused here, where the
    // teacher chose it, and the roster in use stays.
    const RosterReadResult roster = ReadRosterFile(chosen);
    // The file is read just to test it: what it holds is dropped afterwards and only its path is
    // kept.
    if (const QString refusal = rosterRefusal(chosen, roster); !refusal.isEmpty()) {
        prompts_.tell(this, windowTitle(), refusal);
        return;
    }
    // Stored as an absolute path, so that it does not depend on the current folder later on.
    ini_.RosterFile[group - 1] = QFileInfo(chosen).absoluteFilePath();
    showRoster(group);
    // Students after an empty line are not read: the teacher hears it now.
    if (!roster.Message.isEmpty())
        prompts_.tell(this, windowTitle(),
                      QStringLiteral("名簿ファイル( %1 )\n").arg(QDir::toNativeSeparators(chosen)) + roster.Message,
                      Prompts::Tone::Information);
}

void ClassSettingsDialog::clearRoster(int group)
{
    if (group < 1 || group > kRosterGroups)
        return;
    ini_.RosterFile[group - 1].clear();
    showRoster(group);
}

// Lists the classes that the counts in the spin boxes would drop although names are entered for
// them; empty when there are none. It compares with the stored counts, so it has to run before
// accept() overwrites them.
QString ClassSettingsDialog::droppedNamesWarning() const
{
    QStringList dropped;
    for (int grade = 1; grade <= kGrades; ++grade) {
        // Going from 5 classes to 3 gives rows 4 to 5. With an equal or higher count, from lies
        // beyond to and the loop does not run. The cap keeps a stored count that is too large from
        // leading past the last class.
        const int from = classCountSpins[grade - 1]->value() + 1;
        const int to = std::min(ini_.ClassCount[grade - 1], kMaxClasses);
        for (int row = from; row <= to; ++row) {
            bool named = false;
            // One name is enough, so the search through the slots stops at the first. Rows 4 and 5
            // of grade 2 are listed as ２年４組、２年５組 in the end.
            for (int slot = 1; slot <= 2 * kMaxPosts && !named; ++slot)
                named = !table_.Slot(grade, row, slot).isEmpty();
            if (named)
                dropped << ToFullWidthDigits(grade) + QStringLiteral("年") + ToFullWidthDigits(row)
                               + QStringLiteral("組");
        }
    }
    if (dropped.isEmpty())
        return {};
    return dropped.join(QStringLiteral("、"))
           + QStringLiteral(
               " には氏名が入っています。\nクラス数を減らすと、これらの氏名は入力・印刷の対象から外れます。"
               "データファイルには上書き保存するまで残ります。\nクラス数を減らしてもよいですか");
}

void ClassSettingsDialog::accept()
{
    // Text still being composed in an input method is not yet in its spin box, so it is committed
    // before any value is read.
    CommitOpenComposition(this);
    const QString warning = droppedNamesWarning();
    // No is the default, and any answer but Yes returns with the dialog open and no count stored.
    if (!warning.isEmpty()
        && prompts_.ask(this, windowTitle(), warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                        Prompts::Tone::Warning)
               != QMessageBox::Yes)
        return;
    for (int grade = 1; grade <= kGrades; ++grade)
        ini_.ClassCount[grade - 1] = classCountSpins[grade - 1]->value();
    QDialog::accept();
}

} // namespace tsubasa
