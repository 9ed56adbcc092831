#pragma once
// The recovery file: the names entered since the last save, written now and
// then while the program runs, so that a crash, a power cut or a killed
// program loses nothing. A normal close removes it; the next start after a
// crash offers to restore it.
//
// Two files beside the settings: "recovery.meb" in the data-file format, and
// "recovery.ini" naming the data file the names belong to. The .ini is
// written last, so a recovery counts only when both are whole.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include <QString>

namespace tsubasa {

inline const QString kRecoveryDataFile = QStringLiteral("recovery.meb");
inline const QString kRecoveryInfoFile = QStringLiteral("recovery.ini");

// The result names the file that failed: the .meb or the .ini.
FileResult WriteRecovery(const QString& folder, const IniData& data, const AppointeeTable& table);
bool HasRecovery(const QString& folder);

// Reads the recovery into data and table (the term, date, counts and
// names); LastFile is set to the data file the names belong to (empty for
// names never saved). Nothing changes when it cannot be read; the message
// then says so for the user.
FileResult LoadRecovery(const QString& folder, IniData& data, AppointeeTable& table);
void RemoveRecovery(const QString& folder);

} // namespace tsubasa
