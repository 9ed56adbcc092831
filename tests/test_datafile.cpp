// The appointee table and its data file (.meb): the exact bytes written,
// what a read changes, and that a bad file changes nothing.
#include "data/AppointeeTable.h"
#include "data/TextCodec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "support/Files.h"

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::Fixture;
using test_support::WriteBytes;
using test_support::WriteCp932Lines;

// Fills a row from slot 1 without gaps: list entry 0 goes to slot 1, entry 1 to slot 2. Slots
// after the end of the list keep what they had.
void SetSlots(AppointeeTable& table, int block, int row, const QStringList& slots)
{
    for (int i = 0; i < slots.size(); ++i)
        table.Slot(block, row, i + 1) = slots.at(i);
}

// Every slot of a table, filled with text naming its place.
AppointeeTable FullTable(const QString& prefix)
{
    AppointeeTable table;
    // Blocks, rows and slots count from 1. With the prefix "n", block 1, row 2, slot 16 gets
    // "n1-2-16". The prefix must hold no place marker such as %2, because the later arg() calls
    // would replace it too.
    for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
        for (int row = 1; row <= AppointeeTable::kRows; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                table.Slot(block, row, slot) = QStringLiteral("%1%2-%3-%4").arg(prefix).arg(block).arg(row).arg(slot);
    return table;
}

// One class per grade, two committee posts and two council posts.
struct Example {
    // These values must match the fixture data_example.meb, which the save tests compare byte for
    // byte and the load tests read back. Change one only together with the other.
    IniData data;
    AppointeeTable table;

    Example()
    {
        data.Term = QStringLiteral("１学期");
        data.Year = 21;
        data.Month = 4;
        data.Day = 10;
        data.ClassCount = {1, 1, 1};
        // With n posts a row uses slots 1 to n and 16 to 15 + n. Two posts therefore use slots 1,
        // 2, 16 and 17, the only ones filled below.
        data.CommitteePostCount = 2;
        // The council has a post count of its own, which applies to block 4; blocks 1 to 3 are the
        // grades.
        data.CouncilPostCount = 2;
        table.Slot(1, 1, 1) = QStringLiteral("生徒Ａ");
        table.Slot(1, 1, 2) = QStringLiteral("生徒Ｂ");
        table.Slot(1, 1, 16) = QStringLiteral("生徒Ｃ");
        table.Slot(2, 1, 1) = QStringLiteral("生徒Ｆ");
        table.Slot(2, 1, 2) = QStringLiteral("生徒Ｇ");
        table.Slot(2, 1, 16) = QStringLiteral("生徒Ｈ");
        table.Slot(3, 1, 1) = QStringLiteral("生徒Ｉ");
        table.Slot(3, 1, 16) = QStringLiteral("生徒Ｊ");
        table.Slot(3, 1, 17) = QStringLiteral("生徒Ｋ");
        table.Slot(4, 1, 1) = QStringLiteral("生徒Ｄ");
        table.Slot(4, 1, 2) = QStringLiteral("生徒Ｅ");
        // In block 4 the slots from 16 on hold a class here, not a pupil's name.
        table.Slot(4, 1, 16) = QStringLiteral("第３学年１組");
        table.Slot(4, 1, 17) = QStringLiteral("第２学年４組");
    }
};

// Compares field by field, so a failure names the one that differs. LastFile is included: callers
// must first give the expected side the path that the load is to leave behind.
void ExpectSameFileFields(const IniData& a, const IniData& b)
{
    EXPECT_EQ(a.LastFile, b.LastFile);
    EXPECT_EQ(a.Term, b.Term);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.Month, b.Month);
    EXPECT_EQ(a.Day, b.Day);
    EXPECT_EQ(a.ClassCount, b.ClassCount);
    EXPECT_EQ(a.CommitteePostCount, b.CommitteePostCount);
    EXPECT_EQ(a.CouncilPostCount, b.CouncilPostCount);
}

} // namespace

