// The print selection dialog: its boxes, the quick buttons and what "印刷"
// hands to the printer, with the system dialogs replaced.
#include "print/PrinterSession.h"
#include "render/CertificateRenderer.h"
#include "print/PrintSelectionDialog.h"
#include "print/PrinterSetupDialog.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace tsubasa;

namespace {

// Opens PrintSelectionDialog on settings and names held by the fixture, with ScriptedPrompts in
// place of the system dialogs. open() installs the print dialog's answer, which reads pickFrom,
// pickTo, confirm and whileAsking at the moment it is asked, so a test may set these after opening
// the dialog. ini and table are filled before open(). offeredPages keeps the page count the print
// dialog was given, and stays 0 as long as that dialog has not come up.
class SelectionDialog : public ::testing::Test
{
protected:
    std::unique_ptr<PrintSelectionDialog> open()
    {
        // The dialog is expected at (576, 306): 20 to the right of the x given here, and 40, the
        // number after the point, below the y.
        PrintContext context{ini, table, layout, printers, QPoint(556, 266), 40, QString()};
        prompts.pages = [this](QPrinter&, int pages) -> std::optional<PageRange> {
            offeredPages = pages;
            // Runs while the print dialog counts as open, before it is answered, so a test can
            // change things behind its back.
            if (whileAsking)
                whileAsking();
            // No range stands for a cancelled print dialog.
            if (!confirm)
                return std::nullopt;
            // A negative pickTo means up to the last page: with 9 pages offered, the defaults give
            // 1 to 9.
            return PageRange{pickFrom, pickTo < 0 ? pages : pickTo};
        };
        return std::make_unique<PrintSelectionDialog>(std::move(context), prompts);
    }
    QStringList printedPages() const { return prompts.printedNames(); }

