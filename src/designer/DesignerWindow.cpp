#include "designer/DesignerWindow.h"

#include "data/AppPaths.h"
#include "data/FramePictures.h"
#include "data/Logging.h"
#include "widgets/Icons.h"
#include "designer/CanvasBinding.h"
#include "designer/LayoutEditor.h"
#include "data/TextHelpers.h"
#include "dialogs/ClassSettingsDialog.h"
#include "dialogs/NameSettingsDialog.h"
#include "entry/NameInputPad.h"
#include "help/AboutBox.h"
#include "help/HelpWindow.h"
#include "layout/LayoutFile.h"
#include "layout/SampleLayouts.h"
#include "print/PrinterSession.h"
#include "print/PrintSelectionDialog.h"
#include "widgets/Prompts.h"
#include "render/CertificateRenderer.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QTableWidget>
#include <cmath>

namespace tsubasa {

namespace {

const QString kDataFileFilter = QStringLiteral("認証状データファイル(*.meb)");
const QSize kToolIconSize(20, 20); // at 100 %

QRect desktopRect()
{
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

// The lock's menu pictures: a shut padlock while locked, an open one while not.
QIcon lockIcon(bool locked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.6));
    p.setBrush(Qt::NoBrush);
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
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    p.setPen(QPen(QColor(90, 60, 10), 1.4));
    p.drawLine(QPointF(8, 10.5), QPointF(8, 12.5));
    return QIcon(pixmap);
}

// The one data file a drag from a file manager carries, or empty.
QString DraggedDataFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const QString path = urls.constFirst().toLocalFile();
    return path.endsWith(QStringLiteral(".meb"), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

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
    void show(const QString& text)
    {
        setText(text);
        setToolTip(text);
        update();
    }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(64, 64, 64));
        const QRect room = rect().adjusted(4, 0, -6, 0);
        painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

QRect KeepOnDesktop(QRect window, const QRect& desktop)
{
    if (window.width() > desktop.width())
        window.setWidth(desktop.width());
    if (window.height() > desktop.height())
        window.setHeight(desktop.height());
    if (window.x() + window.width() > desktop.x() + desktop.width())
        window.moveLeft(desktop.x() + desktop.width() - window.width());
    if (window.y() + window.height() > desktop.y() + desktop.height())
        window.moveTop(desktop.y() + desktop.height() - window.height());
    if (window.x() < desktop.x())
        window.moveLeft(desktop.x());
    if (window.y() < desktop.y())
        window.moveTop(desktop.y());
    return window;
}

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
    setWindowTitle(AppTitle + QStringLiteral("[*]"));
    model_ = new CertificateModel(ini_, table_, layout_, this);
    canvas_ = new CertificateCanvas(ini_, layout_, this);
    // A certificate zoomed larger than the screen scrolls in the window.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("certificateScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setBackgroundRole(QPalette::Base);
    scroller_->setWidget(canvas_);
    setCentralWidget(scroller_);
    // A data file dragged from a file manager is opened (see takeDataFileDrop).
    setAcceptDrops(true);
    connect(canvas_, &CertificateCanvas::pictureRefused, this, [this](const QString& text) { tell(text); });
    connect(canvas_, &CertificateCanvas::orientationShown, this, &DesignerWindow::showOrientation);
    connect(canvas_, &CertificateCanvas::paperShown, this, &DesignerWindow::showPaper);
    buildMenus();
    editor_ = new LayoutEditor(*canvas_, *model_, prompts_, this);
    binding_ = new CanvasBinding(*canvas_, *model_, this);
    if (QMenu* edit = findChild<QMenu*>(QStringLiteral("editMenu"))) {
        edit->insertAction(editLockAction_, editor_->undoAction());
        edit->insertAction(editLockAction_, editor_->redoAction());
        edit->insertSeparator(editLockAction_);
    }
    addAction(editor_->undoAction());
    addAction(editor_->redoAction());
    showLockState(editor_->isLocked());
    connect(editor_, &LayoutEditor::lockChanged, this, [this](bool locked) {
        // The caption names the state; the accelerator stays.
        editLockAction_->setText(locked ? QStringLiteral("編集Lock(&L)") : QStringLiteral("編集UnLock(&L)"));
        showLockState(locked);
    });
    document_ = new CertificateDocument(*model_, AppPaths::ProgramFolder(), AppPaths::SettingsFile(), this);
    // Text still being typed over the certificate belongs to it.
    connect(model_, &CertificateModel::finishEditingRequested, editor_, [this] { editor_->commitInPlaceEdit(); });
    connect(document_, &CertificateDocument::fileNameChanged, this, &DesignerWindow::updateTitle);
    connect(document_, &CertificateDocument::modifiedChanged, this, &QWidget::setWindowModified);
    startUp();
}

