#pragma once
// Layout files keep the Windows face names; these substitutions let Qt draw
// them with the Japanese faces installed here.
#include <QStringList>

namespace tsubasa {

void InstallFontSubstitutions();

// The Windows faces that layout files name and the substitutions stand in
// for, as the font dialog offers them.
QStringList WindowsFaceNames();

} // namespace tsubasa
