#include "data/Recovery.h"

#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace tsubasa {

namespace {

const QString kSection = QStringLiteral("Recovery");
const QString kFileKey = QStringLiteral("File");

} // namespace

FileResult WriteRecovery(const QString& folder, const IniData& data, const AppointeeTable& table)
{
    const QDir dir(folder);
    if (FileResult names = WriteFileAtomically(dir.filePath(kRecoveryDataFile), DataFileBytes(data, table)); !names)
        return names;
    IniFile info;
    info.WriteString(kSection, kFileKey, data.LastFile);
    return info.Save(dir.filePath(kRecoveryInfoFile));
}

bool HasRecovery(const QString& folder)
{
    const QDir dir(folder);
    return QFile::exists(dir.filePath(kRecoveryDataFile)) && QFile::exists(dir.filePath(kRecoveryInfoFile));
}

FileResult LoadRecovery(const QString& folder, IniData& data, AppointeeTable& table)
{
    const QDir dir(folder);
    IniFile info;
    const QString infoPath = dir.filePath(kRecoveryInfoFile);
    if (FileResult read = info.Load(infoPath); !read) {
        read.message = MissingFileMessage(infoPath);
        return read;
    }
    IniData loaded = data;
    AppointeeTable names = table;
    loaded.LastFile = dir.filePath(kRecoveryDataFile);
    FileResult result = LoadDataFile(loaded, names);
    if (!result)
        return result;
    loaded.LastFile = info.ReadString(kSection, kFileKey, QString());
    data = loaded;
    table = names;
    return result;
}

void RemoveRecovery(const QString& folder)
{
    const QDir dir(folder);
    // The .ini first: without it what is left is no recovery.
    QFile::remove(dir.filePath(kRecoveryInfoFile));
    QFile::remove(dir.filePath(kRecoveryDataFile));
}

} // namespace tsubasa
