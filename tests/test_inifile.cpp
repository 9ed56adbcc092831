// The settings file store: Windows profile rules for names, values and the
// lines it does not write.
#include "data/IniFile.h"
#include "data/TextCodec.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

using test_support::FileBytes;

// The join puts CRLF between lines and the added one ends the last, so {"a", "b"} gives
// "a\r\nb\r\n". Input files and expected texts are both built with it, so a store that dropped the
// final line end would fail the comparison.
QString Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// An IniFile read from text written to a temporary file in CP932.
class IniText
{
public:
    // gtest's ASSERT macros return from the function they stand in and cannot be used in a
    // constructor. The outcome is therefore kept in loaded, and a test has to check it before it
    // trusts what ini holds.
    explicit IniText(const QStringList& lines)
    {
        path_ = dir_.filePath(QStringLiteral("test.ini"));
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly))
            file.write(EncodeCp932(Lines(lines)));
        // Closing flushes what QFile still buffers. Without it Load could open the file while some
        // or all of the text is not yet there.
        file.close();
        loaded = bool(ini.Load(path_));
    }
    QString path() const { return path_; }

    IniFile ini;
    bool loaded = false;

private:
    // The directory and the file in it are deleted with this object, so path() names an existing
    // file only while the IniText lives.
    QTemporaryDir dir_;
    QString path_;
};

} // namespace

TEST(IniFileRead, FollowsTheProfileRules)
{
    // Helptop stands before Top so that a search matching only the end of a key would return 77
    // for Top. Top is there twice to show that the first line wins, and the second [window]
    // section shows that the search ends with the first section of that name.
    IniText file({
        QStringLiteral("[Window]"),
        QStringLiteral("Helptop=77"),
        QStringLiteral("  Left  =  12  "),
        QStringLiteral("Top=1"),
        QStringLiteral("Top=2"),
        QStringLiteral("[ データ ]"),
        QStringLiteral("学期=\"２学期\""),
        QStringLiteral("学校名='若葉中'"),
        QStringLiteral("本文=本期間 □ であることを認証する"),
        QStringLiteral("半端=\"片方だけ"),
        QStringLiteral("混ぜ=\"abc'"),
        QStringLiteral("全角=　前後　"),
        QStringLiteral("空="),
        QStringLiteral("式=a=b"),
        QStringLiteral("; メモ=コメント行も鍵として読める"),
        QStringLiteral("[window]"),
        QStringLiteral("Extra=second section of the same name is not looked at"),
    });
    ASSERT_TRUE(file.loaded);

    struct Case {
        QString section;
        QString key;
        QString value; // "<default>" when the key is missing
    };
    // Names match whatever their case, and half-width blanks around section names, keys and values
    // are dropped. One matching pair of quotes, double or single, is removed: "２学期" loses its
    // quotes, while "片方だけ and "abc' keep theirs. Full-width spaces belong to the value, and the
    // first equals sign splits the line, so 式=a=b reads as a=b.
    const Case cases[] = {
        {QStringLiteral("WINDOW"), QStringLiteral("HelpTop"), QStringLiteral("77")},
        {QStringLiteral("window"), QStringLiteral("left"), QStringLiteral("12")},
        {QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1")},
        {QStringLiteral("データ"), QStringLiteral("学期"), QStringLiteral("２学期")},
        {QStringLiteral("データ"), QStringLiteral("学校名"), QStringLiteral("若葉中")},
        {QStringLiteral("データ"), QStringLiteral("本文"), QStringLiteral("本期間 □ であることを認証する")},
        {QStringLiteral("データ"), QStringLiteral("半端"), QStringLiteral("\"片方だけ")},
        {QStringLiteral("データ"), QStringLiteral("混ぜ"), QStringLiteral("\"abc'")},
        {QStringLiteral("データ"), QStringLiteral("全角"), QStringLiteral("　前後　")},
        {QStringLiteral("データ"), QStringLiteral("空"), QString()},
        {QStringLiteral("データ"), QStringLiteral("式"), QStringLiteral("a=b")},
        {QStringLiteral("データ"), QStringLiteral("; メモ"), QStringLiteral("コメント行も鍵として読める")},
        {QStringLiteral("Window"), QStringLiteral("Extra"), QStringLiteral("<default>")},
        {QStringLiteral("Window"), QStringLiteral("学期"), QStringLiteral("<default>")},
        {QStringLiteral("なし"), QStringLiteral("Left"), QStringLiteral("<default>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.ini.ReadString(c.section, c.key, QStringLiteral("<default>")), c.value)
            << c.section.toStdString() << "/" << c.key.toStdString();
        // HasKey has to agree with ReadString on what is missing. The key 空 is the case that tells
        // them apart: its value is empty, yet it exists, so the default is not returned and HasKey
        // is true.
        EXPECT_EQ(file.ini.HasKey(c.section, c.key), c.value != QStringLiteral("<default>"))
            << c.section.toStdString() << "/" << c.key.toStdString();
    }
}

TEST(IniFileRead, IntegersAreDecimalOrHexadecimalElseTheDefault)
{
    struct Case {
        QString value;
        int result;
    };
    // -99 is the default passed in below, and no text here spells it, so that result means the
    // value was refused. Trailing letters, full-width digits and decimals refuse the whole value
    // rather than give its leading digits, and 99999999999 is refused because it does not fit an
    // int. "7" is read as 7 because the quotes go first.
    const Case cases[] = {
        {QStringLiteral("12"), 12},     {QStringLiteral(" 12 "), 12},
        {QStringLiteral("-3"), -3},     {QStringLiteral("0x0C"), 12},
        {QStringLiteral("0X0c"), 12},   {QStringLiteral("$0C"), 12},
        {QStringLiteral("-0x10"), -16}, {QStringLiteral("\"7\""), 7},
        {QStringLiteral("abc"), -99},   {QStringLiteral("12x"), -99},
        {QStringLiteral(""), -99},      {QStringLiteral("１２"), -99},
        {QStringLiteral("1.5"), -99},   {QStringLiteral("99999999999"), -99},
    };
    for (const Case& c : cases) {
        IniFile ini;
        // The value enters through WriteString and no file is involved, so reading has to trim and
        // unquote what is held in memory too. A new store for each case keeps an earlier value
        // from answering for a later one.
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), c.value);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), -99), c.result) << c.value.toStdString();
    }
    EXPECT_EQ(IniFile().ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 5), 5);
}

