#include "data/RosterFile.h"

#include "data/CommaText.h"
#include "data/IniData.h"
#include "data/TextCodec.h"
#include "data/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace tsubasa {

namespace {

const QChar kQuote(u'"');
const QChar kComma(u',');

bool HasNonAscii(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Spreadsheets save CSV as UTF-8 with or without a byte-order mark; a file
// of Japanese names in CP932 is never valid UTF-8 as a whole.
QString DecodeRosterText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || !HasNonAscii(bytes))
        return DecodeFileText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeFileText(bytes);
}

bool IsEmptyRow(const QStringList& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString& f) { return f.isEmpty(); });
}

bool IsRosterNumber(const QStringList& fields)
{
    if (fields.isEmpty())
        return false;
    const std::optional<int> number = ParseInteger(fields.at(0));
    return number && *number != -1;
}

// The roster ends at an empty line; students written after it are not
// read, and the teacher is told from which line (1-based). Empty lines at
// the end of the file say nothing.
QString StudentsAfterEmptyLineMessage(const QStringList& lines, qsizetype emptyLine)
{
    for (qsizetype i = emptyLine + 1; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty() && !IsEmptyRow(SplitRosterLine(lines.at(i))))
            return QStringLiteral("名簿ファイルの %1 行目が空行のため、%2 行目から後の生徒は読み込んでいません。")
                .arg(emptyLine + 1)
                .arg(i + 1);
    return {};
}

} // namespace

QStringList SplitRosterLine(const QString& line)
{
    QStringList fields;
    qsizetype pos = SkipCommaTextBlanks(line, 0);
    if (pos == line.size())
        return fields;
    for (;;) {
        QString field;
        if (pos < line.size() && line.at(pos) == kQuote) {
            field = TakeQuotedField(line, pos);
            // Text between the closing quote and the comma belongs to no
            // name; it is dropped rather than read as a field of its own.
        } else {
            const qsizetype comma = line.indexOf(kComma, pos);
            const qsizetype end = comma < 0 ? line.size() : comma;
            field = TrimBlanksAndControls(line.mid(pos, end - pos));
        }
        fields.append(field);
        const qsizetype comma = line.indexOf(kComma, pos);
        if (comma < 0)
            break;
        pos = SkipCommaTextBlanks(line, comma + 1);
    }
    return fields;
}

RosterReadResult ParseRoster(const QByteArray& bytes)
{
    RosterReadResult result;
    const QStringList lines = SplitFileLines(DecodeRosterText(bytes));
    if (lines.isEmpty() || !lines.first().contains(kComma)) {
        result.status = RosterReadResult::NotCsv;
        result.Message = kNotCsvMessage;
        return result;
    }
    result.status = RosterReadResult::Loaded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = SplitRosterLine(lines.at(i));
        if (lines.at(i).isEmpty() || IsEmptyRow(fields)) {
            result.Message = StudentsAfterEmptyLineMessage(lines, i);
            break;
        }
        if (!IsRosterNumber(fields)) {
            // A title line (番号,性別,氏名) may head the file; anywhere else
            // a line without a number leaves the file unusable as a roster.
            if (i == 0 && !ParseInteger(fields.first()))
                continue;
            result.status = RosterReadResult::Unusable;
            break;
        }
        // A quoted name keeps blanks and control characters at its ends; the
        // data file could not give them back, so the name is shown and
        // picked as it will be stored.
        result.Rows.append({fields.value(0), fields.value(1), TrimBlanksAndControls(fields.value(2))});
    }
    return result;
}

RosterReadResult ReadRosterFile(const QString& path)
{
    RosterReadResult result;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;
    QByteArray bytes;
    if (const FileResult read = ReadWholeFile(path, &bytes); !read) {
        result.status = RosterReadResult::Unreadable;
        result.Message = QStringLiteral("名簿ファイル( %1 )を読み込めませんでした。\n%2")
                             .arg(QDir::toNativeSeparators(path), read.message);
        return result;
    }
    return ParseRoster(bytes);
}

int ClassOfNumber(const QString& number)
{
    return ParseInteger(number).value_or(0) / 100;
}

QVector<QVector<int>> SplitClasses(const QVector<RosterEntry>& rows, int classCount)
{
    const int n = std::clamp(classCount, 1, kMaxClasses);
    QVector<QVector<int>> classes(n);
    int current = 1;
    for (int row = 0; row < rows.size(); ++row) {
        const int own = ClassOfNumber(rows.at(row).Number);
        if (own >= 1 && own <= n)
            current = own;
        classes[current - 1].append(row);
    }
    return classes;
}

bool IsBoyMark(const QString& mark)
{
    return mark.isEmpty() || mark == QStringLiteral("男") || mark == QStringLiteral("B") || mark == QStringLiteral("1");
}

} // namespace tsubasa