    ScriptedPrompts prompts;
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    // messages, installed and setUpWith are other names for lists inside prompts. They are bound
    // when the fixture is built, which is why prompts is declared before them.
    QStringList& messages = prompts.told;
    int offeredPages = 0;
    int pickFrom = 1;
    int pickTo = -1;
    bool confirm = true;
    QStringList& installed = prompts.printers;
    QList<QPrinter*>& setUpWith = prompts.setUpPrinters;
    std::function<void()> whileAsking;
};

TEST_F(SelectionDialog, OpensWithTheDesignersTextsAndAnUncheckedBoxPerClass)
{
    // A different count per grade, so that columns put in the wrong order show up.
    ini.ClassCount = {4, 5, 3};
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷設定"));
    EXPECT_EQ(dialog->pos(), QPoint(576, 306));
    // The sizes are asserted because the lines below index up to boxes[2][2], the last class of
    // grade 3.
    ASSERT_EQ(ClassBoxes(*dialog)[0].size(), 4);
    ASSERT_EQ(ClassBoxes(*dialog)[1].size(), 5);
    ASSERT_EQ(ClassBoxes(*dialog)[2].size(), 3);
    EXPECT_EQ(ClassBoxes(*dialog)[1][1]->text(), QStringLiteral("２組"));
    // A column per grade, left to right; its classes top to bottom, each
    // row level across the grades.
    const auto boxes = ClassBoxes(*dialog);
    EXPECT_LT(boxes[0][0]->x(), boxes[1][0]->x());
    EXPECT_LT(boxes[1][0]->x(), boxes[2][0]->x());
    EXPECT_EQ(boxes[1][1]->x(), boxes[1][0]->x());
    EXPECT_LT(boxes[1][0]->y(), boxes[1][1]->y());
    EXPECT_EQ(boxes[0][1]->y(), boxes[1][1]->y());
    EXPECT_EQ(boxes[2][2]->y(), boxes[1][2]->y());
    EXPECT_EQ(Child<QCheckBox>(*dialog, "councilOfficersBox").text(), QStringLiteral("会長など役員"));
    EXPECT_EQ(Child<QCheckBox>(*dialog, "councilHeadsBox").text(), QStringLiteral("専門部長"));
    EXPECT_EQ(Child<QCheckBox>(*dialog, "specialSupportBox").text(), QStringLiteral("特別支援学級"));
    // Compared with a PrintSelection as it is when just made, so the whole selection is checked at
    // once.
    EXPECT_EQ(dialog->Selection(), PrintSelection());
}

TEST_F(SelectionDialog, TwentyClassesPerGradeAllShowAndWork)
{
    // 20 is the highest count the spin boxes of the initial settings dialog accept, so this is the
    // fullest layout that dialog can lead to.
    ini.ClassCount = {20, 20, 20};
    auto dialog = open();
    const QRect inside = dialog->rect();
    const auto classBoxes = ClassBoxes(*dialog);
    // Goes over pointers because a braced list of the lists themselves would copy them; they point
    // into the local classBoxes, which outlives the loop.
    for (const auto* boxes : {&classBoxes[0], &classBoxes[1], &classBoxes[2]}) {
        ASSERT_EQ(boxes->size(), 20);
        EXPECT_EQ(boxes->at(19)->text(), QStringLiteral("２０組"));
        for (QCheckBox* box : *boxes) {
            // A widget's geometry is given in its parent's coordinates, so the box is compared
            // with its group and the group with the dialog.
            const QWidget* group = box->parentWidget();
            EXPECT_TRUE(group->rect().contains(box->geometry())) << box->text().toStdString();
            EXPECT_TRUE(inside.contains(group->geometry()));
            EXPECT_FALSE(box->geometry().intersects(Child<QCheckBox>(*dialog, "specialSupportBox").geometry()));
        }
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_TRUE(inside.contains(button->geometry())) << button->text().toStdString();
    QuickButtons(*dialog)[QuickChoice::Grade3Only]->click();
    // Index 19 is the class ２０組: the quick button has to reach the last box of its grade and leave
    // the other grade alone.
    EXPECT_TRUE(ClassBoxes(*dialog)[2][19]->isChecked());
    EXPECT_FALSE(ClassBoxes(*dialog)[0][19]->isChecked());
}

TEST_F(SelectionDialog, QuickButtonsSetEveryBox)
{
    // Two classes per grade, which is what the loops over c below cover.
    ini.ClassCount = {2, 2, 2};
    struct Row {
        const char* caption;
        bool grade1, grade2, grade3, officers, heads, special;
    };
    // Two rows do not follow from their captions at a glance: 学級委員のみ ticks the three grades and
    // the special support class, 生徒会のみ the two council boxes.
    const Row rows[] = {
        {"全て印刷解除", false, false, false, false, false, false},
        {"学級委員のみ", true, true, true, false, false, true},
        {"１学年のみ", true, false, false, false, false, false},
        {"２学年のみ", false, true, false, false, false, false},
        {"３学年のみ", false, false, true, false, false, false},
        {"生徒会のみ", false, false, false, true, true, false},
        {"特別支援学級のみ", false, false, false, false, false, true},
        {"全て選択", true, true, true, true, true, true},
    };
    auto dialog = open();
    for (const Row& row : rows) {
        // Start from the opposite of the row, so every box has to change.
        PrintSelection opposite;
        for (int c = 0; c < 2; ++c) {
            opposite.Classes[0][c] = !row.grade1;
            opposite.Classes[1][c] = !row.grade2;
            opposite.Classes[2][c] = !row.grade3;
        }
        opposite.CouncilOfficers = !row.officers;
        opposite.CouncilHeads = !row.heads;
        opposite.Special = !row.special;
        dialog->SetSelection(opposite);
        QPushButton* button = nullptr;
        // The button is found by its caption, so the wording is tested along with the effect. A
        // caption that is not there leaves button null and stops the test at the assertion.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(row.caption))
                button = b;
        ASSERT_NE(button, nullptr) << row.caption;
        button->click();
        const PrintSelection now = dialog->Selection();
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(now.Classes[0][c], row.grade1) << row.caption;
            EXPECT_EQ(now.Classes[1][c], row.grade2) << row.caption;
            EXPECT_EQ(now.Classes[2][c], row.grade3) << row.caption;
        }
        EXPECT_EQ(now.CouncilOfficers, row.officers) << row.caption;
        EXPECT_EQ(now.CouncilHeads, row.heads) << row.caption;
        EXPECT_EQ(now.Special, row.special) << row.caption;
    }
}

TEST_F(SelectionDialog, NothingToPrintSaysSoAndStaysOpen)
{
    // No name has been put into the table, so the class ticked next yields no page.
    auto dialog = open();
    ClassBoxes(*dialog)[0][0]->setChecked(true);
    dialog->print();
    EXPECT_EQ(messages, QStringList{QStringLiteral("印刷する氏名データがありませんでした")});
    // Still 0, so the message came in place of the print dialog, not after it.
    EXPECT_EQ(offeredPages, 0);
    // result() is 0 until the dialog is closed with another code. The tests below see a nonzero
    // result where printing closes it, so 0 here means it stayed open.
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(dialog->Selection().Classes[0][0], true);
}

TEST_F(SelectionDialog, PrintsThePagesChosenInThePrintDialog)
{
    ini.ClassCount = {1, 1, 1};
    ini.Term = QStringLiteral("２学期");
    const char* names[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // Slots 1 to 5 take 一 to 五, the first students of posts 1 to 5.
    for (int k = 1; k <= 5; ++k)
        table.Slot(1, 1, k) = QString::fromUtf8(names[k - 1]);
    // The second student of post k sits 15 slots further on, in slot 15 + k. For k = 1 to 4 that
    // puts 六 to 九 into slots 16 to 19; post 5 has no second student.
    for (int k = 1; k <= 4; ++k)
        table.Slot(1, 1, 15 + k) = QString::fromUtf8(names[4 + k]);
    auto dialog = open();
    QuickButtons(*dialog)[QuickChoice::Grade1Only]->click();
    // Read when the print dialog is asked, so setting the range after open() is early enough.
    pickFrom = 3;
    pickTo = 5;
    dialog->print();
    // Five first students and four second ones.
    EXPECT_EQ(offeredPages, 9);
    // Slot order: post 1 first and second student, then post 2 …
    EXPECT_EQ(printedPages(), (QStringList{QStringLiteral("二"), QStringLiteral("七"), QStringLiteral("三")}));
    EXPECT_EQ(prompts.printedTerms, QStringList{QStringLiteral("２学期")});
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
}

TEST_F(SelectionDialog, CancellingThePrintDialogPrintsNothingAndCloses)
{
    table.Slot(1, 1, 1) = QStringLiteral("一");
    auto dialog = open();
    ClassBoxes(*dialog)[0][0]->setChecked(true);
    confirm = false;
    dialog->print();
    // One page was offered, so the print dialog did open and it was the cancelling that stopped
    // the run.
    EXPECT_EQ(offeredPages, 1);
    EXPECT_TRUE(printedPages().isEmpty());
    // Cancelling closes this dialog too, with a nonzero result, unlike the cases with nothing to
    // print or no printer, where it stays open with 0.
    EXPECT_NE(dialog->result(), 0);
}

TEST_F(SelectionDialog, TextRunningOffThePageIsNamedBeforePrintingOrSaving)
{
    // Forty characters are wider than the certificate's name line takes.
    const QString longName = QString(40, QChar(0x5C71)); // 山 x 40
    ini.ClassCount = {2, 1, 1};
    table.Slot(1, 1, 1) = QStringLiteral("山田　太郎");
    table.Slot(1, 2, 1) = longName;
    QStringList asked;
    bool goOn = false;
    // Opens a new dialog with grade 1 ticked and records the questions put. goOn is captured by
    // reference, so changing it later changes the answer of a dialog already open.
    const auto prepare = [&] {
        auto dialog = open();
        prompts.answerFor = [&](const QString& question) {
            asked << question;
            return goOn ? QMessageBox::Yes : QMessageBox::No;
        };
        QuickButtons(*dialog)[QuickChoice::Grade1Only]->click();
        return dialog;
    };
    // One name in each of the two classes makes the long one page 2. Its line holds the page, the
    // class, the name and, in brackets, the part that does not fit.
    const QString named = QStringLiteral("2 ページ　第１学年２組　") + longName + QStringLiteral("（氏名）");

    // Stopped: nothing printed, the dialog stays for another choice.
    auto dialog = prepare();
    dialog->print();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(named)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("このまま印刷しますか？")));
    // The name that fits must not be listed, or the warning would not tell the teacher which page
    // to look at.
    EXPECT_FALSE(asked[0].contains(QStringLiteral("山田　太郎")));
    EXPECT_TRUE(printedPages().isEmpty());
    EXPECT_EQ(dialog->result(), 0);

