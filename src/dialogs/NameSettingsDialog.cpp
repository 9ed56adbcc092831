/*
 * Lets the teacher set the numbers and names of the posts, the printed name of the special-support
 * class and the background picture. The background is stored and reloaded at once, so Cancel does
 * not take it back, while everything else waits in the fields until accept(). The settings page is
 * built first because its count spin boxes drive the row counts of the two name grids. The edit
 * for the background shows a shortened path fitted to its width, so the real path is always taken
 * from the settings and not from the edit.
 */
#include "dialogs/NameSettingsDialog.h"

#include "data/AppPaths.h"
#include "data/FramePictures.h"
#include "graphics/Pictures.h"
#include "graphics/VectorPicture.h"
#include "widgets/CompositionGuard.h"
#include "widgets/DialogFont.h"
#include "widgets/FieldText.h"
#include "widgets/Icons.h"
#include "widgets/LayOutNow.h"
#include "widgets/NumberField.h"
#include "widgets/Prompts.h"
#include "widgets/ReadOnlyField.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tsubasa {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The part of path that names where it starts: "C:\", "/", "\\" (a network
// share), or nothing for a relative path.
int rootLength(const QString& path)
{
    // Gives 3 for "C:\a", 2 for "\\server\a", 1 for "/a" and 0 for "a/b". The double separator has
    // to be tested before the single one, which would match it as well.
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') && isSeparator(path.at(2)))
        return 3;
    if (path.size() >= 2 && isSeparator(path.at(0)) && isSeparator(path.at(1)))
        return 2;
    if (!path.isEmpty() && isSeparator(path.at(0)))
        return 1;
    return 0;
}

// Names of the picture files the program draws, for the picture dialog.
QStringList pictureFilters()
{
    return {QStringLiteral("画像ファイル (*.bmp *.dib *.jpg *.jpeg *.jpe *.gif *.png *.ico *.svg)"),
            QStringLiteral("ビットマップ (*.bmp *.dib)"),
            QStringLiteral("JPEG (*.jpg *.jpeg *.jpe)"),
            QStringLiteral("GIF (*.gif)"),
            QStringLiteral("PNG (*.png)"),
            QStringLiteral("アイコン (*.ico)"),
            QStringLiteral("SVG (*.svg)"),
            QStringLiteral("すべてのファイル (*)")};
}

// Cell editors of the post-name grids refuse commas and line breaks.
class PostNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The check works while the user types; a name put in by code does not pass through it, so
        // cellText() cleans the text again.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            RefuseFieldBreaks(edit);
        return editor;
    }
};

// Writes the text of an editor still open on the grid into its cell.
void commitOpenEditor(QTableWidget* grid)
{
    // The cell keeps its old text until the delegate writes the editor's into it, so without this
    // a name still being typed would be lost on OK. When no editor is open nothing happens.
    const QModelIndex index = grid->currentIndex();
    if (QWidget* editor = index.isValid() ? grid->indexWidget(index) : nullptr)
        grid->itemDelegate()->setModelData(editor, grid->model(), index);
}

QString cellText(const QTableWidget* grid, int row)
{
    // A row added by raising the count has no item until something is entered there; it counts as
    // an empty name.
    const QTableWidgetItem* item = grid->item(row, 0);
    return item ? WithoutFieldBreaks(item->text()) : QString();
}

} // namespace

