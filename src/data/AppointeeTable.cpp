#include "data/AppointeeTable.h"

#include "data/TextCodec.h"
#include "data/TextHelpers.h"

#include <QFileInfo>
#include <QtGlobal>
#include <optional>

namespace tsubasa {

namespace {

// Blocks 1-4 as the Windows program wrote them. The special-support block,
// which it never stored (its names were lost at every close), follows as a
// fifth block when it holds a name: the Windows program reads the four
// blocks its headers announce and never looks past them.
constexpr int kStoredBlocks = 4;
constexpr int kSpecialBlock = BlockOf(Group::Special);
constexpr int kCouncilBlock = BlockOf(Group::Council);

bool InRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

bool ValidPlace(int block, int row, int slot)
{
    return InRange(block, 1, AppointeeTable::kBlocks) && InRange(row, 1, AppointeeTable::kRows)
           && InRange(slot, 1, AppointeeTable::kSlots);
}

QString FileNameOnly(const QString& path)
{
    return QFileInfo(path).fileName();
}

// ---- writing

// The format has no quoting: a comma or a line break that slipped past the
// input checks must not shift every later field, so it is written as a
// look-alike.
QString StorableField(const QString& text)
{
    if (IsStorableText(text))
        return text;
    QString field = text;
    field.replace(QLatin1Char(','), QChar(0xFF0C));
    field.replace(QLatin1String("\r\n"), QLatin1String(" "));
    field.replace(QLatin1Char('\r'), QLatin1Char(' '));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}

struct BlockShape {
    int classes;
    int posts;
};

BlockShape StoredShape(const IniData& data, int block)
{
    if (block == kCouncilBlock)
        return {1, data.CouncilPostCount};
    return {data.ClassCount[block - 1], data.CommitteePostCount};
}

QString ClassLine(const AppointeeTable& table, int block, int row, int posts)
{
    QStringList fields;
    for (int k = 1; k <= posts; ++k)
        fields.append(StorableField(table.Slot(block, row, k)));
    for (int k = 1; k <= posts; ++k)
        fields.append(StorableField(table.Slot(block, row, kMaxPosts + k)));
    return fields.join(QLatin1Char(','));
}

// ---- reading

struct LineReader {
    QStringList lines;
    int current = 0; // 1-based number of the line last taken