TEST(AppointeeTable, EverySlotIsItsOwnPlace)
{
    // Each text names its own place, so if two places shared storage, the later write would show
    // up under the earlier one's indices.
    AppointeeTable table = FullTable(QStringLiteral("n"));
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("n1-1-1"));
    EXPECT_EQ(table.Slot(5, 20, 30), QStringLiteral("n5-20-30"));
    EXPECT_EQ(table.Slot(4, 1, 16), QStringLiteral("n4-1-16"));

    table.ClearBlock(2);
    for (int row = 1; row <= AppointeeTable::kRows; ++row)
        for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
            EXPECT_TRUE(table.Slot(2, row, slot).isEmpty());
    // The last slot of block 1 and the first of block 3 enclose the cleared block; clearing one
    // place too many on either side would empty one of them.
    EXPECT_EQ(table.Slot(1, 20, 30), QStringLiteral("n1-20-30"));
    EXPECT_EQ(table.Slot(3, 1, 1), QStringLiteral("n3-1-1"));
}

TEST(DataFileSave, WritesTheExampleByteForByteInCp932)
{
    QTemporaryDir dir;
    Example example;
    example.data.LastFile = dir.filePath(QStringLiteral("2009年１学期.meb"));
    const QByteArray expected = FileBytes(Fixture("data_example.meb"));

    // The bytes are checked twice, as built in memory and as found on disk, so a failure tells
    // whether the encoding or the writing is wrong.
    EXPECT_EQ(DataFileBytes(example.data, example.table), expected);
    const FileResult result = SaveDataFile(example.data, example.table);
    EXPECT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(FileBytes(example.data.LastFile), expected);
}

// The table is full while the counts are small, so a slot written without being in use would
// appear in the output.
TEST(DataFileSave, WritesTheCountsAndOnlyTheSlotsInUse)
{
    IniData data;
    data.Term = QString();
    data.Year = 1;
    data.Month = 2;
    data.Day = 3;
    data.ClassCount = {2, 0, 1};
    data.CommitteePostCount = 1;
    data.CouncilPostCount = 0;
    const AppointeeTable table = FullTable(QStringLiteral("n"));
    // After the term and date, each block has a header "rows,posts" and then one line per row.
    // Grade 2 has no class, so its header "0,1" is followed directly by the next one. The council
    // has one row but no posts, which leaves an empty line. One committee post means slots 1 and
    // 16, hence "n1-1-1,n1-1-16".
    EXPECT_EQ(DecodeFileText(DataFileBytes(data, table)),
              QStringLiteral(",1,2,3\r\n"
                             "2,1\r\nn1-1-1,n1-1-16\r\nn1-2-1,n1-2-16\r\n"
                             "0,1\r\n"
                             "1,1\r\nn3-1-1,n3-1-16\r\n"
                             "1,0\r\n\r\n"
                             "1,1\r\nn5-1-1,n5-1-16\r\n")); // the special-support group after the four blocks
}

