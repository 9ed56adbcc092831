#include "data/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tsubasa {

namespace {

QString homeOverride()
{
    return qEnvironmentVariable("TSUBASA_HOME");
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString ensureFolder(const QString& folder)
{
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

} // namespace

namespace AppPaths {

QString ProgramFolder()
{
    const QString home = homeOverride();
    if (!home.isEmpty())
        return ensureFolder(home);
    const QString dir = programDir();
    if (QFileInfo(dir).isWritable() && !QFileInfo(InstalledDataFolder()).isDir())
        return QDir::cleanPath(dir);
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString InstalledDataFolder()
{
    return QDir::cleanPath(QDir(programDir()).filePath(QStringLiteral("../share/tsubasa")));
}

QString ProgramFile(const QString& name)
{
    return QDir(ProgramFolder()).filePath(name);
}

QString ReadOnlyFile(const QString& name)
{
    // TSUBASA_HOME moves what the program writes; what came with the
    // program (the manual, the default layout) stays where it was put.
    QStringList candidates{ProgramFile(name), QDir(programDir()).filePath(name)};
    if (homeOverride().isEmpty())
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
            candidates << QDir(dir).filePath(name);
    candidates << QDir(InstalledDataFolder()).filePath(name);
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    return candidates.first();
}

QString SettingsFile()
{
    return ProgramFile(QStringLiteral("tsubasa.ini"));
}

} // namespace AppPaths

QString AppPaths::DocumentFolder(const QString& dataFile)
{
    if (IsLocalDataFilePath(dataFile)) {
        const QString folder = QFileInfo(dataFile).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    // A file dialog given a folder that does not exist starts in the folder
    // above and offers the missing folder's name ("Documents") as the file name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool IsLocalDataFilePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')))
        return false;
    return QDir::isAbsolutePath(path);
}

} // namespace tsubasa