DesignerWindow::~DesignerWindow() = default;

QString DesignerWindow::askSaveFileName()
{
    FileChoice choice;
    choice.mode = FileChoice::Mode::Save;
    choice.caption = QStringLiteral("名前をつけて保存");
    choice.folder = AppPaths::DocumentFolder(ini_.LastFile);
    if (IsLocalDataFilePath(ini_.LastFile))
        choice.folder = QDir(choice.folder).filePath(QFileInfo(ini_.LastFile).fileName());
    choice.filters = {kDataFileFilter};
    choice.defaultSuffix = QStringLiteral("meb");
    return prompts_.chooseFile(this, choice);
}

void DesignerWindow::tell(const QString& text)
{
    prompts_.tell(this, AppTitle, text);
}

QMessageBox::StandardButton DesignerWindow::ask(const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return prompts_.ask(this, AppTitle, text, buttons, defaultButton);
}

void DesignerWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        auto* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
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
    QAction* newAction = add(file, "newAction", "新規作成(&N)", [this] { newDataFile(); });
    add(file, "openAction", "開く(&O)...", [this] { openDataFile(); });
    add(file, "saveAction", "上書き保存(&S)", [this] { saveData(); })->setShortcut(QKeySequence::Save);
    add(file, "saveAsAction", "名前をつけて保存(&A)...", [this] { saveDataAs(); });
    file->addSeparator();
    QAction* printAction = add(file, "printAction", "印刷(&P)...", [this] { openPrintSelection(); });
    file->addSeparator();
    QAction* exitAction = add(file, "exitAction", "終了(&X)", [this] { close(); });
    addRecentFilesMenu(file, actionNamed(QStringLiteral("openAction")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* nameInput = add(edit, "nameInputAction", "氏名入力(&N)", [this] { openNameInputPad(); });
    edit->addSeparator();
    editLockAction_ = add(edit, "editLockAction", "編集Lock(&L)", [this] { editor_->toggleEditLock(); });
    add(edit, "saveLayoutAsDefaultAction", "現在の書式をデフォルトとして保存", [this] { saveLayoutAsDefault(); });
    add(edit, "restoreDefaultLayoutAction", "デフォルトの書式に戻す", [this] { restoreDefaultLayout(); });
    edit->addSeparator();
    QAction* portrait = add(edit, "portraitAction", "縦長の認証状(&T)", [this](bool checked) {
        editor_->setOrientation(checked ? PageOrientation::Portrait : PageOrientation::Landscape);
    });
    portrait->setCheckable(true);
    QMenu* paperMenu = edit->addMenu(QStringLiteral("用紙サイズ(&Z)"));
    paperMenu->setObjectName(QStringLiteral("paperMenu"));
    paperMenu->menuAction()->setObjectName(QStringLiteral("paperMenuAction"));
    auto* papers = new QActionGroup(paperMenu);
    for (PaperSize paper : kPaperSizes) {
        const bool jis = paper == PaperSize::B5 || paper == PaperSize::B4;
        QAction* action = paperMenu->addAction(PaperSizeName(paper) + (jis ? QStringLiteral(" (JIS)") : QString()));
        action->setObjectName(QStringLiteral("paper") + PaperSizeName(paper) + QStringLiteral("Action"));
        action->setCheckable(true);
        action->setActionGroup(papers);
        connect(action, &QAction::triggered, this, [this, paper] { editor_->setPaper(paper); });
    }
    QAction* sheet = add(edit, "sheetPlacementAction", "用紙全体に合わせる", [this](bool checked) {
        editor_->setPlacement(checked ? Placement::Sheet : Placement::PrintableArea);
    });
    sheet->setCheckable(true);
    QMenu* samples = edit->addMenu(QStringLiteral("書式の見本(&S)"));
    samples->setObjectName(QStringLiteral("sampleMenu"));
    samples->menuAction()->setObjectName(QStringLiteral("sampleMenuAction"));
    add(samples, "landscapeSampleAction", "横書きの認証状(&Y)", [this] { applySampleLayout(false); });
    add(samples, "portraitSampleAction", "縦書きの認証状(&V)", [this] { applySampleLayout(true); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("viewMenu"));
    auto* zooms = new QActionGroup(view);
    const auto addZoom = [&](const QString& name, const QString& caption, ZoomChoice choice) {
        QAction* action = view->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setActionGroup(zooms);
        connect(action, &QAction::triggered, this, [this, choice] { setZoom(choice); });
        return action;
    };
    for (int percent : kZoomSteps) {
        QAction* step = addZoom(QStringLiteral("zoom%1Action").arg(percent), QStringLiteral("%1%").arg(percent),
                                {false, percent});
        if (percent == kUnzoomed)
            step->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    }
    addZoom(QStringLiteral("zoomFitAction"), QStringLiteral("画面に合わせる(&F)"), {true, kUnzoomed});
    view->addSeparator();
    QAction* zoomIn = add(view, "zoomInAction", "拡大(&I)", [this] { zoomBy(1); });
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction* zoomOut = add(view, "zoomOutAction", "縮小(&O)", [this] { zoomBy(-1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&O)"));
    settings->setObjectName(QStringLiteral("settingsMenu"));
    add(settings, "nameSettingsAction", "名称設定(&N)", [this] { openNameSettings(); });
    add(settings, "classSettingsAction", "組 設定(&C)", [this] { openClassSettings(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    add(help, "helpContentsAction", "目次(&C)", [this] { openHelp(); });
    add(help, "aboutAction", "バージョン情報(&A)", [this] { openAbout(); });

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
    toolBar_->addWidget(statusLine_)->setObjectName(QStringLiteral("statusLineAction"));
}

void DesignerWindow::showLockState(bool locked)
{
    editLockAction_->setIcon(lockIcon(locked));
}

QAction* DesignerWindow::actionNamed(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void DesignerWindow::startUp()
{
    QPoint place(kDesignedLeft, kDesignedTop);
    const FileResult settings = LoadSettings(ini_, AppPaths::SettingsFile(), place, prompts_.today());
    if (!settings.warning.isEmpty())
        tell(settings.warning);
    move(place);
    // A zoom the settings do not know is 100 %, and is written so.
    ini_.Zoom = ZoomSettingText(zoomChoice());
    canvas_->setZoom(chosenPercent());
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
    canvas_->loadSeal();
    canvas_->showBodyText();
    if (!ini_.LastFile.isEmpty()) {
        reportLoad(document_->load());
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
    showOrientation(layout_.Orientation);
    showPaper();
    showZoom();

    document_->startAutosave();
    // The application's quit (SIGTERM, a logout) closes the windows one by
    // one and gives up at the first that refuses, and the roster window
    // refuses to close without its pad.
    qApp->installEventFilter(this);
}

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

void DesignerWindow::saveForShutdown()
{
    // Nobody is there to answer a question: save what has a place, keep the
    // rest in the recovery file for the next start.
    if (namePad_)
        namePad_->finishEditing();
    document_->saveForShutdown();
    bool settled = true;
    for (const FileResult& saved : {SaveSettings(ini_, pos(), AppPaths::SettingsFile()),
                                    SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_)}) {
        if (!saved)
            qCWarning(lcFiles).noquote() << "not saved at shutdown:" << saved.path << saved.message;
        settled = settled && saved.ok();
    }
    if (settled)
        document_->markSettled();
    document_->settleRecovery();
}

void DesignerWindow::reportLoad(const FileResult& result)
{
    if (!result.ok()) {
        tell(result.message);
        return;
    }
    NoteRecentFile(ini_.RecentFiles, document_->fileName());
    if (!result.warning.isEmpty())
        tell(result.warning);
}

void DesignerWindow::updateTitle()
{
    const QString name = QFileInfo(document_->fileName()).fileName();
    setWindowTitle(name.isEmpty() ? AppTitle + QStringLiteral("[*]")
                                  : AppTitle + QStringLiteral(" [") + name + QStringLiteral("][*]"));
    setWindowModified(document_->isModified());
}

bool DesignerWindow::hasUnsavedChanges()
{
    return document_->isModified();
}

DesignerWindow::SaveOutcome DesignerWindow::reportSave(const FileResult& result)
{
    if (!result.ok()) {
        tell(result.message);
        return SaveOutcome::Failed;
    }
    NoteRecentFile(ini_.RecentFiles, document_->fileName());
    // Saved as UTF-8: said once for each file in a session.
    if (!result.warning.isEmpty() && !toldSavedAsUtf8_.contains(document_->fileName())) {
        toldSavedAsUtf8_.insert(document_->fileName());
        tell(result.warning);
    }
    return SaveOutcome::Saved;
}

DesignerWindow::SaveOutcome DesignerWindow::saveData()
{
    if (document_->fileName().isEmpty())
        return saveDataAs();
    return reportSave(document_->save());
}

DesignerWindow::SaveOutcome DesignerWindow::saveDataAs()
{
    const QString path = askSaveFileName();
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    return reportSave(document_->saveAs(path));
}

void DesignerWindow::newDataFile()
{
    // A cancelled save lets New go on; a save that failed keeps the names.
    if (saveData() == SaveOutcome::Failed)
        return;
    document_->newFile(prompts_.today());
}

bool DesignerWindow::settleUnsavedNames()
{
    if (!hasUnsavedChanges())
        return true;
    const auto answer = ask(QStringLiteral("現在の氏名データを保存しますか"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || saveData() == SaveOutcome::Saved;
}

void DesignerWindow::openDataFile()
{
    if (!settleUnsavedNames())
        return;
    FileChoice choice;
    choice.mode = FileChoice::Mode::OpenAny; // a name typed wrong is told by the reader
    choice.caption = QStringLiteral("開く");
    choice.folder = AppPaths::DocumentFolder(ini_.LastFile);
    choice.filters = {kDataFileFilter};
    choice.defaultSuffix = QStringLiteral("meb");
    const QString path = prompts_.chooseFile(this, choice);
    if (path.isEmpty())
        return;
    reportLoad(document_->open(path));
}

void DesignerWindow::openDataFileNamed(const QString& path)
{
    if (!settleUnsavedNames())
        return;
    // A file that is missing or cannot be read changes nothing: the document
    // keeps the file it had.
    reportLoad(document_->open(QFileInfo(path).absoluteFilePath()));
}

void DesignerWindow::addRecentFilesMenu(QMenu* fileMenu, QAction* after)
{
    auto* recent = new QMenu(QStringLiteral("最近使ったファイル(&R)"), fileMenu);
    recent->setObjectName(QStringLiteral("recentFilesMenu"));
    recent->menuAction()->setObjectName(QStringLiteral("recentFilesMenuAction"));
    recent->setToolTipsVisible(true);
    const QList<QAction*> actions = fileMenu->actions();
    const int at = int(actions.indexOf(after));
    fileMenu->insertMenu(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, recent);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { showRecentFiles(recent); });
    showRecentFiles(recent);
}

void DesignerWindow::showRecentFiles(QMenu* menu)
{
    menu->clear();
    int number = 0;
    for (const QString& path : std::as_const(ini_.RecentFiles)) {
        ++number;
        const QFileInfo info(path);
        QString caption = QStringLiteral("&%1 %2").arg(number).arg(info.fileName());
        const bool there = info.isFile();
        if (!there)
            caption += QStringLiteral("（見つかりません）");
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("recentFile%1Action").arg(number));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setEnabled(there);
        connect(action, &QAction::triggered, this, [this, path] { openDataFileNamed(path); });
    }
    if (number == 0)
        menu->addAction(QStringLiteral("（なし）"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("一覧を消去(&C)"));
    clear->setObjectName(QStringLiteral("clearRecentFilesAction"));
    clear->setEnabled(number > 0);
    connect(clear, &QAction::triggered, this, [this] { ini_.RecentFiles.clear(); });
}

bool DesignerWindow::takeDataFileDrop(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DraggedDataFile(drop->mimeData());
    // While the name input pad is open the names are its own.
    if (path.isEmpty() || namePad_ || closing_)
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened once the drop is over, so that the file manager is not kept
    // waiting while a question is asked.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, path] { openDataFileNamed(path); });
    return true;
}

PrintContext DesignerWindow::printContext()
{
    return {ini_, table_, layout_, printers_, pos(), measureNonClientHeight(), AppPaths::ReadOnlyFile(kSealFileName)};
}

void DesignerWindow::openPrintSelection()
{
    model_->finishEditing();
    const IniData before = ini_;
    PrintSelectionDialog dialog(printContext(), prompts_, this);
    dialog.exec();
    // 位置の調整 of the printer setup, as one step.
    model_->recordSettingsChange(before, QStringLiteral("位置の調整"));
}

void DesignerWindow::openNameInputPad()
{
    if (namePad_) {
        namePad_->raise();
        namePad_->activateWindow();
        return;
    }
    namePad_ = new NameInputPad(printContext(), prompts_, this);
    // Nothing else may change the names or the settings while the pad is open.
    const auto setDesignerEnabled = [this](bool enabled) {
        menuBar()->setEnabled(enabled);
        centralWidget()->setEnabled(enabled);
    };
    setDesignerEnabled(false);
    const IniData before = ini_;
    connect(namePad_, &NameInputPad::closed, this, [this, setDesignerEnabled, before] {
        setDesignerEnabled(true);
        // A correction made in the printer setup of the pad's print, as one step.
        model_->recordSettingsChange(before, QStringLiteral("位置の調整"));
    });
    connect(namePad_, &NameInputPad::namesChanged, model_, &CertificateModel::noteNamesChanged);
    namePad_->show();
}

void DesignerWindow::openNameSettings()
{
    const IniData before = ini_;
    NameSettingsDialog dialog({ini_, [this] { canvas_->loadBackground(); }, pos(), measureNonClientHeight()}, prompts_,
                              this);
    dialog.exec();
    // What the dialog changed (a background is taken even when it is
    // cancelled) is one undo step, and shows at once.
    model_->recordSettingsChange(before, QStringLiteral("名称設定"));
}

void DesignerWindow::openClassSettings()
{
    const IniData before = ini_;
    ClassSettingsDialog dialog(ini_, table_, pos(), measureNonClientHeight(), prompts_, this);
    dialog.exec();
    model_->recordSettingsChange(before, QStringLiteral("組設定"));
}

void DesignerWindow::openHelp()
{
    auto* help = new HelpWindow(ini_, AppPaths::ReadOnlyFile(QStringLiteral("help.html")), this);
    help->show();
}

void DesignerWindow::openAbout()
{
    AboutBox about(BuildWebAddress(), BuildMailAddress(), prompts_, this);
    about.exec();
}

void DesignerWindow::saveLayoutAsDefault()
{
    if (ask(QStringLiteral("現在の文字の位置や装飾などを既定値として保存してもよいですか"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    if (!SaveLayoutFile(AppPaths::ProgramFile(kDefaultLayoutFile), layout_))
        tell(QStringLiteral("既定の書式( %1 )を保存できませんでした。").arg(kDefaultLayoutFile));
}

void DesignerWindow::restoreDefaultLayout()
{
    // Going back throws away the arrangement on screen: Enter keeps it.
    if (ask(QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか"), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const CertificateLayout before = layout_;
    const FileResult read = LoadLayoutFile(AppPaths::ReadOnlyFile(kDefaultLayoutFile), layout_);
    if (!read.message.isEmpty())
        tell(read.message);
    canvas_->applyLayout();
    editor_->recordLayoutChange(before, QStringLiteral("既定の書式に戻す"));
}

void DesignerWindow::applySampleLayout(bool portrait)
{
    // The sample is drawn for its frame. A picture of the teacher's own is
    // replaced only when they say so; the places and fonts are taken anyway.
    QString background = ini_.BackgroundFile;
    const QString frame = FramePicturePath(portrait);
    if (!frame.isEmpty() && background != frame
        && (background.isEmpty() || IsFramePicturePath(background)
            || ask(QStringLiteral("背景画像を認証状の枠に替えますか"), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes)
                   == QMessageBox::Yes))
        background = frame;
    editor_->applySample(portrait ? PortraitSampleLayout() : LandscapeSampleLayout(), background,
                         portrait ? QStringLiteral("縦書きの見本") : QStringLiteral("横書きの見本"));
}

void DesignerWindow::showOrientation(PageOrientation orientation)
{
    if (QAction* portrait = actionNamed(QStringLiteral("portraitAction")))
        portrait->setChecked(orientation == PageOrientation::Portrait);
    // The paper follows the certificate; the printer setup may still turn it.
    printers_.SetPaperOrientation(PaperOrientation(layout_));
    // The screen holds a different zoom of the other shape.
    if (zoomChoice().fit && editor_ && canvas_->zoom() != fitPercent()) {
        showZoom();
        return;
    }
    fitWindowToCanvas();
}

QSize DesignerWindow::nonClientSize() const
{
    // Until the window is shown its frame is not known, and the menu bar
    // only by its size hint.
    const int menu = menuBar()->isVisible() ? menuBar()->height() : menuBar()->sizeHint().height();
    return QSize(frameGeometry().width() - width(), frameGeometry().height() - height() + menu);
}

void DesignerWindow::fitWindowToCanvas()
{
    // The window shows the whole certificate when the screen holds it, and
    // otherwise as much as it holds, scrolling.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize room = on ? on->availableGeometry().size() - nonClientSize() : canvas_->size();
    const QSize view = ScrolledViewSize(canvas_->size(), room, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (scroller_->size() == view && size() == sizeHint())
        return;
    scroller_->setFixedSize(view);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(sizeHint());
    pullOntoDesktop();
}

ZoomChoice DesignerWindow::zoomChoice() const
{
    return ParseZoomSetting(ini_.Zoom);
}

int DesignerWindow::chosenPercent() const
{
    const ZoomChoice choice = zoomChoice();
    return choice.fit ? fitPercent() : choice.percent;
}

void DesignerWindow::setZoom(ZoomChoice choice)
{
    ini_.Zoom = ZoomSettingText(choice);
    showZoom();
}

void DesignerWindow::zoomBy(int direction)
{
    const int shown = canvas_->zoom();
    const int next = NextZoomStep(shown, direction);
    if (direction > 0 ? next > shown : next < shown)
        setZoom({false, next});
}

int DesignerWindow::fitPercent() const
{
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on)
        return kUnzoomed;
    return FitPercent(layout_.ClientSize(), nonClientSize(), on->availableGeometry().size());
}

void DesignerWindow::showZoom()
{
    const ZoomChoice choice = zoomChoice();
    const QString checked = choice.fit ? QStringLiteral("zoomFitAction")
                                       : QStringLiteral("zoom%1Action").arg(choice.percent);
    if (QAction* action = actionNamed(checked))
        action->setChecked(true);
    const int percent = chosenPercent();
    toolBar_->setIconSize(ToShown(kToolIconSize, percent));
    if (percent == canvas_->zoom() && canvas_->size() == ToShown(layout_.ClientSize(), percent)) {
        fitWindowToCanvas();
        return;
    }
    // What is being dragged or typed is placed or taken before the items move.
    editor_->cancelDrag();
    editor_->commitInPlaceEdit();
    canvas_->setZoom(percent);
    canvas_->applyLayout();
    fitWindowToCanvas();
}

void DesignerWindow::showPaper()
{
    const QString paperAction = QStringLiteral("paper") + PaperSizeName(layout_.Paper) + QStringLiteral("Action");
    if (QAction* paper = actionNamed(paperAction))
        paper->setChecked(true);
    if (QAction* sheet = actionNamed(QStringLiteral("sheetPlacementAction")))
        sheet->setChecked(layout_.Fit == Placement::Sheet);
    printers_.SetPaperSize(PageSizeFor(layout_.Paper));
}

int DesignerWindow::measureNonClientHeight() const
{
    return frameGeometry().height() - scroller_->height();
}

void DesignerWindow::pullOntoDesktop()
{
    const QRect placed = KeepOnDesktop(frameGeometry(), desktopRect());
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}

void DesignerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Fitted, the window follows its screen when it is moved to another.
    if (QWindow* handle = windowHandle(); handle && !watchingScreen_) {
        watchingScreen_ = true;
        connect(handle, &QWindow::screenChanged, this, [this] {
            if (zoomChoice().fit)
                showZoom();
        });
    }
    pullOntoDesktop();
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A data file dropped anywhere on the window, on a text box as well.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this && takeDataFileDrop(event))
        return true;
    if (watched == qApp && event->type() == QEvent::Quit && namePad_)
        namePad_->close();
    return QMainWindow::eventFilter(watched, event);
}

void DesignerWindow::showStatus(const QString& text)
{
    statusLine_->show(QTime::currentTime().toString(QStringLiteral("H:mm")) + QStringLiteral("　") + text);
}

QString DesignerWindow::statusText() const
{
    return statusLine_->text();
}

bool DesignerWindow::event(QEvent* event)
{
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
        if (zoomChoice().fit && canvas_->zoom() != fitPercent())
            showZoom();
        else
            fitWindowToCanvas();
        pullOntoDesktop();
    }
    return QMainWindow::event(event);
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    // After a shutdown save nothing is asked again, unless the user went on
    // working (a logout that was cancelled).
    if (closing_ || document_->unchangedSinceShutdownSave()) {
        event->accept();
        return;
    }
    closing_ = true;
    document_->stopAutosave();
    if (namePad_)
        namePad_->close();
    model_->finishEditing();
    QString path = document_->fileName();
    if (path.isEmpty())
        path = askSaveFileName();
    // Names are never dropped silently: a save that fails asks for another place.
    while (!path.isEmpty() && reportSave(document_->saveAs(path)) == SaveOutcome::Failed)
        path = askSaveFileName();
    const bool settingsSaved = SaveSettings(ini_, pos(), AppPaths::SettingsFile()).ok();
    if (!settingsSaved)
        tell(QStringLiteral("設定ファイル( %1 )を保存できませんでした。\n"
                            "組や委員名などの設定の変更は保存されていません。")
                 .arg(QDir::toNativeSeparators(AppPaths::SettingsFile())));
    const bool layoutSaved = SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_).ok();
    if (!layoutSaved)
        tell(QStringLiteral("書式ファイル( %1 )を保存できませんでした。\n"
                            "文字の位置や装飾の変更は保存されていません。")
                 .arg(QDir::toNativeSeparators(AppPaths::ProgramFile(kNowLayoutFile))));
    // Names that found no data file (the save was cancelled or failed) stay
    // in the recovery, offered again at the next start; so does what the
    // settings or layout file could not take.
    if (settingsSaved && layoutSaved)
        document_->markSettled();
    document_->settleRecovery();
    event->accept();
}

} // namespace tsubasa
