#pragma once
// Comma-separated lines, as the data file, the settings file and the layout
// files are written: one record a line, fields ended by commas, nothing
// quoted. A field can therefore never hold an ASCII comma or a line break.
#include <QChar>
#include <QString>

// True for what ends a field or a record: an ASCII comma, CR or LF.
bool IsFieldBreak(QChar c);

// True when text can go into a field as it is: no field break in it.
bool IsStorableText(const QString& text);

// text without its field breaks.
QString WithoutFieldBreaks(const QString& text);
