#include "designer/DesignerWindow.h"

#include "data/AppPaths.h"
#include "widgets/Icons.h"
#include "designer/LayoutEditor.h"
#include "data/CertificateDate.h"
#include "data/Recovery.h"
#include "data/TextHelpers.h"
#include "dialogs/ClassSettingsDialog.h"
#include "widgets/FieldText.h"
#include "dialogs/NameSettingsDialog.h"
#include "entry/NameInputPad.h"
#include "graphics/Pictures.h"
#include "help/AboutBox.h"
#include "help/HelpWindow.h"
#include "layout/LayoutFile.h"
#include "print/PrinterSession.h"
#include "print/PrintSelectionDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

namespace {

QRect desktopRect()
{
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

void setLabelFont(QLabel* label, const LayoutFont& font)
{
    label->setFont(QtFontFor(font, font.Height));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(font.Color));
    label->setPalette(palette);
    label->adjustSize();
}

} // namespace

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

QString TermForMonth(int month)
{
    if (month <= 3)
        return QStringLiteral("３学期");
    if (month <= 7)
        return QStringLiteral("１学期");
    return QStringLiteral("２学期");
}

QString NewDataFileName(const QString& folder, const QDate& today, const QString& term)
{
    const QString stem = QDir(folder).filePath(QString::number(today.year()) + QStringLiteral("年") + term);
    QString path = stem + QStringLiteral(".meb");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("(%1).meb").arg(n);
    return path;
}

QImage BuiltInSealImage()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Faded, so that nobody takes it for the seal the paper will carry.
    p.setOpacity(0.3);
    const QColor red(200, 30, 30);
    p.setPen(QPen(red, 6));
    p.drawRoundedRect(QRectF(5, 5, 90, 90), 6, 6);
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPixelSize(36);
    font.setBold(true);
    p.setFont(font);
    p.setPen(red);
    // Seal characters read top to bottom, right column first.
    p.drawText(QRect(50, 10, 40, 40), Qt::AlignCenter, QStringLiteral("校"));
    p.drawText(QRect(50, 50, 40, 40), Qt::AlignCenter, QStringLiteral("長"));
    p.drawText(QRect(10, 10, 40, 40), Qt::AlignCenter, QStringLiteral("之"));
    p.drawText(QRect(10, 50, 40, 40), Qt::AlignCenter, QStringLiteral("印"));
    p.setOpacity(0.8);
    QFont mark(QStringLiteral("ＭＳ Ｐゴシック"));
    mark.setPixelSize(26);
    mark.setBold(true);
    p.setFont(mark);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("見本"));
    return image;
}

QString SealSampleHint(const QString& folder)
{
    return QStringLiteral("印影の見本です。見本は印刷されません。\n印影を印刷するには、印影の画像を「stamp.bmp」"
                          "という名前で %1 に置いてください。")
        .arg(QDir::toNativeSeparators(folder));
}

