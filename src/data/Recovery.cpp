/*
 * Writes names, settings and layout as three files, then an info file with a checksum over them,
 * and accepts them later only if the checksum still fits. ReadInfo and WholeSet are the gate for
 * the functions that read a recovery. An info file without a checksum passes too, but then only
 * the names are used. The folder's files are the only state shared between calls.
 */
#include "data/Recovery.h"

#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QStringList>

namespace tsubasa {

namespace {

const QString kSection = QStringLiteral("Recovery");
const QString kFileKey = QStringLiteral("File");
const QString kSetKey = QStringLiteral("Set");

// An unreadable file counts as empty, so a set written with content there no longer matches its
// checksum.
QByteArray Bytes(const QString& path)
{
    QByteArray bytes;
    return ReadWholeFile(path, &bytes) ? bytes : QByteArray();
}

// What ties the files of one recovery together: a checksum of the three
// files' lengths and bytes.
QString SetChecksum(const QByteArray& names, const QByteArray& settings, const QByteArray& layout)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray* part : {&names, &settings, &layout}) {
        // The length marks where each part ends: "ab", "c" is hashed as "2:ab1:c" and "a", "bc" as
        // "1:a2:bc", which would otherwise both be "abc".
        hash.addData(QByteArray::number(part->size()) + ':');
        hash.addData(*part);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString SetChecksumOfFiles(const QDir& dir)
{
    return SetChecksum(Bytes(dir.filePath(kRecoveryDataFile)), Bytes(dir.filePath(kRecoverySettingsFile)),
                       Bytes(dir.filePath(kRecoveryLayoutFile)));
}

// The written set of the recovery: none for names alone, "" when the info
// file cannot be read.
struct Info {
    // Tells an info file without keys from one that could not be loaded; the two strings are empty
    // in both cases.
    bool read = false;
    QString file;
    QString set;
};

Info ReadInfo(const QDir& dir)
{
    IniFile ini;
    if (!ini.Load(dir.filePath(kRecoveryInfoFile)))
        return {};
    return {true, ini.ReadString(kSection, kFileKey, QString()), ini.ReadString(kSection, kSetKey, QString())};
}

bool WholeSet(const QDir& dir, const Info& info)
{
    // An empty set passes unchecked, so callers that need settings or layout must also test that
    // it is not empty.
    return info.set.isEmpty() || info.set == SetChecksumOfFiles(dir);
}

} // namespace

FileResult WriteRecovery(const QString& folder, const IniData& data, const AppointeeTable& table,
                         const QString& settingsFile, const QByteArray& layoutFile)
{
    const QDir dir(folder);
    // The same bytes go to the file and into the checksum, so the two cannot differ through a
    // second conversion.
    const QByteArray names = DataFileBytes(data, table);
    if (FileResult written = WriteFileAtomically(dir.filePath(kRecoveryDataFile), names); !written)
        return written;
    // Where the windows stand is not part of the certificate.
    const QByteArray settings = SettingsFileBytes(data, QPoint(), settingsFile);
    if (FileResult written = WriteFileAtomically(dir.filePath(kRecoverySettingsFile), settings); !written)
        return written;
    if (FileResult written = WriteFileAtomically(dir.filePath(kRecoveryLayoutFile), layoutFile); !written)
        return written;
    // Reached only after all three writes succeeded. Until this save, an earlier checksum stands
    // beside the new files and does not fit if they changed.
    IniFile info;
    info.WriteString(kSection, kFileKey, data.LastFile);
    info.WriteString(kSection, kSetKey, SetChecksum(names, settings, layoutFile));
    return info.Save(dir.filePath(kRecoveryInfoFile));
}

bool HasRecovery(const QString& folder)
{
    const QDir dir(folder);
    // The names file is looked for separately, because WholeSet would accept an info file without
    // a checksum even with no names beside it.
    if (!QFile::exists(dir.filePath(kRecoveryDataFile)) || !QFile::exists(dir.filePath(kRecoveryInfoFile)))
        return false;
    const Info info = ReadInfo(dir);
    return info.read && WholeSet(dir, info);
}

bool RecoveryHoldsCertificate(const QString& folder)
{
    const QDir dir(folder);
    const Info info = ReadInfo(dir);
    return info.read && !info.set.isEmpty() && WholeSet(dir, info);
}

FileResult LoadRecovery(const QString& folder, IniData& data, AppointeeTable& table)
{
    const QDir dir(folder);
    const QString infoPath = dir.filePath(kRecoveryInfoFile);
    const Info info = ReadInfo(dir);
    if (!info.read || !WholeSet(dir, info))
        return FileResult::Failed(FileResult::Missing, infoPath, MissingFileMessage(infoPath));
    // Changes go into copies, since LoadDataFile can still fail after the settings have been
    // loaded.
    IniData loaded = data;
    if (!info.set.isEmpty()) {
        // Only there to satisfy LoadSettings; WriteRecovery stored an empty point, so the result
        // is dropped.
        QPoint place;
        LoadSettings(loaded, dir.filePath(kRecoverySettingsFile), place);
        loaded.MeiboHeight = data.MeiboHeight;
        loaded.HelpLeft = data.HelpLeft;
        loaded.HelpTop = data.HelpTop;
        loaded.HelpWidth = data.HelpWidth;
        loaded.HelpHeight = data.HelpHeight;
    }
    AppointeeTable names = table;
    // Points at the recovery's names for this one load; afterwards LastFile takes the name from
    // the info file, so the recovery's own path does not reach data.
    loaded.LastFile = dir.filePath(kRecoveryDataFile);
    FileResult result = LoadDataFile(loaded, names);
    if (!result)
        return result;
    loaded.LastFile = info.file;
    data = loaded;
    table = names;
    return result;
}

QString RecoveryLayoutPath(const QString& folder)
{
    // The checksum is worked out anew from the files at each call, so ask for the path before
    // RemoveRecovery.
    return RecoveryHoldsCertificate(folder) ? QDir(folder).filePath(kRecoveryLayoutFile) : QString();
}

void RemoveRecovery(const QString& folder)
{
    const QDir dir(folder);
    // The .ini first: without it what is left is no recovery.
    QFile::remove(dir.filePath(kRecoveryInfoFile));
    for (const QString& name : {kRecoveryDataFile, kRecoverySettingsFile, kRecoveryLayoutFile})
        QFile::remove(dir.filePath(name));
}

} // namespace tsubasa
