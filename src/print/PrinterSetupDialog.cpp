/*
 * Lets the user choose printer, paper, orientation and a position correction per printer, and
 * prints a sheet for measuring that correction. A change of printer refills the paper list and
 * swaps the correction shown, while edits gather in edited_, a copy of the caller's table. OK runs
 * apply(), which writes the printer and then replaces the table; Cancel leaves both as they were.
 * The calibration sheet goes through the same setUpPrinter() as OK, but on a temporary printer.
 */
#include "print/PrinterSetupDialog.h"

#include "data/Product.h"
#include "render/CalibrationSheet.h"
#include "widgets/NumberField.h"
#include "print/PrinterOutput.h"
#include "widgets/Prompts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace tsubasa {

namespace {

// One decimal and steps of 0.1 fit the whole tenths of a millimetre in which corrections are
// stored. The C locale makes the decimal sign a point whatever the system uses.
QDoubleSpinBox* OffsetBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setRange(-kMaxOffsetTenths / 10.0, kMaxOffsetTenths / 10.0);
    box->setSuffix(QStringLiteral(" mm"));
    box->setLocale(QLocale::c());
    AcceptWideDigits(box);
    return box;
}

// Most tenths have no exact double, so the product can fall just beside a whole number. Rounding
// turns 2.9999 into 3 where a plain cast would give 2, and it works the same way for negative
// values.
int Tenths(const QDoubleSpinBox* box)
{
    return int(std::lround(box->value() * 10));
}

} // namespace

// printer, offsets and prompts are kept as references and must outlive the dialog.
PrinterSetupDialog::PrinterSetupDialog(QPrinter& printer, const QStringList& printers, PrinterOffsetTable& offsets,
                                       Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , printer_(printer)
    , offsets_(offsets)
    , prompts_(prompts)
    , edited_(offsets)
{
    setWindowTitle(QStringLiteral("プリンタ設定"));

    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    printerBox->addItems(printers);
    QString current = printer.printerName();
    // A printer that is not on offer gives way to the system's default. If that is missing too,
    // indexOf() returns -1 and the first entry is taken; with an empty list the box simply has no
    // current entry.
    if (!printers.contains(current))
        current = QPrinterInfo::defaultPrinterName();
    printerBox->setCurrentIndex(std::max<int>(0, int(printers.indexOf(current))));

    paperBox = new QComboBox(this);
    paperBox->setObjectName(QStringLiteral("paperBox"));
    // printerBox needs its current entry by now, because the papers are looked up by its text. As
    // paperBox is still empty, this first call takes the wanted paper from the printer itself.
    fillPaperSizes();
    connect(printerBox, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::fillPaperSizes);

    auto* orientation = new QGroupBox(QStringLiteral("印刷の向き"), this);
    portraitButton = new QRadioButton(QStringLiteral("縦"), orientation);
    portraitButton->setObjectName(QStringLiteral("portraitButton"));
    landscapeButton = new QRadioButton(QStringLiteral("横"), orientation);
    landscapeButton->setObjectName(QStringLiteral("landscapeButton"));
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    landscapeButton->setChecked(landscape);
    portraitButton->setChecked(!landscape);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(portraitButton);
    orientationRow->addWidget(landscapeButton);

    // 位置の調整 of the printer in the printer box: kept per printer while
    // the dialog is open, stored by OK.
    auto* calibration = new QGroupBox(QStringLiteral("位置の調整"), this);
    calibration->setObjectName(QStringLiteral("calibrationGroup"));
    rightBox = OffsetBox(QStringLiteral("rightOffsetBox"), calibration);
    downBox = OffsetBox(QStringLiteral("downOffsetBox"), calibration);
    calibrateButton = new QPushButton(QStringLiteral("調整用の用紙を印刷(&C)"), calibration);
    calibrateButton->setObjectName(QStringLiteral("calibrateButton"));
    calibrateButton->setAutoDefault(false);
    calibrateButton->setEnabled(printerBox->count() > 0);
    auto* hint = new QLabel(
        QStringLiteral("印刷した十字が左上の角から %1 mm に来るよう、動かす量を入力します（右・下が＋）")
            .arg(kCalibrationCrossMm),
        calibration);
    hint->setWordWrap(false);
    auto* rightLabel = new QLabel(QStringLiteral("右へ(&R):"), calibration);
    rightLabel->setBuddy(rightBox);
    auto* downLabel = new QLabel(QStringLiteral("下へ(&D):"), calibration);
    downLabel->setBuddy(downBox);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(rightLabel);
    offsetRow->addWidget(rightBox);
    offsetRow->addSpacing(12);
    offsetRow->addWidget(downLabel);
    offsetRow->addWidget(downBox);
    offsetRow->addStretch();
    auto* calibrationColumn = new QVBoxLayout(calibration);
    calibrationColumn->addWidget(hint);
    calibrationColumn->addLayout(offsetRow);
    calibrationColumn->addWidget(calibrateButton, 0, Qt::AlignLeft);
    // Called by hand for the first printer. shownPrinter_ is still empty, so nothing is stored and
    // the spin boxes just load its correction; the connection below handles later changes.
    showOffsetOf(printerBox->currentText());
    connect(printerBox, &QComboBox::currentTextChanged, this, &PrinterSetupDialog::showOffsetOf);
    connect(calibrateButton, &QPushButton::clicked, this, &PrinterSetupDialog::printCalibrationSheet);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("プリンタ名(&N):"), printerBox);
    form->addRow(QStringLiteral("用紙サイズ(&Z):"), paperBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // apply() comes first, so the printer and the table are already up to date when accept() ends
    // the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(orientation);
    column->addWidget(calibration);
    column->addWidget(buttons);
}

void PrinterSetupDialog::fillPaperSizes()
{
    // Keep the paper when the new printer has it too.
    const QPageSize wanted = paperBox->count() > 0 ? paperBox->currentData().value<QPageSize>()
                                                   : printer_.pageLayout().pageSize();
    // wanted has to be read before this, since clear() removes the entry it comes from.
    paperBox->clear();
    QList<QPageSize> sizes = QPrinterInfo::printerInfo(printerBox->currentText()).supportedPageSizes();
    // A printer that Qt does not know, or that reports no papers, still gets a short list to
    // choose from.
    if (sizes.isEmpty())
        sizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::B5), QPageSize(QPageSize::A3),
                 QPageSize(QPageSize::Letter)};
    int chosen = 0;
    for (const QPageSize& size : sizes) {
        // Before addItem(), count() is the index this size is about to get: with A4, B5, A3 and A3
        // wanted, chosen becomes 2. If no size matches, the first one stays chosen.
        if (size.isEquivalentTo(wanted))
            chosen = paperBox->count();
        paperBox->addItem(size.name(), QVariant::fromValue(size));
    }
    paperBox->setCurrentIndex(chosen);
}

