#pragma once
// Where the program keeps its files. On Windows everything lay beside the
// program; here that holds when the program's folder is writable and the
// program is not installed (a build tree, a portable copy). An installed
// program (one with its data folder ../share/tsubasa beside its bin folder)
// or one in a folder it cannot write keeps the files it writes in the
// per-user data folder, and looks up the files it only reads (the manual,
// the default layout) in the installed data folder too. TSUBASA_HOME
// overrides where it writes (tests use it).
#include <QString>

namespace tsubasa {

// The seal's picture, a file the program only reads.
inline const QString kSealFileName = QStringLiteral("stamp.bmp");

namespace AppPaths {
// The folder for the settings file, the layout files and new data files.
QString ProgramFolder();
// The installed data folder: ../share/tsubasa beside the program's folder.
QString InstalledDataFolder();
// A file of the program's folder by name ("NowFont.tsb", "stamp.bmp").
QString ProgramFile(const QString& name);
// A file the program only reads ("stamp.bmp", "help.html", "IniFont.tsb"):
// the program's folder first, then the executable's folder and the installed
// data folder (also under TSUBASA_HOME). Returns the first existing path, or
// ProgramFile(name) when none exists.
QString ReadOnlyFile(const QString& name);
// tsubasa.ini in the program's folder.
QString SettingsFile();
// The folder file dialogs start in: the current data file's folder when it
// exists, otherwise the user's documents folder when it exists, otherwise
// the home folder.
QString DocumentFolder(const QString& dataFile);
} // namespace AppPaths

// True when path can name a data file on this system: an absolute path.
// A settings file brought from Windows names its last file with a drive
// letter and backslashes ("C:\データ\2009年１学期.meb"); such a name, and a
// relative one, would land in whatever folder the program was started from.
bool IsLocalDataFilePath(const QString& path);

} // namespace tsubasa
