#pragma once
// The designer's ファイル menu on the open data file: 新規作成, 開く, 上書き
// 保存, 名前をつけて保存 and 最近使ったファイル, a data file dropped on the
// window, and what a close or a shutdown saves. Unsaved names are asked
// about before another file replaces them, and never dropped silently.
#include <QObject>
#include <QSet>
#include <QString>
class QEvent;
class QMainWindow;
class QMenu;
class QAction;

namespace tsubasa {

class CertificateDocument;
class CertificateModel;
class DesignerSettingsCommands;
class Prompts;
struct CertificateLayout;
struct FileResult;
struct IniData;

class DesignerFileCommands : public QObject
{
    Q_OBJECT
public:
    // The commands of window on document, asking through prompts; the
    // name input pad of settings is closed or finished first.
    DesignerFileCommands(QMainWindow& window, IniData& ini, const CertificateLayout& layout, CertificateModel& model,
                         CertificateDocument& document, const DesignerSettingsCommands& settings, Prompts& prompts);

    bool hasUnsavedChanges();
    void newDataFile();
    void openDataFile();
    // Opens the data file at path as 開く does, for a file named on the
    // command line, dropped on the window or chosen from 最近使ったファイル:
    // unsaved names are asked about first; a file that is missing or cannot
    // be read is told and the names and file shown stay.
    void openDataFileNamed(const QString& path);
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome saveData();
    SaveOutcome saveDataAs();

    // 最近使ったファイル after the entry after in fileMenu, filled each
    // time it opens; the files are noted when one is read or saved.
    void addRecentFilesMenu(QMenu* fileMenu, QAction* after);
    // Tells the user why a data file could not be read, or what of it could not.
    void reportLoad(const FileResult& result);
    // A .meb dragged from a file manager onto any part of the window: true
    // when the event was taken.
    bool takeDataFileDrop(QEvent* event);

    // The window closed by the user: the names saved (asking where when the
    // file has no name yet), the settings and the layout; what found no
    // place stays in the recovery. Once, unless nothing changed since a
    // shutdown save.
    void saveForClose();
    // Logout, shutdown or SIGTERM: saves what has a place without asking
    // anything, and keeps the rest in the recovery for the next start.
    void saveForShutdown();

private:
    void showRecentFiles(QMenu* menu);
    // Asks about unsaved names before another file replaces them; false
    // when the teacher cancelled or the save failed.
    bool settleUnsavedNames();
    // Tells the user what went wrong, or once for each file that it was saved as UTF-8.
    SaveOutcome reportSave(const FileResult& result);
    QString askSaveFileName();
    void tell(const QString& text);

    QMainWindow& window_;
    IniData& ini_;
    const CertificateLayout& layout_;
    CertificateModel& model_;
    CertificateDocument& document_;
    const DesignerSettingsCommands& settings_;
    Prompts& prompts_;
    bool closing_ = false;
    QSet<QString> toldSavedAsUtf8_; // data files the user was told were saved as UTF-8
};

} // namespace tsubasa