// The special-support names were lost at every close: they now follow the
// four blocks, where the Windows program (which reads only the blocks its
// headers announce) never looks. A file without them stays byte for byte.
TEST(DataFileSpecialSupport, KeptAfterTheFourBlocksAndReadBack)
{
    QTemporaryDir dir;
    Example example;
    example.data.LastFile = dir.filePath(QStringLiteral("school.meb"));
    const QByteArray windowsFile = FileBytes(Fixture("data_example.meb"));
    // Block 5 is still empty here, so no fifth header may be written; not even "1,2" with an empty
    // row.
    ASSERT_EQ(DataFileBytes(example.data, example.table), windowsFile) << "no special-support names: as before";

    example.table.Slot(5, 1, 1) = QStringLiteral("特支　一郎");
    example.table.Slot(5, 1, 17) = QStringLiteral("特支　二子");
    ASSERT_TRUE(SaveDataFile(example.data, example.table).ok());
    const QByteArray saved = FileBytes(example.data.LastFile);
    EXPECT_TRUE(saved.startsWith(windowsFile)) << "the four blocks stay as the Windows program reads them";
    // The fifth block uses the committee post count, 2, so its line holds slots 1, 2, 16 and 17.
    // The two in the middle are empty, which gives three commas in a row.
    EXPECT_EQ(DecodeFileText(saved.mid(windowsFile.size())), QStringLiteral("1,2\r\n特支　一郎,,,特支　二子\r\n"));

    // The tails are appended to the file by hand, as a save would not produce most of them. None
    // of them may make the load fail: the four blocks before them are complete.
    const struct {
        const char* what;
        QByteArray tail;       // after the four blocks
        QString first, second; // slots 1 and 17 of the special-support row afterwards
    } cases[] = {
        {"the fifth block replaces the names", EncodeCp932(QStringLiteral("1,2\r\n新,,,\r\n")), QStringLiteral("新"),
         QString()},
        // The names of the file open before never stay in the next one.
        {"a Windows file has none", QByteArray(), QString(), QString()},
        {"anything else after the blocks is ignored", QByteArray("x,y\r\n"), QString(), QString()},
        {"a header without its line is ignored", QByteArray("1,2\r\n"), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(example.data.LastFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(windowsFile + c.tail);
        // Closing flushes the buffered bytes; without it the load below could find a shorter file.
        file.close();
        IniData data;
        data.LastFile = example.data.LastFile;
        AppointeeTable table;
        // Names left from before, so an empty slot afterwards proves that the load cleared it and
        // not merely that nothing was written there.
        table.Slot(5, 1, 1) = QStringLiteral("前");
        table.Slot(5, 1, 17) = QStringLiteral("前２");
        const FileResult result = LoadDataFile(data, table);
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(table.Slot(5, 1, 1), c.first);
        EXPECT_EQ(table.Slot(5, 1, 17), c.second);
        EXPECT_EQ(table.Slot(1, 1, 1), example.table.Slot(1, 1, 1));
    }
}

TEST(DataFileSave, TextsBeyondCp932MakeTheFileUtf8)
{
    QTemporaryDir dir;
    Example example;
    example.data.LastFile = dir.filePath(QStringLiteral("吉.meb"));
    // One character that CP932 lacks is enough to change the encoding of the whole file, so every
    // other name is stored as UTF-8 too.
    example.table.Slot(2, 1, 17) = QStringLiteral("𠮷田　花子");
    const FileResult saved = SaveDataFile(example.data, example.table);
    ASSERT_TRUE(saved.ok());
    // The user learns which character made it so and what it means.
    EXPECT_EQ(saved.warning, SavedAsUtf8Warning(example.data.LastFile, QStringLiteral("𠮷")));
    // The comparison above would hold for whatever wording the function returns. These checks pin
    // what the user must find in it: the character, the file and the mention of the Windows
    // program.
    EXPECT_TRUE(saved.warning.contains(QStringLiteral("「𠮷」"))) << saved.warning.toStdString();
    EXPECT_TRUE(saved.warning.contains(QStringLiteral("吉.meb"))) << saved.warning.toStdString();
    EXPECT_TRUE(saved.warning.contains(QStringLiteral("Windows 版"))) << saved.warning.toStdString();
    const QByteArray bytes = FileBytes(example.data.LastFile);
    // The UTF-8 byte-order mark, which tells the load below not to read the bytes as CP932.
    EXPECT_TRUE(bytes.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("𠮷田　花子").toUtf8()));

    IniData data;
    data.LastFile = example.data.LastFile;
    AppointeeTable table;
    const FileResult result = LoadDataFile(data, table);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(table, example.table);
}

TEST(DataFileSave, CharactersTypedOnLinuxThatWindowsHoldsKeepTheFileCp932)
{
    // A wave dash from a Linux input method must not turn the file into one
    // the Windows program cannot read.
    QTemporaryDir dir;
    Example example;
    example.data.LastFile = dir.filePath(QStringLiteral("波.meb"));
    // This is the wave dash U+301C, and the minus below is U+2212. CP932 has a place for both
    // signs, but Windows maps those codes to U+FF5E and U+FF0D, so a strict conversion would find
    // neither character.
    example.data.Term = QStringLiteral("４月〜７月");
    example.table.Slot(1, 1, 2) = QStringLiteral("山田−太郎");
    const FileResult saved = SaveDataFile(example.data, example.table);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.warning.isEmpty()) << saved.warning.toStdString();
    // The first three characters, ４月〜, take two bytes each in CP932, which makes the six bytes
    // compared here; a UTF-8 file would begin with its mark.
    const QByteArray bytes = FileBytes(example.data.LastFile);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("82538c8e8160")))
        << "CP932 without a byte-order mark: " << bytes.left(12).toHex().constData();
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("8e529363817c91be9859")));

    IniData data;
    data.LastFile = example.data.LastFile;
    AppointeeTable table;
    ASSERT_TRUE(LoadDataFile(data, table).ok());
    // The texts come back as the Windows characters, not as they were typed. A comparison of the
    // whole table with the one saved would therefore fail in this test.
    EXPECT_EQ(data.Term, QStringLiteral("４月～７月"));
    EXPECT_EQ(table.Slot(1, 1, 2), QStringLiteral("山田－太郎"));
}