    // Gone on with: every page printed.
    goOn = true;
    // The same dialog is used again, which shows that a declined run leaves it ready for another.
    dialog->print();
    EXPECT_EQ(printedPages(), (QStringList{QStringLiteral("山田　太郎"), longName}));
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));

    // Pages outside the range chosen are not named.
    asked.clear();
    // The record still holds the two pages just printed; without clearing it the comparison below
    // would see three.
    prompts.printed.clear();
    dialog = prepare();
    // The range becomes 1 to 1, which leaves out the long name on page 2. The range is known once
    // the print dialog is answered, so the texts are checked after that.
    pickTo = 1;
    dialog->print();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(printedPages(), QStringList{QStringLiteral("山田　太郎")});

    // The PDF: asked with its own question; stopped, no file dialog opens.
    goOn = false;
    dialog = prepare();
    // pickTo is still 1, yet page 2 is named again: the PDF holds the whole queue, whatever range
    // the print dialog would give.
    dialog->saveAsPdf();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(named));
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("このまま PDF に保存しますか？")));
    EXPECT_TRUE(prompts.fileChoices.isEmpty());
}

// From １０組 on a caption has three characters; it must show whole, and
// no box may reach into the next grade's column.
TEST_F(SelectionDialog, ThreeCharacterClassCaptionsAreNotClipped)
{
    // Each grade reaches １０組, and the middle column is shorter than its neighbours, so the columns
    // also differ in length.
    ini.ClassCount = {20, 12, 20};
    auto dialog = open();
    const QRect inside = dialog->rect();
    const auto classBoxes = ClassBoxes(*dialog);
    for (int g = 0; g < kGrades; ++g) {
        for (QCheckBox* box : classBoxes[g]) {
            // sizeHint is the width the box asks for to show its mark and caption under the style
            // in use, so a narrower box would cut the caption.
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
            EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
            // The last grade has no column to its right.
            if (g + 1 < kGrades) {
                // Compares with the whole neighbouring column instead of the same row, since the
                // counts differ: 20 boxes against 12.
                for (QCheckBox* next : classBoxes[g + 1]) {
                    EXPECT_FALSE(box->geometry().intersects(next->geometry()))
                        << box->text().toStdString() << " / " << next->text().toStdString();
                }
            }
        }
    }
    // Direct children only, because their geometry is in the dialog's coordinates; a widget deeper
    // down is placed relative to its own parent.
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(inside.contains(child->geometry())) << child->metaObject()->className();
    }
}

