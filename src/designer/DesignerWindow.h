#pragma once
// The designer window: shows one certificate as it will print (the canvas,
// edited by the layout editor), carries the menus and tool bar, opens the
// other windows, and runs the start-up and close sequences.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
#include "designer/CertificateCanvas.h"
#include "document/CertificateDocument.h"
#include "layout/CertificateLayout.h"
#include "render/PrintQueue.h"

#include <QDate>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QToolBar;
class LayoutEditor;
class NameInputPad;
class PrinterSession;

inline const QString kRecoveryQuestion = QStringLiteral("前回終了時に保存されていない氏名データがあります。復元しますか");

// Moves and shrinks window so that it lies on desktop.
QRect KeepOnDesktop(QRect window, const QRect& desktop);


class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Replaceable system dialogs (tests, automation); each one left empty
    // is the real dialog. Paths are empty when the user cancels.
    struct Dialogs {
        std::function<QString()> saveFileName;
        std::function<QString()> openFileName;
        // A question; defaultButton is what Enter answers.
        std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons,
                                                  QMessageBox::StandardButton defaultButton)>
            ask;
        std::function<void(const QString& text)> error;
        std::function<QDate()> today;
        // The font dialog for a certificate item: the chosen font, or none
        // when cancelled; and the colour dialog it opens (invalid: cancelled).
        std::function<std::optional<LayoutFont>(const LayoutFont& start)> chooseFont;
        std::function<QColor(const QColor& start)> chooseColor;
    };

    // Builds the window and runs the start-up sequence.
    DesignerWindow(IniData& ini, AppointeeTable& table, PrintQueue& queue, CertificateLayout& layout,
           PrinterSession& printers, Dialogs dialogs = Dialogs(), QWidget* parent = nullptr);
    ~DesignerWindow() override;

    Dialogs dialogs;

    void settingsToControls();
    void controlsToSettings();
    // "ツバサ [file.meb]", marked while something is unsaved.
    void updateTitle();
    bool hasUnsavedChanges();
    // The open data file: its name, saved state, autosave and recovery.
    CertificateDocument& document() { return *document_; }

    // Menu commands.
    void newDataFile();
    void openDataFile();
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

    QAction* actionNamed(const QString& objectName) const;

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
    // Tells the user why a data file could not be read, or what of it could not.
    void reportLoad(const DataFileResult& result);
    // Tells the user what went wrong, or once for each file that it was saved as UTF-8.
    SaveOutcome reportSave(const DataFileResult& result);
    void copyControlsInto(IniData& data) const;
    void showBodyText();

    IniData& ini_;
    AppointeeTable& table_;
    PrintQueue& queue_;
    CertificateLayout& layout_;
    PrinterSession& printers_;
    // The certificate's items; the moves, fonts, in-place texts, edit lock
    // and undo on them.
    CertificateCanvas* canvas_ = nullptr;
    LayoutEditor* editor_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* editLockAction_ = nullptr;
    bool closing_ = false;
    bool placedWithFrame_ = false;
    QSet<QString> toldSavedAsUtf8_; // data files the user was told were saved as UTF-8
    CertificateDocument* document_ = nullptr;
    QPointer<NameInputPad> namePad_;
};