TEST(DataFileSave, ACommaThatSlippedInDoesNotShiftTheFields)
{
    QTemporaryDir dir;
    Example example;
    example.data.LastFile = dir.filePath(QStringLiteral("a.meb"));
    // Written as it stands, this comma would split the name: 太郎 would land in slot 2 and each
    // later name one field further on.
    example.table.Slot(1, 1, 1) = QStringLiteral("山田,太郎");
    example.table.Slot(1, 1, 2) = QStringLiteral("川田\r\n花子");
    ASSERT_TRUE(SaveDataFile(example.data, example.table).ok());

    IniData data;
    data.LastFile = example.data.LastFile;
    AppointeeTable table;
    ASSERT_TRUE(LoadDataFile(data, table).ok());
    // The comma is replaced by its full-width form, and CR LF together by a single blank, not by
    // two.
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("山田，太郎"));
    EXPECT_EQ(table.Slot(1, 1, 2), QStringLiteral("川田 花子"));
    // Slot 16 is the third field of the line, after slots 1 and 2, so it shows whether either text
    // added a field.
    EXPECT_EQ(table.Slot(1, 1, 16), QStringLiteral("生徒Ｃ"));
    // A line break left in the name would have added a line to the file, and the headers after it
    // would be looked for in the wrong place.
    EXPECT_EQ(data.ClassCount, example.data.ClassCount);
}

TEST(DataFileSave, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    // An ordinary file used as if it were a directory. Nothing can be created beneath it whatever
    // rights the test runs with, which a read-only directory would not ensure for root.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(WriteBytes(plain, QByteArray("x")));

    Example example;
    example.data.LastFile = plain + QStringLiteral("/2009年１学期.meb");
    FileResult result = SaveDataFile(example.data, example.table);
    EXPECT_EQ(result.status, FileResult::WriteFailed);
    // Only the start is compared, up to the end of the first sentence. The message gives the file
    // name without its directory.
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("データファイル( 2009年１学期.meb )を保存できませんでした。")))
        << result.message.toStdString();
    EXPECT_EQ(FileBytes(plain), QByteArray("x"));

    // A write that fails half way leaves the previous file as it was.
    example.data.LastFile = dir.filePath(QStringLiteral("old.meb"));
    const QByteArray old = FileBytes(Fixture("data_example.meb"));
    ASSERT_TRUE(WriteBytes(example.data.LastFile, old));
    // Sixty class rows of thirty fields each: the commas alone come to far more than the 64 bytes
    // allowed below, so the write must stop part way.
    example.data.ClassCount = {20, 20, 20};
    example.data.CommitteePostCount = 15;
    {
        // The inner block ends the limit's lifetime right after the save, before the checks below
        // run.
        FileSizeLimit limit(64);
        result = SaveDataFile(example.data, example.table);
    }
    EXPECT_EQ(result.status, FileResult::WriteFailed);
    EXPECT_FALSE(result.message.isEmpty());
    // The old content must be there in full. A save that emptied or overwrote the file in place
    // would leave at most the first 64 bytes of the new one.
    EXPECT_EQ(FileBytes(example.data.LastFile), old);
}

