/*
 * Builds the certificate designer's main window and joins the model, canvas, layout editor,
 * document and the command units behind the menus. The constructor makes them in the order they
 * need each other, connects their signals and ends in startUp, which loads settings, names and
 * layout, offers the recovery and fits the window. Menu actions and the matching public methods
 * pass the work on to the same units. Actions and menus are found again by object name. An event
 * filter on the application catches dropped files and the quit, and closing the window saves
 * through the file commands.
 */
#include "designer/DesignerWindow.h"

#include "data/AppPaths.h"
#include "designer/CanvasBinding.h"
#include "designer/DesignerEditCommands.h"
#include "designer/DesignerSettingsCommands.h"
#include "designer/LayoutEditor.h"
#include "entry/NameInputPad.h"
#include "layout/LayoutFile.h"
#include "print/PrintRun.h"
#include "render/CertificateRenderer.h"
#include "widgets/Icons.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QTime>
#include <QToolBar>
#include <QWindow>

namespace tsubasa {

// The status line in the tool bar's free room: the last report, elided to
// the room there is, the whole of it as the tool tip. It reads the same
// while the designer is disabled (the name input pad open).
class StatusLine : public QLabel
{
public:
    explicit StatusLine(QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("statusLine"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Hides QWidget's own show(), so on a StatusLine this sets the report instead of making the
    // widget visible. The label keeps the whole text; only the painting shortens it.
    void show(const QString& text)
    {
        setText(text);
        setToolTip(text);
        update();
    }
    // A width of zero keeps a long report from claiming room in the tool bar. The expanding policy
    // then gives the label whatever the buttons leave over.
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A fixed colour instead of the palette's, which would turn grey while the designer is
        // disabled.
        painter.setPen(QColor(64, 64, 64));
        // The margins take 10 pixels off the width, so a label 200 wide leaves 190 for the text.
        // Eliding in the middle keeps the time at the front and the end of the report.
        const QRect room = rect().adjusted(4, 0, -6, 0);
        painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

// The order of construction matters: buildMenus makes the tool bar the view commands take, the
// settings commands need the view, and the file commands need the document and the settings
// commands. What is made here belongs to the window through Qt's parents, while the references
// passed in belong to the caller and must outlive it.
DesignerWindow::DesignerWindow(IniData& ini, AppointeeTable& table, CertificateLayout& layout, PrinterSession& printers,
                               Prompts& prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
    , ini_(ini)
    , table_(table)
    , layout_(layout)
    , printers_(printers)
    , prompts_(prompts)
{
    // Qt shows its mark for unsaved changes in place of [*], so the titles set here and in
    // updateTitle both carry it.
    setWindowTitle(AppTitle + QStringLiteral("[*]"));
    model_ = new CertificateModel(ini_, table_, layout_, this);
    canvas_ = new CertificateCanvas(ini_, layout_, this);
    // A certificate zoomed larger than the screen scrolls in the window.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("certificateScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setBackgroundRole(QPalette::Base);
    // The scroll area takes over the canvas as its child, and the tool bar on the canvas goes with
    // it.
    scroller_->setWidget(canvas_);
    setCentralWidget(scroller_);
    // A data file dragged from a file manager is opened (see
    // DesignerFileCommands::takeDataFileDrop).
    setAcceptDrops(true);
    connect(canvas_, &CertificateCanvas::pictureRefused, this, [this](const QString& text) { tell(text); });
    buildMenus();
    editor_ = new LayoutEditor(*canvas_, *model_, prompts_, this);
    view_ = new DesignerViewCommands(*this, *scroller_, *toolBar_, *canvas_, *editor_, ini_, layout_);
    edit_ = new DesignerEditCommands(*this, ini_, layout_, *canvas_, *editor_, printers_, prompts_);
    connect(canvas_, &CertificateCanvas::orientationShown, this, &DesignerWindow::showOrientation);
    connect(canvas_, &CertificateCanvas::paperShown, edit_, &DesignerEditCommands::showPaper);
    binding_ = new CanvasBinding(*canvas_, *model_, this);
    QAction* editLock = actionNamed(QStringLiteral("editLockAction"));
    if (QMenu* edit = findChild<QMenu*>(QStringLiteral("editMenu"))) {
        // Undo and redo belong to the editor, which did not exist when buildMenus ran, so they are
        // put in front of the lock entry now.
        edit->insertAction(editLock, editor_->undoAction());
        edit->insertAction(editLock, editor_->redoAction());
        edit->insertSeparator(editLock);
    }
    addAction(editor_->undoAction());
    addAction(editor_->redoAction());
    edit_->showLockState(editor_->isLocked(), false);
    connect(editor_, &LayoutEditor::lockChanged, edit_, [this](bool locked) { edit_->showLockState(locked, true); });
    document_ = new CertificateDocument(*model_, AppPaths::ProgramFolder(), AppPaths::SettingsFile(), this);
    settings_ = new DesignerSettingsCommands(*this, *view_, ini_, table_, layout_, *model_, *canvas_, printers_,
                                             prompts_);
    files_ = new DesignerFileCommands(*this, ini_, layout_, *model_, *document_, *settings_, prompts_);
    if (QMenu* file = findChild<QMenu*>(QStringLiteral("fileMenu")))
        files_->addRecentFilesMenu(file, actionNamed(QStringLiteral("openAction")));
    // Text still being typed over the certificate belongs to it.
    connect(model_, &CertificateModel::finishEditingRequested, editor_, [this] { editor_->commitInPlaceEdit(); });
    connect(document_, &CertificateDocument::fileNameChanged, this, &DesignerWindow::updateTitle);
    connect(document_, &CertificateDocument::modifiedChanged, this, &QWidget::setWindowModified);
    // Called last, because loading uses the units made above and its changes to the file name and
    // the modified state must reach the title.
    startUp();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::tell(const QString& text)
{
    prompts_.tell(this, AppTitle, text);
}

QMessageBox::StandardButton DesignerWindow::ask(const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return prompts_.ask(this, AppTitle, text, buttons, defaultButton);
}

// Sets toolBar_ and statusLine_ and gives the menus and actions their object names. The
// constructor looks up editMenu, fileMenu, editLockAction and openAction by these names, and
// showZoom the zoom entries. A name changed in one place only is not noticed by the compiler: the
// lookup just finds nothing.
void DesignerWindow::buildMenus()
{
    // Each menu's commands are in the unit of that menu, made once the
    // certificate's editor is there; an action is triggered only later.
    auto add = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        auto* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        // triggered carries the checked state. Qt lets a handler leave the argument out, so plain
        // commands and the checkable ones that need it share this helper.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The tool bar is a white strip along the top of the certificate.
    toolBar_ = new QToolBar(canvas_);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    toolBar_->setIconSize(kToolIconSize);
    toolBar_->setMovable(false);
    toolBar_->setAutoFillBackground(true);
    toolBar_->setPalette(canvas_->palette());
    toolBar_->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    canvas_->setToolBar(toolBar_);

    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* newAction = add(file, "newAction", "新規作成(&N)", [this] { files_->newDataFile(); });
    add(file, "openAction", "開く(&O)...", [this] { files_->openDataFile(); });
    add(file, "saveAction", "上書き保存(&S)", [this] { files_->saveData(); })->setShortcut(QKeySequence::Save);
    add(file, "saveAsAction", "名前をつけて保存(&A)...", [this] { files_->saveDataAs(); });
    file->addSeparator();
    QAction* printAction = add(file, "printAction", "印刷(&P)...", [this] { settings_->openPrintSelection(); });
    file->addSeparator();
    QAction* exitAction = add(file, "exitAction", "終了(&X)", [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* nameInput = add(edit, "nameInputAction", "氏名入力(&N)", [this] { settings_->openNameInputPad(); });
    edit->addSeparator();
    add(edit, "editLockAction", "編集Lock(&L)", [this] { edit_->toggleEditLock(); });
    add(edit, "saveLayoutAsDefaultAction", "現在の書式をデフォルトとして保存",
        [this] { edit_->saveLayoutAsDefault(); });
    add(edit, "restoreDefaultLayoutAction", "デフォルトの書式に戻す", [this] { edit_->restoreDefaultLayout(); });
    edit->addSeparator();
    QAction* portrait = add(edit, "portraitAction", "縦長の認証状(&T)",
                            [this](bool checked) { edit_->setPortrait(checked); });
    portrait->setCheckable(true);
    QMenu* paperMenu = edit->addMenu(QStringLiteral("用紙サイズ(&Z)"));
    paperMenu->setObjectName(QStringLiteral("paperMenu"));
    paperMenu->menuAction()->setObjectName(QStringLiteral("paperMenuAction"));
    auto* papers = new QActionGroup(paperMenu);
    for (PaperSize paper : kPaperSizes) {
        // The JIS B sizes differ from the ISO ones of the same name, so the caption says which is
        // meant. The object name is built without the addition.
        const bool jis = paper == PaperSize::B5 || paper == PaperSize::B4;
        QAction* action = paperMenu->addAction(PaperSizeName(paper) + (jis ? QStringLiteral(" (JIS)") : QString()));
        action->setObjectName(QStringLiteral("paper") + PaperSizeName(paper) + QStringLiteral("Action"));
        action->setCheckable(true);
        action->setActionGroup(papers);
        // Each handler holds its own copy of paper, as the loop variable is gone when the action
        // is triggered. Merely checking an entry emits toggled and not triggered, so it does not
        // set the paper.
        connect(action, &QAction::triggered, this, [this, paper] { edit_->setPaper(paper); });
    }
    QAction* sheet = add(edit, "sheetPlacementAction", "用紙全体に合わせる",
                         [this](bool checked) { edit_->setSheetPlacement(checked); });
    sheet->setCheckable(true);
    QMenu* samples = edit->addMenu(QStringLiteral("書式の見本(&S)"));
    samples->setObjectName(QStringLiteral("sampleMenu"));
    samples->menuAction()->setObjectName(QStringLiteral("sampleMenuAction"));
    add(samples, "landscapeSampleAction", "横書きの認証状(&Y)", [this] { edit_->applySampleLayout(false); });
    add(samples, "portraitSampleAction", "縦書きの認証状(&V)", [this] { edit_->applySampleLayout(true); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("viewMenu"));
    // The group is exclusive: checking one zoom unchecks the one before, so showZoom needs to
    // check only the entry in use.
    auto* zooms = new QActionGroup(view);
    const auto addZoom = [&](const QString& name, const QString& caption, ZoomChoice choice) {
        QAction* action = view->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setActionGroup(zooms);
        connect(action, &QAction::triggered, this, [this, choice] { view_->setZoom(choice); });
        return action;
    };
    for (int percent : kZoomSteps) {
        // For 150 this makes zoom150Action with the caption 150% and the choice {false, 150};
        // showZoom builds the same name from the percentage.
        QAction* step = addZoom(QStringLiteral("zoom%1Action").arg(percent), QStringLiteral("%1%").arg(percent),
                                {false, percent});
        if (percent == kUnzoomed)
            step->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    }
    // The percentage here is only a filler: with fit set, chosenPercent works out its own.
    addZoom(QStringLiteral("zoomFitAction"), QStringLiteral("画面に合わせる(&F)"), {true, kUnzoomed});
    view->addSeparator();
    QAction* zoomIn = add(view, "zoomInAction", "拡大(&I)", [this] { view_->zoomBy(1); });
    // On a US keyboard the plus sign is Shift and the equals key, so Ctrl with that key is
    // accepted without Shift as well.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = add(view, "zoomOutAction", "縮小(&O)", [this] { view_->zoomBy(-1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&O)"));
    settings->setObjectName(QStringLiteral("settingsMenu"));
    add(settings, "nameSettingsAction", "名称設定(&N)", [this] { settings_->openNameSettings(); });
    add(settings, "classSettingsAction", "組 設定(&C)", [this] { settings_->openClassSettings(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    add(help, "helpContentsAction", "目次(&C)", [this] { settings_->openHelp(); });
    add(help, "aboutAction", "バージョン情報(&A)", [this] { settings_->openAbout(); });

    // Without these the tool bar's tips would be made from the menu captions.
    exitAction->setToolTip(QStringLiteral("終了"));
    newAction->setToolTip(QStringLiteral("新規作成"));
    nameInput->setToolTip(QStringLiteral("氏名入力"));
    printAction->setToolTip(QStringLiteral("任命書 印刷"));
    exitAction->setIcon(ThemedIcon(QStringLiteral("application-exit")));
    newAction->setIcon(ThemedIcon(QStringLiteral("document-new")));
    nameInput->setIcon(ThemedIcon(QStringLiteral("x-office-address-book")));
    printAction->setIcon(ThemedIcon(QStringLiteral("document-print")));
    toolBar_->addAction(exitAction);
    toolBar_->addSeparator();
    toolBar_->addAction(newAction);
    toolBar_->addSeparator();
    toolBar_->addAction(nameInput);
    toolBar_->addAction(printAction);
    statusLine_ = new StatusLine(toolBar_);
    // addWidget wraps the label in an action that the tool bar owns; it is this action that gets
    // the name.
    toolBar_->addWidget(statusLine_)->setObjectName(QStringLiteral("statusLineAction"));
}

QAction* DesignerWindow::actionNamed(const QString& objectName) const
{
    // Searches the whole tree of children and gives null when the name is not found. Given a null
    // action, insertAction appends at the end of the menu.
    return findChild<QAction*>(objectName);
}

// The settings come first, since they name the window's place, the zoom, the background and the
// last file. Names and layout are marked saved before the recovery is offered, so that the marks
// do not cover what it brings back. Problems on the way are told and the start goes on.
void DesignerWindow::startUp()
{
    // The designed place is set beforehand, so it stands unless the settings put another in it.
    QPoint place(kDesignedLeft, kDesignedTop);
    const FileResult settings = LoadSettings(ini_, AppPaths::SettingsFile(), place, prompts_.today());
    if (!settings.warning.isEmpty())
        tell(settings.warning);
    move(place);
    // A zoom the settings do not know is 100 %, and is written so.
    ini_.Zoom = ZoomSettingText(view_->zoomChoice());
    // A first value only: the layout is not loaded yet, so a fitted zoom may come out differently
    // when showZoom works it out again at the end.
    canvas_->setZoom(view_->chosenPercent());
    model_->noteReplaced({});
    binding_->show(CertificateModel::Part::Texts | CertificateModel::Part::Date | CertificateModel::Part::Term);
    // A name from another system (a Windows path) or a relative one would
    // put the names wherever the program was started: treat it as no file.
    if (!IsLocalDataFilePath(ini_.LastFile))
        ini_.LastFile.clear();
    canvas_->loadBackground();
    const QString missingBackground = MissingBackgroundWarning(ini_.BackgroundFile);
    if (!missingBackground.isEmpty())
        tell(missingBackground);
    canvas_->loadSeal(); // draws the certificate anew
    // Without a last file nothing is loaded and the title stays as the constructor set it.
    if (!ini_.LastFile.isEmpty()) {
        files_->reportLoad(document_->load());
        updateTitle();
    }
    const QString refusal = LoadProgramLayout(layout_);
    if (!refusal.isEmpty())
        tell(refusal);
    canvas_->applyLayout();
    document_->markSaved();
    document_->markSettled();
    offerRecovery();
    adjustSize();
    setFixedSize(sizeHint());
    // Called directly, so that the menus agree with the loaded layout whether or not the canvas
    // reported its orientation.
    showOrientation(layout_.Orientation);
    edit_->showPaper();
    view_->showZoom();

    // Autosave begins only after the recovery question is answered, so it does not run while that
    // question is open.
    document_->startAutosave();
    // The application's quit (SIGTERM, a logout) closes the windows one by
    // one and gives up at the first that refuses, and the roster window
    // refuses to close without its pad.
    qApp->installEventFilter(this);
}

// Any answer but yes discards the recovery for good. If restoring fails, the reason is told and
// this method leaves the recovery undiscarded.
void DesignerWindow::offerRecovery()
{
    if (!document_->hasRecovery())
        return;
    const QString question = document_->recoveryHoldsCertificate() ? kCertificateRecoveryQuestion : kRecoveryQuestion;
    if (ask(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
        document_->discardRecovery();
        return;
    }
    const FileResult result = document_->restoreRecovery();
    if (!result) {
        tell(result.message);
        return;
    }
    updateTitle();
}

// Only the file's name is shown, not its folder: names.meb gives the program title followed by
// [names.meb]. Without a file the title stands alone.
void DesignerWindow::updateTitle()
{
    const QString name = QFileInfo(document_->fileName()).fileName();
    setWindowTitle(name.isEmpty() ? AppTitle + QStringLiteral("[*]")
                                  : AppTitle + QStringLiteral(" [") + name + QStringLiteral("][*]"));
    setWindowModified(document_->isModified());
}

void DesignerWindow::showOrientation(PageOrientation orientation)
{
    edit_->showOrientation(orientation);
    // A turned certificate swaps its proportions, so the fitted zoom or the window's size has to
    // follow.
    view_->refit();
}

// The menus' commands, for the program's start and its tests.
bool DesignerWindow::hasUnsavedChanges()
{
    return files_->hasUnsavedChanges();
}
void DesignerWindow::newDataFile()
{
    files_->newDataFile();
}
void DesignerWindow::openDataFile()
{
    files_->openDataFile();
}
void DesignerWindow::openDataFileNamed(const QString& path)
{
    files_->openDataFileNamed(path);
}
DesignerWindow::SaveOutcome DesignerWindow::saveData()
{
    return files_->saveData();
}
DesignerWindow::SaveOutcome DesignerWindow::saveDataAs()
{
    return files_->saveDataAs();
}
void DesignerWindow::saveForShutdown()
{
    files_->saveForShutdown();
}
void DesignerWindow::saveLayoutAsDefault()
{
    edit_->saveLayoutAsDefault();
}
void DesignerWindow::restoreDefaultLayout()
{
    edit_->restoreDefaultLayout();
}
void DesignerWindow::applySampleLayout(bool portrait)
{
    edit_->applySampleLayout(portrait);
}
void DesignerWindow::setZoom(ZoomChoice choice)
{
    view_->setZoom(choice);
}
ZoomChoice DesignerWindow::zoomChoice() const
{
    return view_->zoomChoice();
}
void DesignerWindow::zoomBy(int direction)
{
    view_->zoomBy(direction);
}
int DesignerWindow::fitPercent() const
{
    return view_->fitPercent();
}
int DesignerWindow::measureNonClientHeight() const
{
    return view_->measureNonClientHeight();
}
void DesignerWindow::openPrintSelection()
{
    settings_->openPrintSelection();
}
void DesignerWindow::openNameInputPad()
{
    settings_->openNameInputPad();
}
void DesignerWindow::openNameSettings()
{
    settings_->openNameSettings();
}
void DesignerWindow::openClassSettings()
{
    settings_->openClassSettings();
}
void DesignerWindow::openHelp()
{
    settings_->openHelp();
}
void DesignerWindow::openAbout()
{
    settings_->openAbout();
}

void DesignerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Fitted, the window follows its screen when it is moved to another.
    if (QWindow* handle = windowHandle(); handle && !watchingScreen_) {
        watchingScreen_ = true;
        connect(handle, &QWindow::screenChanged, this, [this] {
            // A fixed step does not depend on the screen, so only a fitted zoom is worked out
            // again.
            if (view_->zoomChoice().fit)
                view_->showZoom();
        });
    }
    view_->pullOntoDesktop();
}

// Being installed on the application, this sees the events of other windows too. The window() test
// narrows drops to widgets of this one; a dialog is its own window even with the designer as
// parent. It runs very often, so takeDataFileDrop must turn down other events quickly.
bool DesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A data file dropped anywhere on the window, on a text box as well.
    if (auto* widget = qobject_cast<QWidget*>(watched);
        widget && widget->window() == this && files_->takeDataFileDrop(event))
        return true;
    // The pad is closed before the quit goes on to the windows. The event is not consumed, so the
    // application still quits.
    if (watched == qApp && event->type() == QEvent::Quit && settings_->namePad())
        settings_->namePad()->close();
    return QMainWindow::eventFilter(watched, event);
}

void DesignerWindow::showStatus(const QString& text)
{
    // The hour has no leading zero: at five past nine the line starts with 9:05, then a full-width
    // space and the report.
    statusLine_->show(QTime::currentTime().toString(QStringLiteral("H:mm")) + QStringLiteral("　") + text);
}

QString DesignerWindow::statusText() const
{
    // The whole line with its time, even when the tool bar shows it shortened.
    return statusLine_->text();
}

bool DesignerWindow::event(QEvent* event)
{
    // The type is compared before the cast, which would not be valid for another event. Returning
    // true ends the handling here.
    if (event->type() == StatusReportEvent::Kind()) {
        showStatus(static_cast<StatusReportEvent*>(event)->text());
        event->accept();
        return true;
    }
    // A window manager frames the window after it is shown, so its outer
    // size is known only from the first activation on: place it again then.
    if (event->type() == QEvent::WindowActivate && !placedWithFrame_) {
        placedWithFrame_ = true;
        // The frame takes room from the largest zoom the screen holds.
        view_->refit();
        // Called in addition to refit, which returns without moving the window when its size is
        // already right.
        view_->pullOntoDesktop();
    }
    return QMainWindow::event(event);
}

// The close is accepted whatever became of the saving: saveForClose returns no outcome, so
// cancelling its question does not keep the window open.
void DesignerWindow::closeEvent(QCloseEvent* event)
{
    files_->saveForClose();
    event->accept();
}

} // namespace tsubasa