TEST(IniFileRead, StringsAreCutAt2047Characters)
{
    IniFile ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("long"), QString(3000, QChar(0x3042)));
    // The limit counts UTF-16 units, not bytes: U+3042 is one QChar but two bytes in CP932, and
    // still 2047 of the 3000 come back. The cut makes no error and does not fall back to the
    // default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("long"), QString()), QString(2047, QChar(0x3042)));
}

TEST(IniFileRead, AMissingFileIsAnEmptyStore)
{
    QTemporaryDir dir;
    IniFile ini;
    // Load reports the failure, but the store stays usable: reads give their defaults and the text
    // is empty. A caller may go on after a failed load.
    EXPECT_FALSE(ini.Load(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Data"), QStringLiteral("学期"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ToText(), QString());
}

TEST(IniFileWrite, KeepsEveryLineItDoesNotWrite)
{
    IniText file({
        QStringLiteral("; 先頭のメモ"),
        QStringLiteral("[Window]"),
        QStringLiteral("Helptop = 77"),
        QStringLiteral("Other  =  kept as it was  "),
        QStringLiteral("stray text"),
        QStringLiteral(""),
        QStringLiteral("[学級委員]"),
        QStringLiteral("count=3"),
        QStringLiteral("data4=会計"),
        QStringLiteral(""),
        QStringLiteral("[ユーザー]"),
        QStringLiteral("メモ=残す"),
    });
    ASSERT_TRUE(file.loaded);
    // The section and key are found without regard to case, so "window" and "HelpTop" reach the
    // line "Helptop = 77". That line is replaced whole, and the blanks around its equals sign go
    // with it.
    file.ini.WriteInteger(QStringLiteral("window"), QStringLiteral("HelpTop"), 5);
    file.ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("HelpLeft"), 6);
    file.ini.WriteInteger(QStringLiteral("学級委員"), QStringLiteral("COUNT"), 1);
    file.ini.WriteString(QStringLiteral("学級委員"), QStringLiteral("data1"), QStringLiteral("学級委員"));
    // No section has this name, so its header is added at the end of the text, with no blank line
    // before it, and the key below it. A null value is written as "1年=" and does not remove the
    // key.
    file.ini.WriteString(QStringLiteral("名簿"), QStringLiteral("1年"), QString());

    // A written key takes the spelling it is written with, in its old place;
    // a new key goes after its section's last line, before the blank line.
    EXPECT_EQ(file.ini.ToText(), Lines({
                                     QStringLiteral("; 先頭のメモ"),
                                     QStringLiteral("[Window]"),
                                     QStringLiteral("HelpTop=5"),
                                     QStringLiteral("Other  =  kept as it was  "),
                                     QStringLiteral("stray text"),
                                     QStringLiteral("HelpLeft=6"),
                                     QStringLiteral(""),
                                     QStringLiteral("[学級委員]"),
                                     QStringLiteral("COUNT=1"),
                                     QStringLiteral("data4=会計"),
                                     QStringLiteral("data1=学級委員"),
                                     QStringLiteral(""),
                                     QStringLiteral("[ユーザー]"),
                                     QStringLiteral("メモ=残す"),
                                     QStringLiteral("[名簿]"),
                                     QStringLiteral("1年="),
                                 }));
}

TEST(IniFileWrite, AValueStaysOnItsLine)
{
    IniFile ini;
    // CRLF counts as one break and becomes one space, as the lone LF does, giving "一 二 三". A break
    // left in the value would put its rest on a line of its own, to be read as something else.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("一\r\n二\n三"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("next"), QStringLiteral("x"));
    EXPECT_EQ(ini.ToText(), Lines({QStringLiteral("[S]"), QStringLiteral("k=一 二 三"), QStringLiteral("next=x")}));
}

TEST(IniFileSave, WritesCp932OrUtf8WithAMarkWhenAValueDoesNotFit)
{
    struct Case {
        const char* what;
        QString value;
        QByteArray bytes;
    };
    // One character outside CP932 turns the whole file to UTF-8 with a leading mark, section and
    // key included. The typed wave dash U+301C is not such a case: it is written as the bytes 81
    // 60, so the file stays in CP932.
    const Case cases[] = {
        {"CP932", QStringLiteral("１学期"), QByteArray("[Data]\r\n\x8a\x77\x8a\xfa=\x82\x50\x8a\x77\x8a\xfa\r\n")},
        {"CP932, a typed wave dash as Windows writes it", QStringLiteral("4月〜"),
         QByteArray("[Data]\r\n\x8a\x77\x8a\xfa=4\x8c\x8e\x81\x60\r\n")},
        {"UTF-8", QStringLiteral("𠮷"),
         QByteArray("\xef\xbb\xbf[Data]\r\n\xe5\xad\xa6\xe6\x9c\x9f=\xf0\xa0\xae\xb7\r\n")},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ini"));
        IniFile ini;
        ini.WriteString(QStringLiteral("Data"), QStringLiteral("学期"), c.value);
        const FileResult saved = ini.Save(path);
        ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
        EXPECT_EQ(FileBytes(path), c.bytes) << c.what;

        IniFile back;
        ASSERT_TRUE(back.Load(path));
        // Windows maps the bytes 81 60 to U+FF5E, so a typed U+301C does not come back as itself:
        // 4月〜 returns with the full-width tilde. The other values hold no U+301C, and the
        // replacement leaves them as they are.
        EXPECT_EQ(back.ReadString(QStringLiteral("data"), QStringLiteral("学期"), QString()),
                  QString(c.value).replace(QChar(0x301C), QChar(0xFF5E)))
            << c.what << ": read back as Windows reads it";
    }
}

TEST(IniFileSave, AFailedSaveReportsItAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    IniFile ini;
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.Save(plain));

    // The target lies below a plain file, which cannot act as a folder, so the save must fail
    // whatever rights the user running the test has. The file in the way must keep its bytes.
    const FileResult saved = ini.Save(plain + QStringLiteral("/t.ini"));
    EXPECT_EQ(saved.status, FileResult::WriteFailed);
    EXPECT_FALSE(saved.message.isEmpty());
    EXPECT_EQ(FileBytes(plain), QByteArray("[S]\r\nk=v\r\n"));
}
