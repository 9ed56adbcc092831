#pragma once
#include <QString>

// The body text with its first "□" replaced by name; the character right
// after the placeholder is dropped as the Windows program did.
QString InsertPostName(const QString& text, const QString& name);

// 12 -> "１２"; a minus sign becomes "－".
QString ToFullWidthDigits(int value);

// Cuts the next comma-separated field off the front of line and returns it
// trimmed of characters up to U+0020 (the full-width space stays).
QString NextCommaField(QString& line);
