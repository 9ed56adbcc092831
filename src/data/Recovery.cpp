#include "data/Recovery.h"

#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

const QString kSection = QStringLiteral("Recovery");
const QString kFileKey = QStringLiteral("File");

} // namespace

bool WriteRecovery(const QString& folder, const IniData& data, const AppointeeTable& table, QString* error)
{
    const QDir dir(folder);
    if (!WriteFileAtomically(dir.filePath(kRecoveryDataFile), DataFileBytes(data, table), error))
        return false;
    IniFile info;
    info.WriteString(kSection, kFileKey, data.LastFile);
    return info.Save(dir.filePath(kRecoveryInfoFile), error);
}

bool HasRecovery(const QString& folder)
{
    const QDir dir(folder);
    return QFile::exists(dir.filePath(kRecoveryDataFile)) && QFile::exists(dir.filePath(kRecoveryInfoFile));
}

RecoveryResult LoadRecovery(const QString& folder, IniData& data, AppointeeTable& table)
{
    const QDir dir(folder);
    RecoveryResult result;
    IniFile info;
    if (!info.Load(dir.filePath(kRecoveryInfoFile))) {
        result.message = MissingFileMessage(dir.filePath(kRecoveryInfoFile));
        return result;
    }
    IniData loaded = data;
    AppointeeTable names = table;
    loaded.LastFile = dir.filePath(kRecoveryDataFile);
    const DataFileResult read = LoadDataFile(loaded, names);
    if (!read.ok()) {
        result.message = read.message;
        return result;
    }
    result.dataFile = info.ReadString(kSection, kFileKey, QString());
    loaded.LastFile = result.dataFile;
    data = loaded;
    table = names;
    result.ok = true;
    return result;
}

void RemoveRecovery(const QString& folder)
{
    const QDir dir(folder);
    // The .ini first: without it what is left is no recovery.
    QFile::remove(dir.filePath(kRecoveryInfoFile));
    QFile::remove(dir.filePath(kRecoveryDataFile));
}
