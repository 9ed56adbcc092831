#include "print/PrintSelectionDialog.h"

#include "data/TextHelpers.h"
#include "print/PrintJobs.h"
#include "print/PrinterSession.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kDesignedGroupHeight = 265;
constexpr int kDesignedSpecialTop = 245;
constexpr int kRowStep = 22;

QFont dialogFont(int pixelSize, bool bold = false, const QString& face = QStringLiteral("ＭＳ Ｐゴシック"))
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int classTop(int classNumber)
{
    return classNumber * kRowStep + 16;
}

} // namespace

PrintSelectionDialog::PrintSelectionDialog(PrintSelectionContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ctx_(std::move(context))
{
    showMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    askPageRange = [this](int pages, int* from, int* to) {
        QPrinter& printer = ctx_.printers.Printer();
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
        printer.setFromTo(1, pages);
        printer.setPrintRange(QPrinter::AllPages);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            *from = std::max(1, printer.fromPage());
            *to = std::min(pages, printer.toPage());
        } else {
            *from = 1;
            *to = pages;
        }
        return true;
    };
    runPrint = [this](const CertificateSource& source, const PrintQueue& queue) {
        PrintOnPrinter(this, ctx_.printers, source, queue);
    };
    build();
}

void PrintSelectionDialog::build()
{
    if (ctx_.controlsToSettings)
        ctx_.controlsToSettings();

    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(dialogFont(12));

    // The group box grows for schools with ten or more classes in a grade,
    // so every class keeps a visible box of its own, clear of the
    // special-support box below them.
    int rows = 0;
    for (int count : ctx_.ini.ClassCount)
        rows = std::max(rows, std::min(count, kMaxClasses));
    const int specialTop = std::max(kDesignedSpecialTop, classTop(rows) + kRowStep);
    const int extra = specialTop - kDesignedSpecialTop;

    committeeGroup = new QGroupBox(QStringLiteral("学級委員"), this);
    committeeGroup->setGeometry(6, 8, 179, kDesignedGroupHeight + extra);
    const QStringList gradeCaptions{QStringLiteral("１学年"), QStringLiteral("２学年"), QStringLiteral("３学年")};
    const int gradeLefts[] = {15, 68, 125};
    for (int g = 0; g < kGrades; ++g) {
        auto* label = new QLabel(gradeCaptions[g], committeeGroup);
        label->setGeometry(8 + 56 * g, 16, 46, 16);
        label->setFont(dialogFont(16, true));
        const int count = std::min(ctx_.ini.ClassCount[g], kMaxClasses);
        for (int c = 1; c <= count; ++c) {
            auto* box = new QCheckBox(ToFullWidthDigits(c) + QStringLiteral("組"), committeeGroup);
            box->setGeometry(gradeLefts[g], classTop(c), 50, 17);
            classBoxes[g].push_back(box);
        }
    }
    specialSupportBox = new QCheckBox(QStringLiteral("特別支援学級"), committeeGroup);
    specialSupportBox->setGeometry(20, specialTop, 105, 17);

    councilGroup = new QGroupBox(QStringLiteral("生徒会"), this);
    councilGroup->setGeometry(192, 8, 113, 65);
    councilOfficersBox = new QCheckBox(QStringLiteral("会長など役員"), councilGroup);
    councilOfficersBox->setGeometry(13, 19, 97, 17);
    councilHeadsBox = new QCheckBox(QStringLiteral("専門部長"), councilGroup);
    councilHeadsBox->setGeometry(14, 42, 97, 21);

    struct QuickButton {
        QuickChoice choice;
        int top;
        const char* caption;
    };
    const QuickButton quick[] = {{QuickChoice::ClearAll, 79, "全て印刷解除"},
                                 {QuickChoice::CouncilOnly, 110, "生徒会のみ"},
                                 {QuickChoice::CommitteeOnly, 142, "学級委員のみ"},
                                 {QuickChoice::Grade1Only, 169, "１学年のみ"},
                                 {QuickChoice::Grade2Only, 195, "２学年のみ"},
                                 {QuickChoice::Grade3Only, 222, "３学年のみ"},
                                 {QuickChoice::SpecialOnly, 252, "特別支援学級のみ"}};
    for (const QuickButton& q : quick) {
        auto* button = new QPushButton(QString::fromUtf8(q.caption), this);
        button->setGeometry(204, q.top, 90, 25);
        const bool longCaption = q.choice == QuickChoice::SpecialOnly;
        button->setFont(dialogFont(longCaption ? 11 : 12, false, QStringLiteral("MS UI Gothic")));
        button->setAutoDefault(false);
        quickButtons[q.choice] = button;
        connect(button, &QPushButton::clicked, this, [this, choice = q.choice] { applyQuickChoice(choice); });
    }

    const int bottom = 289 + extra;
    auto* printerSetup = new QPushButton(QStringLiteral("プリンタ設定"), this);
    printerSetup->setGeometry(14, bottom, 75, 25);
    printerSetup->setAutoDefault(false);
    auto* print = new QPushButton(QStringLiteral("印刷"), this);
    print->setGeometry(100, bottom, 75, 25);
    print->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setGeometry(210, bottom, 75, 25);
    cancel->setAutoDefault(false);
    auto* preview = new QPushButton(QStringLiteral("プレビュー"), this);
    preview->setGeometry(14, bottom + 33, 75, 25);
    preview->setAutoDefault(false);
    auto* pdf = new QPushButton(QStringLiteral("PDF保存..."), this);
    pdf->setGeometry(100, bottom + 33, 75, 25);
    pdf->setAutoDefault(false);

    connect(printerSetup, &QPushButton::clicked, this, &PrintSelectionDialog::openPrinterSetup);
    connect(print, &QPushButton::clicked, this, &PrintSelectionDialog::print);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, &PrintSelectionDialog::showPreview);
    connect(pdf, &QPushButton::clicked, this, &PrintSelectionDialog::saveAsPdf);

    setFixedSize(312, 322 + extra + 33);
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight);
}

