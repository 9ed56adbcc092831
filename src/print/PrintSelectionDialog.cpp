/*
 * Builds the window where classes and groups are ticked, and turns the ticks into a print, a
 * preview or a PDF. The check boxes themselves hold the choice: Selection() reads them,
 * SetSelection() writes them, and a quick button does both in turn. Print, preview and PDF each
 * have buildQueue() make a fresh queue from the boxes, stop when it is empty, and otherwise move
 * it into a new PrintRun. The printer setup takes another path, working on the shared printer
 * through a PrinterSession::Use.
 */
#include "print/PrintSelectionDialog.h"

#include "data/AppPaths.h"
#include "data/TextHelpers.h"
#include "print/PrinterSession.h"
#include "print/PrinterOutput.h"
#include "widgets/DialogFont.h"
#include "widgets/LayOutNow.h"
#include "widgets/Prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tsubasa {

// The folder comes from AppPaths::DocumentFolder() in both cases; only the file name depends on
// the check below.
QString SuggestedPdfPath(const QString& dataFile)
{
    QString name = QStringLiteral("認証状.pdf");
    // completeBaseName() cuts off the last suffix only, so a file called list.2.dat would give
    // list.2.pdf.
    if (IsLocalDataFilePath(dataFile))
        name = QFileInfo(dataFile).completeBaseName() + QStringLiteral(".pdf");
    return QDir(AppPaths::DocumentFolder(dataFile)).filePath(name);
}

