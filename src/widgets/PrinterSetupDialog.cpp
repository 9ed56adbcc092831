/*
 * Lets the user pick a printer, paper and orientation and writes them to the caller's QPrinter
 * when OK is pressed. The paper list depends on the printer and is filled again whenever another
 * one is picked. Until OK the QPrinter is only read, so cancelling leaves it as it was. The dialog
 * keeps a reference to it, so the QPrinter must outlive the dialog.
 */
#include "widgets/PrinterSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tsubasa {

PrinterSetupDialog::PrinterSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , printer_(printer)
{
    setWindowTitle(QStringLiteral("プリンタ設定"));

    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    printerBox->addItems(printers);
    QString current = printer.printerName();
    if (!printers.contains(current))
        current = QPrinterInfo::defaultPrinterName();
    // A printer that is not in the list falls back to the default one, and if that is missing too,
    // indexOf gives -1 and the first row is taken.
    printerBox->setCurrentIndex(std::max<int>(0, int(printers.indexOf(current))));

    paperBox = new QComboBox(this);
    paperBox->setObjectName(QStringLiteral("paperBox"));
    // The paper sizes are read for the printer selected above, so that selection comes first. The
    // signal is connected only afterwards, so the list is not filled before paperBox exists.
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

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("プリンタ名(&N):"), printerBox);
    form->addRow(QStringLiteral("用紙サイズ(&Z):"), paperBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The settings are written before the dialog closes, so they are in place when the caller
        // learns that it was accepted.
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(orientation);
    column->addWidget(buttons);
}

void PrinterSetupDialog::fillPaperSizes()
{
    // Keep the paper when the new printer has it too.
    const QPageSize wanted = paperBox->count() > 0 ? paperBox->currentData().value<QPageSize>()
                                                   : printer_.pageLayout().pageSize();
    // The wanted paper has to be read before this, since clearing drops the current entry.
    paperBox->clear();
    QList<QPageSize> sizes = QPrinterInfo::printerInfo(printerBox->currentText()).supportedPageSizes();
    // A printer that reports no sizes, or no printer at all, still gets a few common papers to
    // choose from.
    if (sizes.isEmpty())
        sizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::B5), QPageSize(QPageSize::A3),
                 QPageSize(QPageSize::Letter)};
    int chosen = 0;
    for (const QPageSize& size : sizes) {
        // The comparison goes by the dimensions, not the name. The count before adding is the row
        // of this size: with A3, A4, B5 and A4 wanted, it is 1. Without a match the first row is
        // chosen.
        if (size.isEquivalentTo(wanted))
            chosen = paperBox->count();
        paperBox->addItem(size.name(), QVariant::fromValue(size));
    }
    paperBox->setCurrentIndex(chosen);
}

void PrinterSetupDialog::apply()
{
    // With no printer listed the output format and printer name stay, but paper and orientation
    // are still applied.
    if (!printerBox->currentText().isEmpty()) {
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(printerBox->currentText());
    }
    // The paper follows the printer name so that it is set on the printer chosen here, not on the
    // previous one.
    if (paperBox->currentIndex() >= 0)
        printer_.setPageSize(paperBox->currentData().value<QPageSize>());
    printer_.setPageOrientation(landscapeButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace tsubasa
