/*
 * Puts real Qt windows behind the Prompts interface, so a caller asks a question and gets a plain
 * value back: a button, a path, a colour, a page range, or an empty value when the user cancels.
 * One stateless object serves every call, and the dialogs are built on the stack and run modally,
 * so what they refer to needs to last only as long as the call. Two parts do more than wrap a
 * dialog. Choosing pages pairs the print dialog with an event filter that protects the printer's
 * paper, and the progress window is shared by all copies of the function handed to the print run.
 */
#include "app/SystemPrompts.h"

#include "data/Product.h"
#include "graphics/Pictures.h"
#include "print/PrinterOutput.h"
#include "print/PrinterSetupDialog.h"
#include "render/CertificateRenderer.h"
#include "widgets/DateChooserDialog.h"
#include "widgets/FieldText.h"
#include "widgets/FileDialogDetails.h"
#include "widgets/ItemFontDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <algorithm>
#include <memory>

namespace tsubasa {

namespace {

// Runs up to this length get an empty progress function: 3 pages show no window, 4 pages do.
constexpr int kPagesWithoutProgress = 3;

// Qt's print dialog starts its page settings (プロパティ) from the printer's
// own default paper, and hands that paper to the printer when it is
// accepted, whatever paper the printer was given. While the print dialog is
// open this puts the printer's paper back into the page settings whenever
// they are shown, and remembers whether the teacher saw them: paper the
// teacher never saw was not chosen.
class PaperKeeper : public QObject
{
public:
    // The filter sits on the application because the page settings are a dialog of their own,
    // opened from inside the print dialog. The paper is copied, so later changes to the printer
    // cannot alter what is put back.
    PaperKeeper(QDialog& printDialog, const QPageLayout& paper)
        : dialog_(printDialog)
        , paper_(paper)
    {
        qApp->installEventFilter(this);
    }
    ~PaperKeeper() override { qApp->removeEventFilter(this); }

    // Meaningful once the print dialog has returned; it never goes back to false.
    bool pageSettingsShown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* settings = qobject_cast<QDialog*>(watched);
            // Accepts a dialog somewhere below the print dialog, not the print dialog itself. Each
            // one is handled at its first showing only, so a paper the teacher picked survives
            // closing and reopening the same settings window. The pointers in seen_ are compared,
            // never followed.
            if (settings && settings != &dialog_ && isInside(settings) && !seen_.contains(settings)) {
                seen_ << settings;
                shown_ = true;
                showPaper(*settings);
            }
        }
        // The event is only observed; returning true would swallow it and the dialogs would not be
        // shown properly.
        return false;
    }

private:
    bool isInside(const QObject* object) const
    {
        for (const QObject* above = object->parent(); above; above = above->parent()) {
            if (above == &dialog_)
                return true;
        }
        return false;
    }

    void showPaper(QDialog& settings) const
    {
        // Qt offers no public access to this combo box, so it is found by its object name. If no
        // such child exists the paper is left as the dialog shows it.
        if (auto* sizes = settings.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
            for (int i = 0; i < sizes->count(); ++i) {
                // Entries whose data is not a page size convert to an invalid QPageSize and are
                // skipped. The first matching entry wins; without a match the selection stays.
                const QPageSize size = sizes->itemData(i).value<QPageSize>();
                if (size.isValid() && SamePaper(size, paper_.pageSize())) {
                    sizes->setCurrentIndex(i);
                    break;
                }
            }
        }
        // These are object names of the two radio buttons, not texts to translate.
        const QString turned = paper_.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                              : QStringLiteral("portrait");
        if (auto* button = settings.findChild<QRadioButton*>(turned))
            button->setChecked(true);
    }

    QDialog& dialog_;
    QPageLayout paper_;
    QList<QDialog*> seen_;
    bool shown_ = false;
};