// prompts is kept as a reference and must outlive the dialog; the context is held by value.
PrintSelectionDialog::PrintSelectionDialog(PrintContext context, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ctx_(std::move(context))
    , prompts_(prompts)
{
    build();
}

// Runs once, from the constructor. It appends to classBoxes and installs the layout, so a second
// call would leave every class with two boxes.
void PrintSelectionDialog::build()
{
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(PixelFont(12));

    // One column of class boxes per grade under its caption; the
    // special-support box below the longest column.
    committeeGroup = new QGroupBox(QStringLiteral("学級委員"), this);
    committeeGroup->setMinimumSize(179, 265);
    auto* classGrid = new QGridLayout(committeeGroup);
    classGrid->setContentsMargins(9, 2, 6, 6);
    classGrid->setHorizontalSpacing(11);
    classGrid->setVerticalSpacing(5);
    const QStringList gradeCaptions{QStringLiteral("１学年"), QStringLiteral("２学年"), QStringLiteral("３学年")};
    int rows = 0;
    for (int g = 0; g < kGrades; ++g) {
        auto* label = new QLabel(gradeCaptions[g], committeeGroup);
        label->setFont(BoldPixelFont(16));
        classGrid->addWidget(label, 0, g);
        // A count outside the range is pulled to the nearer end: -1 gives a grade with a caption
        // and no boxes.
        const int count = std::clamp(ctx_.ini.ClassCount[g], 0, kMaxClasses);
        rows = std::max(rows, count);
        for (int c = 1; c <= count; ++c) {
            auto* box = new QCheckBox(ToFullWidthDigits(c) + QStringLiteral("組"), committeeGroup);
            // Object names count from 1 and classBoxes from 0: the box for grade 2, class 3 is
            // grade2Class3Box and sits at classBoxes[1][2].
            box->setObjectName(QStringLiteral("grade%1Class%2Box").arg(g + 1).arg(c));
            classBoxes[g].push_back(box);
            classGrid->addWidget(box, c, g, Qt::AlignLeft);
        }
    }
    // Captions fill row 0 and boxes start at row 1. With 3, 5 and 4 classes rows is 5, so the
    // empty row 6 takes the spare height and the special-support box lands in row 7, clear of the
    // longest column.
    classGrid->setRowStretch(rows + 1, 1);
    specialSupportBox = new QCheckBox(QStringLiteral("特別支援学級"), committeeGroup);
    specialSupportBox->setObjectName(QStringLiteral("specialSupportBox"));
    classGrid->addWidget(specialSupportBox, rows + 2, 0, 1, kGrades);

    councilGroup = new QGroupBox(QStringLiteral("生徒会"), this);
    councilOfficersBox = new QCheckBox(QStringLiteral("会長など役員"), councilGroup);
    councilOfficersBox->setObjectName(QStringLiteral("councilOfficersBox"));
    councilHeadsBox = new QCheckBox(QStringLiteral("専門部長"), councilGroup);
    councilHeadsBox->setObjectName(QStringLiteral("councilHeadsBox"));
    auto* councilColumn = new QVBoxLayout(councilGroup);
    councilColumn->setContentsMargins(9, 4, 6, 6);
    councilColumn->setSpacing(6);
    councilColumn->addWidget(councilOfficersBox);
    councilColumn->addWidget(councilHeadsBox);

    struct QuickButton {
        QuickChoice choice;
        const char* name;
        const char* caption;
    };
    // One row per button, in the order they appear under 全て選択. A further choice also needs room in
    // quickButtons, which is declared with 7 places.
    const QuickButton quick[] = {{QuickChoice::ClearAll, "clearAllButton", "全て印刷解除"},
                                 {QuickChoice::CouncilOnly, "councilOnlyButton", "生徒会のみ"},
                                 {QuickChoice::CommitteeOnly, "committeeOnlyButton", "学級委員のみ"},
                                 {QuickChoice::Grade1Only, "grade1OnlyButton", "１学年のみ"},
                                 {QuickChoice::Grade2Only, "grade2OnlyButton", "２学年のみ"},
                                 {QuickChoice::Grade3Only, "grade3OnlyButton", "３学年のみ"},
                                 {QuickChoice::SpecialOnly, "specialOnlyButton", "特別支援学級のみ"}};
    auto* rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(4);
    rightColumn->addWidget(councilGroup);
    rightColumn->addSpacing(4);
    selectAllButton = new QPushButton(QStringLiteral("全て選択"), this);
    selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    selectAllButton->setMinimumWidth(90);
    selectAllButton->setFont(PixelFont(12, kButtonFace));
    // Push buttons in a QDialog are auto-default, so Enter would press whichever one has the
    // focus. Switching that off here and on the other buttons leaves Enter to 印刷, the default
    // button.
    selectAllButton->setAutoDefault(false);
    rightColumn->addWidget(selectAllButton);
    connect(selectAllButton, &QPushButton::clicked, this, [this] { SetSelection(EverySelection()); });
    for (const QuickButton& q : quick) {
        auto* button = new QPushButton(QString::fromUtf8(q.caption), this);
        button->setObjectName(QString::fromLatin1(q.name));
        button->setMinimumWidth(90);
        button->setFont(PixelFont(12, kButtonFace));
        button->setAutoDefault(false);
        quickButtons[q.choice] = button;
        rightColumn->addWidget(button); // all as wide as the widest
        // choice is captured by value because q refers to the local table, which is gone by the
        // time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, choice = q.choice] { applyQuickChoice(choice); });
    }
    rightColumn->addStretch(1);

    auto* printerSetup = new QPushButton(QStringLiteral("プリンタ設定"), this);
    printerSetup->setAutoDefault(false);
    auto* print = new QPushButton(QStringLiteral("印刷"), this);
    print->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setAutoDefault(false);
    auto* preview = new QPushButton(QStringLiteral("プレビュー"), this);
    preview->setAutoDefault(false);
    auto* pdf = new QPushButton(QStringLiteral("PDF保存..."), this);
    pdf->setAutoDefault(false);
    auto* commands = new QGridLayout;
    commands->setHorizontalSpacing(11);
    commands->setVerticalSpacing(8);
    // Column 2 holds no button; it takes the spare width and so pushes キャンセル in column 3 to the
    // right edge.
    commands->setColumnStretch(2, 1);
    const QList<QPushButton*> commandButtons{printerSetup, print, cancel, preview, pdf};
    for (QPushButton* button : commandButtons)
        button->setMinimumWidth(75);
    commands->addWidget(printerSetup, 0, 0);
    commands->addWidget(print, 0, 1);
    commands->addWidget(cancel, 0, 3);
    commands->addWidget(preview, 1, 0);
    commands->addWidget(pdf, 1, 1);

    connect(printerSetup, &QPushButton::clicked, this, &PrintSelectionDialog::openPrinterSetup);
    connect(print, &QPushButton::clicked, this, &PrintSelectionDialog::print);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, &PrintSelectionDialog::showPreview);
    connect(pdf, &QPushButton::clicked, this, &PrintSelectionDialog::saveAsPdf);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(7);
    choices->addWidget(committeeGroup, 1);
    choices->addLayout(rightColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 8, 8);
    layout->setSpacing(16);
    layout->addLayout(choices);
    layout->addLayout(commands);
    // The window keeps to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutNow(this);
    // Placed relative to the designer's position: with designerPos at (100, 50) and a
    // nonClientHeight of 30 the dialog goes to (120, 80).
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight);
}