PrinterOffset PrinterSetupDialog::shownOffset() const
{
    return {Tenths(rightBox), Tenths(downBox)};
}

// The spin boxes still show the previous printer's figures on entry, so they are stored under the
// old name before shownPrinter_ changes. If A is edited to 2.0 mm and B is then picked, A gets 20
// tenths and the boxes load B's correction. The other order would store A's figures under B.
void PrinterSetupDialog::showOffsetOf(const QString& printer)
{
    if (!shownPrinter_.isEmpty())
        edited_.Set(shownPrinter_, shownOffset());
    shownPrinter_ = printer;
    const PrinterOffset offset = edited_.Find(printer);
    rightBox->setValue(offset.RightTenths / 10.0);
    downBox->setValue(offset.DownTenths / 10.0);
}

// The printer is named before the paper is set, because Qt may adjust the page size when the
// printer changes. With no printer name, the format and printer are left alone and only paper and
// orientation are written.
void PrinterSetupDialog::setUpPrinter(QPrinter& printer) const
{
    if (!printerBox->currentText().isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printerBox->currentText());
    }
    if (paperBox->currentIndex() >= 0)
        printer.setPageSize(paperBox->currentData().value<QPageSize>());
    printer.setPageOrientation(landscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrinterSetupDialog::apply()
{
    setUpPrinter(printer_);
    // showOffsetOf() stores a correction only when another printer is picked, so the one still on
    // display has to be stored here or its last edit would be lost.
    if (!shownPrinter_.isEmpty())
        edited_.Set(shownPrinter_, shownOffset());
    offsets_ = edited_;
}

void PrinterSetupDialog::printCalibrationSheet()
{
    // The button is disabled when there are no printers, but the method is public and can be
    // called without it.
    if (printerBox->currentText().isEmpty())
        return;
    // A printer of its own: the program's printer keeps its settings until OK.
    QPrinter sheetPrinter(QPrinter::HighResolution);
    sheetPrinter.setDocName(QStringLiteral("位置の調整"));
    sheetPrinter.setCreator(AppTitle);
    setUpPrinter(sheetPrinter);
    CalibrationSheet info;
    info.Paper = paperBox->currentText()
                 + (landscapeButton->isChecked() ? QStringLiteral("（横）") : QStringLiteral("（縦）"));
    info.Printer = printerBox->currentText();
    // Taken from the spin boxes, so a correction can be tried on paper before OK stores it.
    info.Offset = shownOffset();
    // The shift is worked out on the printer handed to the lambda, so it is zero if that one
    // writes to a file. info is captured by reference and has to live until printSheet() returns.
    const PrintRunResult result = prompts_.printSheet(this, sheetPrinter, [&info](QPrinter& printer) {
        return PrintCalibrationSheet(printer, info, ShiftOn(printer, info.Offset));
    });
    if (!result.ok)
        prompts_.tell(this, windowTitle(), result.message);
    else
        prompts_.report(this, QStringLiteral("調整用の用紙をプリンタ「%1」に送りました。").arg(info.Printer));
}

} // namespace tsubasa