// The file dialog shows the picture under the cursor, drawn by the same
// loader the certificate uses.
void addPicturePreview(QFileDialog& dialog)
{
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(180, 180);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Adds a column to the right of the existing ones, from row 1 to the last row: a grid of 4
    // rows gives a span of 3. This needs Qt's own dialog, since a native one has no such grid to
    // extend.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        // Cleared first, so that a folder or an unreadable file does not keep showing the previous
        // picture.
        preview->clear();
        if (!QFileInfo(path).isFile())
            return;
        const QImage image = LoadPictureFile(path).image;
        // The 8 pixels leave room for the frame: the picture must fit 172 by 172, so one of 344 by
        // 172 is shown as 172 by 86.
        if (!image.isNull())
            preview->setPixmap(QPixmap::fromImage(
                image.scaled(preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
}

class DialogPrompts : public Prompts
{
public:
    void tell(QWidget* parent, const QString& title, const QString& text, Tone tone) override
    {
        // Every tone other than Information becomes a warning box here, while ask() turns every
        // tone other than Warning into a question box.
        if (tone == Tone::Information)
            QMessageBox::information(parent, title, text);
        else
            QMessageBox::warning(parent, title, text);
    }

    QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                    Tone tone) override
    {
        if (tone == Tone::Warning)
            return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    }

    void note(QWidget* anchor, const QPoint& globalPos, const QString& text) override
    {
        ShowFieldNote(anchor, globalPos, text);
    }

    QString chooseFile(QWidget* parent, const FileChoice& choice) override
    {
        QFileDialog dialog(parent, choice.caption, choice.folder);
        // The preview is a widget inside the dialog, which the system's native file dialog could
        // not hold.
        if (choice.picturePreview)
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (!choice.filters.isEmpty())
            dialog.setNameFilters(choice.filters);
        if (choice.hideFilterDetails)
            dialog.setOption(QFileDialog::HideNameFilterDetails);
        switch (choice.mode) {
        case FileChoice::Mode::Open:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        // Unlike Open, this mode also accepts a name for which no file exists yet.
        case FileChoice::Mode::OpenAny:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case FileChoice::Mode::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            break;
        }
        if (!choice.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(choice.defaultSuffix);
        if (!choice.file.isEmpty())
            dialog.selectFile(choice.file);
        if (choice.picturePreview)
            addPicturePreview(dialog);
        ShowFileDetailsInProgramLocale(dialog);
        // An empty string means cancelled; callers need no separate flag.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    std::optional<LayoutFont> chooseFont(QWidget* parent, const LayoutFont& start) override
    {
        // The font dialog reaches the colour dialog through this callback, so colours are chosen
        // the same way wherever they are asked for. It is valid only while this call runs.
        ItemFontDialog dialog(
            start, [this, parent](const QColor& color) { return chooseColor(parent, color); }, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFont();
    }

    QColor chooseColor(QWidget* parent, const QColor& start) override
    {
        // Cancelling yields an invalid QColor, so the caller has to check isValid() before using
        // it.
        return QColorDialog::getColor(start, parent, QStringLiteral("色の設定"));
    }

    int exec(QDialog& dialog) override { return dialog.exec(); }

    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }

    std::optional<PageRange> choosePages(QWidget* parent, QPrinter& printer, int pages) override
    {
        // Taken before the print dialog exists, because the dialog can change the printer's paper.
        const QPageLayout paper = printer.pageLayout();
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
        printer.setFromTo(1, pages);
        printer.setPrintRange(QPrinter::AllPages);
        // Declared after the dialog so that it is destroyed first: its filter compares against the
        // dialog and must not outlive it.
        const PaperKeeper keeper(dialog, paper);
        const int answer = dialog.exec();
        // Done before the answer is looked at, so a cancelled dialog leaves the printer with its
        // old paper too. If the page settings were shown, the paper they produced stands.
        if (!keeper.pageSettingsShown()) {
            printer.setPageSize(paper.pageSize());
            printer.setPageOrientation(paper.orientation());
        }
        if (answer != QDialog::Accepted)
            return std::nullopt;
        // The range is clipped to the pages that exist: with 10 pages, a request for 8 to 15
        // becomes 8 to 10. A first page of 0 means that no range was set, and everything is
        // printed.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
            return PageRange{std::max(1, printer.fromPage()), std::min(pages, printer.toPage())};
        return PageRange{1, pages};
    }

    void setUpPrinter(QWidget* parent, QPrinter& printer, const QStringList& printers,
                      PrinterOffsetTable& offsets) override
    {
        // Passing this object on lets the setup dialog ask its own questions through the same
        // prompts.
        PrinterSetupDialog dialog(printer, printers, offsets, *this, parent);
        dialog.exec();
    }

    PrintRunResult printSheet(QWidget*, QPrinter& printer, const SheetPrinter& print) override
    {
        return print(printer);
    }

    PrintRunResult printPages(QWidget* parent, const CertificateSource&, const PrintQueue& queue,
                              const PagePrinter& print) override
    {
        // Both ends count: pages 3 to 7 are 5 pages, enough for a progress window.
        const int pages = queue.ToPage - queue.FromPage + 1;
        return print(progress(parent, QStringLiteral("認証状を印刷しています..."), pages));
    }

    void preview(QWidget* parent, QPrinter& printer, const QString& warning,
                 const std::function<void(QPrinter&)>& paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
        dialog.resize(900, 700);
        // The banner goes in at the top of the dialog's column, and only when there is something
        // to warn about.
        if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout()); column && !warning.isEmpty()) {
            auto* banner = new QLabel(warning, &dialog);
            banner->setObjectName(QStringLiteral("overflowWarning"));
            banner->setWordWrap(true);
            banner->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; padding: 6px; }"));
            column->insertWidget(0, banner);
        }
        // Qt asks for painting again whenever the preview has to be rebuilt, so paint must be
        // repeatable. Capturing it by reference holds because exec() does not return before the
        // dialog is closed.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* drawn) { paint(*drawn); });
        dialog.exec();
    }

    PageProgress progress(QWidget* parent, const QString& label, int total) override
    {
        if (total <= kPagesWithoutProgress)
            return {};
        // The window owns the dialog, as any child; the run removes it when its
        // last copy of the progress function goes, unless the window went first.
        struct ProgressWindow {
            // Becomes null when the parent window deletes the dialog, which makes the delete below
            // do nothing instead of freeing it twice.
            QPointer<QProgressDialog> dialog;
            ~ProgressWindow() { delete dialog.data(); }
        };
        // The returned function may be copied freely; all copies share this one window.
        auto window = std::make_shared<ProgressWindow>();
        window->dialog = new QProgressDialog(label, QStringLiteral("中止"), 0, total, parent);
        window->dialog->setWindowTitle(AppTitle);
        window->dialog->setWindowModality(Qt::WindowModal);
        window->dialog->setMinimumDuration(300);
        return [window](int done, int all) {
            QProgressDialog* dialog = window->dialog;
            // With the window gone nobody can press 中止, so the run is told to go on.
            if (!dialog)
                return true;
            dialog->setMaximum(all);
            dialog->setValue(done);
            // The print run blocks the event loop; without this a click on 中止 would never be
            // noticed.
            QApplication::processEvents();
            // Asked before the dialog closes: closing it counts as 中止.
            const bool goOn = !dialog->wasCanceled();
            if (done >= all)
                dialog->close();
            return goOn;
        };
    }

    std::optional<QDate> chooseDate(QWidget* parent, const QDate& start) override
    {
        return DateChooserDialog::choose(start, parent);
    }

    bool openLink(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    QDate today() override { return QDate::currentDate(); }
};

} // namespace

Prompts& SystemPrompts()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static DialogPrompts prompts;
    return prompts;
}

} // namespace tsubasa