TEST_F(SelectionDialog, WithoutAPrinterPrintingSaysSoAndStaysOpen)
{
    // installed is the printer list the prompts offer, so emptying it plays a computer without
    // printers.
    installed.clear();
    // With a name present and its class ticked, the refusal can only come from the missing
    // printer.
    table.Slot(1, 1, 1) = QStringLiteral("山田　花子");
    auto dialog = open();
    ClassBoxes(*dialog)[0][0]->setChecked(true);
    dialog->print();
    EXPECT_EQ(messages, QStringList{kNoPrinterMessage});
    EXPECT_EQ(offeredPages, 0) << "no print dialog";
    EXPECT_TRUE(printedPages().isEmpty());
    EXPECT_EQ(dialog->result(), 0) << "the dialog stays open for PDF保存";
    // Printer setup on the same dialog is refused likewise: a second message, and no setup dialog.
    dialog->openPrinterSetup();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(setUpWith.isEmpty());
}

// The printer-list watcher may discard the printer while the print dialog is
// open (the user switched to another program meanwhile): the printer the
// dialog works on stays alive until printing is over.
TEST_F(SelectionDialog, ThePrinterOfThePrintDialogOutlivesAPrinterListChange)
{
    table.Slot(1, 1, 1) = QStringLiteral("山田　花子");
    auto dialog = open();
    ClassBoxes(*dialog)[0][0]->setChecked(true);
    QPrinter* inDialog = nullptr;
    // Takes the address of the printer in use, has it discarded while the print dialog is open,
    // and asks again: the same address means that the discarding has been put off.
    whileAsking = [&] {
        inDialog = &printers.Printer();
        printers.Discard();
        EXPECT_EQ(&printers.Printer(), inDialog);
    };
    dialog->print();
    // Set inside the callback, so it also proves that the callback ran.
    ASSERT_NE(inDialog, nullptr);
    EXPECT_EQ(printedPages(), QStringList{QStringLiteral("山田　花子")});
    // The discard was postponed, not dropped: the session has no printer left after print()
    // returns.
    EXPECT_FALSE(printers.HasPrinter()) << "discarded once printing is over";
}

