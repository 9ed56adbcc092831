#pragma once
// "プリンタ設定": the printer, the paper and the orientation the next print
// run uses. The printer chosen here becomes the program's current printer,
// which the print dialog then offers.
#include <QDialog>

class QComboBox;
class QPrinter;
class QRadioButton;

namespace tsubasa {

class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // printers: the names to offer (the system's printers).
    PrinterSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* parent = nullptr);

    // Writes the choices into the printer (what OK does).
    void apply();

    QComboBox* printerBox = nullptr;
    QComboBox* paperBox = nullptr;
    QRadioButton* portraitButton = nullptr;
    QRadioButton* landscapeButton = nullptr;

private:
    void fillPaperSizes();

    QPrinter& printer_;
};

} // namespace tsubasa
