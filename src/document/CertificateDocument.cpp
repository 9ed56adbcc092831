/*
 * Tracks how the certificate in the model differs from its files, and moves it between the model,
 * the data file and the recovery. A change signalled by the model updates the modified flag and,
 * while autosaving, starts a one-shot timer; when that fires, needsRecovery() decides whether the
 * recovery is written or removed. Differences are found by comparing serialized bytes and settings
 * with copies kept from the last save or settle, so markSaved() and markSettled() must follow the
 * point where files and model agree. The settings and names are held by reference and shared with
 * the model.
 */
#include "document/CertificateDocument.h"

#include "data/Logging.h"
#include "layout/LayoutFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QTimer>
#include <QUndoStack>

namespace tsubasa {

QString TermForMonth(int month)
{
    if (month <= 3)
        return QStringLiteral("３学期");
    if (month <= 7)
        return QStringLiteral("１学期");
    return QStringLiteral("２学期");
}

// The counter starts at 2: with 2024年１学期.meb and 2024年１学期(2).meb present, the result ends in
// (3).meb. The number is filled into the suffix before it is joined to the stem, so a "%1" in the
// folder or term stays as it is.
QString NewDataFileName(const QString& folder, const QDate& today, const QString& term)
{
    const QString stem = QDir(folder).filePath(QString::number(today.year()) + QStringLiteral("年") + term);
    QString path = stem + QStringLiteral(".meb");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("(%1).meb").arg(n);
    return path;
}

// Each refused or control character becomes "_" before the ends are trimmed: " 1/2 " gives "1_2",
// and a lone "/" gives "_", not the month's term. Only an empty or blank term falls back to the
// month.
QString TermForFileName(const QString& shownTerm, const QDate& today)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString term;
    for (const QChar c : shownTerm)
        term += c.category() == QChar::Other_Control || refused.contains(c) ? QChar(u'_') : c;
    term = term.trimmed();
    return term.isEmpty() ? TermForMonth(today.month()) : term;
}

// folder_ is declared before settingsFile_ and so initialized first; the default settings path
// reads folder_ because the folder parameter has been moved from by then.
CertificateDocument::CertificateDocument(CertificateModel& model, QString folder, QString settingsFile, QObject* parent)
    : QObject(parent)
    , model_(model)
    , ini_(model.ini())
    , table_(model.table())
    , folder_(std::move(folder))
    , settingsFile_(settingsFile.isEmpty() ? QDir(folder_).filePath(QStringLiteral("tsubasa.ini"))
                                           : std::move(settingsFile))
{
    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setSingleShot(true);
    autosaveTimer_->setInterval(kAutosaveDelay);
    connect(autosaveTimer_, &QTimer::timeout, this, &CertificateDocument::autosave);
    connect(&model_, &CertificateModel::changed, this, [this] {
        updateModified(dataState());
        noteEdit();
    });
    // The model as handed over is the first baseline, so a new document starts unmodified and
    // settled.
    savedState_ = dataState();
    markSettled();
}

CertificateDocument::~CertificateDocument() = default;

QString CertificateDocument::fileName() const
{
    return ini_.LastFile;
}

QByteArray CertificateDocument::dataState() const
{
    return DataFileBytes(ini_, table_);
}

QByteArray CertificateDocument::settingsState() const
{
    // Where the windows stand is not part of the certificate.
    return SettingsFileBytes(ini_, QPoint(), settingsFile_);
}

QByteArray CertificateDocument::layoutState() const
{
    return LayoutFileBytes(model_.layout());
}

void CertificateDocument::setFileName(const QString& path)
{
    const QString before = ini_.LastFile;
    ini_.LastFile = path;
    noteFileNameFrom(before);
}

// Callers note the name before they start and compare at the end, so the signal goes out once, and
// only for a real change.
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

// Compares afresh instead of returning the flag, because the settings and names are shared
// references that can change without a signal. It may therefore emit modifiedChanged.
bool CertificateDocument::isModified()
{
    updateModified(dataState());
    return modified_;
}

void CertificateDocument::markSaved()
{
    savedState_ = dataState();
    model_.undoStack()->setClean();
    updateModified(savedState_);
}

void CertificateDocument::markSettled()
{
    settledSettings_ = ini_;
    settledLayout_ = layoutState();
}

bool CertificateDocument::needsRecovery()
{
    if (isModified() || layoutState() != settledLayout_)
        return true;
    // What the data file holds (saved, as it is not modified) comes back
    // from it at the next start; the rest of the certificate only from the
    // settings file.
    IniData fromFiles = settledSettings_;
    // Example: a ClassCount changed from 3 to 4 and saved is copied here, so it makes no
    // difference; a changed BodyText is not copied and still calls for a recovery.
    fromFiles.Term = ini_.Term;
    fromFiles.Year = ini_.Year;
    fromFiles.Month = ini_.Month;
    fromFiles.Day = ini_.Day;
    fromFiles.ClassCount = ini_.ClassCount;
    fromFiles.CommitteePostCount = ini_.CommitteePostCount;
    fromFiles.CouncilPostCount = ini_.CouncilPostCount;
    return DifferingParts(fromFiles, ini_) != CertificateModel::Parts();
}

void CertificateDocument::noteLoaded()
{
    using Part = CertificateModel::Part;
    model_.noteReplaced(Part::Term | Part::Date | Part::Posts | Part::Classes | Part::Names);
}