TEST_F(SelectionDialog, PrinterSetupWorksOnTheCurrentPrinter)
{
    auto dialog = open();
    dialog->openPrinterSetup();
    ASSERT_EQ(setUpWith.size(), 1);
    // The addresses are compared, because setup has to change the session's own printer; settings
    // made on another object would be lost to printing.
    EXPECT_EQ(setUpWith[0], &printers.Printer());
}

TEST(PrinterSetup, OffersThePrintersAndAppliesPaperAndOrientation)
{
    QPrinter printer(QPrinter::HighResolution);
    // Starts as landscape, so that the portrait chosen below is a real change.
    printer.setPageOrientation(QPageLayout::Landscape);
    PrinterOffsetTable offsets;
    ScriptedPrompts prompts;
    // The names are invented and need not be installed: the dialog lists what it is given.
    PrinterSetupDialog dialog(printer, {QStringLiteral("架空の職員室プリンタ"), QStringLiteral("架空の事務室プリンタ")},
                              offsets, prompts);
    ASSERT_EQ(Child<QComboBox>(dialog, "printerBox").count(), 2);
    EXPECT_EQ(Child<QComboBox>(dialog, "printerBox").itemText(1), QStringLiteral("架空の事務室プリンタ"));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "landscapeButton").isChecked());
    // QPageSize::name() is translated, so the entry is found by the name Qt gives in the current
    // language, not by a fixed text.
    const int b5 = Child<QComboBox>(dialog, "paperBox").findText(QPageSize(QPageSize::B5).name());
    // findText gives -1 for a missing entry, and setting that index would leave the box without a
    // choice.
    ASSERT_GE(b5, 0);
    Child<QComboBox>(dialog, "paperBox").setCurrentIndex(b5);
    Child<QRadioButton>(dialog, "portraitButton").setChecked(true);
    dialog.apply();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // isEquivalentTo compares the sizes and ignores the names of the two page sizes.
    EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::B5)));
}

TEST(SuggestedPdf, BesideTheDataFileAndNamedAfterIt)
{
    QTemporaryDir dir;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where the system names no existing documents folder, the home folder is expected instead.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    // With a data file in a usable folder the PDF goes beside it, with .meb replaced by .pdf.
    // Without a data file, or with a path whose folder is not to be found here, it is 認証状.pdf in
    // the documents folder.
    const struct {
        QString dataFile;
        QString pdf;
    } cases[] = {
        {dir.filePath(QStringLiteral("2009年１学期.meb")), dir.filePath(QStringLiteral("2009年１学期.pdf"))},
        {QString(), QDir(documents).filePath(QStringLiteral("認証状.pdf"))},
        {QStringLiteral("C:\\データ\\2009年１学期.meb"), QDir(documents).filePath(QStringLiteral("認証状.pdf"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedPdfPath(c.dataFile), c.pdf) << c.dataFile.toStdString();
}

} // namespace
