/*
 * Carries out menu commands on the certificate layout that window, canvas and editor share, and
 * keeps menu checks and printer paper in line with it. Lock, orientation, paper, placement and
 * sample commands go to the layout editor, while restoring the default reads the file straight
 * into the shared layout, then redraws the canvas and records the change itself. The show methods
 * run the other way, from state to menu and printer, and look actions up by object name at each
 * call, so an absent action is passed over.
 */
#include "designer/DesignerEditCommands.h"

#include "data/AppPaths.h"
#include "data/FramePictures.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "designer/CertificateCanvas.h"
#include "designer/LayoutEditor.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "print/PrinterSession.h"
#include "render/CertificateRenderer.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

namespace tsubasa {

QIcon LockIcon(bool locked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so 0
    // and 180 * 16 give the upper half. The shut arc spans x 4 to 12 and ends at y 6 (1.5 + 9 /
    // 2), where the legs begin.
    if (locked)
        p.drawArc(QRectF(4, 1.5, 8, 9), 0, 180 * 16);
    else
        p.drawArc(QRectF(8, 0.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4, 6), QPointF(4, 8));
    p.drawLine(QPointF(12, 6), QPointF(12, 8));
    if (!locked) {
        p.drawLine(QPointF(15, 4.5), QPointF(15, 7));
        p.eraseRect(QRectF(11.4, 6, 1.2, 2));
    }
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(locked ? QColor(230, 180, 40) : QColor(250, 220, 120));
    // Drawn after the shackle, so that the body, starting at y 7.5, covers the legs' lower ends at
    // y 8.
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    p.setPen(QPen(QColor(90, 60, 10), 1.4));
    p.drawLine(QPointF(8, 10.5), QPointF(8, 12.5));
    return QIcon(pixmap);
}

// The window is the QObject parent and deletes this object; the other references are not owned and
// must outlive every command.
DesignerEditCommands::DesignerEditCommands(QMainWindow& window, IniData& ini, CertificateLayout& layout,
                                           CertificateCanvas& canvas, LayoutEditor& editor, PrinterSession& printers,
                                           Prompts& prompts)
    : QObject(&window)
    , window_(window)
    , ini_(ini)
    , layout_(layout)
    , canvas_(canvas)
    , editor_(editor)
    , printers_(printers)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("editCommands"));
}

void DesignerEditCommands::toggleEditLock()
{
    editor_.toggleEditLock();
}

void DesignerEditCommands::showLockState(bool locked, bool caption)
{
    QAction* lock = window_.findChild<QAction*>(QStringLiteral("editLockAction"));
    if (!lock)
        return;
    // The caption names the state; the accelerator stays.
    if (caption)
        lock->setText(locked ? QStringLiteral("編集Lock(&L)") : QStringLiteral("編集UnLock(&L)"));
    lock->setIcon(LockIcon(locked));
}

void DesignerEditCommands::saveLayoutAsDefault()
{
    if (prompts_.ask(&window_, AppTitle, QStringLiteral("現在の文字の位置や装飾などを既定値として保存してもよいですか"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    if (!SaveLayoutFile(AppPaths::ProgramFile(kDefaultLayoutFile), layout_))
        prompts_.tell(&window_, AppTitle,
                      QStringLiteral("既定の書式( %1 )を保存できませんでした。").arg(kDefaultLayoutFile));
}

void DesignerEditCommands::restoreDefaultLayout()
{
    // Going back throws away the arrangement on screen: Enter keeps it.
    if (prompts_.ask(&window_, AppTitle, QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Copied before the read, which writes into layout_ itself; afterwards the former arrangement
    // could not be recorded for the editor.
    const CertificateLayout before = layout_;
    // A message does not end the command: the canvas is still redrawn and the step recorded with
    // whatever layout_ then holds.
    const FileResult read = LoadLayoutFile(AppPaths::ReadOnlyFile(kDefaultLayoutFile), layout_);
    if (!read.message.isEmpty())
        prompts_.tell(&window_, AppTitle, read.message);
    canvas_.applyLayout();
    editor_.recordLayoutChange(before, QStringLiteral("既定の書式に戻す"));
}

void DesignerEditCommands::applySampleLayout(bool portrait)
{
    // The sample is drawn for its frame. A picture of the teacher's own is
    // replaced only when they say so; the places and fonts are taken anyway.
    QString background = ini_.BackgroundFile;
    // The question comes up only for a background that is set and is not a frame picture. With no
    // frame path, or the frame already in place, the background stays as it is.
    const QString frame = FramePicturePath(portrait);
    if (!frame.isEmpty() && background != frame
        && (background.isEmpty() || IsFramePicturePath(background)
            || prompts_.ask(&window_, AppTitle, QStringLiteral("背景画像を認証状の枠に替えますか"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                   == QMessageBox::Yes))
        background = frame;
    editor_.applySample(portrait ? PortraitSampleLayout() : LandscapeSampleLayout(), background,
                        portrait ? QStringLiteral("縦書きの見本") : QStringLiteral("横書きの見本"));
}

// Changes the layout only; the menu check and the printer's paper are left to showOrientation.
void DesignerEditCommands::setPortrait(bool portrait)
{
    editor_.setOrientation(portrait ? PageOrientation::Portrait : PageOrientation::Landscape);
}

void DesignerEditCommands::setPaper(PaperSize paper)
{
    editor_.setPaper(paper);
}

void DesignerEditCommands::setSheetPlacement(bool sheet)
{
    editor_.setPlacement(sheet ? Placement::Sheet : Placement::PrintableArea);
}

// The check follows the argument but the printer's paper follows layout_, so layout_ must already
// be turned when this is called.
void DesignerEditCommands::showOrientation(PageOrientation orientation)
{
    if (QAction* portrait = window_.findChild<QAction*>(QStringLiteral("portraitAction")))
        portrait->setChecked(orientation == PageOrientation::Portrait);
    // The paper follows the certificate; the printer setup may still turn it.
    printers_.SetPaperOrientation(PaperOrientation(layout_));
}

void DesignerEditCommands::showPaper()
{
    // The object name is built from the paper's name, so the menu's actions must be named with the
    // same PaperSizeName text.
    const QString paperAction = QStringLiteral("paper") + PaperSizeName(layout_.Paper) + QStringLiteral("Action");
    if (QAction* paper = window_.findChild<QAction*>(paperAction))
        paper->setChecked(true);
    if (QAction* sheet = window_.findChild<QAction*>(QStringLiteral("sheetPlacementAction")))
        sheet->setChecked(layout_.Fit == Placement::Sheet);
    printers_.SetPaperSize(PageSizeFor(layout_.Paper));
}

} // namespace tsubasa
