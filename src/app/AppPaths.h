#pragma once
// Where the program keeps its files. On Windows everything lay beside the
// program; here that holds when the program's folder is writable (a build
// tree, a portable copy). Otherwise files the program writes go to the
// per-user folders and files it only reads are also looked up in the
// installed data folder. TSUBASA_HOME overrides both (tests use it).
#include <QString>

namespace AppPaths {
// The folder for the settings file, the layout files and new data files.
QString ProgramFolder();
// A file of the program's folder by name ("NowFont.tsb", "stamp.bmp").
QString ProgramFile(const QString& name);
// A file the program only reads ("stamp.bmp", "help.html"): the program's
// folder first, then the installed data folder. Returns the first existing
// path, or ProgramFile(name) when none exists.
QString ReadOnlyFile(const QString& name);
// tsubasa.ini in the program's folder.
QString SettingsFile();
// The folder file dialogs start in: the current data file's folder when it
// exists, otherwise the user's documents folder.
QString DocumentFolder(const QString& dataFile);
} // namespace AppPaths

// True when path can name a data file on this system: an absolute path.
// A settings file brought from Windows names its last file with a drive
// letter and backslashes ("C:\データ\2009年１学期.meb"); such a name, and a
// relative one, would land in whatever folder the program was started from.
bool IsLocalDataFilePath(const QString& path);
