#include "designer/DesignerFileCommands.h"

#include "data/AppPaths.h"
#include "data/IniData.h"
#include "data/Logging.h"
#include "data/Product.h"
#include "designer/DesignerSettingsCommands.h"
#include "document/CertificateDocument.h"
#include "document/CertificateModel.h"
#include "entry/NameInputPad.h"
#include "layout/LayoutFile.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace tsubasa {

namespace {

const QString kDataFileFilter = QStringLiteral("認証状データファイル(*.meb)");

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

DesignerFileCommands::DesignerFileCommands(QMainWindow& window, IniData& ini, const CertificateLayout& layout,
                                           CertificateModel& model, CertificateDocument& document,
                                           const DesignerSettingsCommands& settings, Prompts& prompts)
    : QObject(&window)
    , window_(window)
    , ini_(ini)
    , layout_(layout)
    , model_(model)
    , document_(document)
    , settings_(settings)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("fileCommands"));
}

QString DesignerFileCommands::askSaveFileName()
{
    FileChoice choice;
    choice.mode = FileChoice::Mode::Save;
    choice.caption = QStringLiteral("名前をつけて保存");
    choice.folder = AppPaths::DocumentFolder(ini_.LastFile);
    if (IsLocalDataFilePath(ini_.LastFile))
        choice.folder = QDir(choice.folder).filePath(QFileInfo(ini_.LastFile).fileName());
    choice.filters = {kDataFileFilter};
    choice.defaultSuffix = QStringLiteral("meb");
    return prompts_.chooseFile(&window_, choice);
}

void DesignerFileCommands::tell(const QString& text)
{
    prompts_.tell(&window_, AppTitle, text);
}

void DesignerFileCommands::reportLoad(const FileResult& result)
{
    if (!result.ok()) {
        tell(result.message);
        return;
    }
    NoteRecentFile(ini_.RecentFiles, document_.fileName());
    if (!result.warning.isEmpty())
        tell(result.warning);
}

bool DesignerFileCommands::hasUnsavedChanges()
{
    return document_.isModified();
}

DesignerFileCommands::SaveOutcome DesignerFileCommands::reportSave(const FileResult& result)
{
    if (!result.ok()) {
        tell(result.message);
        return SaveOutcome::Failed;
    }
    NoteRecentFile(ini_.RecentFiles, document_.fileName());
    // Saved as UTF-8: said once for each file in a session.
    if (!result.warning.isEmpty() && !toldSavedAsUtf8_.contains(document_.fileName())) {
        toldSavedAsUtf8_.insert(document_.fileName());
        tell(result.warning);
    }
    return SaveOutcome::Saved;
}

DesignerFileCommands::SaveOutcome DesignerFileCommands::saveData()
{
    if (document_.fileName().isEmpty())
        return saveDataAs();
    return reportSave(document_.save());
}

DesignerFileCommands::SaveOutcome DesignerFileCommands::saveDataAs()
{
    const QString path = askSaveFileName();
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    return reportSave(document_.saveAs(path));
}

void DesignerFileCommands::newDataFile()
{
    // A cancelled save lets New go on; a save that failed keeps the names.
    if (saveData() == SaveOutcome::Failed)
        return;
    document_.newFile(prompts_.today());
}

bool DesignerFileCommands::settleUnsavedNames()
{
    if (!hasUnsavedChanges())
        return true;
    const auto answer = prompts_.ask(&window_, AppTitle, QStringLiteral("現在の氏名データを保存しますか"),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || saveData() == SaveOutcome::Saved;
}

void DesignerFileCommands::openDataFile()
{
    if (!settleUnsavedNames())
        return;
    FileChoice choice;
    choice.mode = FileChoice::Mode::OpenAny; // a name typed wrong is told by the reader
    choice.caption = QStringLiteral("開く");
    choice.folder = AppPaths::DocumentFolder(ini_.LastFile);
    choice.filters = {kDataFileFilter};
    choice.defaultSuffix = QStringLiteral("meb");
    const QString path = prompts_.chooseFile(&window_, choice);
    if (path.isEmpty())
        return;
    reportLoad(document_.open(path));
}

void DesignerFileCommands::openDataFileNamed(const QString& path)
{
    if (!settleUnsavedNames())
        return;
    // A file that is missing or cannot be read changes nothing: the document
    // keeps the file it had.
    reportLoad(document_.open(QFileInfo(path).absoluteFilePath()));
}

void DesignerFileCommands::addRecentFilesMenu(QMenu* fileMenu, QAction* after)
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

void DesignerFileCommands::showRecentFiles(QMenu* menu)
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

bool DesignerFileCommands::takeDataFileDrop(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DraggedDataFile(drop->mimeData());
    // While the name input pad is open the names are its own.
    if (path.isEmpty() || settings_.namePad() || closing_)
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened once the drop is over, so that the file manager is not kept
    // waiting while a question is asked.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, path] { openDataFileNamed(path); });
    return true;
}

void DesignerFileCommands::saveForClose()
{
    // After a shutdown save nothing is asked again, unless the user went on
    // working (a logout that was cancelled).
    if (closing_ || document_.unchangedSinceShutdownSave())
        return;
    closing_ = true;
    document_.stopAutosave();
    if (NameInputPad* pad = settings_.namePad())
        pad->close();
    model_.finishEditing();
    QString path = document_.fileName();
    if (path.isEmpty())
        path = askSaveFileName();
    // Names are never dropped silently: a save that fails asks for another place.
    while (!path.isEmpty() && reportSave(document_.saveAs(path)) == SaveOutcome::Failed)
        path = askSaveFileName();
    const bool settingsSaved = SaveSettings(ini_, window_.pos(), AppPaths::SettingsFile()).ok();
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
        document_.markSettled();
    document_.settleRecovery();
}

void DesignerFileCommands::saveForShutdown()
{
    // Nobody is there to answer a question: save what has a place, keep the
    // rest in the recovery file for the next start.
    if (NameInputPad* pad = settings_.namePad())
        pad->finishEditing();
    document_.saveForShutdown();
    bool settled = true;
    for (const FileResult& saved : {SaveSettings(ini_, window_.pos(), AppPaths::SettingsFile()),
                                    SaveLayoutFile(AppPaths::ProgramFile(kNowLayoutFile), layout_)}) {
        if (!saved)
            qCWarning(lcFiles).noquote() << "not saved at shutdown:" << saved.path << saved.message;
        settled = settled && saved.ok();
    }
    if (settled)
        document_.markSettled();
    document_.settleRecovery();
}

} // namespace tsubasa
