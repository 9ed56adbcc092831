#include "print/PrintSelectionDialog.h"

#include "data/AppPaths.h"
#include "data/TextHelpers.h"
#include "print/PrintJobs.h"
#include "print/PrinterSession.h"
#include "print/PrinterSetupDialog.h"
#include "widgets/DialogFont.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kDesignedGroupHeight = 265;
constexpr int kDesignedGroupWidth = 179;
constexpr int kDesignedBoxWidth = 42;
constexpr int kDesignedSpecialTop = 245;
constexpr int kRowStep = 22;

int classTop(int classNumber)
{
    return classNumber * kRowStep + 16;
}

} // namespace

QString SuggestedPdfPath(const QString& dataFile)
{
    QString name = QStringLiteral("認証状.pdf");
    if (IsLocalDataFilePath(dataFile))
        name = QFileInfo(dataFile).completeBaseName() + QStringLiteral(".pdf");
    return QDir(AppPaths::DocumentFolder(dataFile)).filePath(name);
}

std::array<int, kGrades> ClassColumnLefts(int boxWidth)
{
    constexpr std::array<int, kGrades> designed{15, 68, 125};
    constexpr int gap = 3;
    std::array<int, kGrades> lefts = designed;
    for (int g = 1; g < kGrades; ++g)
        lefts[g] = std::max(designed[g], lefts[g - 1] + boxWidth + gap);
    return lefts;
}

namespace {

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
    confirmOverflow = [this](const QString& question) { return AskToGoOnWithOverflow(this, question); };
    installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    setUpPrinter = [this](QPrinter& printer) {
        PrinterSetupDialog dialog(printer, installedPrinters(), this);
        dialog.exec();
    };
    build();
}

