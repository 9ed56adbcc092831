#pragma once
// The print selection dialog: which classes and groups to print.
#include "print/model/PrintQueue.h"

#include <QDialog>
#include <QPoint>
#include <QVector>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class PrinterSession;
struct CertificateLayout;
struct CertificateSource;

struct PrintInitContext {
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

class TfPrintInit : public QDialog
{
    Q_OBJECT
public:
    explicit TfPrintInit(PrintInitContext context, QWidget* parent = nullptr);

    // What the boxes say now, and setting them all at once.
    PrintSelection Selection() const;
    void SetSelection(const PrintSelection& selection);

    // Ways to replace the system dialogs (tests, automation). Each defaults
    // to the real dialog.
    std::function<void(const QString&)> showMessage;
    // Asks for the page range among 1..pages; false when cancelled.
    std::function<bool(int pages, int* from, int* to)> askPageRange;
    std::function<void(const CertificateSource&, const PrintQueue&)> runPrint;

    QVector<QCheckBox*> ArCheckBox1, ArCheckBox2, ArCheckBox3; // class boxes of grades 1-3
    std::array<QCheckBox*, 2> ArCheckBox4{};                   // 会長など役員, 専門部長
    QCheckBox* CheckBox1 = nullptr;                            // 特別支援学級
    std::array<QPushButton*, 7> ArButton1{};                   // quick buttons, Tag 1-7

public Q_SLOTS:
    void ArButton1Click(int tag);
    void BitBtn1Click(); // 印刷
    void BitBtn3Click(); // プリンタ設定
    void PreviewClick();
    void PdfClick();

private:
    void FormCreate();
    QVector<QCheckBox*>& gradeBoxes(int grade);
    bool buildQueue();
    bool prepareSource(CertificateSource* source);

    PrintInitContext ctx_;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
};
