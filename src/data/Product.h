#pragma once
// The program's name, as its windows, messages and the files it writes
// (a PDF's creator) show it.
#include <QString>

namespace tsubasa {

inline const QString AppTitle = QStringLiteral("ツバサ");

} // namespace tsubasa
