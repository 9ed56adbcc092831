// Class roster files: the comma-text rule, reading whole files in both
// encodings, and splitting a grade's roster into its classes.
#include "data/TextCodec.h"
#include "data/RosterFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tsubasa;

namespace {

using test_support::Fixture;

// Keeps the order and count of the rows, so comparing the result with a list also catches a row
// that is lost, doubled or out of place. A student without a name still gives an entry, an empty
// string.
QStringList Names(const QVector<RosterEntry>& rows)
{
    QStringList names;
    for (const RosterEntry& row : rows)
        names << row.Name;
    return names;
}

// The braces fill RosterEntry by position, so a change in the order of its fields must be followed
// here and in the rows the SplitClasses test builds by hand. Numbered({101}) gives one row with
// number "101", an empty mark and the name 生徒101.
QVector<RosterEntry> Numbered(std::initializer_list<int> numbers)
{
    QVector<RosterEntry> rows;
    for (int n : numbers)
        rows.append({QString::number(n), QString(), QStringLiteral("生徒%1").arg(n)});
    return rows;
}

// Blanks are treated by kind: half-width ones and control characters go from the ends of a field,
// full-width ones stay. QString::trimmed() would not meet these cases, because it strips U+3000 as
// well.
TEST(SplitRosterLine, EndsEveryFieldAtACommaAndKeepsInnerBlanks)
{
    struct Case {
        const char* what;
        QString line;
        QStringList fields;
    };
    // No field and one empty field are different results here. An empty line must give an empty
    // list, while "101,男," must give three fields with the last one empty. In 1,"ab" cd,e the
    // comma after cd still ends the second field, so e comes third and does not slide forward.
    const Case cases[] = {
        {"plain fields",
         QStringLiteral("101,男,山田　太郎"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("山田　太郎")}},
        {"a half-width blank inside a name stays",
         QStringLiteral("101,男,上田 拓海"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("上田 拓海")}},
        {"blanks and control characters at the ends of a field go",
         QStringLiteral("  101 ,\t男 ,  上田  拓海 \r"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("上田  拓海")}},
        {"full-width blanks at the ends stay",
         QStringLiteral("101,,　花子　"),
         {QStringLiteral("101"), QString(), QStringLiteral("　花子　")}},
        {"a quoted name keeps its blank and its comma",
         QStringLiteral("101,男,\"山田 太郎, 二世\""),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("山田 太郎, 二世")}},
        {"a doubled quote stands for one",
         QStringLiteral("1,\"a\"\"b\""),
         {QStringLiteral("1"), QStringLiteral("a\"b")}},
        {"an unclosed quote runs to the end",
         QStringLiteral("1,\"ab,c"),
         {QStringLiteral("1"), QStringLiteral("ab,c")}},
        {"text after a closing quote is dropped, the next field stays in place",
         QStringLiteral("1,\"ab\" cd,e"),
         {QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("e")}},
        {"two commas give an empty field",
         QStringLiteral("101,,花子"),
         {QStringLiteral("101"), QString(), QStringLiteral("花子")}},
        {"a blank field between commas is empty",
         QStringLiteral("1,  ,x"),
         {QStringLiteral("1"), QString(), QStringLiteral("x")}},
        {"a leading comma gives an empty first field", QStringLiteral(",男"), {QString(), QStringLiteral("男")}},
        {"a comma at the very end adds an empty field",
         QStringLiteral("101,男,"),
         {QStringLiteral("101"), QStringLiteral("男"), QString()}},
        {"a fourth field is a field of its own",
         QStringLiteral("101,男,花子,メモ"),
         {QStringLiteral("101"), QStringLiteral("男"), QStringLiteral("花子"), QStringLiteral("メモ")}},
        {"an empty line has no field", QString(), {}},
        {"blanks alone have no field", QStringLiteral("   "), {}},
    };
    // EXPECT lets the loop go on after a failure, so one run shows each broken case, told apart by
    // its text.
    for (const Case& c : cases)
        EXPECT_EQ(SplitRosterLine(c.line), c.fields) << c.what;
}

