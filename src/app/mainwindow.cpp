/*
 * Builds the main window, a fixed-size sheet on which the certificate's texts, date, term and seal
 * lie at the positions of the layout, and carries out its menu commands. What the user enters
 * lives in the controls until it is copied into the shared settings, so saving, loading and
 * printing each start with that copy. Unsaved changes are found by comparing the bytes a save
 * would write now with those remembered at the last save or load. Startup fills the settings
 * first, then the controls, then the data file and layout. Closing saves the data, the settings
 * and the current layout.
 */
#include "app/mainwindow.h"

#include "app/AppPaths.h"
#include "data/TextHelpers.h"
#include "graphics/Pictures.h"
#include "layout/LayoutFile.h"
#include "print/PrinterSession.h"
#include "print/printinit.h"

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
#include <QToolTip>
#include <cmath>

// Height of everything around the client area. It starts as an estimate from the menu bar, is
// measured once the window is shown, and is handed to the print window.
int MainNonClientHeight = 0;

namespace {

const QString kCommaRefused = QStringLiteral("半角のカンマ「,」は使えません。");

enum class IconKind { Exit, New, NameInput, Print };

// Drawn in code on a transparent 24 by 24 pixmap, so no image files are needed; the toolbar shows
// it at 20 by 20.
QIcon makeIcon(IconKind kind)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    switch (kind) {
    case IconKind::Exit:
        p.setBrush(QColor(250, 235, 200));
        p.drawRect(5, 3, 12, 18);
        p.setPen(QPen(QColor(200, 40, 40), 2.5));
        p.drawLine(12, 12, 21, 12);
        p.drawLine(18, 9, 21, 12);
        p.drawLine(18, 15, 21, 12);
        break;
    case IconKind::New:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(15, 2), QPointF(20, 7), QPointF(20, 22), QPointF(5, 22)}));
        p.drawPolyline(QPolygonF({QPointF(15, 2), QPointF(15, 7), QPointF(20, 7)}));
        break;
    case IconKind::NameInput:
        p.setBrush(QColor(230, 240, 255));
        p.drawRect(3, 4, 18, 16);
        p.drawLine(6, 9, 18, 9);
        p.drawLine(6, 13, 18, 13);
        p.drawLine(6, 17, 13, 17);
        break;
    case IconKind::Print:
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 10, 7);
        p.setBrush(QColor(180, 180, 190));
        p.drawRoundedRect(3, 9, 18, 9, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(7, 15, 10, 6);
        break;
    }
    return QIcon(pixmap);
}

// The rectangle around all screens. A screen left of or above the primary one gives it a negative
// origin, so callers must not assume that it starts at 0, 0.
QRect desktopRect()
{
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

// QLabel draws its text in the WindowText role, so that is where the colour goes. The labels are
// in no layout manager, so each must be resized by hand when its font changes.
void setLabelFont(QLabel* label, const LayoutFont& font)
{
    label->setFont(QtFontFor(font, font.Height));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(font.Color));
    label->setPalette(palette);
    label->adjustSize();
}

// Removes ASCII commas as they are typed: the data file has no way to hold them.
void refuseCommas(QLineEdit* edit)
{
    // textEdited comes from the user's edits and not from setText(), so the correction below does
    // not trigger this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!text.contains(QLatin1Char(',')))
            return;
        // Commas left of the cursor disappear with the rest, so the cursor moves back by their
        // number: in "a,b" with the cursor at 2 it goes to 1. This is worked out before setText(),
        // which sends the cursor to the end.
        const int cursor = edit->cursorPosition() - text.left(edit->cursorPosition()).count(QLatin1Char(','));
        QString cleaned = text;
        cleaned.remove(QLatin1Char(','));
        edit->setText(cleaned);
        edit->setCursorPosition(cursor);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), kCommaRefused, edit);
    });
}

} // namespace

// Shrinks the window to the desktop if needed, then pulls it in from the right and bottom, and
// last from the left and top. On a desktop 1920 wide starting at 0, a window 400 wide at x 1800
// moves to 1520. The sums use x plus width because QRect::right() is one less than that.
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
    // Checked last so that the top left corner, with the title bar, has the final say.
    if (window.x() < desktop.x())
        window.moveLeft(desktop.x());
    if (window.y() < desktop.y())
        window.moveTop(desktop.y());
    return window;
}

