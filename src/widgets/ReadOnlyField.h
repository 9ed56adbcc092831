#pragma once
// A line edit that shows what its button chose (a file's name): read-only
// for every kind of input. QLineEdit's read-only mode refuses keys, pastes
// and drops, but still takes what an input method commits into it.

class QLineEdit;

namespace tsubasa {

void MakeReadOnly(QLineEdit* edit);

} // namespace tsubasa