// Classes without a box are not written and keep the value a new PrintSelection starts with.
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

// An entry for a class that has no box is dropped: with three boxes in grade 1, Classes[0][3] is
// not looked at, and a later Selection() will not bring it back.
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

// The current ticks go into QuickSelection() together with the choice, and its result replaces all
// the ticks at once.
void PrintSelectionDialog::applyQuickChoice(QuickChoice choice)
{
    SetSelection(QuickSelection(choice, Selection()));
}

// Print, preview, PDF and the check for an installed printer all get their PrintRun here, so they
// share the same context, prompts and parent window.
PrintRun PrintSelectionDialog::run()
{
    return PrintRun(ctx_, prompts_, this, windowTitle(), true);
}

// Reads the boxes as they stand at the moment of the click. When BuildPrintQueue() returns 0 the
// user is told here, so callers just return on false without a message of their own.
bool PrintSelectionDialog::buildQueue(PrintQueue* queue)
{
    if (BuildPrintQueue(ctx_.ini, ctx_.table, Selection(), *queue) == 0) {
        prompts_.tell(this, windowTitle(), QStringLiteral("印刷する氏名データがありませんでした"),
                      Prompts::Tone::Information);
        return false;
    }
    return true;
}

void PrintSelectionDialog::print()
{
    PrintQueue queue;
    if (!buildQueue(&queue))
        return;
    // The queue is moved away into the run; pressing 印刷 again builds a new one from the boxes.
    const PrintRun::Outcome outcome = run().print(std::move(queue));
    // Without a printer the dialog stays for PDF保存; text that runs off the
    // page takes the teacher back to the choice.
    if (outcome == PrintRun::Outcome::Done)
        accept();
}

void PrintSelectionDialog::openPrinterSetup()
{
    // Checked before the Use below, which would otherwise create a printer object even with no
    // printer installed.
    if (!run().checkPrinterInstalled())
        return;
    // Creates the session's printer if there is none and holds back any Discard() until this
    // method returns, so the reference passed to the setup stays valid throughout the call.
    const PrinterSession::Use use(ctx_.printers);
    // Replaces whatever paper an earlier choice left on the printer before the setup gets to see
    // it.
    PutCertificatePaper(use.printer(), ctx_.layout);
    prompts_.setUpPrinter(this, use.printer(), prompts_.printerNames(), ctx_.ini.PrinterOffsets);
}

void PrintSelectionDialog::showPreview()
{
    PrintQueue queue;
    if (buildQueue(&queue))
        run().preview(std::move(queue));
}

// As with the preview, the dialog stays open whatever comes of the run, so the same ticks can
// still be printed afterwards.
void PrintSelectionDialog::saveAsPdf()
{
    PrintQueue queue;
    if (buildQueue(&queue))
        run().savePdf(std::move(queue), SuggestedPdfPath(ctx_.ini.LastFile));
}

} // namespace tsubasa