// The school year starts in April: months 1 to 3 belong to the third term, 4 to 7 to the first and
// 8 to 12 to the second.
QString TermForMonth(int month)
{
    if (month <= 3)
        return QStringLiteral("３学期");
    if (month <= 7)
        return QStringLiteral("１学期");
    return QStringLiteral("２学期");
}

// Finds a free name without creating the file. For 2024 and １学期 it tries 2024年１学期.meb, then
// 2024年１学期(2).meb, then (3) and so on.
QString NewDataFileName(const QString& folder, const QDate& today, const QString& term)
{
    const QString stem = QDir(folder).filePath(QString::number(today.year()) + QStringLiteral("年") + term);
    QString path = stem + QStringLiteral(".meb");
    // arg() applies to the short literal alone, so a percent sign in the folder's name is not
    // taken for a placeholder.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("(%1).meb").arg(n);
    return path;
}

// The seal used when no picture of one can be loaded, which guarantees that there is always an
// image with a real size.
QImage BuiltInSealImage()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 30, 30);
    // The pen is centred on the outline, so its 6 pixels reach from 2 to 98 and stay inside the
    // image.
    p.setPen(QPen(red, 6));
    p.drawRoundedRect(QRectF(5, 5, 90, 90), 6, 6);
    QFont font(QStringLiteral("ＭＳ 明朝"));
    // Each character of 36 pixels sits in a cell of 40 by 40; the four cells together fill 10 to
    // 90 in both directions.
    font.setPixelSize(36);
    font.setBold(true);
    p.setFont(font);
    p.setPen(red);
    // Seal characters read top to bottom, right column first.
    p.drawText(QRect(50, 10, 40, 40), Qt::AlignCenter, QStringLiteral("校"));
    p.drawText(QRect(50, 50, 40, 40), Qt::AlignCenter, QStringLiteral("長"));
    p.drawText(QRect(10, 10, 40, 40), Qt::AlignCenter, QStringLiteral("之"));
    p.drawText(QRect(10, 50, 40, 40), Qt::AlignCenter, QStringLiteral("印"));
    return image;
}