DesignerWindow::DesignerWindow(IniData& ini, AppointeeTable& table, PrintQueue& queue, CertificateLayout& layout,
               PrinterSession& printers, Dialogs hooks, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , dialogs(std::move(hooks))
    , ini_(ini)
    , table_(table)
    , queue_(queue)
    , layout_(layout)
    , printers_(printers)
{
    const QString filter = QStringLiteral("認証状データファイル(*.meb)");
    if (!dialogs.saveFileName)
        dialogs.saveFileName = [this, filter] {
            QString start = AppPaths::DocumentFolder(ini_.LastFile);
            if (IsLocalDataFilePath(ini_.LastFile))
                start = QDir(start).filePath(QFileInfo(ini_.LastFile).fileName());
            QFileDialog dialog(this, QStringLiteral("名前をつけて保存"), start, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("meb"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!dialogs.openFileName)
        dialogs.openFileName = [this, filter] {
            QFileDialog dialog(this, QStringLiteral("開く"), AppPaths::DocumentFolder(ini_.LastFile), filter);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile); // a name that does not exist yet is accepted
            dialog.setDefaultSuffix(QStringLiteral("meb"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!dialogs.ask)
        dialogs.ask = [this](const QString& text, QMessageBox::StandardButtons buttons,
                             QMessageBox::StandardButton defaultButton) {
            return QMessageBox::question(this, AppTitle, text, buttons, defaultButton);
        };
    if (!dialogs.error)
        dialogs.error = [this](const QString& text) { QMessageBox::warning(this, AppTitle, text); };
    if (!dialogs.today)
        dialogs.today = [] { return QDate::currentDate(); };

    setWindowTitle(AppTitle);
    buildClient();
    buildMenus();
    layoutEditor = new LayoutEditor(*this, ini_, layout_);
    startUp();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::buildClient()
{
    client_ = new QWidget(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    client_->setAutoFillBackground(true);
    QPalette white = client_->palette();
    white.setColor(QPalette::Window, Qt::white);
    client_->setPalette(white);
    QFont windowFont(QStringLiteral("ＭＳ Ｐゴシック"));
    windowFont.setPixelSize(12);
    client_->setFont(windowFont);
    setCentralWidget(client_);

    backgroundImage = new QLabel(client_);
    backgroundImage->setObjectName(QStringLiteral("backgroundImage"));
    backgroundImage->setGeometry(layout_.BackgroundRect);
    backgroundImage->setScaledContents(true);

    toolBar = new QToolBar(client_);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setMovable(false);
    toolBar->setAutoFillBackground(true);
    toolBar->setPalette(white);
    toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));

    const auto addLabel = [this](CertificateText text, const char* name, const QString& sample) {
        certificateLabels[text] = new QLabel(sample, client_);
        certificateLabels[text]->setObjectName(QString::fromLatin1(name));
    };
    addLabel(CertificateText::GradeClass, "gradeClassLabel", QStringLiteral("第１学年１組"));
    addLabel(CertificateText::Name, "nameLabel", QStringLiteral("山田　太郎"));
    addLabel(CertificateText::Body, "bodyLabel", QString());
    addLabel(CertificateText::School, "schoolLabel", QString());
    addLabel(CertificateText::Principal, "principalLabel", QString());

    datePanel = new QWidget(client_);
    datePanel->setObjectName(QStringLiteral("datePanel"));
    datePanel->setAutoFillBackground(true);
    datePanel->setPalette(white);
    const auto addDateLabel = [this](DatePart part, const char* name, const QString& text) {
        dateLabels[part] = new QLabel(text, datePanel);
        dateLabels[part]->setObjectName(QString::fromLatin1(name));
    };
    addDateLabel(DatePart::Era, "eraLabel", QString());
    addDateLabel(DatePart::Year, "yearLabel", QStringLiteral("年"));
    addDateLabel(DatePart::Month, "monthLabel", QStringLiteral("月"));
    addDateLabel(DatePart::Day, "dayLabel", QStringLiteral("日"));
    auto makeSpin = [this](const char* name, int max, const QRect& place) {
        auto* spin = new QSpinBox(datePanel);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(1, max);
        spin->setGeometry(place);
        return spin;
    };
    yearSpin = makeSpin("yearSpin", 9999, QRect(58, 9, 50, 24));
    monthSpin = makeSpin("monthSpin", 12, QRect(145, 9, 48, 24));
    daySpin = makeSpin("daySpin", 31, QRect(219, 9, 48, 24));
    connect(yearSpin, &QSpinBox::valueChanged, this, &DesignerWindow::limitDayToMonth);
    connect(monthSpin, &QSpinBox::valueChanged, this, &DesignerWindow::limitDayToMonth);

    termBox = new QComboBox(client_);
    termBox->setObjectName(QStringLiteral("termBox"));
    termBox->setEditable(true);
    termBox->addItems({QStringLiteral("１学期"), QStringLiteral("２学期"), QStringLiteral("３学期"), QString()});
    termBox->setMaxVisibleItems(5);
    termBox->setInsertPolicy(QComboBox::NoInsert);
    RefuseFieldBreaks(termBox->lineEdit());

    sealImage = new QLabel(client_);
    sealImage->setObjectName(QStringLiteral("sealImage"));
    sealImage->setScaledContents(true);

    dragFrame = new QFrame(client_);
    dragFrame->setObjectName(QStringLiteral("dragFrame"));
    dragFrame->setFrameStyle(QFrame::Box);
    dragFrame->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; }"));
}

void DesignerWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        auto* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* newAction = add(file, "newAction", "新規作成(&N)", [this] { newDataFile(); });
    add(file, "openAction", "開く(&O)...", [this] { openDataFile(); });
    add(file, "saveAction", "上書き保存(&S)", [this] { saveData(); });
    add(file, "saveAsAction", "名前をつけて保存(&A)...", [this] { saveDataAs(); });
    file->addSeparator();
    QAction* printAction = add(file, "printAction", "印刷(&P)...", [this] { openPrintSelection(); });
    file->addSeparator();
    QAction* exitAction = add(file, "exitAction", "終了(&X)", [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* nameInput = add(edit, "nameInputAction", "氏名入力(&N)", [this] { openNameInputPad(); });
    edit->addSeparator();
    editLockAction = add(edit, "editLockAction", "編集Lock(&L)", [this] { layoutEditor->toggleEditLock(); });
    add(edit, "saveLayoutAsDefaultAction", "現在の書式をデフォルトとして保存", [this] { saveLayoutAsDefault(); });
    add(edit, "restoreDefaultLayoutAction", "デフォルトの書式に戻す", [this] { restoreDefaultLayout(); });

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
    toolBar->addAction(exitAction);
    toolBar->addSeparator();
    toolBar->addAction(newAction);
    toolBar->addSeparator();
    toolBar->addAction(nameInput);
    toolBar->addAction(printAction);
}

QAction* DesignerWindow::actionNamed(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void DesignerWindow::startUp()
{
    editLocked = true;
    QPoint place(kDesignedLeft, kDesignedTop);
    const SettingsLoadResult settings = LoadSettings(ini_, AppPaths::SettingsFile(), place);
    if (!settings.warning.isEmpty())
        dialogs.error(settings.warning);
    move(place);
    settingsToControls();
    dragFrame->hide();
    dragFrame->move(530, 370);
    // A name from another system (a Windows path) or a relative one would
    // put the names wherever the program was started: treat it as no file.
    if (!IsLocalDataFilePath(ini_.LastFile))
        ini_.LastFile.clear();
    loadBackground();
    loadSeal();
    showBodyText();
    if (!ini_.LastFile.isEmpty()) {
        loadDataFileAndShow();
        updateTitle();
    }
    const QString refusal = LoadProgramLayout(layout_);
    if (!refusal.isEmpty())
        dialogs.error(refusal);
    applyLayout();
    rememberSavedState();
    offerRecovery();
    adjustSize();
    setFixedSize(sizeHint());

    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setInterval(kAutosaveInterval);
    connect(autosaveTimer_, &QTimer::timeout, this, &DesignerWindow::autosave);
    autosaveTimer_->start();
    editAutosaveTimer_ = new QTimer(this);
    editAutosaveTimer_->setSingleShot(true);
    editAutosaveTimer_->setInterval(kAutosaveDelay);
    connect(editAutosaveTimer_, &QTimer::timeout, this, &DesignerWindow::autosave);
    // The application's quit (SIGTERM, a logout) closes the windows one by
    // one and gives up at the first that refuses, and the roster window
    // refuses to close without its pad.
    qApp->installEventFilter(this);
}

void DesignerWindow::offerRecovery()
{
    const QString folder = AppPaths::ProgramFolder();
    if (!HasRecovery(folder))
        return;
    if (dialogs.ask(kRecoveryQuestion, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes) {
        RemoveRecovery(folder);
        return;
    }
    const RecoveryResult result = LoadRecovery(folder, ini_, table_);
    if (!result.ok) {
        dialogs.error(result.message);
        return;
    }
    // The names are back but not yet in their data file: the recovery stays
    // until they are saved.
    settingsToControls();
    showBodyText();
    if (ini_.LastFile.isEmpty())
        setWindowTitle(AppTitle);
    else
        updateTitle();
    lastRecovery_ = recoveryState();
}

QByteArray DesignerWindow::recoveryState()
{
    return currentDataBytes();
}

void DesignerWindow::noteEdit()
{
    // Not restarted by the next edit: a teacher typing on and on still has
    // her names in the recovery file within the delay.
    if (editAutosaveTimer_ && !editAutosaveTimer_->isActive())
        editAutosaveTimer_->start();
}

void DesignerWindow::autosave()
{
    if (editAutosaveTimer_)
        editAutosaveTimer_->stop();
    const QString folder = AppPaths::ProgramFolder();
    const QByteArray state = recoveryState();
    if (state == savedState_) {
        if (!lastRecovery_.isEmpty()) {
            RemoveRecovery(folder);
            lastRecovery_.clear();
        }
        return;
    }
    if (state == lastRecovery_)
        return;
    IniData shown = ini_;
    copyControlsInto(shown);
    if (WriteRecovery(folder, shown, table_))
        lastRecovery_ = state;
}

void DesignerWindow::saveForShutdown()
{
    // Nobody is there to answer a question: save what has a place, keep the
    // rest in the recovery file for the next start.
    if (namePad_)
        namePad_->finishEditing();
    controlsToSettings();
    // As at a normal close, a named data file is always written.
    if (!ini_.LastFile.isEmpty() && SaveDataFile(ini_, table_).ok())
        rememberSavedState();
    const bool namesSafe = !hasUnsavedChanges();
    if (namesSafe)
        RemoveRecovery(AppPaths::ProgramFolder());
    else
        WriteRecovery(AppPaths::ProgramFolder(), ini_, table_);
    SaveSettings(ini_, pos(), AppPaths::SettingsFile());
    SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_);
    shutdownState_ = recoveryState();
}

void DesignerWindow::applyLayout()
{
    for (CertificateText text : kCertificateTexts) {
        certificateLabels[text]->move(layout_.Labels[text].Pos);
        setLabelFont(certificateLabels[text], layout_.Labels[text].Font);
    }
    datePanel->setGeometry(QRect(layout_.DatePanelPos, layout_.DatePanelSize));
    for (DatePart part : kDateParts) {
        dateLabels[part]->move(layout_.DateLabels[part].Pos);
        setLabelFont(dateLabels[part], layout_.DateLabels[part].Font);
    }
    termBox->setFont(QtFontFor(layout_.Term.Font, layout_.Term.Font.Height));
    QPalette termColors = termBox->palette();
    termColors.setColor(QPalette::Text, ColorFromWin(layout_.Term.Font.Color));
    termColors.setColor(QPalette::ButtonText, ColorFromWin(layout_.Term.Font.Color));
    termBox->setPalette(termColors);
    termBox->setGeometry(QRect(layout_.Term.Pos, QSize(layout_.TermWidth, termBox->sizeHint().height())));
    sealImage->setGeometry(QRect(layout_.SealPos, layout_.SealSize));
    // Bottom to top: the labels and the seal, the drag frame, then the
    // controls the frame passes under, and the tool bar over everything.
    for (QLabel* label : certificateLabels)
        label->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{sealImage, dragFrame, datePanel, termBox, toolBar})
        w->raise();
}

void DesignerWindow::settingsToControls()
{
    termBox->setEditText(ini_.Term);
    certificateLabels[CertificateText::School]->setText(ini_.SchoolLine);
    certificateLabels[CertificateText::Principal]->setText(ini_.PrincipalLine);
    dateLabels[DatePart::Era]->setText(ini_.Era);
    yearSpin->setValue(ini_.Year); // QSpinBox brings the value into its range
    monthSpin->setValue(ini_.Month);
    limitDayToMonth();
    daySpin->setValue(ini_.Day); // 2月31日 of a file shows as the month's last day
    for (QLabel* label : {certificateLabels[CertificateText::School], certificateLabels[CertificateText::Principal], dateLabels[DatePart::Era]})
        label->adjustSize();
}

void DesignerWindow::copyControlsInto(IniData& data) const
{
    data.Term = termBox->currentText();
    data.SchoolLine = certificateLabels[CertificateText::School]->text();
    data.PrincipalLine = certificateLabels[CertificateText::Principal]->text();
    data.Era = dateLabels[DatePart::Era]->text();
    data.Year = yearSpin->value();
    data.Month = monthSpin->value();
    data.Day = daySpin->value();
}

void DesignerWindow::limitDayToMonth()
{
    daySpin->setMaximum(DaysInMonth(dateLabels[DatePart::Era]->text(), yearSpin->value(), monthSpin->value()));
}

void DesignerWindow::controlsToSettings()
{
    // Text still being typed over a label belongs to what is shown.
    if (layoutEditor)
        layoutEditor->commitInPlaceEdit();
    copyControlsInto(ini_);
}

void DesignerWindow::showBodyText()
{
    certificateLabels[CertificateText::Body]->setText(InsertPostName(ini_.BodyText, ini_.CommitteePostName[0]));
    certificateLabels[CertificateText::Body]->adjustSize();
}

void DesignerWindow::loadSeal()
{
    seal_ = BuiltInSealImage();
    sealImage->setToolTip(SealSampleHint(AppPaths::ProgramFolder()));
    const QString path = AppPaths::ReadOnlyFile(kSealFileName);
    if (QFileInfo(path).isFile()) {
        const PictureResult picture = LoadPictureFile(path);
        reportPicture(path, picture);
        if (!picture.image.isNull()) {
            seal_ = picture.image;
            sealImage->setToolTip(QString());
        }
    }
    sealImage->setPixmap(QPixmap::fromImage(seal_));
    const int width = layout_.SealSize.width();
    layout_.SealSize.setHeight(int(double(seal_.height()) / seal_.width() * width));
    sealImage->resize(layout_.SealSize);
}

void DesignerWindow::reportPicture(const QString& path, const PictureResult& result)
{
    // Each picture is named once: the same broken file shown again later
    // (after a settings change, say) says nothing new.
    if (!result.failed || reportedPictures_.contains(path))
        return;
    reportedPictures_.insert(path);
    dialogs.error(result.message);
}

void DesignerWindow::loadBackground()
{
    QImage picture;
    if (!ini_.BackgroundFile.isEmpty() && QFileInfo(ini_.BackgroundFile).isFile()) {
        const PictureResult result = LoadPictureFile(ini_.BackgroundFile);
        reportPicture(ini_.BackgroundFile, result);
        picture = result.image;
    }
    if (picture.isNull())
        backgroundImage->clear();
    else
        backgroundImage->setPixmap(QPixmap::fromImage(picture));
}

void DesignerWindow::loadDataFileAndShow()
{
    // The labels may hold texts edited on screen: keep them through the reload.
    controlsToSettings();
    const DataFileResult result = LoadDataFile(ini_, table_);
    if (!result.ok()) {
        dialogs.error(result.message);
        return;
    }
    settingsToControls();
    showBodyText();
    if (!result.warning.isEmpty())
        dialogs.error(result.warning);
}

void DesignerWindow::updateTitle()
{
    setWindowTitle(AppTitle + QStringLiteral(" [") + QFileInfo(ini_.LastFile).fileName() + QStringLiteral("]"));
}

QByteArray DesignerWindow::currentDataBytes()
{
    IniData shown = ini_;
    copyControlsInto(shown);
    return DataFileBytes(shown, table_);
}

void DesignerWindow::rememberSavedState()
{
    savedState_ = recoveryState();
}

bool DesignerWindow::hasUnsavedChanges()
{
    return recoveryState() != savedState_;
}

DesignerWindow::SaveOutcome DesignerWindow::saveDataFileChecked()
{
    controlsToSettings();
    const DataFileResult result = SaveDataFile(ini_, table_);
    if (!result.ok()) {
        dialogs.error(result.message);
        return SaveOutcome::Failed;
    }
    // Saved as UTF-8: said once for each file in a session.
    if (!result.warning.isEmpty() && !toldSavedAsUtf8_.contains(ini_.LastFile)) {
        toldSavedAsUtf8_.insert(ini_.LastFile);
        dialogs.error(result.warning);
    }
    rememberSavedState();
    return SaveOutcome::Saved;
}

DesignerWindow::SaveOutcome DesignerWindow::saveData()
{
    if (ini_.LastFile.isEmpty())
        return saveDataAs();
    return saveDataFileChecked();
}

DesignerWindow::SaveOutcome DesignerWindow::saveDataAs()
{
    const QString path = dialogs.saveFileName();
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    ini_.LastFile = path;
    const SaveOutcome outcome = saveDataFileChecked();
    updateTitle();
    return outcome;
}

void DesignerWindow::newDataFile()
{
    // A cancelled save lets New go on; a save that failed keeps the names.
    if (saveData() == SaveOutcome::Failed)
        return;
    const QDate today = dialogs.today();
    table_.Clear();
    ini_.LastFile = NewDataFileName(AppPaths::ProgramFolder(), today, TermForMonth(today.month()));
    updateTitle();
    rememberSavedState();
}

void DesignerWindow::openDataFile()
{
    if (hasUnsavedChanges()) {
        const auto answer = dialogs.ask(QStringLiteral("現在の氏名データを保存しますか"),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && saveData() != SaveOutcome::Saved)
            return;
    }
    const QString path = dialogs.openFileName();
    if (path.isEmpty())
        return;
    ini_.LastFile = path;
    loadDataFileAndShow();
    updateTitle();
    if (QFileInfo(ini_.LastFile).isFile())
        rememberSavedState();
}

void DesignerWindow::openPrintSelection()
{
    PrintSelectionContext context{ini_,       table_, queue_, layout_, printers_, [this] { controlsToSettings(); },
                             pos(),      measureNonClientHeight(),
                             AppPaths::ReadOnlyFile(kSealFileName)};
    PrintSelectionDialog dialog(std::move(context), this);
    dialog.exec();
}

void DesignerWindow::openNameInputPad()
{
    if (namePad_) {
        namePad_->raise();
        namePad_->activateWindow();
        return;
    }
    NameEntryContext context{ini_,  table_, queue_, layout_, printers_, [this] { controlsToSettings(); },
                             pos(), measureNonClientHeight(), AppPaths::ReadOnlyFile(kSealFileName)};
    namePad_ = new NameInputPad(std::move(context), NameInputPad::Hooks(), this);
    // Nothing else may change the names or the settings while the pad is open.
    const auto setDesignerEnabled = [this](bool enabled) {
        menuBar()->setEnabled(enabled);
        centralWidget()->setEnabled(enabled);
    };
    setDesignerEnabled(false);
    connect(namePad_, &NameInputPad::closed, this, [setDesignerEnabled] { setDesignerEnabled(true); });
    connect(namePad_, &NameInputPad::namesChanged, this, &DesignerWindow::noteEdit);
    namePad_->show();
}

void DesignerWindow::openNameSettings()
{
    NameSettingsDialog dialog({ini_, [this] { loadBackground(); }, pos(), measureNonClientHeight()}, this);
    dialog.exec();
}

void DesignerWindow::openClassSettings()
{
    ClassSettingsDialog dialog(ini_, table_, pos(), measureNonClientHeight(), this);
    dialog.exec();
}

void DesignerWindow::openHelp()
{
    auto* help = new HelpWindow(ini_, AppPaths::ReadOnlyFile(QStringLiteral("help.html")), this);
    help->show();
}

void DesignerWindow::openAbout()
{
    AboutBox about(ini_.WebAddress, ini_.MailAddress, this);
    about.exec();
}

void DesignerWindow::saveLayoutAsDefault()
{
    if (dialogs.ask(QStringLiteral("現在の文字の位置や装飾などを既定値として保存してもよいですか"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    if (!SaveLayoutFile(AppPaths::ProgramFile(kDefaultLayoutFile), layout_))
        dialogs.error(QStringLiteral("既定の書式( %1 )を保存できませんでした。").arg(kDefaultLayoutFile));
}

void DesignerWindow::restoreDefaultLayout()
{
    // Going back throws away the arrangement on screen: Enter keeps it.
    if (dialogs.ask(QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const CertificateLayout before = layout_;
    QString refusal;
    LoadLayoutFile(AppPaths::ReadOnlyFile(kDefaultLayoutFile), layout_, &refusal);
    if (!refusal.isEmpty())
        dialogs.error(refusal);
    applyLayout();
    layoutEditor->recordLayoutChange(before, QStringLiteral("既定の書式に戻す"));
}

int DesignerWindow::measureNonClientHeight() const
{
    return frameGeometry().height() - client_->height();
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
    pullOntoDesktop();
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && namePad_)
        namePad_->close();
    return QMainWindow::eventFilter(watched, event);
}

bool DesignerWindow::event(QEvent* event)
{
    // A window manager frames the window after it is shown, so its outer
    // size is known only from the first activation on: place it again then.
    if (event->type() == QEvent::WindowActivate && !placedWithFrame_) {
        placedWithFrame_ = true;
        pullOntoDesktop();
    }
    return QMainWindow::event(event);
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    // After a shutdown save nothing is asked again, unless the user went on
    // working (a logout that was cancelled).
    if (closing_ || (!shutdownState_.isEmpty() && recoveryState() == shutdownState_)) {
        event->accept();
        return;
    }
    closing_ = true;
    autosaveTimer_->stop();
    editAutosaveTimer_->stop();
    if (namePad_)
        namePad_->close();
    controlsToSettings();
    if (ini_.LastFile.isEmpty())
        ini_.LastFile = dialogs.saveFileName();
    // Names are never dropped silently: a save that fails asks for another place.
    while (!ini_.LastFile.isEmpty() && saveDataFileChecked() == SaveOutcome::Failed) {
        const QString other = dialogs.saveFileName();
        if (other.isEmpty())
            break;
        ini_.LastFile = other;
    }
    if (!SaveSettings(ini_, pos(), AppPaths::SettingsFile()))
        dialogs.error(QStringLiteral("設定ファイル( %1 )を保存できませんでした。\n"
                                     "組や委員名などの設定の変更は保存されていません。")
                          .arg(QDir::toNativeSeparators(AppPaths::SettingsFile())));
    if (!SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_))
        dialogs.error(QStringLiteral("書式ファイル( %1 )を保存できませんでした。\n"
                                     "文字の位置や装飾の変更は保存されていません。")
                          .arg(QDir::toNativeSeparators(AppPaths::ProgramFile(kNowLayoutFile))));
    // Names that found no data file (the save was cancelled or failed) stay
    // in the recovery file, offered again at the next start.
    if (hasUnsavedChanges())
        WriteRecovery(AppPaths::ProgramFolder(), ini_, table_);
    else
        RemoveRecovery(AppPaths::ProgramFolder());
    event->accept();
}