TEST(DataFileLoad, ReadsTheExampleAndEmptiesTheSpecialSupportBlock)
{
    IniData data;
    data.LastFile = Fixture("data_example.meb");
    // Differs from the file's counts of 1, 1, 1, so the comparison below fails if the load leaves
    // them alone.
    data.ClassCount = {4, 5, 5};
    AppointeeTable table;
    table.Slot(5, 1, 1) = QStringLiteral("支援の生徒");
    table.Slot(5, 1, 16) = QStringLiteral("もう一人");

    const FileResult result = LoadDataFile(data, table);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
    Example example;
    // A successful load keeps LastFile, so the expected side gets the same path before the
    // comparison.
    example.data.LastFile = data.LastFile;
    ExpectSameFileFields(data, example.data);
    EXPECT_EQ(table, example.table); // the file has no special-support names
    EXPECT_TRUE(table.Slot(5, 1, 1).isEmpty());
}

TEST(DataFileLoad, CharactersThatCannotBeReadAreLoadedAndNamedInAWarning)
{
    // Line 3 holds a code CP932 does not assign, line 7 a byte that is no
    // character. Without a word the next save would write the file as UTF-8.
    QTemporaryDir dir;
    IniData data;
    data.LastFile = dir.filePath(QStringLiteral("読めない字.meb"));
    // Copied under another name because the warning quotes the file name, here a Japanese one.
    ASSERT_TRUE(QFile::copy(Fixture("data_unreadable_char.meb"), data.LastFile));
    AppointeeTable table;

    const FileResult result = LoadDataFile(data, table);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_TRUE(result.warning.startsWith(
        QStringLiteral("データファイル( 読めない字.meb )の 3 行目に読めない文字があります。")))
        << result.warning.toStdString();
    EXPECT_EQ(result.warning, UnreadableCharactersWarning(QStringLiteral("データファイル"), data.LastFile, 3));

    Example example;
    example.data.LastFile = data.LastFile;
    ExpectSameFileFields(data, example.data);
    example.table.Slot(1, 1, 2) = QStringLiteral("生") + QChar(0xFFFD) + QStringLiteral("Ｂ");
    example.table.Slot(3, 1, 17) = QChar(0xFFFD) + QStringLiteral("生徒Ｋ");
    EXPECT_EQ(table, example.table);
}

TEST(DataFileLoad, ReplacesEveryName)
{
    // Names of an earlier file must not come back when a count is raised,
    // nor stay in the special-support group of a file that has none.
    IniData data;
    data.LastFile = Fixture("data_example.meb");
    AppointeeTable table = FullTable(QStringLiteral("old"));
    ASSERT_TRUE(LoadDataFile(data, table).ok());
    // Goes through the whole table, including rows and slots beyond the file's counts, because
    // those would appear once a count is raised. It looks for the old prefix and not for empty
    // slots, since the file fills some of them.
    for (int block = 1; block <= AppointeeTable::kBlocks; ++block)
        for (int row = 1; row <= AppointeeTable::kRows; ++row)
            for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                EXPECT_FALSE(table.Slot(block, row, slot).startsWith(QStringLiteral("old")))
                    << block << "/" << row << "/" << slot;
}

TEST(DataFileLoad, ReadsAHandMadeFileFieldByField)
{
    IniData data;
    data.LastFile = Fixture("data_hand_made.meb");
    AppointeeTable table;
    const FileResult result = LoadDataFile(data, table);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();

    EXPECT_EQ(data.Term, QStringLiteral("３学期"));
    EXPECT_EQ(data.Year, 5);
    EXPECT_EQ(data.Month, 3);
    EXPECT_EQ(data.Day, 9);
    // The outer parentheses are needed: without them the preprocessor would take the commas in the
    // braces as separators of macro arguments.
    EXPECT_EQ(data.ClassCount, (std::array<int, kGrades>{2, 1, 0}));
    EXPECT_EQ(data.CommitteePostCount, 2) << "each grade is read with its own header; the last one stays";
    EXPECT_EQ(data.CouncilPostCount, 2);

    // Starts empty and gets only what the file holds, so the final comparison also proves that the
    // load put nothing in any other slot.
    AppointeeTable expected;
    SetSlots(expected, 1, 1, {QStringLiteral("山田　太郎"), QStringLiteral("川田 花子"), QString()});
    expected.Slot(1, 1, 16) = QStringLiteral("森");
    expected.Slot(1, 1, 17) = QStringLiteral("林");
    expected.Slot(1, 2, 1) = QStringLiteral("海野");
    expected.Slot(2, 1, 1) = QStringLiteral("空");
    expected.Slot(2, 1, 16) = QStringLiteral("陸");
    SetSlots(expected, 4, 1, {QStringLiteral("会長の名"), QStringLiteral("副会長の名")});
    expected.Slot(4, 1, 16) = QStringLiteral("第１学年１組");
    expected.Slot(4, 1, 17) = QStringLiteral("第２学年２組");
    expected.Slot(4, 2, 1) = QStringLiteral("二行目");
    EXPECT_EQ(table, expected);
}