PrintSelection PrintSelectionDialog::Selection() const
{
    PrintSelection selection;
    for (int g = 0; g < kGrades; ++g)
        for (int c = 0; c < classBoxes[g].size(); ++c)
            selection.Classes[g][c] = classBoxes[g][c]->isChecked();
    selection.CouncilOfficers = councilOfficersBox->isChecked();
    selection.CouncilHeads = councilHeadsBox->isChecked();
    selection.Special = specialSupportBox->isChecked();
    return selection;
}

void PrintSelectionDialog::SetSelection(const PrintSelection& selection)
{
    for (int g = 0; g < kGrades; ++g) {
        for (int c = 0; c < classBoxes[g].size(); ++c)
            classBoxes[g][c]->setChecked(selection.Classes[g][c]);
    }
    councilOfficersBox->setChecked(selection.CouncilOfficers);
    councilHeadsBox->setChecked(selection.CouncilHeads);
    specialSupportBox->setChecked(selection.Special);
}

void PrintSelectionDialog::applyQuickChoice(QuickChoice choice)
{
    SetSelection(QuickSelection(choice, Selection()));
}

bool PrintSelectionDialog::buildQueue()
{
    if (BuildPrintQueue(ctx_.ini, ctx_.table, Selection(), ctx_.queue) == 0) {
        showMessage(QStringLiteral("印刷する氏名データがありませんでした"));
        return false;
    }
    return true;
}

bool PrintSelectionDialog::prepareSource(CertificateSource* source)
{
    QString error;
    if (!PrepareCertificateSource(ctx_.ini, ctx_.layout, ctx_.sealPath, source, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}

void PrintSelectionDialog::print()
{
    if (!buildQueue())
        return;
    int from = 1;
    int to = ctx_.queue.Count();
    if (askPageRange(ctx_.queue.Count(), &from, &to)) {
        ctx_.queue.FromPage = from;
        ctx_.queue.ToPage = to;
        CertificateSource source;
        if (prepareSource(&source))
            runPrint(source, ctx_.queue);
    }
    accept();
}

void PrintSelectionDialog::openPrinterSetup()
{
    QPageSetupDialog dialog(&ctx_.printers.Printer(), this);
    dialog.exec();
}

void PrintSelectionDialog::showPreview()
{
    CertificateSource source;
    if (buildQueue() && prepareSource(&source))
        ShowPrintPreview(this, ctx_.printers, source, ctx_.queue);
}

void PrintSelectionDialog::saveAsPdf()
{
    CertificateSource source;
    if (!buildQueue() || !prepareSource(&source))
        return;
    QString suggested = QStringLiteral("認証状.pdf");
    if (!ctx_.ini.LastFile.isEmpty())
        suggested = QFileInfo(ctx_.ini.LastFile).completeBaseName() + QStringLiteral(".pdf");
    SavePdfWithDialog(this, source, ctx_.queue, suggested);
}