// GoogleTest builds a new fixture object for each test, so each test starts with its own empty
// folder and a count of 0. The folder is removed with the object.
class RosterFiles : public ::testing::Test
{
protected:
    // The file is closed, and its buffer written out, when the QFile goes out of scope on return,
    // so the caller can read the path at once. The check has to be EXPECT_TRUE: the ASSERT macros
    // return without a value and do not compile in a function that returns one.
    QString write(const QByteArray& bytes)
    {
        // The count goes up before it is used: the first file is roster1.csv, the next
        // roster2.csv. Cases run in a loop therefore never read a file left by an earlier one.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("roster%1.csv").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Every line gets its line end, the last one too: {"a", "b"} becomes a, CR LF, b, CR LF. An
    // empty string in the list thus becomes a real empty line in the file, also at the start or
    // the end. The text has to consist of characters that CP932 has.
    QString writeCp932(const QStringList& lines)
    {
        return write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(RosterFiles, ReadsTheStudentsOfEveryLine)
{
    struct Case {
        const char* what;
        QStringList lines;
        RosterReadResult::Status status;
        QStringList names;
    };
    // An Unusable result still holds the rows read before the bad line, so callers must go by the
    // status and not by whether there are rows. Being first does not make any line without a
    // student number a title: "-1" at the top is expected to be Unusable, not skipped. NotCsv is
    // about the first line alone, which is why an empty line there differs from one further down.
    const Case cases[] = {
        {"number, mark and name",
         {QStringLiteral("101,男,山田　太郎"), QStringLiteral("102,女,鈴木　花子")},
         RosterReadResult::Loaded,
         {QStringLiteral("山田　太郎"), QStringLiteral("鈴木　花子")}},
        {"a half-width blank inside a name stays",
         {QStringLiteral("101,男,上田 拓海"), QStringLiteral("102,女, 森  花子 ")},
         RosterReadResult::Loaded,
         {QStringLiteral("上田 拓海"), QStringLiteral("森  花子")}},
        {"a quoted name stays whole",
         {QStringLiteral("101,男,\"山田 太郎\"")},
         RosterReadResult::Loaded,
         {QStringLiteral("山田 太郎")}},
        {"a quoted name loses the blanks and control characters at its ends, as the data file would",
         {QStringLiteral("101,男,\"  山田　太郎\u0001 \"")},
         RosterReadResult::Loaded,
         {QStringLiteral("山田　太郎")}},
        {"a short line leaves the name empty",
         {QStringLiteral("101,男"), QStringLiteral("102,女,花子")},
         RosterReadResult::Loaded,
         {QString(), QStringLiteral("花子")}},
        {"a title line at the top is skipped",
         {QStringLiteral("番号,性別,氏名"), QStringLiteral("101,男,一郎")},
         RosterReadResult::Loaded,
         {QStringLiteral("一郎")}},
        {"a title line further down leaves no roster",
         {QStringLiteral("101,男,一郎"), QStringLiteral("番号,性別,氏名")},
         RosterReadResult::Unusable,
         {QStringLiteral("一郎")}},
        {"full-width digits are no number",
         {QStringLiteral("101,男,一郎"), QStringLiteral("１０２,男,二郎")},
         RosterReadResult::Unusable,
         {QStringLiteral("一郎")}},
        {"-1 is no student number", {QStringLiteral("-1,男,一郎")}, RosterReadResult::Unusable, {}},
        {"a missing number after the first line",
         {QStringLiteral("101,男,一郎"), QStringLiteral(",男,二郎")},
         RosterReadResult::Unusable,
         {QStringLiteral("一郎")}},
        {"a first line without a comma",
         {QStringLiteral("名簿"), QStringLiteral("101,男,一郎")},
         RosterReadResult::NotCsv,
         {}},
        {"an empty first line", {QString(), QStringLiteral("101,男,一郎")}, RosterReadResult::NotCsv, {}},
    };
    for (const Case& c : cases) {
        const RosterReadResult result = ReadRosterFile(writeCp932(c.lines));
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(Names(result.Rows), c.names) << c.what;
        // The message must be empty exactly when the status is not NotCsv. An Unusable roster is
        // thus expected to come back without any text, and telling the user about it is left to
        // the caller.
        EXPECT_EQ(result.Message.isEmpty(), c.status != RosterReadResult::NotCsv) << c.what;
    }
}

TEST_F(RosterFiles, AnEmptyLineEndsTheRosterAndTheTeacherIsToldFromWhichLine)
{
    // QString::arg fills the lowest marker left and returns a new string, so the first call sets
    // %1, the empty line, and the second %2, the first student not read. The template itself stays
    // unchanged for the next case.
    const QString notRead = QStringLiteral(
        "名簿ファイルの %1 行目が空行のため、%2 行目から後の生徒は読み込んでいません。");
    struct Case {
        const char* what;
        QStringList lines;
        QStringList names;
        QString message;
    };
    const Case cases[] = {
        {"an empty line before a student",
         {QStringLiteral("101,男,一郎"), QString(), QStringLiteral("102,男,二郎")},
         {QStringLiteral("一郎")},
         notRead.arg(2).arg(3)},
        {"a line of commas ends the roster as an empty line does",
         {QStringLiteral("101,男,一郎"), QStringLiteral(",,"), QStringLiteral("102,男,二郎")},
         {QStringLiteral("一郎")},
         notRead.arg(2).arg(3)},
        {"several empty lines: the first student after them is named",
         {QStringLiteral("番号,性別,氏名"), QStringLiteral("101,男,一郎"), QString(), QStringLiteral(" , "), QString(),
          QStringLiteral("201,女,花子")},
         {QStringLiteral("一郎")},
         notRead.arg(3).arg(6)},
        {"empty lines at the end say nothing",
         {QStringLiteral("101,男,一郎"), QString(), QStringLiteral(",,"), QString()},
         {QStringLiteral("一郎")},
         QString()},
    };
    for (const Case& c : cases) {
        const RosterReadResult result = ReadRosterFile(writeCp932(c.lines));
        // A roster cut short still counts as Loaded, so a caller has to look at the message on
        // success too.
        EXPECT_EQ(result.status, RosterReadResult::Loaded) << c.what;
        EXPECT_EQ(Names(result.Rows), c.names) << c.what;
        EXPECT_EQ(result.Message, c.message) << c.what;
    }
}

TEST_F(RosterFiles, KeepsNumberAndMarkOfEachStudent)
{
    // The first line has an empty mark between two commas: the name must not move into its place.
    // 1203 checks that a number of four digits is kept whole.
    const RosterReadResult result = ReadRosterFile(
        writeCp932({QStringLiteral("101,,一郎"), QStringLiteral("1203,女,花子")}));
    ASSERT_TRUE(result.loaded());
    // ASSERT stops the test here, because the lines below index both rows and would reach past the
    // end of a shorter list.
    ASSERT_EQ(result.Rows.size(), 2);
    EXPECT_EQ(result.Rows[0].Number, QStringLiteral("101"));
    EXPECT_EQ(result.Rows[0].Gender, QString());
    EXPECT_EQ(result.Rows[1].Number, QStringLiteral("1203"));
    EXPECT_EQ(result.Rows[1].Gender, QStringLiteral("女"));
}

TEST_F(RosterFiles, ReadsUtf8WithAndWithoutByteOrderMarkAsWellAsCp932)
{
    // 髙 exists in CP932, but 𠮷 does not: it lies outside the basic plane, with two UTF-16 units
    // and four UTF-8 bytes. It shows that the text really went through UTF-8.
    const QString text = QStringLiteral("101,男,髙橋　一郎\r\n102,女,𠮷田　花子\r\n");
    const QStringList names{QStringLiteral("髙橋　一郎"), QStringLiteral("𠮷田　花子")};
    // The three bytes are the UTF-8 byte order mark. Left in the text, it would stand in front of
    // 101 and the first field would no longer be digits alone.
    EXPECT_EQ(Names(ReadRosterFile(write(QByteArray("\xEF\xBB\xBF") + text.toUtf8())).Rows), names);
    EXPECT_EQ(Names(ReadRosterFile(write(text.toUtf8())).Rows), names);

    // Half-width katakana in CP932 are single bytes that could pair up as
    // UTF-8 by chance; a CP932 file is still read as CP932.
    const QString cp932 = QStringLiteral("101,男,ｻﾄｳ　ﾀﾛｳ\r\n102,女,山田　花子\r\n");
    // In CP932 ﾄｳ is C4 B3, which is also a well-formed UTF-8 pair, but the ｻ before it is BB,
    // which cannot start a UTF-8 character. So the bytes as a whole are not valid UTF-8. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(Names(ReadRosterFile(write(EncodeCp932(cp932))).Rows),
              (QStringList{QStringLiteral("ｻﾄｳ　ﾀﾛｳ"), QStringLiteral("山田　花子")}));
}

TEST_F(RosterFiles, ReadsTheCommittedFixtures)
{
    const RosterReadResult grade1 = ReadRosterFile(Fixture("roster_grade1.csv"));
    // Asking for the first row of an empty list is undefined, so the test stops here if the file
    // did not load. The counts and names below belong to the fixture files and must change
    // together with them.
    ASSERT_TRUE(grade1.loaded());
    EXPECT_EQ(grade1.Rows.size(), 69);
    EXPECT_EQ(grade1.Rows.first().Name, QStringLiteral("鈴木　花子"));

    const RosterReadResult grade2 = ReadRosterFile(Fixture("roster_grade2_utf8_bom.csv"));
    ASSERT_TRUE(grade2.loaded());
    EXPECT_EQ(grade2.Rows.size(), 12);
    EXPECT_EQ(grade2.Rows.first().Number, QStringLiteral("101"));

    const RosterReadResult grade3 = ReadRosterFile(Fixture("roster_grade3_utf8.csv"));
    ASSERT_TRUE(grade3.loaded());
    EXPECT_EQ(grade3.Rows.last().Name, QStringLiteral("𠮷田　一郎"));
    EXPECT_EQ(grade3.Rows[3].Name, QStringLiteral("髙橋　つね"));

    const RosterReadResult notCsv = ReadRosterFile(Fixture("roster_not_csv.txt"));
    EXPECT_EQ(notCsv.status, RosterReadResult::NotCsv);
    EXPECT_EQ(notCsv.Message, QStringLiteral("このファイルは、CSVファイルではありません。"));
}

TEST_F(RosterFiles, NoFileIsNoRosterAndNothingToTell)
{
    // Three kinds of path: an empty one, a file that does not exist, and a folder. The folder does
    // exist, so a check for existence alone would not give NoFile for it.
    for (const QString& path : {QString(), QDir(dir.path()).filePath(QStringLiteral("gone.csv")), dir.path()}) {
        const RosterReadResult result = ReadRosterFile(path);
        EXPECT_EQ(result.status, RosterReadResult::NoFile) << path.toStdString();
        EXPECT_TRUE(result.Message.isEmpty());
    }
}

TEST_F(RosterFiles, AFileThatCannotBeReadIsNamedInTheMessage)
{
    // Reading a process's own memory map from its start fails with an I/O
    // error even for root, which file permissions would not stop.
    const QString path = QStringLiteral("/proc/self/mem");
    // GTEST_SKIP returns from the test, so on a system without /proc nothing below runs and the
    // test is reported as skipped, not passed.
    if (!QFile::exists(path))
        GTEST_SKIP() << "no /proc on this system";
    const RosterReadResult result = ReadRosterFile(path);
    EXPECT_EQ(result.status, RosterReadResult::Unreadable);
    EXPECT_TRUE(result.Message.contains(path)) << result.Message.toStdString();
    EXPECT_TRUE(result.Rows.isEmpty());
}

// The roster numbers of each class, as SplitClasses lists them.
QVector<QVector<int>> ClassNumbers(const QVector<RosterEntry>& rows, int classCount)
{
    QVector<QVector<int>> numbers;
    for (const QVector<int>& classRows : SplitClasses(rows, classCount)) {
        QVector<int> list;
        // SplitClasses gives positions in rows, counted from 0, not student numbers. Looking the
        // number up makes the expected lists readable. A number that is not numeric would show as
        // 0 here.
        for (int row : classRows)
            list.append(rows.at(row).Number.toInt());
        // A class with nobody in it is added as an empty list, so the place in the result stays
        // the class number less one.
        numbers.append(list);
    }
    return numbers;
}

TEST(SplitClasses, FindsEachClassByTheHundredsOfItsOwnNumbers)
{
    struct Case {
        const char* what;
        QVector<RosterEntry> rows;
        int classCount;
        QVector<QVector<int>> classes;
    };
    QVector<RosterEntry> twoClasses;
    QVector<int> class1;
    QVector<int> class2;
    // The bounds are inclusive: 101 to 135 makes 35 students, and 201 to 234 below makes 34.
    for (int n = 101; n <= 135; ++n) {
        twoClasses += Numbered({n});
        class1 << n;
    }
    for (int n = 201; n <= 234; ++n) {
        twoClasses += Numbered({n});
        class2 << n;
    }
    QVector<RosterEntry> fifteenClasses;
    QVector<QVector<int>> fifteen;
    // Classes 10 to 15 have numbers of four digits, so taking the first digit as the class would
    // fail: 1001 belongs to class 10, not 1.
    for (int c = 1; c <= 15; ++c) {
        fifteenClasses += Numbered({c * 100 + 1, c * 100 + 2});
        fifteen.append({c * 100 + 1, c * 100 + 2});
    }
    // The class is the number divided by 100, so 401 is in class 4 even if class 3 is missing. A
    // row whose class does not fit joins the class of the row before it: in 5, 101, 201, 7 the 5
    // has none before it and goes to class 1, the 7 follows 201 into class 2. The last case
    // expects 1 + 18 + 1 = 20 lists, with 2101, beyond class 20, kept beside 2001.
    const Case cases[] = {
        {"35 and 34 students", twoClasses, 2, {class1, class2}},
        {"a third class with nobody in it", twoClasses, 3, {class1, class2, {}}},
        {"class 3 missing: 401 is in class 4",
         Numbered({101, 102, 201, 202, 401, 402}),
         4,
         {{101, 102}, {201, 202}, {}, {401, 402}}},
        {"class 2 missing: class 3 is found", Numbered({101, 102, 301, 302}), 3, {{101, 102}, {}, {301, 302}}},
        {"class 1 missing: 201 is in class 2", Numbered({201, 202}), 2, {{}, {201, 202}}},
        {"fifteen classes", fifteenClasses, 15, fifteen},
        {"classes in any order",
         Numbered({1101, 101, 1001, 201, 102}),
         11,
         {{101, 102}, {201}, {}, {}, {}, {}, {}, {}, {}, {1001}, {1101}}},
        {"a class beyond the class count stays with the rows before it",
         Numbered({101, 201, 301, 302}),
         2,
         {{101}, {201, 301, 302}}},
        {"numbers below 100 stay with the rows before them, the first with class 1",
         Numbered({5, 101, 201, 7}),
         2,
         {{5, 101}, {201, 7}}},
        {"one class holds everybody", Numbered({101, 201, 301}), 1, {{101, 201, 301}}},
        {"an empty roster", {}, 3, {{}, {}, {}}},
        {"more than 20 classes are 20", Numbered({101, 2001, 2101}), 25,
         QVector<QVector<int>>{{101}} << QVector<QVector<int>>(18) << QVector<QVector<int>>{{2001, 2101}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassNumbers(c.rows, c.classCount), c.classes) << c.what;

    // A number that is no number counts as class 0.
    const QVector<RosterEntry> noNumber{{QStringLiteral("x"), {}, {}}, {QStringLiteral("201"), {}, {}}};
    // Compares row positions directly, since ClassNumbers would turn "x" into 0. Row 0 has no row
    // before it and falls to class 1; row 1 is 201 and opens class 2.
    EXPECT_EQ(SplitClasses(noNumber, 2), (QVector<QVector<int>>{{0}, {1}}));
}

TEST(IsBoyMark, TellsBoysByTheirMarks)
{
    // An empty mark counts as a boy, so a roster line such as "101,,一郎" does too.
    for (const QString& mark : {QString(), QStringLiteral("男"), QStringLiteral("B"), QStringLiteral("1")})
        EXPECT_TRUE(IsBoyMark(mark)) << mark.toStdString();
    // The whole mark is compared, with its case: "b" fails although "B" passes, and 男子 fails
    // although it begins with 男.
    for (const QString& mark :
         {QStringLiteral("女"), QStringLiteral("2"), QStringLiteral("G"), QStringLiteral("b"), QStringLiteral("男子")})
        EXPECT_FALSE(IsBoyMark(mark)) << mark.toStdString();
}

} // namespace
