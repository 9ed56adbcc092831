// プリンタ設定's 位置の調整: the corrections shown follow the printer box, OK
// stores them and Cancel does not, and the calibration sheet goes to the
// chosen printer on the chosen paper. And where a run's pages get the
// correction or the preview's mark of the printable area.
#include "print/PrintRun.h"
#include "support/Files.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "print/PrinterOutput.h"
#include "print/PrinterSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tsubasa;
using namespace test_support;

namespace {

const QString kStaffRoom = QStringLiteral("職員室=2F");
const QString kOffice = QStringLiteral("事務室");

// One printer starts with a stored correction and the other with none. The table counts in tenths
// of a millimetre and the boxes show millimetres, so {20, -15} appears as 2.0 and -1.5.
struct SetupDialog : testing::Test {
    SetupDialog() { offsets.Set(kStaffRoom, {20, -15}); }

    // Finds the boxes by object name in the new dialog and keeps plain pointers to them. The
    // dialog owns them, so choose() and shown() work only after open() and only while the returned
    // dialog is alive.
    std::unique_ptr<PrinterSetupDialog> open()
    {
        auto dialog = std::make_unique<PrinterSetupDialog>(printer, QStringList{kStaffRoom, kOffice}, offsets, prompts);
        printerBox = &Child<QComboBox>(*dialog, "printerBox");
        right = &Child<QDoubleSpinBox>(*dialog, "rightOffsetBox");
        down = &Child<QDoubleSpinBox>(*dialog, "downOffsetBox");
        return dialog;
    }
    // Text that is not in the box gives index -1, which clears the selection instead of failing,
    // so a wrong name shows up only in the checks that follow.
    void choose(const QString& name) { printerBox->setCurrentIndex(printerBox->findText(name)); }
    std::pair<double, double> shown() const { return {right->value(), down->value()}; }
    QDialogButtonBox& buttons(QDialog& dialog) { return *dialog.findChild<QDialogButtonBox*>(); }

    QPrinter printer{QPrinter::HighResolution};
    PrinterOffsetTable offsets;
    ScriptedPrompts prompts;
    QComboBox* printerBox = nullptr;
    QDoubleSpinBox* right = nullptr;
    QDoubleSpinBox* down = nullptr;
};

TEST_F(SetupDialog, TheCorrectionShownFollowsThePrinterBox)
{
    auto dialog = open();
    choose(kStaffRoom);
    EXPECT_EQ(shown(), std::make_pair(2.0, -1.5));
    choose(kOffice);
    EXPECT_EQ(shown(), std::make_pair(0.0, 0.0)) << "a printer without a correction shows none";
    // These values are entered without pressing OK. Going to the other printer and back shows that
    // the dialog keeps a separate entry for each printer until it closes.
    right->setValue(1.0);
    down->setValue(0.5);
    choose(kStaffRoom);
    EXPECT_EQ(shown(), std::make_pair(2.0, -1.5));
    choose(kOffice);
    EXPECT_EQ(shown(), std::make_pair(1.0, 0.5)) << "what was entered stays while the dialog is open";
    // One decimal, within ±20 mm.
    right->setValue(1.26);
    // The box rounds to its one decimal as the value is set, so 1.26 becomes 1.3.
    EXPECT_DOUBLE_EQ(right->value(), 1.3);
    down->setValue(-99);
    // A value out of range is held at the nearest limit, here the minimum, and is not refused.
    EXPECT_DOUBLE_EQ(down->value(), -20.0);
}

TEST_F(SetupDialog, OkStoresTheCorrectionsAndCancelDoesNot)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The loop reuses the fixture's table, so each pass starts again from one entry. Otherwise
        // the counts below would depend on the pass before.
        offsets = PrinterOffsetTable();
        offsets.Set(kStaffRoom, {20, -15});
        auto dialog = open();
        choose(kOffice);
        // Only the right box is changed. The down box keeps the 0.0 of a printer without a
        // correction, so OK has to store {-7, 0}.
        right->setValue(-0.7);
        // Leaving the office before the button is pressed means that OK must also store the
        // corrections of a printer no longer shown in the box.
        choose(kStaffRoom);
        down->setValue(0); // 2.0, 0.0
        QPushButton* button = buttons(*dialog).button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        ASSERT_NE(button, nullptr);
        button->click();
        if (ok) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(offsets.Find(kStaffRoom), (PrinterOffset{20, 0}));
            EXPECT_EQ(offsets.Find(kOffice), (PrinterOffset{-7, 0}));
            // The staff room's entry is replaced and the office's is added, which makes two.
            EXPECT_EQ(offsets.Count(), 2);
        } else {
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_EQ(offsets.Find(kStaffRoom), (PrinterOffset{20, -15}));
            // The count also rules out an entry for the office left behind by the cancelled
            // dialog.
            EXPECT_EQ(offsets.Count(), 1);
        }
    }
}

