#pragma once
// The designer window: shows one certificate as it will print (the canvas,
// edited by the layout editor), builds the menus and tool bar from the
// commands of each menu (DesignerFileCommands, DesignerEditCommands,
// DesignerViewCommands, DesignerSettingsCommands) and runs the start-up.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "designer/CertificateCanvas.h"
#include "designer/DesignerFileCommands.h"
#include "designer/DesignerViewCommands.h"
#include "document/CertificateDocument.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"
#include "layout/ViewZoom.h"

#include <QDate>
#include <QMainWindow>
#include <QMessageBox>
#include <array>

class QAction;
class QMenu;
class QScrollArea;
class QToolBar;

namespace tsubasa {
class CanvasBinding;
class DesignerEditCommands;
class DesignerSettingsCommands;
class LayoutEditor;
class PrinterSession;
class Prompts;
class StatusLine;

inline const QString kRecoveryQuestion = QStringLiteral(
    "前回終了時に保存されていない氏名データがあります。復元しますか");
// The same when the recovery holds the whole certificate.
inline const QString kCertificateRecoveryQuestion = QStringLiteral(
    "前回終了時に保存されていない認証状の変更（書式・設定・氏名データ）があります。復元しますか");

class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window and runs the start-up sequence. This window and the
    // windows it opens ask and tell through prompts.
    DesignerWindow(IniData& ini, AppointeeTable& table, CertificateLayout& layout, PrinterSession& printers,
                   Prompts& prompts, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // "ツバサ [file.meb]", marked while something is unsaved.
    void updateTitle();
    bool hasUnsavedChanges();
    // The open data file: its name, saved state, autosave and recovery.
    CertificateDocument& document() { return *document_; }
    // The certificate: every change of it, and its undo.
    CertificateModel& model() { return *model_; }

    // Menu commands, as the menus give them (see the commands' units).
    void newDataFile();
    void openDataFile();
    // Opens the data file at path as 開く does (a file named on the command
    // line, dropped on the window or chosen from 最近使ったファイル).
    void openDataFileNamed(const QString& path);
    using SaveOutcome = DesignerFileCommands::SaveOutcome;
    SaveOutcome saveData();
    SaveOutcome saveDataAs();
    void openPrintSelection();
    void openNameInputPad();
    void openNameSettings();
    void openClassSettings();
    void openHelp();
    void openAbout();
    void saveLayoutAsDefault();
    void restoreDefaultLayout();
    // 編集 → 書式の見本: the landscape or the vertical portrait form, with
    // its frame as the background picture, as one undo step.
    void applySampleLayout(bool portrait);

    QAction* actionNamed(const QString& objectName) const;

    // The status line in the tool bar: the time and text of the last
    // report of a window (pages sent to a printer, see StatusReportEvent).
    void showStatus(const QString& text);
    QString statusText() const;

    // 表示: the certificate shown at a zoom step or as large as the screen
    // holds; the settings keep the choice. The layout is not touched.
    void setZoom(ZoomChoice choice);
    // The choice the settings keep.
    ZoomChoice zoomChoice() const;
    // One step of 100 / 150 / 200 % up (direction > 0) or down.
    void zoomBy(int direction);
    // The largest zoom at which the whole window fits on its screen's
    // available area, at least 100.
    int fitPercent() const;

    // Logout, shutdown or SIGTERM: saves without asking anything.
    void saveForShutdown();

    // The outer height minus the client height, as the window is framed now.
    int measureNonClientHeight() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startUp();
    void offerRecovery();
    void buildMenus();
    // The certificate was turned: the menu's check, the printer's paper and
    // the window's shape.
    void showOrientation(PageOrientation orientation);
    void tell(const QString& text);
    QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);

    IniData& ini_;
    AppointeeTable& table_;
    CertificateLayout& layout_;
    CertificateModel* model_ = nullptr;
    PrinterSession& printers_;
    Prompts& prompts_;
    // The certificate's items; the moves, fonts, in-place texts, edit lock
    // and undo on them.
    CertificateCanvas* canvas_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    LayoutEditor* editor_ = nullptr;
    CanvasBinding* binding_ = nullptr; // the canvas shows the model
    QToolBar* toolBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    bool placedWithFrame_ = false;
    bool watchingScreen_ = false;
    CertificateDocument* document_ = nullptr;
    // The menus' commands.
    DesignerViewCommands* view_ = nullptr;
    DesignerEditCommands* edit_ = nullptr;
    DesignerSettingsCommands* settings_ = nullptr;
    DesignerFileCommands* files_ = nullptr;
};

} // namespace tsubasa
