// Reading and writing the program's text files: CP932 as Windows writes it,
// UTF-8 with a byte-order mark for texts CP932 cannot hold.
#include "data/TextCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "FilePermissionsEnforced.h"
#include "FileSizeLimit.h"
#include "support/Files.h"

using namespace tsubasa;

namespace {

using test_support::FileBytes;
using test_support::WriteBytes;

// Gives the tables exact file contents, independent of how this source file itself is encoded:
// "8250" stands for the two bytes 0x82 0x50.
QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A folder whose files may be changed but which takes no new file, as a
// shared folder often is; writable again when this goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path)
        : path_(path)
    {
        // Write permission is taken away, which stops files from being added to the folder. The
        // execute bits have to stay, because without them the files already inside could not be
        // reached either.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::ExeOther);
    }
    // QTemporaryDir can clear the folder only once it is writable again, so this object has to go
    // before the temporary folder does.
    ~ReadOnlyFolder() { QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    // A copy would make the folder writable as soon as it was destroyed, while the original was
    // still meant to protect it.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Tries it out instead of reading the permission bits, because a privileged user may add files
    // whatever the bits say. The probe is removed again, so that it does not turn up among the
    // folder's files.
    bool takesNewFiles() const
    {
        QFile probe(QDir(path_).filePath(QStringLiteral("probe")));
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }

private:
    QString path_;
};

} // namespace

// The first three bytes decide the encoding: EF BB BF means UTF-8 and is not part of the text, and
// anything else is read as CP932. The rows pick codes where CP932 as Windows reads it differs from
// other Shift_JIS tables, such as 0x5C and 0x8160.
TEST(DecodeFileText, ReadsCp932AsWindowsDoesAndUtf8AfterAMark)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"kanji and full-width digits", Bytes("82508a778afa2c32312c342c3130"), QStringLiteral("１学期,21,4,10")},
        {"0x5C is a backslash, not a yen sign", Bytes("433a5c8e9197bf"), QStringLiteral("C:\\資料")},
        {"0x8160 is the full-width tilde", Bytes("8160"), QString(QChar(0xFF5E))},
        {"half-width katakana", Bytes("b6c5"), QStringLiteral("ｶﾅ")},
        {"NEC special characters", Bytes("8740"), QStringLiteral("①")},
        {"UTF-8 after a byte-order mark, mark dropped", Bytes("efbbbff0a0aeb7e794b0"), QStringLiteral("𠮷田")},
        {"a mark alone", Bytes("efbbbf"), QString()},
        {"empty file", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.what;
}

TEST(DecodeFileTextChecked, MarksUnreadableBytesAndNamesTheFirstLineHoldingOne)
{
    const QChar unreadable(0xFFFD);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
        // Counted from 1; 0 means that every byte could be read.
        int line;
    };
    const Case cases[] = {
        {"every byte read", Bytes("82500d0a41"), QStringLiteral("１\r\nA"), 0},
        {"an unassigned two-byte code", Bytes("410d0a4285404321"), QStringLiteral("A\r\nB") + unreadable + "C!", 2},
        {"a byte that is no character", Bytes("41a042"), QStringLiteral("A") + unreadable + "B", 1},
        {"a lead byte before the line end", Bytes("41820d0a42"), QStringLiteral("A") + unreadable + "\r\nB", 1},
        {"a lead byte at the very end", Bytes("410a4182"), QStringLiteral("A\nA") + unreadable, 2},
        {"only the first of two lines is named", Bytes("0d0a85400d0aff"),
         QStringLiteral("\r\n") + unreadable + "\r\n" + unreadable, 2},
        {"a control character beside an unreadable byte stays", Bytes("09a0"), QStringLiteral("\t") + unreadable, 1},
        {"user-defined characters are characters", Bytes("f040"), QString(QChar(0xE000)), 0},
        {"broken UTF-8 after a mark", Bytes("efbbbf410d0aff42"), QStringLiteral("A\r\n") + unreadable + "B", 2},
        {"a replacement character written in UTF-8", Bytes("efbbbfefbfbd"), QString(unreadable), 0},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeFileTextChecked(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.firstUnreadableLine, c.line) << c.what;
    }
}

TEST(DecodeFileText, StartsFreshForEveryFile)
{
    // A lead byte at the end of one file must not swallow the next file's
    // first byte.
    DecodeFileText(Bytes("4182"));
    // With state left over from the call before, the pending 0x82 would be paired with this 0x41
    // and no A would come out.
    EXPECT_EQ(DecodeFileText(Bytes("41")), QStringLiteral("A"));
}

