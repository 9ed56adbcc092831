#pragma once
// "プリンタ設定": the printer, the paper and the orientation the next print
// run uses, and 位置の調整: how far each printer's pages are moved. The
// printer chosen here becomes the program's current printer, which the
// print dialog then offers.
#include "data/PrinterOffsets.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace tsubasa {

class Prompts;

class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // printers: the names to offer (the system's printers). offsets: the
    // corrections by printer, changed only by OK. The calibration sheet is
    // printed through prompts.
    PrinterSetupDialog(QPrinter& printer, const QStringList& printers, PrinterOffsetTable& offsets, Prompts& prompts,
                       QWidget* parent = nullptr);

    // Writes the choices into the printer and the corrections into the
    // table (what OK does).
    void apply();
    // 調整用の用紙を印刷: one calibration sheet on the chosen printer and
    // paper, moved by the correction shown.
    void printCalibrationSheet();

    QComboBox* printerBox = nullptr;
    QComboBox* paperBox = nullptr;
    QRadioButton* portraitButton = nullptr;
    QRadioButton* landscapeButton = nullptr;
    QDoubleSpinBox* rightBox = nullptr;
    QDoubleSpinBox* downBox = nullptr;
    QPushButton* calibrateButton = nullptr;

private:
    void fillPaperSizes();
    void showOffsetOf(const QString& printer);
    PrinterOffset shownOffset() const;
    void setUpPrinter(QPrinter& printer) const;

    QPrinter& printer_;
    PrinterOffsetTable& offsets_;
    Prompts& prompts_;
    PrinterOffsetTable edited_; // the corrections as changed in the dialog
    QString shownPrinter_;      // whose correction the spin boxes show
};

} // namespace tsubasa
