#pragma once
// Class roster files: one student a line, "number,gender mark,name", the
// classes told apart by the number's hundreds (101-199 class 1, 1203 class
// 12). Written by hand or by a spreadsheet, in CP932 or UTF-8. This unit only
// reads them; the roster window shows what it gives.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tsubasa {

struct RosterEntry {
    QString Number; // as written in the file
    QString Gender; // the mark: only sets the colour of the name
    QString Name;
};

struct RosterReadResult {
    enum Status {
        Loaded,     // Rows holds the roster
        NoFile,     // no path, or nothing there: no roster, nothing to tell
        NotCsv,     // the first line holds no comma; Message says so
        Unusable,   // a line without a whole number in front: no roster, nothing to tell
        Unreadable, // the file is there but could not be read; Message names it
    };
    Status status = NoFile;
    QVector<RosterEntry> Rows; // when Unusable, the rows before the line that failed
    QString Message;           // for the user; empty when there is nothing to tell
    bool loaded() const { return status == Loaded; }
};

inline const QString kNotCsvMessage = QStringLiteral("このファイルは、CSVファイルではありません。");

// Splits a roster line into fields: every field ends at a comma, and blanks
// and control characters at its ends are dropped, so "上田 拓海" stays one
// name with its inner blank. A field in double quotes runs to the closing
// quote and may hold commas ("" stands for one quote); anything between the
// closing quote and the next comma is dropped. A line of blanks alone has no
// field; a comma that ends the line adds an empty last field.
QStringList SplitRosterLine(const QString& line);

// Reads the roster file at path. An empty path, or a path with no file
// (or a folder) there, is NoFile.
RosterReadResult ReadRosterFile(const QString& path);

// Reads the bytes of a roster file: UTF-8 when they start with a byte-order
// mark or are valid UTF-8 holding non-ASCII text, CP932 otherwise. Lines
// end at LF (a CR before it is dropped). A first line whose first field is
// not a number is a title line and is skipped. The roster ends at the end of
// the file or at the first line with nothing in it but commas and blanks;
// when students follow that line, Message says from which line none was read.
RosterReadResult ParseRoster(const QByteArray& bytes);

// The rows of each class of a grade: entry c - 1 lists, in file order, the
// rows of class c (c = 1 .. classCount, clamped to 1 .. 20). Every row whose
// number's hundreds name a class of the grade is in that class, wherever it
// stands and whatever classes are missing; any other row (number 0 to 99,
// beyond the class count, or no number) stays with the row before it, and
// with class 1 when it is the first row.
QVector<QVector<int>> SplitClasses(const QVector<RosterEntry>& rows, int classCount);

// The class a roster number stands for: its hundreds (0 when it is no number).
int ClassOfNumber(const QString& number);

// True for the marks that stand for a boy: none, "男", "B" or "1".
bool IsBoyMark(const QString& mark);

} // namespace tsubasa