// Does not call markSaved(), unlike open(), so what was read is still compared with the earlier
// saved state.
FileResult CertificateDocument::load()
{
    const QString before = ini_.LastFile;
    model_.finishEditing();
    const FileResult result = LoadDataFile(ini_, table_);
    if (result.ok())
        noteLoaded();
    noteFileNameFrom(before);
    return result;
}

FileResult CertificateDocument::open(const QString& path)
{
    const QString before = ini_.LastFile;
    model_.finishEditing();
    ini_.LastFile = path;
    const FileResult result = LoadDataFile(ini_, table_);
    if (!result) {
        // The reader changed nothing but the name; the file open before
        // stays the one a save writes.
        ini_.LastFile = before;
        return result;
    }
    noteLoaded();
    noteFileNameFrom(before);
    // Must follow noteLoaded(), which may bring the date into range; the baseline then holds the
    // date as corrected.
    markSaved();
    return result;
}

void CertificateDocument::newFile(const QDate& today)
{
    model_.finishEditing();
    // Uses the term still in the settings; only the names are blanked. The file is named here but
    // not written, and the blank state counts as saved.
    const QString term = TermForFileName(ini_.Term, today);
    table_.Clear();
    setFileName(NewDataFileName(folder_, today, term));
    model_.noteNamesChanged();
    markSaved();
}

FileResult CertificateDocument::save()
{
    // Comes before the write so that whatever it puts into the model is in the file too.
    model_.finishEditing();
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
}

// Drops a pending autosave without writing it; settleRecovery() is what writes unsaved work at the
// end.
void CertificateDocument::stopAutosave()
{
    autosaving_ = false;
    autosaveTimer_->stop();
}

void CertificateDocument::noteEdit()
{
    // Not restarted by the next edit: a teacher typing on and on still has
    // her work in the recovery within the delay.
    if (autosaving_ && !autosaveTimer_->isActive())
        autosaveTimer_->start();
}

void CertificateDocument::autosave()
{
    autosaveTimer_->stop();
    if (!needsRecovery()) {
        // Empty means this run has neither written nor restored a recovery, so one left by an
        // earlier run is not removed here.
        if (!lastRecovery_.isEmpty()) {
            RemoveRecovery(folder_);
            lastRecovery_.clear();
        }
        return;
    }
    const QByteArray state = dataState() + settingsState() + layoutState();
    if (state == lastRecovery_)
        return;
    // The state is remembered only after a successful write; otherwise the next autosave would
    // skip it as already written.
    if (writeRecovery())
        lastRecovery_ = state;
}

bool CertificateDocument::hasRecovery() const
{
    return HasRecovery(folder_);
}

bool CertificateDocument::recoveryHoldsCertificate() const
{
    return RecoveryHoldsCertificate(folder_);
}

void CertificateDocument::discardRecovery()
{
    RemoveRecovery(folder_);
}

FileResult CertificateDocument::restoreRecovery()
{
    const QString before = ini_.LastFile;
    // The layout is read aside first: a recovery that cannot be read whole
    // changes nothing.
    CertificateLayout layout = model_.layout();
    const QString layoutPath = RecoveryLayoutPath(folder_);
    // Without a layout in the recovery, the copy of the present layout is put back unchanged.
    if (!layoutPath.isEmpty()) {
        if (FileResult read = LoadLayoutFile(layoutPath, layout); !read) {
            if (read.message.isEmpty())
                read.message = QStringLiteral("復元するデータ( %1 )を読めませんでした。").arg(kRecoveryLayoutFile);
            return read;
        }
    }
    const FileResult result = LoadRecovery(folder_, ini_, table_);
    if (!result)
        return result;
    model_.layoutToReplace() = layout;
    // What came back is not yet in its files: the recovery stays until it is.
    model_.noteReplaced(CertificateModel::everything());
    noteFileNameFrom(before);
    // Joined in the same order as in autosave(), so the restored state is not written again, yet
    // the recovery can be removed once everything is saved.
    lastRecovery_ = dataState() + settingsState() + layoutState();
    updateModified(dataState());
    return result;
}

// Unlike autosave(), removes the recovery even if this run did not write it, and writes without
// comparing with the last one.
void CertificateDocument::settleRecovery()
{
    if (!needsRecovery()) {
        RemoveRecovery(folder_);
        lastRecovery_.clear();
        return;
    }
    writeRecovery();
}

bool CertificateDocument::writeRecovery()
{
    // Nobody is asked about the recovery: a failure only goes to the log,
    // and the next change tries again.
    const FileResult written = WriteRecovery(folder_, ini_, table_, settingsFile_, layoutState());
    if (!written)
        qCWarning(lcFiles).noquote() << "recovery file not written:" << written.path << written.message;
    return written.ok();
}

void CertificateDocument::saveForShutdown()
{
    model_.finishEditing();
    // As at a normal close, a named data file is always written.
    if (!ini_.LastFile.isEmpty()) {
        const FileResult saved = SaveDataFile(ini_, table_);
        if (saved)
            markSaved();
        else
            qCWarning(lcFiles).noquote() << "data file not saved at shutdown:" << saved.path << saved.message;
    }
    // Runs after the data file is written: a successful save leaves only the settings and layout
    // to judge, while a failed one leaves the data modified and so bound for the recovery.
    settleRecovery();
    shutdownState_ = dataState();
}

bool CertificateDocument::unchangedSinceShutdownSave()
{
    // An empty state means that no shutdown save has happened yet.
    return !shutdownState_.isEmpty() && dataState() == shutdownState_;
}

} // namespace tsubasa
