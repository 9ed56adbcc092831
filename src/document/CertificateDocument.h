#pragma once
// The open data file: its name (the settings' LastFile), whether what is
// shown differs from what was last saved or loaded, new/open/save/save-as,
// the autosave into the recovery file, the recovery offered at the next
// start, and the save at shutdown. No dialogs: each operation returns what
// happened and the window tells the user.
//
// The document works on the settings and the names table it is given. The
// window's own controls (term, date, the texts edited on the certificate)
// belong to the file too: the window lends them through Controls.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/Recovery.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace tsubasa {

// A changed name reaches the recovery file within kAutosaveDelay; the
// designer's texts and date are looked at every kAutosaveInterval.
constexpr int kAutosaveDelay = 500;     // ms
constexpr int kAutosaveInterval = 1500; // ms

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
    // What a window shows of the file besides the names table. Each one
    // left empty does nothing.
    struct Controls {
        // Finishes an edit still in progress on the window (text typed over
        // a label), before the file is saved or loaded.
        std::function<void()> finishEditing;
        // The shown term, texts and date into data, without changing the window.
        std::function<void(IniData& data)> copyInto;
        // The settings onto the window, after a load or a recovery.
        std::function<void()> show;
    };

    // folder holds the recovery file and new data files.
    CertificateDocument(IniData& ini, AppointeeTable& table, QString folder, QObject* parent = nullptr);
    ~CertificateDocument() override;

    void setControls(Controls controls);

    // The data file's path (the settings' LastFile); empty when there is none.
    QString fileName() const;

    // Whether the names, term, texts or date shown differ from the file as
    // last saved or loaded. Looking updates the state modifiedChanged reports.
    bool isModified();
    // What is shown now counts as saved.
    void markSaved();

    // Reads the named data file; the window's texts edited on screen are
    // kept through the reload. On success the window is shown the file.
    FileResult load();
    // Reads the data file at path and makes it the current one. A file that
    // is missing or cannot be read changes nothing: the file open before,
    // its name, names and settings stay as they were.
    FileResult open(const QString& path);
    // Blanks every name and names a new file after today's year and the term
    // shown, in the folder, one that does not exist yet.
    void newFile(const QDate& today);
    // Writes the shown state to the named file (which must be named).
    FileResult save();
    // Names path the data file and writes it; the name stays when writing fails.
    FileResult saveAs(const QString& path);

    // Autosave: from start on, every kAutosaveInterval and kAutosaveDelay
    // after an edit reported with noteEdit, what is unsaved goes to the
    // recovery file; once all is saved the recovery file goes away.
    void startAutosave();
    void stopAutosave();
    void noteEdit();
    void autosave();

    // The recovery left by a run that ended without saving.
    bool hasRecovery() const;
    void discardRecovery();
    // Reads it back (the names stay unsaved, so the recovery stays too until
    // they are saved); on success the window is shown it.
    FileResult restoreRecovery();
    // At the end of a run: unsaved names go to the recovery file, else it is removed.
    void settleRecovery();

    // Logout, shutdown or SIGTERM: nobody is there to answer, so a named
    // file is written and what has no place stays in the recovery file.
    void saveForShutdown();
    // Whether nothing changed since the last saveForShutdown.
    bool unchangedSinceShutdownSave();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& fileName);

private:
    IniData shownSettings() const; // the settings with the window's controls copied in
    QByteArray shownState() const;
    void takeControls();
    void setFileName(const QString& path);
    void noteFileNameFrom(const QString& before);
    void updateModified(const QByteArray& state);
    bool writeRecovery();

    IniData& ini_;
    AppointeeTable& table_;
    const QString folder_;
    Controls controls_;
    QTimer* autosaveTimer_ = nullptr;
    QTimer* editAutosaveTimer_ = nullptr;
    bool autosaving_ = false;
    bool modified_ = false;
    QByteArray savedState_;    // names and texts as last saved or loaded
    QByteArray lastRecovery_;  // as last written to the recovery file
    QByteArray shutdownState_; // as saved by the last shutdown save
};

} // namespace tsubasa