// Keeps references to the data, queue, layout and printers, so these must outlive the window.
// Hooks the caller left empty are filled with real dialogs; those that were given stay as they
// are.
TfMain::TfMain(IniData& ini, AppointeeTable& table, PrintQueue& queue, CertificateLayout& layout,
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
    // The filter text is captured by value because the hook outlives this constructor. The start
    // folder is read at each call, so it follows the current data file.
    if (!dialogs.saveFileName)
        dialogs.saveFileName = [this, filter] {
            QFileDialog dialog(this, QString(), QFileInfo(ini_.LastFile).absolutePath(), filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("meb"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!dialogs.openFileName)
        dialogs.openFileName = [this, filter] {
            QFileDialog dialog(this, QString(), QFileInfo(ini_.LastFile).absolutePath(), filter);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile); // a name that does not exist yet is accepted
            dialog.setDefaultSuffix(QStringLiteral("meb"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!dialogs.ask)
        dialogs.ask = [this](const QString& text, QMessageBox::StandardButtons buttons) {
            return QMessageBox::question(this, AppTitle, text, buttons);
        };
    if (!dialogs.error)
        dialogs.error = [this](const QString& text) { QMessageBox::warning(this, AppTitle, text); };
    if (!dialogs.today)
        dialogs.today = [] { return QDate::currentDate(); };

    setWindowTitle(AppTitle);
    // The order matters: the menus add their actions to the toolbar made in buildClient(), and
    // FormCreate() fills widgets made in both.
    buildClient();
    buildMenus();
    FormCreate();
}

TfMain::~TfMain() = default;

// Creates the widgets only; most of them get their place and font in ApplyLayout(). They are
// positioned by hand, without layout managers, because the screen mirrors the certificate.
void TfMain::buildClient()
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

    // Created first, so it lies beneath all the siblings that follow.
    bgImage = new QLabel(client_);
    bgImage->setObjectName(QStringLiteral("bgImage"));
    bgImage->setGeometry(layout_.BackgroundRect);
    bgImage->setScaledContents(true);

    ToolBar1 = new QToolBar(client_);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setMovable(false);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setPalette(white);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));

    // The position in this array is the index used throughout: it must agree with the layout's
    // ArLabel1 entries and with constants such as kSchoolLabel.
    const char* labelNames[] = {"grade1", "name1", "ninsho1", "Label8", "Label9"};
    const QString samples[] = {QStringLiteral("第１学年１組"), QStringLiteral("山田　太郎"), QString(), QString(),
                               QString()};
    for (int i = 0; i < 5; ++i) {
        ArLabel1[i] = new QLabel(samples[i], client_);
        ArLabel1[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        ArLabel1[i]->setProperty("Tag", i);
    }

    // The date's labels and spin boxes are children of this panel, so their positions count from
    // its corner and they move with it.
    date1 = new QWidget(client_);
    date1->setObjectName(QStringLiteral("date1"));
    date1->setAutoFillBackground(true);
    date1->setPalette(white);
    const char* dateNames[] = {"label4", "Label5", "Label6", "Label7"};
    const QString dateTexts[] = {QString(), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 4; ++i) {
        ArLabel2[i] = new QLabel(dateTexts[i], date1);
        ArLabel2[i]->setObjectName(QString::fromLatin1(dateNames[i]));
    }
    auto makeSpin = [this](const char* name, int max, const QRect& place) {
        auto* spin = new QSpinBox(date1);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(1, max);
        spin->setGeometry(place);
        return spin;
    };
    SpinEdit1 = makeSpin("SpinEdit1", 9999, QRect(58, 9, 62, 24));
    SpinEdit2 = makeSpin("SpinEdit2", 12, QRect(145, 9, 48, 24));
    SpinEdit3 = makeSpin("SpinEdit3", 31, QRect(219, 9, 48, 24));

    gakki1 = new QComboBox(client_);
    gakki1->setObjectName(QStringLiteral("gakki1"));
    gakki1->setEditable(true);
    // The last entry is empty so that a certificate can go without a term. Text typed by hand is
    // accepted but, through NoInsert, not added to the list.
    gakki1->addItems({QStringLiteral("１学期"), QStringLiteral("２学期"), QStringLiteral("３学期"), QString()});
    gakki1->setMaxVisibleItems(5);
    gakki1->setInsertPolicy(QComboBox::NoInsert);
    refuseCommas(gakki1->lineEdit());

    Image1 = new QLabel(client_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    waku = new QFrame(client_);
    waku->setObjectName(QStringLiteral("waku"));
    waku->setFrameStyle(QFrame::Box);
    waku->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; }"));
}

void TfMain::buildMenus()
{
    // The object name given here is what actionNamed() searches for. The handler is a generic
    // parameter, so each command can pass its own lambda.
    auto add = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        auto* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* newAction = add(file, "New1", "新規作成(&N)", [this] { New1Click(); });
    add(file, "Open1", "開く(&O)...", [this] { Open1Click(); });
    add(file, "Save1", "上書き保存(&S)", [this] { Save1Click(); });
    add(file, "SaveAs1", "名前をつけて保存(&A)...", [this] { SaveAs1Click(); });
    file->addSeparator();
    QAction* printAction = add(file, "Print1", "印刷(&P)...", [this] { Print1Click(); });
    file->addSeparator();
    // Goes through close() so that closeEvent() gets to save everything; quitting directly would
    // skip that.
    QAction* exitAction = add(file, "Exit1", "終了(&X)", [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("Edit1"));
    QAction* nameInput = add(edit, "NameInput", "氏名入力(&N)", [] {});
    edit->addSeparator();
    QAction* lock = add(edit, "Lock1", "編集Lock(&L)", [] {});
    add(edit, "Init", "現在の書式をデフォルトとして保存", [this] { InitClick(); });
    add(edit, "InitRet", "デフォルテの書式に戻す", [this] { InitRetClick(); });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&O)"));
    settings->setObjectName(QStringLiteral("N6"));
    QAction* names = add(settings, "Meisho1", "名称設定(&N)", [] {});
    QAction* classes = add(settings, "kumi1", "組 設定(&C)", [] {});

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("Help"));
    QAction* contents = add(help, "Contents", "目次(&C)", [] {});
    QAction* about = add(help, "About", "バージョン情報(&A)", [] {});

    // These windows come later; their commands are there, but not usable yet.
    for (QAction* later : {nameInput, lock, names, classes, contents, about})
        later->setEnabled(false);

    exitAction->setToolTip(QStringLiteral("終了"));
    newAction->setToolTip(QStringLiteral("新規作成"));
    nameInput->setToolTip(QStringLiteral("氏名入力"));
    printAction->setToolTip(QStringLiteral("任命書 印刷"));
    exitAction->setIcon(makeIcon(IconKind::Exit));
    newAction->setIcon(makeIcon(IconKind::New));
    nameInput->setIcon(makeIcon(IconKind::NameInput));
    printAction->setIcon(makeIcon(IconKind::Print));
    // The toolbar shares the menu's action objects, so disabling a command greys its button as
    // well.
    ToolBar1->addAction(exitAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(newAction);
    ToolBar1->addSeparator();
    ToolBar1->addAction(nameInput);
    ToolBar1->addAction(printAction);
}

// Returns null when no action has that name.
QAction* TfMain::actionNamed(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// Brings the finished widgets to their starting state. Each step builds on the one before, as the
// settings name the data file and the background.
void TfMain::FormCreate()
{
    EditLocked = true;
    // The designed position is the starting value handed to LoadSettings(); the window goes
    // wherever it stands afterwards.
    QPoint place(kDesignedLeft, kDesignedTop);
    LoadSettings(ini_, AppPaths::SettingsFile(), place);
    move(place);
    // Has to come before the data file is loaded: loadDataFileAndShow() copies the controls back
    // into the settings, and empty controls would wipe what was just read.
    SettingsToControls();
    waku->hide();
    waku->move(530, 370);
    // The frame has no size before the window is shown, so the menu bar's height stands in until
    // showEvent().
    MainNonClientHeight = menuBar()->sizeHint().height();
    LoadBackground();
    LoadSeal();
    showBodyText();
    if (!ini_.LastFile.isEmpty()) {
        loadDataFileAndShow();
        UpdateTitle();
    }
    LoadStartupLayout(AppPaths::ProgramFolder(), layout_);
    ApplyLayout();
    // Taken after everything is on screen, so a freshly started window counts as unchanged.
    rememberSavedState();
    adjustSize();
    setFixedSize(sizeHint());
}

// Makes the screen match the layout in memory. Changing layout_ alone shows nothing until this is
// called.
void TfMain::ApplyLayout()
{
    for (int i = 0; i < 5; ++i) {
        ArLabel1[i]->move(layout_.ArLabel1[i].Pos);
        setLabelFont(ArLabel1[i], layout_.ArLabel1[i].Font);
    }
    date1->setGeometry(QRect(layout_.DatePanelPos, layout_.DatePanelSize));
    for (int i = 0; i < 4; ++i) {
        ArLabel2[i]->move(layout_.ArLabel2[i].Pos);
        setLabelFont(ArLabel2[i], layout_.ArLabel2[i].Font);
    }
    // The font is set before the geometry because the height comes from sizeHint(), which depends
    // on the font; the layout supplies only the width.
    gakki1->setFont(QtFontFor(layout_.Term.Font, layout_.Term.Font.Height));
    gakki1->setGeometry(QRect(layout_.Term.Pos, QSize(layout_.TermWidth, gakki1->sizeHint().height())));
    Image1->setGeometry(QRect(layout_.SealPos, layout_.SealSize));
    // Each raise() puts its widget on top of the earlier ones, so the seal comes last and lies
    // over the text, as a stamp does.
    for (QWidget* w : std::initializer_list<QWidget*>{ArLabel1[0], ArLabel1[1], ArLabel1[2], ArLabel1[3],
                                                     ArLabel1[4], date1, gakki1, Image1})
        w->raise();
}

// The body text is not set here, since it is put together from two settings in showBodyText().
void TfMain::SettingsToControls()
{
    gakki1->setEditText(ini_.Term);
    ArLabel1[kSchoolLabel]->setText(ini_.SchoolLine);
    ArLabel1[kPrincipalLabel]->setText(ini_.PrincipalLine);
    ArLabel2[0]->setText(ini_.Era);
    SpinEdit1->setValue(ini_.Year); // QSpinBox brings the value into its range
    SpinEdit2->setValue(ini_.Month);
    SpinEdit3->setValue(ini_.Day);
    for (QLabel* label : {ArLabel1[kSchoolLabel], ArLabel1[kPrincipalLabel], ArLabel2[0]})
        label->adjustSize();
}

// Writes into the record it is given rather than into ini_, so the state on screen can be examined
// without changing the settings.
void TfMain::copyControlsInto(IniData& data) const
{
    data.Term = gakki1->currentText();
    data.SchoolLine = ArLabel1[kSchoolLabel]->text();
    data.PrincipalLine = ArLabel1[kPrincipalLabel]->text();
    data.Era = ArLabel2[0]->text();
    data.Year = SpinEdit1->value();
    data.Month = SpinEdit2->value();
    data.Day = SpinEdit3->value();
}

void TfMain::ControlsToSettings()
{
    copyControlsInto(ini_);
}

// Shows the body with the first committee's post name filled in. The label is never read back, so
// the setting keeps its own form.
void TfMain::showBodyText()
{
    ArLabel1[kBodyLabel]->setText(InsertPostName(ini_.BodyText, ini_.CommitteePostName[0]));
    ArLabel1[kBodyLabel]->adjustSize();
}

void TfMain::LoadSeal()
{
    // Set first so that seal_ is never null: a missing or unreadable picture leaves this one, and
    // the division by its width below cannot be by zero.
    seal_ = BuiltInSealImage();
    const QString path = AppPaths::ReadOnlyFile(QStringLiteral("stamp.bmp"));
    if (QFileInfo(path).isFile()) {
        const PictureResult picture = LoadPictureFile(path);
        if (picture.failed)
            dialogs.error(picture.message);
        if (!picture.image.isNull())
            seal_ = picture.image;
    }
    Image1->setPixmap(QPixmap::fromImage(seal_));
    const int width = layout_.SealSize.width();
    // Keeps the layout's width and takes the height from the picture: a seal of 200 by 300 at
    // width 80 becomes 120 high.
    layout_.SealSize.setHeight(int(double(seal_.height()) / seal_.width() * width));
    Image1->resize(layout_.SealSize);
}

void TfMain::LoadBackground()
{
    QImage picture;
    // A file that is not there simply leaves the background empty; an error is reported only for
    // one that exists and cannot be loaded.
    if (!ini_.BackgroundFile.isEmpty() && QFileInfo(ini_.BackgroundFile).isFile()) {
        const PictureResult result = LoadPictureFile(ini_.BackgroundFile);
        if (result.failed)
            dialogs.error(result.message);
        picture = result.image;
    }
    if (picture.isNull())
        bgImage->clear();
    else
        bgImage->setPixmap(QPixmap::fromImage(picture));
}

void TfMain::loadDataFileAndShow()
{
    // The labels may hold texts edited on screen: keep them through the reload.
    ControlsToSettings();
    const DataFileResult result = LoadDataFile(ini_, table_);
    // On failure the controls stay as they are, and the user has been told why.
    if (!result.ok()) {
        dialogs.error(result.message);
        return;
    }
    SettingsToControls();
    showBodyText();
}

void TfMain::UpdateTitle()
{
    setWindowTitle(AppTitle + QStringLiteral(" [") + QFileInfo(ini_.LastFile).fileName() + QStringLiteral("]"));
}

// Works on a copy of the settings, so merely asking whether something changed does not take over
// the controls.
QByteArray TfMain::currentDataBytes()
{
    IniData shown = ini_;
    copyControlsInto(shown);
    return DataFileBytes(shown, table_);
}

void TfMain::rememberSavedState()
{
    savedBytes_ = currentDataBytes();
}

// Compares contents rather than tracking edits: a text changed and then changed back counts as
// unchanged.
bool TfMain::HasUnsavedChanges()
{
    return currentDataBytes() != savedBytes_;
}

// Writes to the file named in ini_.LastFile, which the caller must have set. Only a successful
// save renews the remembered state, so after a failure the changes still count as unsaved.
TfMain::SaveOutcome TfMain::saveDataFileChecked()
{
    ControlsToSettings();
    const DataFileResult result = SaveDataFile(ini_, table_);
    if (!result.ok()) {
        dialogs.error(result.message);
        return SaveOutcome::Failed;
    }
    rememberSavedState();
    return SaveOutcome::Saved;
}

// Can return Cancelled only by way of SaveAs1Click(), when there is no file name yet.
TfMain::SaveOutcome TfMain::Save1Click()
{
    if (ini_.LastFile.isEmpty())
        return SaveAs1Click();
    return saveDataFileChecked();
}

TfMain::SaveOutcome TfMain::SaveAs1Click()
{
    const QString path = dialogs.saveFileName();
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    // The new name stays even if writing fails, and the title shows it either way; a later save
    // tries the same place again.
    ini_.LastFile = path;
    const SaveOutcome outcome = saveDataFileChecked();
    UpdateTitle();
    return outcome;
}

void TfMain::New1Click()
{
    // A cancelled save lets New go on; a save that failed keeps the names.
    if (Save1Click() == SaveOutcome::Failed)
        return;
    const QDate today = dialogs.today();
    for (int block = 1; block <= 4; ++block)
        table_.ClearBlock(block);
    // Only the name is chosen here; the file appears with the first save.
    ini_.LastFile = NewDataFileName(AppPaths::ProgramFolder(), today, TermForMonth(today.month()));
    UpdateTitle();
    // The emptied table becomes the state to compare with, so an untouched new file raises no
    // question about saving.
    rememberSavedState();
}

void TfMain::Open1Click()
{
    if (HasUnsavedChanges()) {
        const auto answer = dialogs.ask(QStringLiteral("現在の氏名データを保存しますか"),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        // Stricter than New: a cancelled save stops the opening just as a failed one does.
        if (answer == QMessageBox::Yes && Save1Click() != SaveOutcome::Saved)
            return;
    }
    const QString path = dialogs.openFileName();
    if (path.isEmpty())
        return;
    ini_.LastFile = path;
    loadDataFileAndShow();
    UpdateTitle();
    // For a name without a file the earlier remembered state remains, so the names on screen are
    // compared with that.
    if (QFileInfo(ini_.LastFile).isFile())
        rememberSavedState();
}

void TfMain::Print1Click()
{
    // The callback lets the print window fetch the latest entries from the controls. The
    // references in the context stay valid because exec() returns only when that window closes.
    PrintInitContext context{ini_,       table_, queue_, layout_, printers_, [this] { ControlsToSettings(); },
                             pos(),      MainNonClientHeight,
                             AppPaths::ReadOnlyFile(QStringLiteral("stamp.bmp"))};
    TfPrintInit dialog(std::move(context), this);
    dialog.exec();
}

void TfMain::InitClick()
{
    if (dialogs.ask(QStringLiteral("現在の文字の位置や装飾などを既定値として保存してもよいですか"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Writes the default layout, which InitRetClick() reads back; the layout in use at closing
    // goes to a different file.
    if (!SaveLayoutFile(AppPaths::ProgramFile(kDefaultLayoutFile), layout_))
        dialogs.error(QStringLiteral("既定の書式( %1 )を保存できませんでした。").arg(kDefaultLayoutFile));
}

void TfMain::InitRetClick()
{
    if (dialogs.ask(QStringLiteral("文字の位置や装飾などを既定値に戻してもよいですか"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    LoadLayoutFile(AppPaths::ProgramFile(kDefaultLayoutFile), layout_);
    ApplyLayout();
}

// Frame sizes are known only once the window is shown, so the position is checked here and not in
// FormCreate().
void TfMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    const QRect placed = KeepOnDesktop(frameGeometry(), desktopRect());
    // Only the corner is applied. The window's size is fixed, so a size reduced by KeepOnDesktop()
    // is not used.
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
    // Replaces the estimate: a frame 640 high around a client of 560 gives 80.
    MainNonClientHeight = frameGeometry().height() - client_->height();
}

void TfMain::closeEvent(QCloseEvent* event)
{
    // The dialogs below run their own event loops, so a second close can arrive while one is open.
    // It is accepted at once, without saving again.
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    ControlsToSettings();
    if (ini_.LastFile.isEmpty())
        ini_.LastFile = dialogs.saveFileName();
    // Names are never dropped silently: a save that fails asks for another place.
    while (!ini_.LastFile.isEmpty() && saveDataFileChecked() == SaveOutcome::Failed) {
        const QString other = dialogs.saveFileName();
        // Cancelling here gives up on the data file; the settings and the layout are still written
        // and the window closes.
        if (other.isEmpty())
            break;
        ini_.LastFile = other;
    }
    SaveSettings(ini_, pos(), AppPaths::SettingsFile());
    SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_);
    event->accept();
}
