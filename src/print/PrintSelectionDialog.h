#pragma once
// The print selection dialog: which classes and groups to print.
#include "layout/EnumArray.h"
#include "render/PrintQueue.h"

#include <QDialog>
#include <QPoint>
#include <QVector>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class PrinterSession;
struct CertificateLayout;
struct CertificateSource;

struct PrintSelectionContext {
    IniData& ini;
    const AppointeeTable& table;
    PrintQueue& queue;
    const CertificateLayout& layout;
    PrinterSession& printers;
    std::function<void()> controlsToSettings; // the designer's texts and date into the settings
    QPoint designerPos;                       // the designer window's left, top
    int nonClientHeight = 0;
    QString sealPath;
};

inline const QString kNoPrinterMessage = QStringLiteral("プリンタがありません。PDF保存をお使いください。");

// Where "PDF保存..." suggests saving: beside the current data file and
// named after it, otherwise 認証状.pdf in the user's documents folder.
QString SuggestedPdfPath(const QString& dataFile);

class PrintSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintSelectionDialog(PrintSelectionContext context, QWidget* parent = nullptr);

    // What the boxes say now, and setting them all at once.
    PrintSelection Selection() const;
    void SetSelection(const PrintSelection& selection);

    // Ways to replace the system dialogs (tests, automation). Each defaults
    // to the real dialog.
    std::function<void(const QString&)> showMessage;
    // Asks for the page range among 1..pages; false when cancelled.
    std::function<bool(int pages, int* from, int* to)> askPageRange;
    std::function<void(const CertificateSource&, const PrintQueue&)> runPrint;
    // Text runs off the page: the warning and its question; true to go on.
    std::function<bool(const QString&)> confirmOverflow;
    // The names of the system's printers.
    std::function<QStringList()> installedPrinters;
    // "プリンタ設定" on the current printer.
    std::function<void(QPrinter&)> setUpPrinter;

    std::array<QVector<QCheckBox*>, kGrades> classBoxes; // [grade - 1][class - 1]
    QCheckBox* councilOfficersBox = nullptr;             // 会長など役員
    QCheckBox* councilHeadsBox = nullptr;                // 専門部長
    QCheckBox* specialSupportBox = nullptr;              // 特別支援学級
    EnumArray<QuickChoice, QPushButton*, 7> quickButtons;

public Q_SLOTS:
    void applyQuickChoice(QuickChoice choice);
    void print(); // 印刷
    void openPrinterSetup(); // プリンタ設定
    void showPreview();
    void saveAsPdf();

private:
    void build();
    bool checkPrinterInstalled();
    bool buildQueue();
    bool prepareSource(CertificateSource* source);

    PrintSelectionContext ctx_;
    QGroupBox* committeeGroup = nullptr;
    QGroupBox* councilGroup = nullptr;
};