// Drops folders from the front until the path fits: "C:\docs\pics\a.png" becomes
// "C:\...\pics\a.png", then "C:\...\a.png", then "...\a.png" and at last "a.png". The file name is
// returned whole even when it is wider than the room. Widths come from textWidth, so the function
// needs no font or widget.
QString ShortenedPath(const QString& path, const std::function<int(const QString&)>& textWidth, int available)
{
    const auto fits = [&](const QString& text) { return textWidth(text) <= available; };
    if (fits(path))
        return path;
    const int root = rootLength(path);
    int lastSeparator = int(path.size()) - 1;
    // Stops at the root, whose own separators do not count. For "C:\a.png" it ends at 2, below the
    // root length of 3, which means there is no folder to drop and only the file name is returned.
    while (lastSeparator >= root && !isSeparator(path.at(lastSeparator)))
        --lastSeparator;
    const QString file = path.mid(lastSeparator + 1);
    if (lastSeparator < root)
        return file;
    // The path's own separator is used both to split it and to join it again, so the result keeps
    // the path's style.
    const QChar separator = path.at(lastSeparator);
    const QStringList folders = path.mid(root, lastSeparator - root).split(separator, Qt::SkipEmptyParts);
    // The last round drops every folder and leaves the root, the dots and the file name.
    for (int dropped = 1; dropped <= folders.size(); ++dropped) {
        QString shortened = path.left(root) + kEllipsis;
        for (int i = dropped; i < folders.size(); ++i)
            shortened += separator + folders.at(i);
        shortened += separator + file;
        if (fits(shortened))
            return shortened;
    }
    const QString withoutRoot = kEllipsis + separator + file;
    return fits(withoutRoot) ? withoutRoot : file;
}