TEST_F(SetupDialog, TheCalibrationSheetGoesToTheChosenPrinterAndPaper)
{
    QTemporaryDir dir;
    prompts.sheetFile = dir.filePath(QStringLiteral("sheet.pdf"));
    // Landscape differs from the portrait chosen in the dialog, so the checks can tell the sheet's
    // layout from that of the program's printer.
    printer.setPageOrientation(QPageLayout::Landscape);
    auto dialog = open();
    choose(kOffice);
    QComboBox& paper = Child<QComboBox>(*dialog, "paperBox");
    const int b5 = paper.findText(QPageSize(QPageSize::B5).name());
    ASSERT_GE(b5, 0);
    paper.setCurrentIndex(b5);
    Child<QRadioButton>(*dialog, "portraitButton").setChecked(true);
    // This correction is in the box only and the table has none for the office, so +1.0 mm on the
    // sheet can come only from what is entered.
    right->setValue(1.0);
    Child<QPushButton>(*dialog, "calibrateButton").click();

    ASSERT_EQ(prompts.sheetLayouts.size(), 1) << "one sheet";
    // isEquivalentTo compares the sizes and leaves out the names, so a paper with another label
    // but the same measurements passes.
    EXPECT_TRUE(prompts.sheetLayouts[0].pageSize().isEquivalentTo(QPageSize(QPageSize::B5)));
    EXPECT_EQ(prompts.sheetLayouts[0].orientation(), QPageLayout::Portrait);
    ASSERT_TRUE(prompts.sheetResults[0].ok);
    EXPECT_EQ(prompts.sheetResults[0].pagesPrinted, 1);
    EXPECT_TRUE(prompts.told.isEmpty());
    // The dash makes pdftotext write to standard output, which is where the text is read from.
    const std::optional<QByteArray> text = RunTool(QStringLiteral("pdftotext"),
                                                   {prompts.sheetFile, QStringLiteral("-")});
    ASSERT_TRUE(text);
    // The spaces pdftotext puts between pieces of text depend on the layout. They are removed, so
    // the strings looked for must not contain an ASCII space either.
    const QString words = QString::fromUtf8(*text).remove(QLatin1Char(' '));
    EXPECT_TRUE(words.contains(QStringLiteral("プリンタ：事務室"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("右へ+1.0mm、下へ0.0mm"))) << words.toStdString();

    // The program's printer is left as it was until OK.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // Printing a calibration sheet does not store the correction it was printed with.
    EXPECT_TRUE(offsets.Find(kOffice).IsZero());
}

// The preview gets the printable area's edge (for a certificate fitted to
// the whole sheet) and never the correction; a file gets neither. The
// preview's own print button draws again on the printer itself, which then
// is no preview: the edge never reaches paper or a file.
TEST(PageAdjustOnAPrinter, TheEdgeOnlyInThePreviewAndTheCorrectionNeverInAFile)
{
    QTemporaryDir dir;
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    PrinterOffsetTable offsets;
    // The same correction is stored under the printer's own name and under the empty name, so a
    // lookup by either would find it. The zero shift below is then due to the output being a file
    // and not to a missing entry.
    offsets.Set(file.printerName(), {20, -15});
    offsets.Set(QString(), {20, -15});
    EXPECT_EQ(OutputOf(file), PrinterOutput::File);
    for (Placement fit : {Placement::PrintableArea, Placement::Sheet}) {
        const PageAdjust adjust = PageAdjustOn(file, offsets, fit);
        EXPECT_EQ(adjust.Shift, QPoint());
        EXPECT_FALSE(adjust.PrintableEdge);
    }

    QPrinter shown(QPrinter::HighResolution);
    offsets.Set(shown.printerName(), {20, -15});
    QPrintPreviewWidget preview(&shown);
    QList<PrinterOutput> outputs;
    QList<PageAdjust> adjusts;
    // The output is asked for inside the handler because the printer counts as a preview only
    // while the widget is drawing. The last check of this test asks the same printer again
    // afterwards.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* printer) {
        outputs << OutputOf(*printer);
        // Each paint adds two entries: index 0 for the printable area and index 1 for the whole
        // sheet.
        adjusts << PageAdjustOn(*printer, offsets, Placement::PrintableArea)
                << PageAdjustOn(*printer, offsets, Placement::Sheet);
        QPainter painter(printer);
    });
    preview.updatePreview();
    // Exactly one paint is expected. The test stops here otherwise, since the checks below index
    // into adjusts.
    ASSERT_EQ(outputs, QList<PrinterOutput>{PrinterOutput::Preview});
    EXPECT_FALSE(adjusts[0].PrintableEdge);
    EXPECT_TRUE(adjusts[1].PrintableEdge);
    EXPECT_EQ(adjusts[0].Shift, QPoint());
    EXPECT_EQ(adjusts[1].Shift, QPoint());
    EXPECT_NE(OutputOf(shown), PrinterOutput::Preview) << "once the preview is drawn";
}

} // namespace