// The yen sign does not fit, although 0x5C is often drawn as one: it must not turn into a
// backslash. For texts that do not fit, only the flag is checked, and nothing is said here about
// the bytes.
TEST(EncodeCp932, TellsWhetherTheTextFits)
{
    struct Case {
        const char* what;
        QString text;
        bool fits;
        QByteArray bytes; // checked when the text fits
    };
    const Case cases[] = {
        {"term line", QStringLiteral("１学期,21,4,10"), true, Bytes("82508a778afa2c32312c342c3130")},
        {"backslash", QStringLiteral("C:\\"), true, Bytes("433a5c")},
        {"full-width tilde", QString(QChar(0xFF5E)), true, Bytes("8160")},
        {"IBM extension kanji", QStringLiteral("髙"), true, Bytes("fbfc")},
        {"empty", QString(), true, QByteArray()},
        {"character beyond the BMP", QStringLiteral("𠮷田"), false, {}},
        {"yen sign", QString(QChar(0x00A5)), false, {}},
        {"hangul", QStringLiteral("한"), false, {}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails
        // in both kinds of row.
        bool fits = !c.fits;
        const QByteArray bytes = EncodeCp932(c.text, &fits);
        EXPECT_EQ(fits, c.fits) << c.what;
        if (c.fits) {
            EXPECT_EQ(bytes, c.bytes) << c.what;
        }
    }
}

TEST(EncodeCp932, WritesUnicodeLookAlikesAsWindowsDoes)
{
    // Linux input methods type these where Windows has characters of its
    // own; Windows writes them with its own characters' bytes and reads those
    // bytes back as its own characters.
    struct Case {
        const char* what;
        char16_t typed;
        QByteArray bytes;
        // Differs from the typed character in each row: writing and reading back does not return
        // what was typed, but the character Windows has for those bytes. A wave dash U+301C is
        // written as 81 60 and comes back as U+FF5E.
        char16_t readBack;
    };
    const Case cases[] = {
        {"wave dash", 0x301C, Bytes("8160"), 0xFF5E},  {"double vertical line", 0x2016, Bytes("8161"), 0x2225},
        {"minus sign", 0x2212, Bytes("817c"), 0xFF0D}, {"cent sign", 0x00A2, Bytes("8191"), 0xFFE0},
        {"pound sign", 0x00A3, Bytes("8192"), 0xFFE1}, {"not sign", 0x00AC, Bytes("81ca"), 0xFFE2},
        {"em dash", 0x2014, Bytes("815c"), 0x2015},
    };
    for (const Case& c : cases) {
        // The text around the character shows that its neighbours are encoded as usual: 34 8C 8E
        // before it and 37 8C 8E after it.
        const QString typed = QStringLiteral("4月") + QChar(c.typed) + QStringLiteral("7月");
        bool fits = false;
        const QByteArray bytes = EncodeCp932(typed, &fits);
        EXPECT_TRUE(fits) << c.what;
        EXPECT_EQ(bytes, Bytes("348c8e") + c.bytes + Bytes("378c8e")) << c.what;
        // These characters alone must not push a file to UTF-8. EncodeFileText has to give the
        // same bytes as EncodeCp932.
        EXPECT_EQ(EncodeFileText(typed), bytes) << c.what << ": no byte-order mark";
        EXPECT_EQ(DecodeFileText(bytes), QStringLiteral("4月") + QChar(c.readBack) + QStringLiteral("7月")) << c.what;
    }

    // One character beyond CP932 still makes the whole text UTF-8, look-alikes
    // included, so nothing is lost.
    const QString mixed = QStringLiteral("𠮷田〜");
    // The wave dash comes back as itself here and not as U+FF5E, because UTF-8 needs no substitute
    // for it.
    EXPECT_EQ(DecodeFileText(EncodeFileText(mixed)), mixed);
}

// The choice is made for the whole text. One character that CP932 lacks puts all of it into UTF-8
// with the mark EF BB BF in front, and DecodeFileText recognises the encoding by that mark.
TEST(EncodeFileText, KeepsCp932WhenItFitsAndSwitchesToUtf8Otherwise)
{
    EXPECT_EQ(EncodeFileText(QStringLiteral("生徒Ａ\r\n")), Bytes("90b6936b82600d0a"));
    EXPECT_EQ(EncodeFileText(QStringLiteral("𠮷\r\n")), Bytes("efbbbff0a0aeb70d0a"));

    // One text with a character beyond CP932, one that fits, and one with a yen sign, which is
    // kept only because it forces UTF-8.
    const QStringList texts = {QStringLiteral("若葉中学校,𠮷田\r\n"), QStringLiteral("山田　太郎\r\n"),
                               QStringLiteral("¥100")};
    for (const QString& text : texts)
        EXPECT_EQ(DecodeFileText(EncodeFileText(text)), text) << text.toStdString();
}

// The result is a string because a character such as 𠮷 takes two UTF-16 units and would not fit in
// one QChar. It is empty when the text needs no UTF-8. In the fourth row 髙 is in CP932, so the
// answer is 𠮷, and the emoji after it is not reported.
TEST(FirstCharacterOutsideCp932, NamesTheCharacterThatNeedsUtf8)
{
    const struct {
        QString text;
        QString character;
    } cases[] = {
        {QStringLiteral("山田　太郎"), QString()},
        {QStringLiteral("４月〜７月"), QString()}, // a wave dash Windows writes as its own tilde
        {QStringLiteral("𠮷田　花子"), QStringLiteral("𠮷")},
        {QStringLiteral("高橋,髙橋,𠮷野,😀"), QStringLiteral("𠮷")},
        {QStringLiteral("ab\u00e9"), QStringLiteral("\u00e9")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharacterOutsideCp932(c.text), c.character) << c.text.toStdString();
}

// A line feed ends a line rather than separating two, so a final line end adds no empty line, and
// a last line without one still counts. Hence empty text has no lines, while a single CR LF has
// one empty line. A CR is dropped only directly before the line feed; elsewhere it belongs to the
// text.
TEST(SplitFileLines, EndsLinesAtLineFeedsAndDropsTheCarriageReturn)
{
    struct Case {
        const char* what;
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF lines", QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {"LF lines", QStringLiteral("a\nb\n"), {"a", "b"}},
        {"last line without a line end", QStringLiteral("a\r\nb"), {"a", "b"}},
        {"empty lines inside count", QStringLiteral("a\r\n\r\nb\r\n"), {"a", "", "b"}},
        {"only a line end", QStringLiteral("\r\n"), {""}},
        {"empty text", QString(), {}},
        {"a lone CR is text", QStringLiteral("a\rb\r\n"), {"a\rb"}},
        {"a CR at the very end is text", QStringLiteral("a\r"), {"a\r"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFileLines(c.text), c.lines) << c.what;
}

TEST(WriteFileAtomically, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The old contents are longer than the new ones, so a write over the top that did not shorten
    // the file would leave a tail behind.
    ASSERT_TRUE(WriteBytes(path, QByteArray("old contents that are longer")));

    const FileResult written = WriteFileAtomically(path, QByteArray("new"));
    EXPECT_TRUE(written.ok()) << written.message.toStdString();
    EXPECT_EQ(written.path, path);
    EXPECT_EQ(FileBytes(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")})
        << "no temporary file is left behind";
}

TEST(WriteFileAtomically, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    // Small writes fail only when the buffer would be flushed at the end,
    // large ones at once; both must be noticed.
    for (const int size : {2000, 64 * 1024}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        const QByteArray old("old contents");
        ASSERT_TRUE(WriteBytes(path, old));

        FileResult written;
        {
            // Confined to the inner block, so the limit is gone before the checks and the
            // clean-up. The result is declared outside the block to outlive it.
            FileSizeLimit limit(1024);
            written = WriteFileAtomically(path, QByteArray(size, 'x'));
        }
        EXPECT_EQ(written.status, FileResult::WriteFailed) << size;
        EXPECT_FALSE(written.message.isEmpty()) << size;
        EXPECT_EQ(FileBytes(path), old) << size;
        // A failed write has to remove its temporary file as well: the folder holds only what was
        // there before.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")}) << size;
    }
}

TEST(WriteFileAtomically, FailsWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(WriteBytes(notAFolder, QByteArray("x")));

    // A path below an ordinary file can never be created, so this failure does not depend on who
    // runs the test or on permissions.
    const FileResult written = WriteFileAtomically(notAFolder + QStringLiteral("/out.txt"), QByteArray("new"));
    EXPECT_EQ(written.status, FileResult::WriteFailed);
    EXPECT_FALSE(written.message.isEmpty());
    EXPECT_EQ(FileBytes(notAFolder), QByteArray("x"));
}

// Without a temporary file in the same folder nothing can be swapped in whole, so the existing
// file is written directly. That needs a file that is already there and may be written, so the
// read-only and the missing file have to fail.
TEST(WriteFileAtomically, InAFolderThatTakesNoNewFilesWritesTheFileInPlace)
{
    enum Old { WritableFile, ReadOnlyFile, NoFile };
    struct Case {
        const char* what;
        Old old;
        int size;      // bytes to write
        int sizeLimit; // bytes this process may write into a file; 0 for no limit
        bool written;
    };
    const Case cases[] = {
        {"a file the user may write", WritableFile, 3, 0, true},
        {"a read-only file", ReadOnlyFile, 3, 0, false},
        {"no file to write in place", NoFile, 3, 0, false},
        {"a write that fails half way", WritableFile, 2000, 1024, false},
    };
    const QByteArray old("old contents");
    FilePermissionsEnforced asAnyUser;
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        if (c.old != NoFile) {
            // The file is made before the folder is locked further down; afterwards it could no
            // longer be added.
            ASSERT_TRUE(WriteBytes(path, old));
            if (c.old == ReadOnlyFile)
                QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        const QByteArray bytes(c.size, 'n');
        FileResult written;
        {
            ReadOnlyFolder folder(dir.path());
            // If the process can still add files here, the usual way through a temporary file
            // would succeed and the write in place would not be tested at all. The test then skips
            // instead of reporting a result that means nothing.
            if (folder.takesNewFiles())
                GTEST_SKIP() << "this process may add files to a read-only folder";
            // Only one row needs a limit, yet it has to last until the write is done, so it cannot
            // be a local of the if. It is set after the probe and lifted before the folder becomes
            // writable again.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit > 0)
                limit.emplace(c.sizeLimit);
            written = WriteFileAtomically(path, bytes);
        }
        EXPECT_EQ(written.ok(), c.written) << c.what;
        // Success and an empty message go together: each failure has to give a reason the user can
        // be shown.
        EXPECT_EQ(written.message.isEmpty(), c.written) << c.what << ": " << written.message.toStdString();
        // A write that fails half way in place has no old file left to keep.
        if (c.written) {
            EXPECT_EQ(FileBytes(path), bytes) << c.what;
        } else if (c.sizeLimit == 0) {
            // A refused write leaves things as they were: the read-only file keeps its contents,
            // and no file appears where none was. The row with a size limit is left out, as its
            // file was already being overwritten.
            EXPECT_EQ(FileBytes(path), c.old == NoFile ? QByteArray("<missing>") : old) << c.what;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(ReadWholeFile, ReadsBytesAsTheyAreOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    // Includes a CR LF, a zero byte and 0xFF, so a read in text mode or one that stops at a zero
    // would be noticed.
    ASSERT_TRUE(WriteBytes(path, Bytes("82500d0a00ff")));

    QByteArray bytes;
    EXPECT_TRUE(ReadWholeFile(path, &bytes));
    EXPECT_EQ(bytes, Bytes("82500d0a00ff"));

    // Missing has a status of its own, separate from something that exists but cannot be read as a
    // file, such as the folder below.
    const FileResult missing = ReadWholeFile(dir.filePath(QStringLiteral("none.txt")), &bytes);
    EXPECT_EQ(missing.status, FileResult::Missing);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_EQ(ReadWholeFile(dir.path(), &bytes).status, FileResult::CannotOpen) << "a folder";
}

// Files above the limit are refused before they are read; one at the limit
// is read whole.
TEST(ReadWholeFile, RefusesFilesAboveTheLimit)
{
    QTemporaryDir dir;
    struct {
        const char* what;
        qint64 size;
        bool read;
    } const cases[] = {
        {"empty", 0, true},
        {"at the limit", kMaxReadFileSize, true},
        {"one byte above", kMaxReadFileSize + 1, false},
        {"fifty megabytes", 50 * 1024 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("big.meb"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(c.size)); // sparse: nothing is written
        file.close();

        // Filled beforehand to show that the call never leaves old contents behind: a file that is
        // read replaces them, even an empty one, and a refusal clears them.
        QByteArray bytes("old");
        const FileResult result = ReadWholeFile(path, &bytes);
        EXPECT_EQ(bool(result), c.read);
        EXPECT_EQ(result.status, c.read ? FileResult::Ok : FileResult::TooLarge);
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0);
        EXPECT_EQ(result.message, c.read ? QString() : FileTooLargeReason());
    }

    // A device has no size to look at first: it is read no further than the limit.
    if (QFile::exists(QStringLiteral("/dev/zero"))) {
        QByteArray bytes;
        EXPECT_EQ(ReadWholeFile(QStringLiteral("/dev/zero"), &bytes).status, FileResult::TooLarge);
        EXPECT_TRUE(bytes.isEmpty());
    }
    // The loop above compares messages with this same function and would not notice a change of
    // wording. This line fixes the text, including the limit it names.
    EXPECT_EQ(FileTooLargeReason(), QStringLiteral("ファイルが大きすぎます（4 MB を超えています）。"));
}