    bool next(QString* line)
    {
        if (current >= lines.size()) {
            ++current;
            return false;
        }
        *line = lines.at(current++);
        return true;
    }
};

struct ReadError {
    int line;
};

std::optional<int> NextIntegerField(QString& line)
{
    return ParseInteger(NextCommaField(line));
}

// Reads the names of one class line into slots 1..posts and 16..15+posts.
void ReadClassLine(QString line, AppointeeTable& table, int block, int row, int posts)
{
    for (int k = 1; k <= posts; ++k)
        table.Slot(block, row, k) = NextCommaField(line);
    for (int k = 1; k <= posts; ++k)
        table.Slot(block, row, kMaxPosts + k) = NextCommaField(line);
}

std::optional<ReadError> ReadDateLine(LineReader& reader, IniData& data)
{
    QString line;
    if (!reader.next(&line))
        return ReadError{reader.current};
    data.Term = NextCommaField(line);
    const std::optional<int> year = NextIntegerField(line);
    const std::optional<int> month = NextIntegerField(line);
    const std::optional<int> day = NextIntegerField(line);
    if (!year || !month || !day)
        return ReadError{reader.current};
    data.Year = *year;
    data.Month = *month;
    data.Day = *day;
    return std::nullopt;
}

std::optional<ReadError> ReadBlock(LineReader& reader, int block, IniData& data, AppointeeTable& table)
{
    QString header;
    if (!reader.next(&header))
        return ReadError{reader.current};
    const std::optional<int> classes = NextIntegerField(header);
    const std::optional<int> posts = NextIntegerField(header);
    // Counts beyond the table's rows and posts are never written by this
    // program; such a file was made by hand and is refused whole.
    if (!classes || !posts || *classes > kMaxClasses || *posts > kMaxPosts)
        return ReadError{reader.current};

    if (block == kCouncilBlock) {
        data.CouncilPostCount = *posts;
    } else {
        data.ClassCount[block - 1] = *classes;
        data.CommitteePostCount = *posts;
    }
    for (int row = 1; row <= *classes; ++row) {
        QString line;
        if (!reader.next(&line))
            return ReadError{reader.current};
        ReadClassLine(line, table, block, row, *posts);
    }
    return std::nullopt;
}

// The special-support names after the four blocks, when the file has them;
// a file without them (every file of the Windows program) has none, and
// anything else after the blocks is ignored, as there.
void ReadSpecialBlock(LineReader& reader, AppointeeTable& table)
{
    QString header;
    QString line;
    if (!reader.next(&header))
        return;
    const std::optional<int> classes = NextIntegerField(header);
    const std::optional<int> posts = NextIntegerField(header);
    if (classes != 1 || !posts || *posts < 0 || *posts > kMaxPosts || !reader.next(&line))
        return;
    ReadClassLine(line, table, kSpecialBlock, 1, *posts);
}

std::optional<ReadError> ParseDataFile(const QString& text, IniData& data, AppointeeTable& table)
{
    LineReader reader{SplitFileLines(text)};
    if (std::optional<ReadError> error = ReadDateLine(reader, data))
        return error;
    // Every name is replaced, so names of an earlier file never come back
    // when a count is raised later, nor stay in a group this file leaves
    // empty.
    table.Clear();
    for (int block = 1; block <= kStoredBlocks; ++block) {
        if (std::optional<ReadError> error = ReadBlock(reader, block, data, table))
            return error;
    }
    ReadSpecialBlock(reader, table);
    return std::nullopt;
}

FileResult Unreadable(IniData& data, const QString& message, int line)
{
    const QString path = data.LastFile;
    data.LastFile.clear();
    return FileResult::Failed(FileResult::Unreadable, path, message, line);
}

} // namespace

int AppointeeTable::index(int block, int row, int slot)
{
    return ((block - 1) * kRows + (row - 1)) * kSlots + (slot - 1);
}

QString& AppointeeTable::Slot(int block, int row, int slot)
{
    Q_ASSERT_X(ValidPlace(block, row, slot), "AppointeeTable::Slot", "block, row or slot out of range");
    if (!ValidPlace(block, row, slot)) {
        // Without assertions a wrong place must still not touch memory
        // outside the table: it gets a scratch string nobody reads.
        static QString outside;
        outside.clear();
        return outside;
    }
    return slots_[index(block, row, slot)];
}

const QString& AppointeeTable::Slot(int block, int row, int slot) const
{
    Q_ASSERT_X(ValidPlace(block, row, slot), "AppointeeTable::Slot", "block, row or slot out of range");
    if (!ValidPlace(block, row, slot)) {
        static const QString empty;
        return empty;
    }
    return slots_[index(block, row, slot)];
}

void AppointeeTable::Clear()
{
    for (QString& slot : slots_)
        slot.clear();
}

void AppointeeTable::ClearBlock(int block)
{
    Q_ASSERT_X(InRange(block, 1, kBlocks), "AppointeeTable::ClearBlock", "block out of range");
    if (!InRange(block, 1, kBlocks))
        return;
    for (int row = 1; row <= kRows; ++row) {
        for (int slot = 1; slot <= kSlots; ++slot)
            slots_[index(block, row, slot)].clear();
    }
}

QString MissingFileMessage(const QString& path)
{
    return QStringLiteral("指定された( ") + FileNameOnly(path) + QStringLiteral(" )") + QStringLiteral("がありません");
}

FileResult LoadDataFile(IniData& data, AppointeeTable& table)
{
    const QString path = data.LastFile;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return FileResult::Failed(FileResult::Missing, path, MissingFileMessage(path));

    QByteArray bytes;
    if (const FileResult read = ReadWholeFile(path, &bytes); !read) {
        return Unreadable(data,
                          QStringLiteral("データファイル( ") + FileNameOnly(path)
                              + QStringLiteral(" )を読めませんでした。\n") + read.message,
                          0);
    }

    // Read into copies so that a file that fails half way changes nothing.
    IniData readData = data;
    AppointeeTable readTable = table;
    const DecodedText decoded = DecodeFileTextChecked(bytes);
    if (std::optional<ReadError> error = ParseDataFile(decoded.text, readData, readTable)) {
        return Unreadable(data,
                          QStringLiteral("データファイル( ") + FileNameOnly(path) + QStringLiteral(" )の ")
                              + QString::number(error->line) + QStringLiteral(" 行目が読めません。"),
                          error->line);
    }
    data = readData;
    table = readTable;
    FileResult result = FileResult::Done(path);
    if (decoded.firstUnreadableLine > 0)
        result.warning = UnreadableCharactersWarning(QStringLiteral("データファイル"), path,
                                                     decoded.firstUnreadableLine);
    return result;
}

QByteArray DataFileBytes(const IniData& data, const AppointeeTable& table)
{
    const QLatin1String lineEnd("\r\n");
    QString text = StorableField(data.Term) + QLatin1Char(',') + QString::number(data.Year) + QLatin1Char(',')
                   + QString::number(data.Month) + QLatin1Char(',') + QString::number(data.Day) + lineEnd;
    for (int block = 1; block <= kStoredBlocks; ++block) {
        BlockShape shape = StoredShape(data, block);
        shape.classes = qMin(shape.classes, kMaxClasses);
        shape.posts = qMin(shape.posts, kMaxPosts);
        text += QString::number(shape.classes) + QLatin1Char(',') + QString::number(shape.posts) + lineEnd;
        for (int row = 1; row <= shape.classes; ++row)
            text += ClassLine(table, block, row, shape.posts) + lineEnd;
    }
    const int specialPosts = qBound(0, data.CommitteePostCount, kMaxPosts);
    bool specialNames = false;
    for (int k = 1; k <= specialPosts; ++k)
        specialNames = specialNames || !table.Slot(kSpecialBlock, 1, k).isEmpty()
                       || !table.Slot(kSpecialBlock, 1, kMaxPosts + k).isEmpty();
    if (specialNames)
        text += QStringLiteral("1,") + QString::number(specialPosts) + lineEnd
                + ClassLine(table, kSpecialBlock, 1, specialPosts) + lineEnd;
    return EncodeFileText(text);
}

QString SavedAsUtf8Warning(const QString& path, const QString& character)
{
    return QStringLiteral("「") + character + QStringLiteral("」は Shift-JIS にない文字のため、データファイル( ")
           + FileNameOnly(path)
           + QStringLiteral(" )を UTF-8 で保存しました。\nWindows 版のツバサでは、このファイルを読めません。");
}

FileResult SaveDataFile(const IniData& data, const AppointeeTable& table)
{
    const QByteArray bytes = DataFileBytes(data, table);
    FileResult result = WriteFileAtomically(data.LastFile, bytes);
    if (!result) {
        result.message = QStringLiteral("データファイル( ") + FileNameOnly(data.LastFile)
                         + QStringLiteral(" )を保存できませんでした。\n") + result.message;
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        result.warning = SavedAsUtf8Warning(data.LastFile, FirstCharacterOutsideCp932(DecodeFileText(bytes)));
    return result;
}

} // namespace tsubasa