TEST(DataFileLoad, ReadsUtf8WithAMark)
{
    IniData data;
    data.LastFile = Fixture("data_utf8.meb");
    AppointeeTable table;
    ASSERT_TRUE(LoadDataFile(data, table).ok());
    // CP932 has no code for 𠮷, so this name can come out right only if the file was read as UTF-8.
    EXPECT_EQ(table.Slot(1, 1, 1), QStringLiteral("𠮷田　一郎"));
    EXPECT_EQ(data.Term, QStringLiteral("１学期"));
}

TEST(DataFileLoad, SaveThenLoadGivesBackEverythingInUse)
{
    QTemporaryDir dir;
    IniData saved;
    saved.LastFile = dir.filePath(QStringLiteral("全部.meb"));
    saved.Term = QStringLiteral("後期");
    saved.Year = 31;
    saved.Month = 12;
    saved.Day = 1;
    // A full block, a partly filled one and one with a single row. 20 classes and 15 posts are the
    // most the table takes: a header with 21 or 16 is refused as unreadable.
    saved.ClassCount = {20, 7, 1};
    saved.CommitteePostCount = 15;
    saved.CouncilPostCount = 15;
    AppointeeTable table = FullTable(QStringLiteral("名"));
    // Blanks at both ends do not survive the round trip, though those inside a name do. The empty
    // slot after it must come back empty without moving its neighbours.
    table.Slot(1, 3, 4) = QStringLiteral("  端に空白  ");
    table.Slot(1, 3, 5) = QString();
    ASSERT_TRUE(SaveDataFile(saved, table).ok());

    IniData loaded;
    loaded.LastFile = saved.LastFile;
    AppointeeTable back;
    ASSERT_TRUE(LoadDataFile(loaded, back).ok());
    ExpectSameFileFields(loaded, saved);

    // What should come back is the saved table without the rows that were not in use: rows 8 to 20
    // of grade 2, and rows 2 to 20 of grade 3, the council and the special-support group. With 15
    // posts all thirty slots of a row are stored, so no single slots need clearing.
    AppointeeTable expected = table;
    expected.Slot(1, 3, 4) = QStringLiteral("端に空白");
    for (int row = 8; row <= AppointeeTable::kRows; ++row)
        for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
            expected.Slot(2, row, slot).clear();
    for (int row = 2; row <= AppointeeTable::kRows; ++row)
        for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot) {
            expected.Slot(3, row, slot).clear();
            expected.Slot(4, row, slot).clear();
        }
    for (int row = 2; row <= AppointeeTable::kRows; ++row)
        for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
            expected.Slot(5, row, slot).clear(); // the special-support group has one row
    EXPECT_EQ(back, expected);
}

