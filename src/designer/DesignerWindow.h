#pragma once
// The designer window: shows one certificate as it will print, carries the
// menus and tool bar, and runs the start-up and close sequences.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Product.h"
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
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class QTimer;
class QToolBar;
class LayoutEditor;
class NameInputPad;
class PrinterSession;
struct PictureResult;

inline const QString kRecoveryQuestion = QStringLiteral("前回終了時に保存されていない氏名データがあります。復元しますか");
// A changed name reaches the recovery file within kAutosaveDelay; the
// designer's texts and date are looked at every kAutosaveInterval.
constexpr int kAutosaveDelay = 500;     // ms
constexpr int kAutosaveInterval = 1500; // ms

// Moves and shrinks window so that it lies on desktop.
QRect KeepOnDesktop(QRect window, const QRect& desktop);

// The term a month falls in: 1-3 ３学期, 4-7 １学期, 8-12 ２学期.
QString TermForMonth(int month);

// folder/yyyy年term.meb, or with "(2)", "(3)" … before ".meb" when that
// file exists, so a new file never replaces an old one.
QString NewDataFileName(const QString& folder, const QDate& today, const QString& term);

// What the designer shows where the seal goes while there is no
// "stamp.bmp": a faded red square seal marked 見本. Nothing is printed there.
QImage BuiltInSealImage();
// The tool tip of that sample: it is not printed, and where the seal
// picture goes to be printed.
QString SealSampleHint(const QString& folder);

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
    void limitDayToMonth(); // the day spin box ends at the month's last day
    void loadSeal();
    void loadBackground();
    void applyLayout();   // shows the layout model's places and fonts
    void updateTitle();
    bool hasUnsavedChanges();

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

    // The certificate's items and the designer's controls.
    EnumArray<CertificateText, QLabel*, 5> certificateLabels;
    EnumArray<DatePart, QLabel*, 4> dateLabels;
    QComboBox* termBox = nullptr;
    QSpinBox* yearSpin = nullptr;
    QSpinBox* monthSpin = nullptr;
    QSpinBox* daySpin = nullptr;
    QWidget* datePanel = nullptr;
    QLabel* sealImage = nullptr;
    QLabel* backgroundImage = nullptr;
    QFrame* dragFrame = nullptr;
    QToolBar* toolBar = nullptr;
    QAction* editLockAction = nullptr;
    bool editLocked = true;
    // Moves, fonts, in-place texts, the edit lock and undo of the items.
    LayoutEditor* layoutEditor = nullptr;

    QAction* actionNamed(const QString& objectName) const;

    // Names entered since the last save go to the recovery file: shortly
    // after each edit the name entry reports, and on a timer.
    void noteEdit();
    void autosave();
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
    QByteArray recoveryState();
    void reportPicture(const QString& path, const PictureResult& result);
    void buildClient();
    void buildMenus();
    void loadDataFileAndShow();
    SaveOutcome saveDataFileChecked();
    void copyControlsInto(IniData& data) const;
    void rememberSavedState();
    void showBodyText();
    QByteArray currentDataBytes();

    IniData& ini_;
    AppointeeTable& table_;
    PrintQueue& queue_;
    CertificateLayout& layout_;
    PrinterSession& printers_;
    QWidget* client_ = nullptr;
    QImage seal_;
    bool closing_ = false;
    bool placedWithFrame_ = false;
    QSet<QString> reportedPictures_;
    QSet<QString> toldSavedAsUtf8_; // data files the user was told were saved as UTF-8
    QTimer* autosaveTimer_ = nullptr;
    QTimer* editAutosaveTimer_ = nullptr;
    QByteArray savedState_;   // names and texts as last saved or loaded
    QByteArray lastRecovery_; // as last written to the recovery file
    QByteArray shutdownState_; // as saved by the last shutdown save
    QPointer<NameInputPad> namePad_;
};