NameSettingsDialog::NameSettingsDialog(NameSettingsContext context, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ctx_(std::move(context))
    , prompts_(prompts)
{
    // build() reads the context, which by now has been moved into ctx_; the parameter must not be
    // used any more.
    build();
    move(ctx_.designerPos.x() + 20, ctx_.designerPos.y() + ctx_.nonClientHeight);
}

void NameSettingsDialog::build()
{
    setWindowTitle(QStringLiteral("名称設定"));
    setFont(PixelFont(12));

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Creates the count spin boxes, so it has to run before they are connected to the grids below.
    pages->addTab(buildSettingsPage(), QStringLiteral("設定"));
    committeeNamesGrid = buildNamesGrid("committeeNamesGrid", ctx_.ini.CommitteePostCount, ctx_.ini.CommitteePostName);
    councilNamesGrid = buildNamesGrid("councilNamesGrid", ctx_.ini.CouncilPostCount, ctx_.ini.CouncilPostName);
    pages->addTab(committeeNamesGrid, QStringLiteral("委員"));
    pages->addTab(councilNamesGrid, QStringLiteral("生徒会"));
    pages->setCurrentIndex(0);

    // The grids follow the counts at once, before OK.
    connect(committeeCountSpin, qOverload<int>(&QSpinBox::valueChanged), committeeNamesGrid,
            &QTableWidget::setRowCount);
    connect(councilCountSpin, qOverload<int>(&QSpinBox::valueChanged), councilNamesGrid, &QTableWidget::setRowCount);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setMinimumWidth(75);
    ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setMinimumWidth(75);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // Fixes the dialog to the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutNow(this);
    // A composition open when the teacher turns to another page, or leaves
    // the dialog, stays in the field or cell it was typed in.
    GuardCompositions(this);
}

QWidget* NameSettingsDialog::buildSettingsPage()
{
    auto* page = new QWidget(this);
    page->setMinimumSize(200, 250);
    auto addLabel = [page](const QString& text, int pixelSize) {
        auto* label = new QLabel(text, page);
        label->setFont(PixelFont(pixelSize));
        return label;
    };
    auto addCountSpin = [page](const char* name, int value) {
        auto* spin = new QSpinBox(page);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setFont(PixelFont(16));
        // The range keeps the counts within the arrays of post names, which accept() indexes by
        // row.
        spin->setRange(1, kMaxPosts);
        spin->setValue(value);
        AcceptWideDigits(spin);
        return spin;
    };
    auto* counts = new QGridLayout;
    counts->setContentsMargins(29, 0, 0, 0);
    counts->setHorizontalSpacing(12);
    counts->setVerticalSpacing(6);
    counts->setColumnStretch(2, 1);
    counts->addWidget(addLabel(QStringLiteral("学級委員"), 16), 0, 0);
    committeeCountSpin = addCountSpin("committeeCountSpin", ctx_.ini.CommitteePostCount);
    counts->addWidget(committeeCountSpin, 0, 1);
    counts->addWidget(addLabel(QStringLiteral("生徒会役員"), 16), 1, 0);
    councilCountSpin = addCountSpin("councilCountSpin", ctx_.ini.CouncilPostCount);
    counts->addWidget(councilCountSpin, 1, 1);

    // This text is set by code and so passes the check for commas unseen; accept() cleans it
    // before storing it.
    specialClassNameEdit = new QLineEdit(ctx_.ini.SpecialClassName, page);
    specialClassNameEdit->setObjectName(QStringLiteral("specialClassNameEdit"));
    specialClassNameEdit->setPlaceholderText(QStringLiteral("通称名を入れてください"));
    RefuseFieldBreaks(specialClassNameEdit);

    backgroundEdit = new QLineEdit(page);
    backgroundEdit->setObjectName(QStringLiteral("backgroundEdit"));
    MakeReadOnly(backgroundEdit);
    backgroundEdit->setPlaceholderText(QStringLiteral("背景画像を指定できます"));
    // The path is shortened to the room the layout gives the edit.
    backgroundEdit->installEventFilter(this);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(3, 22, 3, 8);
    layout->setSpacing(2);
    layout->addLayout(counts);
    layout->addSpacing(30);
    layout->addWidget(addLabel(QStringLiteral("特別支援学級の印刷名"), 13));
    layout->addWidget(specialClassNameEdit);
    layout->addSpacing(14);
    layout->addWidget(addLabel(QStringLiteral("背景画像の指定"), 13));
    layout->addWidget(backgroundEdit);
    layout->addStretch(1);

    backgroundMenu = new QMenu(this);
    // The program's own certificate frames come first.
    for (const FramePicture& frame : InstalledFramePictures()) {
        QAction* action = backgroundMenu->addAction(frame.Caption);
        action->setObjectName(frame.Portrait ? QStringLiteral("portraitFrameAction")
                                             : QStringLiteral("landscapeFrameAction"));
        // The path is copied into the lambda, as the frame is only a loop variable.
        connect(action, &QAction::triggered, this, [this, path = frame.Path] { takeBackground(path); });
    }
    // With no frames installed, the menu would otherwise start with a separator.
    if (!backgroundMenu->isEmpty())
        backgroundMenu->addSeparator();
    choosePictureAction = backgroundMenu->addAction(ThemedIcon(QStringLiteral("document-open")),
                                                    QStringLiteral("画像ファイル指定"));
    choosePictureAction->setObjectName(QStringLiteral("choosePictureAction"));
    removePictureAction = backgroundMenu->addAction(ThemedIcon(QStringLiteral("edit-delete")),
                                                    QStringLiteral("画像ファイル削除"));
    removePictureAction->setObjectName(QStringLiteral("removePictureAction"));
    connect(choosePictureAction, &QAction::triggered, this, &NameSettingsDialog::chooseBackground);
    connect(removePictureAction, &QAction::triggered, this, &NameSettingsDialog::removeBackground);

    backgroundMenuAction = backgroundEdit->addAction(ThemedIcon(QStringLiteral("go-down")),
                                                     QLineEdit::TrailingPosition);
    backgroundMenuAction->setObjectName(QStringLiteral("backgroundMenuAction"));
    connect(backgroundMenuAction, &QAction::triggered, this, [this] {
        // Opens the menu under the edit with their right edges in line: for an edit 190 wide and a
        // menu 120 wide, the menu starts 70 pixels from the edit's left.
        backgroundMenu->popup(backgroundEdit->mapToGlobal(QPoint(backgroundEdit->width(), backgroundEdit->height()))
                              - QPoint(backgroundMenu->sizeHint().width(), 0));
    });
    // The edit does not have its final width yet; the resize that the layout brings shortens the
    // path again through eventFilter().
    showBackgroundPath();
    return page;
}

bool NameSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event is watched, not taken: it goes on to the edit as usual. Setting the text does not
    // change the edit's size, so this does not call itself again.
    if (watched == backgroundEdit && event->type() == QEvent::Resize)
        showBackgroundPath();
    return QDialog::eventFilter(watched, event);
}

