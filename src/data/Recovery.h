#pragma once
// The recovery: the certificate as it was last changed, written within a
// second of every change while the program runs, so that a crash, a power
// cut or a killed program loses nothing. A normal close removes it; the
// next start after a crash offers to restore it.
//
// Files beside the settings: "recovery.meb" (the names, in the data-file
// format), "recovery-settings.ini" (the settings), "recovery.tsb" (the
// layout, in the layout-file format) and "recovery.ini", naming the data
// file the names belong to and a checksum of the other three. The .ini is
// written last, so a recovery counts only when every file of it is whole
// and of the same moment. A recovery of an earlier version holds the names
// alone (no checksum); it still counts, as names only.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include <QByteArray>
#include <QString>

namespace tsubasa {

inline const QString kRecoveryDataFile = QStringLiteral("recovery.meb");
inline const QString kRecoveryInfoFile = QStringLiteral("recovery.ini");
inline const QString kRecoverySettingsFile = QStringLiteral("recovery-settings.ini");
inline const QString kRecoveryLayoutFile = QStringLiteral("recovery.tsb");

// Writes the names, the settings (as they would be written over
// settingsFile, so that keys kept there stay) and layoutFile (the layout
// file's bytes). The result names the file that failed.
FileResult WriteRecovery(const QString& folder, const IniData& data, const AppointeeTable& table,
                         const QString& settingsFile, const QByteArray& layoutFile);
// Whether there is a recovery that counts.
bool HasRecovery(const QString& folder);
// Whether the recovery holds the whole certificate (settings and layout),
// not only names.
bool RecoveryHoldsCertificate(const QString& folder);

// Reads the recovery into data and table: the settings kept with it (all
// but the data file's name and where the windows stand, which stay as this
// start placed them), then the term, date, counts and names; LastFile is set
// to the data file the names belong to (empty for names never saved).
// Nothing changes when it cannot be read; the message then says so for the
// user. The layout, when it holds one, is read from RecoveryLayoutPath.
FileResult LoadRecovery(const QString& folder, IniData& data, AppointeeTable& table);
// The recovery's layout file; empty when it holds none.
QString RecoveryLayoutPath(const QString& folder);
void RemoveRecovery(const QString& folder);

} // namespace tsubasa
