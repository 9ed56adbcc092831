#pragma once
// The print selection dialog: which classes and groups to print.
#include "layout/EnumArray.h"
#include "print/PrintRun.h"
#include "render/PrintQueue.h"

#include <QDialog>
#include <QPoint>
#include <QVector>
#include <array>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;

namespace tsubasa {
class Prompts;

// Where "PDF保存..." suggests saving: beside the current data file and
// named after it, otherwise 認証状.pdf in the user's documents folder.
QString SuggestedPdfPath(const QString& dataFile);

class PrintSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks and tells through prompts.
    PrintSelectionDialog(PrintContext context, Prompts& prompts, QWidget* parent = nullptr);

    // What the boxes say now, and setting them all at once.
    PrintSelection Selection() const;
    void SetSelection(const PrintSelection& selection);

    std::array<QVector<QCheckBox*>, kGrades> classBoxes; // [grade - 1][class - 1]
    QCheckBox* councilOfficersBox = nullptr;             // 会長など役員
    QCheckBox* councilHeadsBox = nullptr;                // 専門部長
    QCheckBox* specialSupportBox = nullptr;              // 特別支援学級
    EnumArray<QuickChoice, QPushButton*, 7> quickButtons;
    QPushButton* selectAllButton = nullptr; // 全て選択: every class and group

public Q_SLOTS:
    void applyQuickChoice(QuickChoice choice);
    void print();            // 印刷
    void openPrinterSetup(); // プリンタ設定
    void showPreview();
    void saveAsPdf();

private:
    void build();
    // The entries the boxes choose; says so when there are none.
    bool buildQueue(PrintQueue* queue);
    PrintRun run();

    PrintContext ctx_;
    Prompts& prompts_;
    QGroupBox* committeeGroup = nullptr;
    QGroupBox* councilGroup = nullptr;
};

} // namespace tsubasa
