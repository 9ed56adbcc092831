#pragma once
// Comma-separated lines. The data file and the settings file write their
// fields unquoted, so a field there can never hold an ASCII comma or a line
// break: the field-break rule below. Layout files and pasted or hand-made
// lists are read as spreadsheet comma text: SplitCommaText.
#include <QChar>
#include <QString>
#include <QStringList>

namespace tsubasa {

// True for what ends a field or a record: an ASCII comma, CR or LF.
bool IsFieldBreak(QChar c);

// True when text can go into a field as it is: no field break in it.
bool IsStorableText(const QString& text);

// text without its field breaks.
QString WithoutFieldBreaks(const QString& text);

// Half-width blanks and control characters: skipped around fields, and the
// end of a field that is not in quotes.
bool IsCommaTextBlank(QChar c);
// The position of the first character at or after pos that is no such blank.
qsizetype SkipCommaTextBlanks(const QString& line, qsizetype pos);

// The field in double quotes that starts at pos: the text up to the closing
// quote, a doubled quote standing for one. pos ends after the closing quote,
// or at the end of the line when there is none.
QString TakeQuotedField(const QString& line, qsizetype& pos);

// Splits a line into fields as spreadsheet comma text is read: fields end at
// a comma; blanks and control characters before a field are skipped; an
// unquoted field also ends at a half-width blank or control character (so
// "山田 太郎" gives two fields, "山田　太郎" one); a field in double quotes
// runs to the closing quote and may hold commas and blanks ("" stands for
// one quote); a comma that ends the line adds an empty last field.
QStringList SplitCommaText(const QString& line);

} // namespace tsubasa