QTableWidget* NameSettingsDialog::buildNamesGrid(const char* name, int rows,
                                                 const std::array<QString, kMaxPosts>& names)
{
    // The count comes from the settings and is bounded here, since it is also the limit of the
    // index into names below.
    auto* grid = new QTableWidget(qBound(0, rows, kMaxPosts), 1, this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setFont(PixelFont(19));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selecting a cell is enough to open its editor, so one is often still open when OK is
    // pressed; accept() has to deal with it.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The grid does not take ownership of a delegate, so the delegate gets the grid as its parent.
    grid->setItemDelegate(new PostNameDelegate(grid));
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setItem(row, 0, new QTableWidgetItem(names[row]));
    return grid;
}

void NameSettingsDialog::showBackgroundPath()
{
    const QString path = QDir::toNativeSeparators(ctx_.ini.BackgroundFile);
    const QFontMetrics metrics(backgroundEdit->font());
    const int frame = backgroundEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Room for the text: the edit less its frame, its inner margins and the
    // menu button at its right end.
    const int room = backgroundEdit->width() - 2 * frame - 4 - (backgroundEdit->height() + 6);
    backgroundEdit->setText(ShortenedPath(
        path, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, room));
    // The tip carries the full path, which the edit may show only in part.
    backgroundEdit->setToolTip(path);
    backgroundEdit->setCursorPosition(0);
}

void NameSettingsDialog::chooseBackground()
{
    const QString& current = ctx_.ini.BackgroundFile;
    const QFileInfo info(current);
    // The folder and the file are tested separately: when the picture has been deleted but its
    // folder is still there, the dialog opens in that folder with no file selected. Without a
    // usable folder it opens in the document folder.
    const QString folder = !current.isEmpty() && QFileInfo(info.absolutePath()).isDir() ? info.absolutePath()
                                                                                        : QString();
    const QString file = !current.isEmpty() && info.isFile() ? info.absoluteFilePath() : QString();
    FileChoice choice;
    choice.caption = QStringLiteral("背景画像の指定");
    choice.folder = folder.isEmpty() ? AppPaths::DocumentFolder(ctx_.ini.LastFile) : folder;
    choice.file = file;
    choice.filters = pictureFilters();
    choice.picturePreview = true;
    const QString chosen = prompts_.chooseFile(this, choice);
    if (!chosen.isEmpty())
        takeBackground(chosen);
}

void NameSettingsDialog::takeBackground(const QString& path)
{
    // A file that gives no picture would leave the certificate without its
    // background: say so and keep the picture in use. A drawing is tried
    // small here; the designer draws it at the size it shows it at.
    const PictureResult picture = LoadBackgroundImage(path, QSize(16, 16));
    // A null image has two causes: when loading failed, the loader's message says why; otherwise
    // the file is reported as not found.
    if (picture.image.isNull()) {
        prompts_.tell(this, windowTitle(),
                      picture.failed
                          ? picture.message
                          : QStringLiteral("画像ファイル( %1 )がありません。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Stored before the callback runs, so that a loader which reads the settings meets the new
    // path. The callback may be unset, and then only the settings and the edit change.
    ctx_.ini.BackgroundFile = QFileInfo(path).absoluteFilePath();
    showBackgroundPath();
    if (ctx_.loadBackground)
        ctx_.loadBackground();
}

// In force at once, like a choice; the callback runs with the path already empty.
void NameSettingsDialog::removeBackground()
{
    ctx_.ini.BackgroundFile.clear();
    showBackgroundPath();
    if (ctx_.loadBackground)
        ctx_.loadBackground();
}

void NameSettingsDialog::accept()
{
    // The order matters: composed text first goes into its field or cell editor, then the open
    // editors go into their cells, and only then are the values read. Both grids are committed,
    // whichever page is in front.
    CommitOpenComposition(this);
    commitOpenEditor(committeeNamesGrid);
    commitOpenEditor(councilNamesGrid);
    IniData& ini = ctx_.ini;
    ini.CommitteePostCount = committeeCountSpin->value();
    ini.CouncilPostCount = councilCountSpin->value();
    ini.SpecialClassName = WithoutFieldBreaks(specialClassNameEdit->text());
    // Only the rows within the new count are written. Names stored past it stay in the settings as
    // they were.
    for (int row = 0; row < ini.CommitteePostCount; ++row)
        ini.CommitteePostName[row] = cellText(committeeNamesGrid, row);
    for (int row = 0; row < ini.CouncilPostCount; ++row)
        ini.CouncilPostName[row] = cellText(councilNamesGrid, row);
    QDialog::accept();
}

} // namespace tsubasa