void PrintSelectionDialog::build()
{
    if (ctx_.controlsToSettings)
        ctx_.controlsToSettings();

    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(PixelFont(12));

    // The group box grows for schools with ten or more classes in a grade,
    // so every class keeps a visible box of its own, clear of the
    // special-support box below them.
    int rows = 0;
    for (int count : ctx_.ini.ClassCount)
        rows = std::max(rows, std::min(count, kMaxClasses));
    const int specialTop = std::max(kDesignedSpecialTop, classTop(rows) + kRowStep);
    const int extra = specialTop - kDesignedSpecialTop;

    committeeGroup = new QGroupBox(QStringLiteral("学級委員"), this);
    int boxWidth = kDesignedBoxWidth;
    for (int g = 0; g < kGrades; ++g) {
        const int count = std::min(ctx_.ini.ClassCount[g], kMaxClasses);
        for (int c = 1; c <= count; ++c) {
            auto* box = new QCheckBox(ToFullWidthDigits(c) + QStringLiteral("組"), committeeGroup);
            box->setObjectName(QStringLiteral("grade%1Class%2Box").arg(g + 1).arg(c));
            boxWidth = std::max(boxWidth, box->sizeHint().width());
            classBoxes[g].push_back(box);
        }
    }
    // From １０組 on a caption has three characters: the columns move apart
    // (and the dialog grows wider) rather than clip it.
    const std::array<int, kGrades> lefts = ClassColumnLefts(boxWidth);
    const int widen = std::max(0, lefts[kGrades - 1] + boxWidth + 6 - kDesignedGroupWidth);
    committeeGroup->setGeometry(6, 8, kDesignedGroupWidth + widen, kDesignedGroupHeight + extra);
    const QStringList gradeCaptions{QStringLiteral("１学年"), QStringLiteral("２学年"), QStringLiteral("３学年")};
    for (int g = 0; g < kGrades; ++g) {
        auto* label = new QLabel(gradeCaptions[g], committeeGroup);
        label->setGeometry(lefts[g] - 7, 16, 46, 16);
        label->setFont(BoldPixelFont(16));
        for (int c = 1; c <= classBoxes[g].size(); ++c)
            classBoxes[g][c - 1]->setGeometry(lefts[g], classTop(c), boxWidth, 17);
    }
    specialSupportBox = new QCheckBox(QStringLiteral("特別支援学級"), committeeGroup);
    specialSupportBox->setObjectName(QStringLiteral("specialSupportBox"));
    specialSupportBox->setGeometry(20, specialTop, 105, 17);

    councilGroup = new QGroupBox(QStringLiteral("生徒会"), this);
    councilGroup->setGeometry(192 + widen, 8, 113, 65);
    councilOfficersBox = new QCheckBox(QStringLiteral("会長など役員"), councilGroup);
    councilOfficersBox->setObjectName(QStringLiteral("councilOfficersBox"));
    councilOfficersBox->setGeometry(13, 19, 97, 17);
    councilHeadsBox = new QCheckBox(QStringLiteral("専門部長"), councilGroup);
    councilHeadsBox->setObjectName(QStringLiteral("councilHeadsBox"));
    councilHeadsBox->setGeometry(14, 42, 97, 21);

    struct QuickButton {
        QuickChoice choice;
        const char* name;
        int top;
        const char* caption;
    };
    const QuickButton quick[] = {{QuickChoice::ClearAll, "clearAllButton", 79, "全て印刷解除"},
                                 {QuickChoice::CouncilOnly, "councilOnlyButton", 110, "生徒会のみ"},
                                 {QuickChoice::CommitteeOnly, "committeeOnlyButton", 142, "学級委員のみ"},
                                 {QuickChoice::Grade1Only, "grade1OnlyButton", 169, "１学年のみ"},
                                 {QuickChoice::Grade2Only, "grade2OnlyButton", 195, "２学年のみ"},
                                 {QuickChoice::Grade3Only, "grade3OnlyButton", 222, "３学年のみ"},
                                 {QuickChoice::SpecialOnly, "specialOnlyButton", 252, "特別支援学級のみ"}};
    for (const QuickButton& q : quick) {
        auto* button = new QPushButton(QString::fromUtf8(q.caption), this);
        button->setObjectName(QString::fromLatin1(q.name));
        button->setGeometry(204 + widen, q.top, 90, 25);
        const bool longCaption = q.choice == QuickChoice::SpecialOnly;
        button->setFont(PixelFont(longCaption ? 11 : 12, kButtonFace));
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
    cancel->setGeometry(210 + widen, bottom, 75, 25);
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

    setFixedSize(312 + widen, 322 + extra + 33);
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

bool PrintSelectionDialog::checkPrinterInstalled()
{
    if (!installedPrinters().isEmpty())
        return true;
    showMessage(kNoPrinterMessage);
    return false;
}

void PrintSelectionDialog::print()
{
    if (!buildQueue() || !checkPrinterInstalled())
        return;
    // The printer and settings chosen in the print dialog stay through the
    // run, whatever the printer-list watcher sees meanwhile.
    const PrinterSession::Use use(ctx_.printers);
    int from = 1;
    int to = ctx_.queue.Count();
    if (askPageRange(ctx_.queue.Count(), &from, &to)) {
        ctx_.queue.FromPage = from;
        ctx_.queue.ToPage = to;
        CertificateSource source;
        if (prepareSource(&source)) {
            const QString overflow = OverflowQuestion(source, ctx_.queue, PageAreaOf(use.printer()), kGoOnPrinting);
            if (!overflow.isEmpty() && !confirmOverflow(overflow))
                return; // back to the choice, nothing printed
            runPrint(source, ctx_.queue);
        }
    }
    accept();
}

void PrintSelectionDialog::openPrinterSetup()
{
    if (!checkPrinterInstalled())
        return;
    const PrinterSession::Use use(ctx_.printers);
    setUpPrinter(use.printer());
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
    PrintQueue all = ctx_.queue;
    all.FromPage = 1;
    all.ToPage = all.Count();
    const QString overflow = OverflowQuestion(source, all, PdfPageArea(source.Layout.Orientation), kGoOnSavingPdf);
    if (!overflow.isEmpty() && !confirmOverflow(overflow))
        return;
    SavePdfWithDialog(this, source, ctx_.queue, SuggestedPdfPath(ctx_.ini.LastFile));
}
