#include "document/CertificateDocument.h"

#include "data/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace tsubasa {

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

QString TermForFileName(const QString& shownTerm, const QDate& today)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString term;
    for (const QChar c : shownTerm)
        term += c.category() == QChar::Other_Control || refused.contains(c) ? QChar(u'_') : c;
    term = term.trimmed();
    return term.isEmpty() ? TermForMonth(today.month()) : term;
}

CertificateDocument::CertificateDocument(IniData& ini, AppointeeTable& table, QString folder, QObject* parent)
    : QObject(parent)
    , ini_(ini)
    , table_(table)
    , folder_(std::move(folder))
{
    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setInterval(kAutosaveInterval);
    connect(autosaveTimer_, &QTimer::timeout, this, &CertificateDocument::autosave);
    editAutosaveTimer_ = new QTimer(this);
    editAutosaveTimer_->setSingleShot(true);
    editAutosaveTimer_->setInterval(kAutosaveDelay);
    connect(editAutosaveTimer_, &QTimer::timeout, this, &CertificateDocument::autosave);
}

CertificateDocument::~CertificateDocument() = default;

void CertificateDocument::setControls(Controls controls)
{
    controls_ = std::move(controls);
}

QString CertificateDocument::fileName() const
{
    return ini_.LastFile;
}

IniData CertificateDocument::shownSettings() const
{
    IniData shown = ini_;
    if (controls_.copyInto)
        controls_.copyInto(shown);
    return shown;
}

QByteArray CertificateDocument::shownState() const
{
    return DataFileBytes(shownSettings(), table_);
}

void CertificateDocument::takeControls()
{
    if (controls_.finishEditing)
        controls_.finishEditing();
    if (controls_.copyInto)
        controls_.copyInto(ini_);
}

void CertificateDocument::setFileName(const QString& path)
{
    const QString before = ini_.LastFile;
    ini_.LastFile = path;
    noteFileNameFrom(before);
}

void CertificateDocument::noteFileNameFrom(const QString& before)
{
    if (ini_.LastFile != before)
        Q_EMIT fileNameChanged(ini_.LastFile);
}

void CertificateDocument::updateModified(const QByteArray& state)
{
    const bool modified = state != savedState_;
    if (modified == modified_)
        return;
    modified_ = modified;
    Q_EMIT modifiedChanged(modified_);
}

bool CertificateDocument::isModified()
{
    updateModified(shownState());
    return modified_;
}

void CertificateDocument::markSaved()
{
    savedState_ = shownState();
    updateModified(savedState_);
}

FileResult CertificateDocument::load()
{
    const QString before = ini_.LastFile;
    // The labels may hold texts edited on screen: keep them through the reload.
    takeControls();
    const FileResult result = LoadDataFile(ini_, table_);
    if (result.ok() && controls_.show)
        controls_.show();
    noteFileNameFrom(before);
    return result;
}

FileResult CertificateDocument::open(const QString& path)
{
    const QString before = ini_.LastFile;
    takeControls();
    ini_.LastFile = path;
    const FileResult result = LoadDataFile(ini_, table_);
    if (!result) {
        // The reader changed nothing but the name; the file open before
        // stays the one a save writes.
        ini_.LastFile = before;
        return result;
    }
    if (controls_.show)
        controls_.show();
    noteFileNameFrom(before);
    markSaved();
    return result;
}

void CertificateDocument::newFile(const QDate& today)
{
    const QString term = TermForFileName(shownSettings().Term, today);
    table_.Clear();
    setFileName(NewDataFileName(folder_, today, term));
    markSaved();
}

FileResult CertificateDocument::save()
{
    takeControls();
    const FileResult result = SaveDataFile(ini_, table_);
    if (result.ok())
        markSaved();
    return result;
}

FileResult CertificateDocument::saveAs(const QString& path)
{
    setFileName(path);
    return save();
}

void CertificateDocument::startAutosave()
{
    autosaving_ = true;
    autosaveTimer_->start();
}

void CertificateDocument::stopAutosave()
{
    autosaveTimer_->stop();
    editAutosaveTimer_->stop();
}

void CertificateDocument::noteEdit()
{
    // Not restarted by the next edit: a teacher typing on and on still has
    // her names in the recovery file within the delay.
    if (autosaving_ && !editAutosaveTimer_->isActive())
        editAutosaveTimer_->start();
}

void CertificateDocument::autosave()
{
    editAutosaveTimer_->stop();
    const QByteArray state = shownState();
    updateModified(state);
    if (state == savedState_) {
        if (!lastRecovery_.isEmpty()) {
            RemoveRecovery(folder_);
            lastRecovery_.clear();
        }
        return;
    }
    if (state == lastRecovery_)
        return;
    if (writeRecovery())
        lastRecovery_ = state;
}

bool CertificateDocument::hasRecovery() const
{
    return HasRecovery(folder_);
}

void CertificateDocument::discardRecovery()
{
    RemoveRecovery(folder_);
}

FileResult CertificateDocument::restoreRecovery()
{
    const QString before = ini_.LastFile;
    const FileResult result = LoadRecovery(folder_, ini_, table_);
    if (!result)
        return result;
    // The names are back but not yet in their data file: the recovery stays
    // until they are saved.
    if (controls_.show)
        controls_.show();
    noteFileNameFrom(before);
    lastRecovery_ = shownState();
    updateModified(lastRecovery_);
    return result;
}

void CertificateDocument::settleRecovery()
{
    if (!isModified()) {
        RemoveRecovery(folder_);
        return;
    }
    writeRecovery();
}

bool CertificateDocument::writeRecovery()
{
    // Nobody is asked about the recovery file: a failure only goes to the
    // log, and the next autosave tries again.
    const FileResult written = WriteRecovery(folder_, shownSettings(), table_);
    if (!written)
        qCWarning(lcFiles).noquote() << "recovery file not written:" << written.path << written.message;
    return written.ok();
}

void CertificateDocument::saveForShutdown()
{
    takeControls();
    // As at a normal close, a named data file is always written.
    if (!ini_.LastFile.isEmpty()) {
        const FileResult saved = SaveDataFile(ini_, table_);
        if (saved)
            markSaved();
        else
            qCWarning(lcFiles).noquote() << "data file not saved at shutdown:" << saved.path << saved.message;
    }
    settleRecovery();
    shutdownState_ = shownState();
}

bool CertificateDocument::unchangedSinceShutdownSave()
{
    return !shutdownState_.isEmpty() && shownState() == shutdownState_;
}

} // namespace tsubasa
