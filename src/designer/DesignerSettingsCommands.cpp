/*
 * Opens the designer's print, settings, help and about windows and the name input pad. The print,
 * name settings and class settings dialogs block until they close. Each is bracketed by a copy of
 * the settings taken beforehand, which the model compares afterwards, so that one dialog becomes
 * one undo step. The pad does not block, so it shuts the designer while it is open and records its
 * step when its closed signal arrives.
 */
#include "designer/DesignerSettingsCommands.h"

#include "data/AppPaths.h"
#include "data/IniData.h"
#include "designer/CertificateCanvas.h"
#include "designer/DesignerViewCommands.h"
#include "dialogs/ClassSettingsDialog.h"
#include "dialogs/NameSettingsDialog.h"
#include "document/CertificateModel.h"
#include "entry/NameInputPad.h"
#include "help/AboutBox.h"
#include "help/HelpWindow.h"
#include "print/PrintSelectionDialog.h"
#include "widgets/Prompts.h"

#include <QMainWindow>
#include <QMenuBar>

namespace tsubasa {

// The window is the parent and so deletes this object. The other arguments are kept as references
// and must outlive it.
DesignerSettingsCommands::DesignerSettingsCommands(QMainWindow& window, const DesignerViewCommands& view, IniData& ini,
                                                   AppointeeTable& table, CertificateLayout& layout,
                                                   CertificateModel& model, CertificateCanvas& canvas,
                                                   PrinterSession& printers, Prompts& prompts)
    : QObject(&window)
    , window_(window)
    , view_(view)
    , ini_(ini)
    , table_(table)
    , layout_(layout)
    , model_(model)
    , canvas_(canvas)
    , printers_(printers)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("settingsCommands"));
}

NameInputPad* DesignerSettingsCommands::namePad() const
{
    return namePad_;
}

PrintContext DesignerSettingsCommands::printContext()
{
    // Put together afresh for each opening, since the window may have moved or gained its frame
    // since the last one.
    return {ini_,
            table_,
            layout_,
            printers_,
            window_.pos(),
            view_.measureNonClientHeight(),
            AppPaths::ReadOnlyFile(kSealFileName)};
}

void DesignerSettingsCommands::openPrintSelection()
{
    // Text still being typed is taken before the copy is made, so that it can be printed and is
    // not counted in the dialog's step.
    model_.finishEditing();
    const IniData before = ini_;
    PrintSelectionDialog dialog(printContext(), prompts_, &window_);
    dialog.exec();
    // 位置の調整 of the printer setup, as one step.
    model_.recordSettingsChange(before, QStringLiteral("位置の調整"));
}

void DesignerSettingsCommands::openNameInputPad()
{
    // The QPointer turns null when the pad is destroyed, so a pad that is gone is not raised here
    // and a new one is made.
    if (namePad_) {
        namePad_->raise();
        namePad_->activateWindow();
        return;
    }
    namePad_ = new NameInputPad(printContext(), prompts_, &window_);
    // Nothing else may change the names or the settings while the pad is open.
    const auto setDesignerEnabled = [this](bool enabled) {
        window_.menuBar()->setEnabled(enabled);
        window_.centralWidget()->setEnabled(enabled);
    };
    // The tool bar lies on the canvas inside the central widget, so it is shut along with it.
    setDesignerEnabled(false);
    const IniData before = ini_;
    // The handler keeps its own copy of the settings, because this method has returned long before
    // the pad closes.
    connect(namePad_, &NameInputPad::closed, this, [this, setDesignerEnabled, before] {
        setDesignerEnabled(true);
        // A correction made in the printer setup of the pad's print, as one step.
        model_.recordSettingsChange(before, QStringLiteral("位置の調整"));
    });
    connect(namePad_, &NameInputPad::namesChanged, &model_, &CertificateModel::noteNamesChanged);
    namePad_->show();
}

void DesignerSettingsCommands::openNameSettings()
{
    const IniData before = ini_;
    NameSettingsDialog dialog(
        {ini_, [this] { canvas_.loadBackground(); }, window_.pos(), view_.measureNonClientHeight()}, prompts_,
        &window_);
    dialog.exec();
    // What the dialog changed (a background is taken even when it is
    // cancelled) is one undo step, and shows at once.
    model_.recordSettingsChange(before, QStringLiteral("名称設定"));
}

void DesignerSettingsCommands::openClassSettings()
{
    const IniData before = ini_;
    ClassSettingsDialog dialog(ini_, table_, window_.pos(), view_.measureNonClientHeight(), prompts_, &window_);
    dialog.exec();
    model_.recordSettingsChange(before, QStringLiteral("組設定"));
}

void DesignerSettingsCommands::openHelp()
{
    // show() does not wait, so the window is allocated and left to its parent; a local one would
    // vanish on return.
    auto* help = new HelpWindow(ini_, AppPaths::ReadOnlyFile(QStringLiteral("help.html")), &window_);
    help->show();
}

void DesignerSettingsCommands::openAbout()
{
    AboutBox about(BuildWebAddress(), BuildMailAddress(), prompts_, &window_);
    about.exec();
}

} // namespace tsubasa
