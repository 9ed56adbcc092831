#pragma once
// Texts that end up as one field of the data file or as one value of the
// settings file (names, post names, the term, the special-support name)
// cannot hold a comma or a line break: neither file has a way to quote them.
#include "data/CommaText.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPoint;
class QWidget;

namespace tsubasa {

inline const QString kFieldBreakRefused = QStringLiteral("半角のカンマ「,」や改行は使えません。");

// Makes edit refuse commas and line breaks as they are typed or pasted: they
// are taken out again at once, the cursor stays where the user was, and a
// short note below the edit says why.
void RefuseFieldBreaks(QLineEdit* edit);

// Shows text in a small note at globalPos (in anchor's window) for a few
// seconds; a newer note takes its place. Unlike a tool tip it stays when the
// click or key that caused it ends, or when the input method's window moves.
void ShowFieldNote(QWidget* anchor, const QPoint& globalPos, const QString& text);
// The note shown now (for tests), or null.
const QLabel* ShownFieldNote();
void HideFieldNote();

} // namespace tsubasa
