#pragma once
// Number fields (the spin boxes) as a Japanese keyboard fills them. With
// the input method on, a digit comes as a full-width one (「３」) and the
// minus and period keys as 「－」「．」 (or, in hiragana, 「ー」「。」);
// a spin box refuses all of them, and a composition it refuses leaves it
// blank. A number field takes them as the ASCII characters they stand for.
#include <QString>

class QAbstractSpinBox;

namespace tsubasa {

// text with full-width digits, signs and period, and the minus and period
// the input method gives in hiragana, as ASCII; everything else as it is.
QString AsciiNumberText(const QString& text);

// Makes box take full-width digits, signs and period as ASCII, whether
// typed, pasted or committed by the input method; a commit the box cannot
// take leaves it showing its value, never blank.
void AcceptWideDigits(QAbstractSpinBox* box);

} // namespace tsubasa