TEST(DataFileLoad, AnUnreadableFileChangesNothingAndNamesTheLine)
{
    struct Case {
        const char* what;
        QStringList lines;
        int line;
    };
    const QStringList example = SplitFileLines(DecodeFileText(FileBytes(Fixture("data_example.meb"))));
    const Case cases[] = {
        {"cut short after the first grade", SplitFileLines(DecodeFileText(FileBytes(Fixture("data_cut_short.meb")))),
         5},
        {"empty file", {}, 1},
        {"year is no number", {QStringLiteral("１学期,二十一,4,10")}, 1},
        {"day missing", {QStringLiteral("１学期,21,4")}, 1},
        {"class count is no number", {example[0], QStringLiteral("x,2")}, 2},
        {"post count missing", {example[0], example[1], example[2], QStringLiteral("1")}, 4},
        {"more classes than the table holds", {example[0], QStringLiteral("21,2")}, 2},
        {"more posts than the table holds", {example[0], QStringLiteral("1,16")}, 2},
        {"council line missing", example.mid(0, 8), 9},
        {"a bad header after good ones", example.mid(0, 7) + QStringList{QStringLiteral("1,2.0")}, 8},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("壊れた.meb"));
        // An empty list is written as zero bytes, so that the "empty file" case has no line end in
        // it.
        ASSERT_TRUE(c.lines.isEmpty() ? WriteBytes(path, QByteArray()) : WriteCp932Lines(path, c.lines));

        IniData data;
        data.LastFile = path;
        data.Term = QStringLiteral("前の学期");
        data.ClassCount = {3, 4, 5};
        IniData before = data;
        // Every slot is filled beforehand, so any name stored before the fault is met shows up. In
        // the last case three grades have been read correctly by then, and still none of them may
        // reach the table.
        AppointeeTable table = FullTable(QStringLiteral("前"));
        const AppointeeTable tableBefore = table;

        const FileResult result = LoadDataFile(data, table);
        EXPECT_EQ(result.status, FileResult::Unreadable) << c.what;
        EXPECT_EQ(result.line, c.line) << c.what;
        EXPECT_EQ(result.message, QStringLiteral("データファイル( 壊れた.meb )の %1 行目が読めません。").arg(c.line))
            << c.what;
        // The one change an unreadable file makes: the load clears LastFile, while the term, the
        // counts and the names stay as they were.
        before.LastFile.clear();
        ExpectSameFileFields(data, before);
        EXPECT_TRUE(table == tableBefore) << c.what;
    }
}

// A data file above the size limit fails as an unreadable one does, before
// it is read, and its message names it; one at the limit is read.
TEST(DataFileLoad, AFileAboveTheSizeLimitIsRefusedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("大きな.meb"));
    QByteArray padded = FileBytes(Fixture("data_example.meb"));
    // Fills the file up to exactly the limit. The padding comes after the four blocks, where it is
    // not a valid fifth header, so the file still loads.
    padded.append(QByteArray(kMaxReadFileSize - padded.size(), 'x')); // a line after the last block is ignored
    for (const bool tooLarge : {false, true}) {
        SCOPED_TRACE(tooLarge ? "one byte above the limit" : "at the limit");
        ASSERT_TRUE(WriteBytes(path, tooLarge ? padded + 'x' : padded));
        // Made anew for each pass; the first load succeeds and would otherwise leave its values
        // for the second to start from.
        IniData data;
        data.LastFile = path;
        data.Term = QStringLiteral("前の学期");
        IniData before = data;
        AppointeeTable table = FullTable(QStringLiteral("前"));
        const AppointeeTable tableBefore = table;

        const FileResult result = LoadDataFile(data, table);
        if (!tooLarge) {
            EXPECT_TRUE(result.ok()) << result.message.toStdString();
            EXPECT_EQ(data.Term, QStringLiteral("１学期"));
            // The checks that follow are for the refused file only.
            continue;
        }
        EXPECT_EQ(result.status, FileResult::Unreadable);
        // Since the file is not read, there is no line to name; the message gives the size as the
        // reason instead.
        EXPECT_EQ(result.message,
                  QStringLiteral("データファイル( 大きな.meb )を読めませんでした。\n") + FileTooLargeReason());
        // LastFile is cleared here just as for a file with a bad line.
        before.LastFile.clear();
        ExpectSameFileFields(data, before);
        EXPECT_TRUE(table == tableBefore);
    }
}

TEST(DataFileLoad, AMissingFileChangesNothingAndKeepsItsName)
{
    QTemporaryDir dir;
    IniData data;
    data.LastFile = dir.filePath(QStringLiteral("2009年１学期.meb"));
    // Stays as it is, with its path: unlike an unreadable file, a missing one leaves LastFile set,
    // so the comparison below needs no clearing.
    const IniData before = data;
    AppointeeTable table = FullTable(QStringLiteral("n"));
    const AppointeeTable tableBefore = table;

    const FileResult result = LoadDataFile(data, table);
    EXPECT_EQ(result.status, FileResult::Missing);
    EXPECT_EQ(result.message, QStringLiteral("指定された( 2009年１学期.meb )がありません"));
    ExpectSameFileFields(data, before);
    EXPECT_TRUE(table == tableBefore);
}
