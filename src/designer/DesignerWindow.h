#pragma once
// The designer window: shows one certificate as it will print (the canvas,
// edited by the layout editor), carries the menus and tool bar, opens the
// other windows, and runs the start-up and close sequences.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "designer/CertificateCanvas.h"
#include "document/CertificateDocument.h"
#include "document/CertificateModel.h"
#include "layout/CertificateLayout.h"
#include "layout/ViewZoom.h"

#include <QDate>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <array>

class QAction;
class QMenu;
class QScrollArea;
class QToolBar;

namespace tsubasa {
class CanvasBinding;
class LayoutEditor;
class NameInputPad;
class PrinterSession;
class Prompts;
class StatusLine;
struct PrintContext;

inline const QString kRecoveryQuestion = QStringLiteral(
    "前回終了時に保存されていない氏名データがあります。復元しますか");
// The same when the recovery holds the whole certificate.
inline const QString kCertificateRecoveryQuestion = QStringLiteral(
    "前回終了時に保存されていない認証状の変更（書式・設定・氏名データ）があります。復元しますか");

// Moves and shrinks window so that it lies on desktop.
QRect KeepOnDesktop(QRect window, const QRect& desktop);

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

    // Menu commands.
    void newDataFile();
    void openDataFile();
    // Opens the data file at path as 開く does, for a file named on the
    // command line, dropped on the window or chosen from 最近使ったファイル:
    // unsaved names are asked about first; a file that is missing or cannot
    // be read is told and the names and file shown stay.
    void openDataFileNamed(const QString& path);
    enum class SaveOutcome { Saved, Cancelled, Failed };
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

    // Logout, shutdown or SIGTERM: saves without asking anything (see .cpp).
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
    void pullOntoDesktop();
    void offerRecovery();
    void buildMenus();
    void showLockState(bool locked);
    // The window's shape, the menu's check and the paper for the layout's orientation.
    void showOrientation(PageOrientation orientation);
    // The menu's checks and the printer's paper for the layout's paper size and placement.
    void showPaper();
    // The canvas at the chosen zoom, the menu's checks and the window's size.
    void showZoom();
    // The zoom the canvas is to be shown at: the chosen step, or fitted.
    int chosenPercent() const;
    // The window takes the canvas's size, or as much of it as its screen
    // holds with scroll bars, and stays on the desktop.
    void fitWindowToCanvas();
    // The frame, borders and menu bar around the certificate's view.
    QSize nonClientSize() const;
    // Tells the user why a data file could not be read, or what of it could not.
    void reportLoad(const FileResult& result);
    // Tells the user what went wrong, or once for each file that it was saved as UTF-8.
    SaveOutcome reportSave(const FileResult& result);
    QString askSaveFileName();
    PrintContext printContext();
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
    QAction* editLockAction_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    bool closing_ = false;
    bool placedWithFrame_ = false;
    bool watchingScreen_ = false;
    QSet<QString> toldSavedAsUtf8_; // data files the user was told were saved as UTF-8
    CertificateDocument* document_ = nullptr;
    QPointer<NameInputPad> namePad_;

    // 最近使ったファイル, filled each time it opens; the files are noted
    // when one is read or saved.
    void addRecentFilesMenu(QMenu* fileMenu, QAction* after);
    void showRecentFiles(QMenu* menu);
    // Asks about unsaved names before another file replaces them; false
    // when the teacher cancelled or the save failed.
    bool settleUnsavedNames();
    // A .meb dragged from a file manager onto any part of the window.
    bool takeDataFileDrop(QEvent* event);
};

} // namespace tsubasa
