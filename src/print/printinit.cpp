/*
 * Builds the dialog that picks classes and groups, and turns its check boxes into a print run, a
 * preview or a PDF. The boxes themselves hold the choice: Selection reads them into a
 * PrintSelection and SetSelection writes one back, which is how the quick buttons work. Each
 * output first refills the caller's queue through buildQueue, then loads texts and pictures
 * through prepareSource, and stops if either fails. The constructor sets the replaceable dialog
 * hooks and then calls FormCreate, which must run before a selection is read, since the council
 * and special boxes are null until then.
 */
#include "print/printinit.h"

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
    // Sized in pixels, as the geometry in FormCreate is, so captions keep fitting their boxes
    // whatever the screen's dpi.
    QFont font(face);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Class numbers start at 1: class 1 sits at 38, class 9 at 214.
int classTop(int classNumber)
{
    return classNumber * kRowStep + 16;
}

} // namespace

TfPrintInit::TfPrintInit(PrintInitContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ctx_(std::move(context))
{
    showMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    askPageRange = [this](int pages, int* from, int* to) {
        QPrinter& printer = ctx_.printers.Printer();
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
        // The printer belongs to the session and outlives this dialog, so a range left by an
        // earlier run is overwritten before the user sees it.
        printer.setFromTo(1, pages);
        printer.setPrintRange(QPrinter::AllPages);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Qt reports page 0 when no range was set, which counts as all pages here. With 12 pages,
        // a request for 5-20 becomes 5-12.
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
    FormCreate();
}

void TfPrintInit::FormCreate()
{
    // Runs first because ctx_.ini is a reference: the pages made later then carry what the
    // designer shows now. An empty std::function would throw when called.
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
    // Nine classes need 214 + 22 = 236, so the designed 245 stands and extra is 0. Ten need 258,
    // so extra is 13 and everything below moves down by that much.
    const int specialTop = std::max(kDesignedSpecialTop, classTop(rows) + kRowStep);
    const int extra = specialTop - kDesignedSpecialTop;

    GroupBox1 = new QGroupBox(QStringLiteral("学級委員"), this);
    GroupBox1->setGeometry(6, 8, 179, kDesignedGroupHeight + extra);
    const QStringList gradeCaptions{QStringLiteral("１学年"), QStringLiteral("２学年"), QStringLiteral("３学年")};
    const int gradeLefts[] = {15, 68, 125};
    for (int g = 0; g < kGrades; ++g) {
        auto* label = new QLabel(gradeCaptions[g], GroupBox1);
        label->setGeometry(8 + 56 * g, 16, 46, 16);
        label->setFont(dialogFont(16, true));
        // Selection writes one array element per box, so a count above kMaxClasses would run past
        // the end of Classes.
        const int count = std::min(ctx_.ini.ClassCount[g], kMaxClasses);
        for (int c = 1; c <= count; ++c) {
            auto* box = new QCheckBox(ToFullWidthDigits(c) + QStringLiteral("組"), GroupBox1);
            box->setGeometry(gradeLefts[g], classTop(c), 50, 17);
            // Boxes are added in class order, so index c - 1 is class c; Selection and
            // SetSelection rely on it.
            gradeBoxes(g + 1).push_back(box);
        }
    }
    CheckBox1 = new QCheckBox(QStringLiteral("特別支援学級"), GroupBox1);
    CheckBox1->setGeometry(20, specialTop, 105, 17);

    GroupBox2 = new QGroupBox(QStringLiteral("生徒会"), this);
    GroupBox2->setGeometry(192, 8, 113, 65);
    ArCheckBox4[0] = new QCheckBox(QStringLiteral("会長など役員"), GroupBox2);
    ArCheckBox4[0]->setGeometry(13, 19, 97, 17);
    ArCheckBox4[1] = new QCheckBox(QStringLiteral("専門部長"), GroupBox2);
    ArCheckBox4[1]->setGeometry(14, 42, 97, 21);

    struct QuickButton {
        int tag;
        int top;
        const char* caption;
    };
    // Listed from top to bottom; the tag, not the position, decides what a button does and its
    // slot in ArButton1.
    const QuickButton quick[] = {{1, 79, "全て印刷解除"}, {6, 110, "生徒会のみ"},   {2, 142, "学級委員のみ"},
                                 {3, 169, "１学年のみ"},  {4, 195, "２学年のみ"}, {5, 222, "３学年のみ"},
                                 {7, 252, "特別支援学級のみ"}};
    for (const QuickButton& q : quick) {
        auto* button = new QPushButton(QString::fromUtf8(q.caption), this);
        button->setGeometry(204, q.top, 90, 25);
        button->setFont(dialogFont(q.tag == 7 ? 11 : 12, false, QStringLiteral("MS UI Gothic")));
        // Push buttons in a QDialog are auto-default, so Enter would press the focused one. With
        // this off everywhere else, Enter goes to 印刷.
        button->setAutoDefault(false);
        button->setProperty("Tag", q.tag);
        ArButton1[q.tag - 1] = button;
        // The tag is captured by value because q is gone once the loop ends.
        connect(button, &QPushButton::clicked, this, [this, tag = q.tag] { ArButton1Click(tag); });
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

    connect(printerSetup, &QPushButton::clicked, this, &TfPrintInit::BitBtn3Click);
    connect(print, &QPushButton::clicked, this, &TfPrintInit::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, &TfPrintInit::PreviewClick);
    connect(pdf, &QPushButton::clicked, this, &TfPrintInit::PdfClick);

    // The last 33 is the second button row, 33 below the first: with extra 0 it ends at 347 in a
    // height of 355.
    setFixedSize(312, 322 + extra + 33);
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight);
}

QVector<QCheckBox*>& TfPrintInit::gradeBoxes(int grade)
{
    return grade == 1 ? ArCheckBox1 : grade == 2 ? ArCheckBox2 : ArCheckBox3;
}

// Classes without a box keep the false they are initialised with.
PrintSelection TfPrintInit::Selection() const
{
    PrintSelection selection;
    const QVector<QCheckBox*>* grades[] = {&ArCheckBox1, &ArCheckBox2, &ArCheckBox3};
    for (int g = 0; g < kGrades; ++g)
        for (int c = 0; c < grades[g]->size(); ++c)
            selection.Classes[g][c] = grades[g]->at(c)->isChecked();
    selection.CouncilOfficers = ArCheckBox4[0]->isChecked();
    selection.CouncilHeads = ArCheckBox4[1]->isChecked();
    selection.Special = CheckBox1->isChecked();
    return selection;
}

// Flags for classes that have no box are dropped, so Selection may give back less than was set:
// with four classes in a grade, only the first four flags survive.
void TfPrintInit::SetSelection(const PrintSelection& selection)
{
    for (int g = 0; g < kGrades; ++g) {
        QVector<QCheckBox*>& boxes = gradeBoxes(g + 1);
        for (int c = 0; c < boxes.size(); ++c)
            boxes[c]->setChecked(selection.Classes[g][c]);
    }
    ArCheckBox4[0]->setChecked(selection.CouncilOfficers);
    ArCheckBox4[1]->setChecked(selection.CouncilHeads);
    CheckBox1->setChecked(selection.Special);
}

void TfPrintInit::ArButton1Click(int tag)
{
    SetSelection(QuickSelection(tag, Selection()));
}

// Replaces whatever the queue held and resets its range to all pages. False means the user has
// already been told, so callers just stop.
bool TfPrintInit::buildQueue()
{
    if (BuildPrintQueue(ctx_.ini, ctx_.table, Selection(), ctx_.queue) == 0) {
        showMessage(QStringLiteral("印刷する氏名データがありませんでした"));
        return false;
    }
    return true;
}

bool TfPrintInit::prepareSource(CertificateSource* source)
{
    QString error;
    if (!PrepareCertificateSource(ctx_.ini, ctx_.layout, ctx_.sealPath, source, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}

// An empty queue leaves the dialog open for another choice. Once there are entries it closes as
// accepted, also when the page range is cancelled.
void TfPrintInit::BitBtn1Click()
{
    if (!buildQueue())
        return;
    int from = 1;
    int to = ctx_.queue.Count();
    if (askPageRange(ctx_.queue.Count(), &from, &to)) {
        // Narrowed only after buildQueue, which would set the range back to all pages. The entries
        // stay whole: pages 3-5 of 12 still leave 12 in the queue.
        ctx_.queue.FromPage = from;
        ctx_.queue.ToPage = to;
        CertificateSource source;
        if (prepareSource(&source))
            runPrint(source, ctx_.queue);
    }
    accept();
}

void TfPrintInit::BitBtn3Click()
{
    // Works on the same printer object that askPageRange uses, so the paper chosen here holds for
    // the next print.
    QPageSetupDialog dialog(&ctx_.printers.Printer(), this);
    dialog.exec();
}

void TfPrintInit::PreviewClick()
{
    CertificateSource source;
    // The order matters: no pictures are loaded when there is nothing to show. The dialog stays
    // open afterwards.
    if (buildQueue() && prepareSource(&source))
        ShowPrintPreview(this, ctx_.printers, source, ctx_.queue);
}

void TfPrintInit::PdfClick()
{
    CertificateSource source;
    if (!buildQueue() || !prepareSource(&source))
        return;
    QString suggested = QStringLiteral("認証状.pdf");
    // Only the last suffix is replaced: a data file named a.b.ini suggests a.b.pdf.
    if (!ctx_.ini.LastFile.isEmpty())
        suggested = QFileInfo(ctx_.ini.LastFile).completeBaseName() + QStringLiteral(".pdf");
    SavePdfWithDialog(this, source, ctx_.queue, suggested);
}
