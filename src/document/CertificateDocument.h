#pragma once
// The open data file and the files the certificate is kept in: the data
// file's name (the settings' LastFile), whether the names, term, texts or
// date differ from the file as last saved or loaded, new/open/save/save-as,
// the autosave of the whole certificate into the recovery, the recovery
// offered at the next start, and the save at shutdown. No dialogs: each
// operation returns what happened and the window tells the user.
//
// The document reads and writes the certificate model it is given; the
// model announces every change, so nothing here looks at a window.
#include "data/Recovery.h"
#include "document/CertificateModel.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>

class QTimer;

namespace tsubasa {

// A change reaches the recovery within kAutosaveDelay.
constexpr int kAutosaveDelay = 500; // ms

// The term a month falls in: 1-3 ３学期, 4-7 １学期, 8-12 ２学期.
QString TermForMonth(int month);

// folder/yyyy年term.meb, or with "(2)", "(3)" … before ".meb" when that
// file exists, so a new file never replaces an old one.
QString NewDataFileName(const QString& folder, const QDate& today, const QString& term);

// The term as part of a file name: the shown term without what a file name
// cannot hold (folder separators, control characters, the characters
// Windows refuses) and without blanks at its ends; the term of today's month
// when nothing is left.
QString TermForFileName(const QString& shownTerm, const QDate& today);

class CertificateDocument : public QObject
{
    Q_OBJECT
public:
    // folder holds the recovery and new data files; settingsFile is the
    // settings file the recovery's settings are written as (by default
    // "tsubasa.ini" in folder).
    CertificateDocument(CertificateModel& model, QString folder, QString settingsFile = QString(),
                        QObject* parent = nullptr);
    ~CertificateDocument() override;

    // The data file's path (the settings' LastFile); empty when there is none.
    QString fileName() const;

    // Whether the names, term, texts or date differ from the data file as
    // last saved or loaded.
    bool isModified();
    // What is in the model now counts as saved in the data file.
    void markSaved();
    // What is in the model now is what the settings and layout files hold
    // (read at the start, written at a close).
    void markSettled();

    // Reads the named data file. On success the model has the file.
    FileResult load();
    // Reads the data file at path and makes it the current one. A file that
    // is missing or cannot be read changes nothing: the file open before,
    // its name, names and settings stay as they were.
    FileResult open(const QString& path);
    // Blanks every name and names a new file after today's year and the
    // term, in the folder, one that does not exist yet.
    void newFile(const QDate& today);
    // Writes the data file (which must be named).
    FileResult save();
    // Names path the data file and writes it; the name stays when writing fails.
    FileResult saveAs(const QString& path);

    // Autosave: from start on, kAutosaveDelay after a change of the model
    // (or an edit reported with noteEdit), what is unsaved goes to the
    // recovery; once all is saved and settled the recovery goes away.
    void startAutosave();
    void stopAutosave();
    void noteEdit();
    void autosave();

    // The recovery left by a run that ended without saving.
    bool hasRecovery() const;
    // Whether it holds the whole certificate, not only names.
    bool recoveryHoldsCertificate() const;
    void discardRecovery();
    // Reads it back into the model (the names stay unsaved, so the recovery
    // stays too until everything is saved).
    FileResult restoreRecovery();
    // At the end of a run: what is unsaved goes to the recovery, else it is removed.
    void settleRecovery();

    // Logout, shutdown or SIGTERM: nobody is there to answer, so a named
    // file is written and what has no place stays in the recovery.
    void saveForShutdown();
    // Whether nothing changed since the last saveForShutdown.
    bool unchangedSinceShutdownSave();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& fileName);

private:
    QByteArray dataState() const;
    QByteArray settingsState() const;
    QByteArray layoutState() const;
    bool needsRecovery();
    void setFileName(const QString& path);
    void noteFileNameFrom(const QString& before);
    void updateModified(const QByteArray& state);
    void noteLoaded();
    bool writeRecovery();

    CertificateModel& model_;
    IniData& ini_;
    AppointeeTable& table_;
    const QString folder_;
    const QString settingsFile_;
    QTimer* autosaveTimer_ = nullptr;
    bool autosaving_ = false;
    bool modified_ = false;
    QByteArray savedState_;    // the data file as last saved or loaded
    IniData settledSettings_;  // the settings file as last read or written
    QByteArray settledLayout_; // the layout file as last read or written
    QByteArray lastRecovery_;  // as last written to the recovery
    QByteArray shutdownState_; // as saved by the last shutdown save
};

} // namespace tsubasa
