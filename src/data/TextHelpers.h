#pragma once
#include <QString>
#include <optional>

namespace tsubasa {

// The body text with its first "□" replaced by name; a blank (U+0020 or
// U+3000) right after the placeholder is dropped with it, any other
// character stays.
QString InsertPostName(const QString& text, const QString& name);

// 12 -> "１２"; a minus sign becomes "－".
QString ToFullWidthDigits(int value);

// The grade-and-class line of a certificate: (2, 3) -> "第２学年３組".
QString GradeClassLine(int grade, int classNumber);

// text without the characters up to U+0020 at either end (the full-width
// space stays): what a data-file field reads back as.
QString TrimBlanksAndControls(const QString& text);

// Cuts the next comma-separated field off the front of line and returns it
// trimmed of characters up to U+0020 (the full-width space stays).
QString NextCommaField(QString& line);

// A whole number as the Windows program's files hold it: an optional sign,
// then decimal digits or hexadecimal digits after "0x", "0X" or "$".
// Nothing else may stand in text (no blanks); no value when it is no number
// or does not fit 32 bits.
std::optional<int> ParseInteger(const QString& text);

} // namespace tsubasa
