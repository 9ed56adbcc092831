// The settings file: what a first start, a hand-edited file and a save
// round trip give.
#include "data/CertificateDate.h"
#include "data/IniData.h"
#include "data/TextCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

// The tests hand this to LoadSettings as the starting place. The function reads into it, so a
// coordinate that the settings file does not supply keeps the value set here.
const QPoint kDesignedPlace(kDesignedLeft, kDesignedTop);

QString Fixture(const char* name)
{
    return QStringLiteral(TSUBASA_TEST_DATA "/") + QString::fromLatin1(name);
}

// A file that cannot be opened gives a marker text instead of an empty array, so it cannot pass
// for an empty file. Two files that cannot be opened compare equal, which is why tests assert that
// a save succeeded before they compare its bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Goes through the program's own decoding and splitting, so callers compare whole lines as Unicode
// text without line ends, whether the file is CP932 or marked UTF-8.
QStringList FileLines(const QString& path)
{
    return SplitFileLines(DecodeFileText(FileBytes(path)));
}

// Ends each line with CR LF, the last one too, and writes CP932. Nobody asks whether the text
// fitted, so pass only characters CP932 has. The file is closed when the function returns, so the
// bytes are on disk before a test loads them.
bool WriteLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    const QByteArray bytes = EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Settings read from a copy of the fixture, so that a save does not touch it.
struct LoadedCopy {
    // The members are initialised before this body runs, in the order they are declared: the
    // folder already exists when the path is built from it, and the place already holds its
    // starting value when LoadSettings gets it.
    explicit LoadedCopy(const char* fixture)
    {
        path = dir.filePath(QStringLiteral("tsubasa.ini"));
        QFile::copy(Fixture(fixture), path);
        result = LoadSettings(data, path, place);
    }
    // Deletes the folder with the copied file when the struct goes, so the struct has to live as
    // long as a test still saves to or reads from the path.
    QTemporaryDir dir;
    QString path;
    IniData data;
    QPoint place = kDesignedPlace;
    FileResult result;
};

// Compares field by field with EXPECT, so one run lists all differing settings instead of stopping
// at the first. A field added to IniData has to be added here as well, or the round-trip tests
// will not notice when it is lost. The list of recent files is not compared here; the RecentFiles
// tests look at it.
void ExpectSameSettings(const IniData& a, const IniData& b)
{
    EXPECT_EQ(a.LastFile, b.LastFile);
    EXPECT_EQ(a.Era, b.Era);
    EXPECT_EQ(a.SchoolLine, b.SchoolLine);
    EXPECT_EQ(a.PrincipalLine, b.PrincipalLine);
    EXPECT_EQ(a.Term, b.Term);
    EXPECT_EQ(a.BodyText, b.BodyText);
    EXPECT_EQ(a.SpecialClassName, b.SpecialClassName);
    EXPECT_EQ(a.BackgroundFile, b.BackgroundFile);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.Month, b.Month);
    EXPECT_EQ(a.Day, b.Day);
    EXPECT_EQ(a.ClassCount, b.ClassCount);
    EXPECT_EQ(a.RosterFile, b.RosterFile);
    EXPECT_EQ(a.CommitteePostCount, b.CommitteePostCount);
    EXPECT_EQ(a.CouncilPostCount, b.CouncilPostCount);
    EXPECT_EQ(a.CommitteePostName, b.CommitteePostName);
    EXPECT_EQ(a.CouncilPostName, b.CouncilPostName);
    EXPECT_EQ(a.MeiboHeight, b.MeiboHeight);
    EXPECT_EQ(a.HelpLeft, b.HelpLeft);
    EXPECT_EQ(a.HelpTop, b.HelpTop);
    EXPECT_EQ(a.HelpWidth, b.HelpWidth);
    EXPECT_EQ(a.HelpHeight, b.HelpHeight);
    EXPECT_EQ(a.Zoom, b.Zoom);
}

} // namespace

TEST(Settings, FirstStartGivesTheDefaultsAndWritesACompleteFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    IniData data;
    QPoint place = kDesignedPlace;
    // No file exists at the path yet, which is what makes this a first start. The date is passed
    // in so that the result does not depend on the day the test runs.
    EXPECT_TRUE(LoadSettings(data, path, place, QDate(2026, 12, 15)).warning.isEmpty());

    EXPECT_EQ(place, kDesignedPlace);
    // The date is the day of the first start in its era; everything else
    // is the defaults.
    IniData expected;
    // Reiwa 1 is 2019, so the year in the era is 2026 - 2018 = 8.
    expected.Era = QStringLiteral("令和");
    expected.Year = 8;
    expected.Month = 12;
    expected.Day = 15;
    ExpectSameSettings(data, expected);
    // The comparison above takes its defaults from IniData itself and would follow any change made
    // there. These lines pin some of the values themselves.
    EXPECT_EQ(data.Term, QStringLiteral("１学期"));
    EXPECT_EQ(data.CommitteePostCount, 5);
    EXPECT_EQ(data.CouncilPostCount, 7);
    EXPECT_EQ(data.HelpLeft, kDesignedLeft);
    EXPECT_EQ(data.HelpTop, kDesignedTop);

    ASSERT_TRUE(SaveSettings(data, place, path));
    // Comparing bytes also fixes the order of sections and keys, the line ends and the encoding. A
    // change to what is written on a first start needs a new fixture.
    EXPECT_EQ(FileBytes(path), FileBytes(Fixture("settings_first_start.ini")));
}

// The date passed to LoadSettings may be used only when there is no settings file. The first two
// rows sit on either side of an era change: 30 April 2019 is still Heisei 31 (2019 - 1988), and
// the next day is Reiwa 1. The rows with a file pass 15 December 2026 and must show no trace of
// it.
TEST(Settings, OnlyAFirstStartIsDatedToday)
{
    struct Case {
        const char* what;
        QStringList lines; // of the settings file, none: no file
        QDate today;
        // Null when the expected date cannot be written into the table because it depends on the
        // day of the run. The numbers after it are then not looked at.
        const char* era;
        int year, month, day;
    } const cases[] = {
        {"no file, first day of an era", {}, QDate(2019, 5, 1), "令和", 1, 5, 1},
        {"no file, last day of the era before", {}, QDate(2019, 4, 30), "平成", 31, 4, 30},
        {"no file, today", {}, QDate::currentDate(), nullptr, 0, 0, 0},
        {"a file without a date keeps the defaults",
         {QStringLiteral("[Data]")},
         QDate(2026, 12, 15),
         "平成",
         10,
         10,
         10},
        {"a file's date stays",
         {QStringLiteral("[Data]"), QStringLiteral("元号=昭和"), QStringLiteral("年=63")},
         QDate(2026, 12, 15),
         "昭和",
         63,
         10,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
        if (!c.lines.isEmpty()) {
            ASSERT_TRUE(WriteLines(path, c.lines));
        }
        IniData data;
        QPoint place = kDesignedPlace;
        // In the last row the file gives only the era and the year 63. Month and day therefore
        // come out as the default 10 and 10, not as the 12 and 15 of the date passed in: a date
        // that is partly missing is filled from the defaults.
        LoadSettings(data, path, place, c.today);
        if (!c.era) { // whatever the era is today, it is the calendar's
            // Converts the date stored in the table instead of asking the clock again, so a run
            // that passes midnight still compares the same day.
            const std::optional<EraDate> today = JapaneseDateOf(c.today);
            ASSERT_TRUE(today);
            EXPECT_EQ((EraDate{data.Era, data.Year, data.Month, data.Day}), *today);
            // 平成 is the era IniData starts with, so finding it here would mean that the default
            // had not been replaced.
            EXPECT_NE(data.Era, QStringLiteral("平成"));
            continue;
        }
        EXPECT_EQ(data.Era, QString::fromUtf8(c.era));
        EXPECT_EQ(data.Year, c.year);
        EXPECT_EQ(data.Month, c.month);
        EXPECT_EQ(data.Day, c.day);
    }
}

// The file has no keys for the help window, so its position falls back to the designer window's.
// That must be the place just read from the file, 30 and 40, and not the designed one: the
// window's Left and Top have to be read before the help window's defaults are chosen.
TEST(Settings, TheHelpWindowStartsAtTheDesignerWindowsLoadedPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    ASSERT_TRUE(WriteLines(path, {QStringLiteral("[Window]"), QStringLiteral("Left=30"), QStringLiteral("Top=40")}));
    IniData data;
    QPoint place = kDesignedPlace;
    LoadSettings(data, path, place);
    EXPECT_EQ(place, QPoint(30, 40));
    EXPECT_EQ(data.HelpLeft, 30);
    EXPECT_EQ(data.HelpTop, 40);
}

// The values are kept away from the defaults seen in the other tests, for example year 5 instead
// of 10 and 2 council posts instead of 7. A key that is lost in writing or reading then shows up
// as a difference.
TEST(Settings, EverythingSurvivesASaveAndANewStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    const QString roster = dir.filePath(QStringLiteral("１年名簿.csv"));
    // The roster has to exist on disk, because loading empties the path of a roster file it cannot
    // find.
    ASSERT_TRUE(WriteLines(roster, {QStringLiteral("1101,男,山田　太郎")}));

    IniData saved;
    saved.LastFile = dir.filePath(QStringLiteral("2009年１学期.meb"));
    saved.Era = QStringLiteral("令和");
    saved.SchoolLine = QStringLiteral("  若葉市立第二中学校長");
    saved.PrincipalLine = QStringLiteral("山田　一郎");
    saved.Term = QStringLiteral("後期");
    saved.BodyText = QStringLiteral("本期間 □ であることを認証する");
    saved.SpecialClassName = QStringLiteral("なかよし学級");
    saved.BackgroundFile = QStringLiteral("/home/先生/背景.jpg");
    saved.Year = 5;
    saved.Month = 3;
    saved.Day = 31;
    saved.ClassCount = {4, 20, 5};
    saved.RosterFile = {roster, QString(), QString(), QString()};
    // The highest count allowed, so that all the committee names filled in below are read back;
    // names past the count are not loaded. The council list covers the short case, with 2 posts
    // and exactly two names.
    saved.CommitteePostCount = 15;
    saved.CouncilPostCount = 2;
    for (int i = 0; i < kMaxPosts; ++i)
        saved.CommitteePostName[i] = QStringLiteral("委員") + QString::number(i + 1);
    saved.CouncilPostName[0] = QStringLiteral("会長");
    saved.CouncilPostName[1] = QStringLiteral("副会長");
    saved.MeiboHeight = 512;
    // A negative position is legal, as for a window partly off the left edge of the screen, and
    // has to come back with its sign.
    saved.HelpLeft = -20;
    saved.HelpTop = 123;
    saved.HelpWidth = 640;
    saved.HelpHeight = 480;
    saved.Zoom = QStringLiteral("Fit");
    ASSERT_TRUE(SaveSettings(saved, QPoint(11, 22), path));

    // The help window's top is written as "HelpTop" and read as "Helptop".
    EXPECT_TRUE(FileLines(path).contains(QStringLiteral("HelpTop=123")));

    IniData loaded;
    QPoint place = kDesignedPlace;
    LoadSettings(loaded, path, place);
    EXPECT_EQ(place, QPoint(11, 22));
    // Blanks at the ends of a value do not survive the profile rules.
    saved.SchoolLine = saved.SchoolLine.trimmed();
    ExpectSameSettings(loaded, saved);
}

// The fixture has a count of 3 but names for five posts. Loading takes only the first three, and
// saving must leave the others alone, so SaveSettings has to work its values into the existing
// file instead of writing a new one from IniData.
TEST(Settings, PostNamesBeyondTheCountStayInTheFile)
{
    LoadedCopy settings("settings_count3.ini");
    EXPECT_TRUE(settings.result.warning.isEmpty()) << settings.result.warning.toStdString();
    IniData& data = settings.data;
    EXPECT_EQ(data.CommitteePostCount, 3);
    EXPECT_EQ(data.CommitteePostName[0], QStringLiteral("学級委員"));
    EXPECT_EQ(data.CommitteePostName[2], QStringLiteral("書記"));
    // Keys count from 1 and the array from 0, so these two are data4 and data5. They are empty in
    // memory although the file holds 会計 and 保健委員.
    EXPECT_EQ(data.CommitteePostName[3], QString());
    EXPECT_EQ(data.CommitteePostName[4], QString());
    EXPECT_EQ(settings.place, QPoint(10, 20));
    EXPECT_EQ(data.HelpTop, 77);
    EXPECT_EQ(data.ClassCount, (std::array<int, kGrades>{4, 5, 5}));

    data.CommitteePostName[0] = QStringLiteral("室長");
    ASSERT_TRUE(SaveSettings(data, settings.place, settings.path));
    const QStringList lines = FileLines(settings.path);
    // Only data1 has changed. Besides the names past the count, a comment, a section the program
    // does not know and a key in it also have to survive the save.
    for (const char* line : {"data1=室長", "data2=副学級委員", "data3=書記", "data4=会計", "data5=保健委員",
                             "; 手で書いたメモ", "[メモ]", "だれか=書いた値"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // Checks that data5 still stands ahead of the next section, so it has stayed where it belongs.
    // An absent line would give the index -1 and pass as smaller; the loop above has already
    // checked that it is there.
    EXPECT_LT(lines.indexOf(QStringLiteral("data5=保健委員")), lines.indexOf(QStringLiteral("[メモ]")));
}

// Covers the number rules for values typed by hand: a 0x prefix means hexadecimal, a minus sign is
// accepted, text that is not wholly a number gives the default, and a count that is too high is
// cut to the table size.
TEST(Settings, HandEditedValuesAreReadAsTheProfileFunctionsReadThem)
{
    LoadedCopy settings("settings_hand_edited.ini");
    const IniData& data = settings.data;
    EXPECT_EQ(settings.place, QPoint(100, 0x40));
    EXPECT_EQ(data.HelpTop, -16);
    // Equal to the designer window's left edge loaded above, while the top has a value of its own:
    // the two coordinates fall back separately.
    EXPECT_EQ(data.HelpLeft, 100);
    EXPECT_EQ(data.Era, QStringLiteral("令和"));
    EXPECT_EQ(data.Term, QStringLiteral("２学期"));
    // The full-width space at the front is part of the value. Only ordinary blanks are dropped, so
    // QString::trimmed, which also removes U+3000, would be too much for the loader.
    EXPECT_EQ(data.SchoolLine, QStringLiteral("　若葉中学校長"));
    EXPECT_EQ(data.Year, 10) << "abc is no number";
    EXPECT_EQ(data.Month, 10) << "12x is no number";
    EXPECT_EQ(data.Day, 10) << "an empty value is no number";
    EXPECT_EQ(data.ClassCount, (std::array<int, kGrades>{3, 12, 1}));
    EXPECT_EQ(data.CommitteePostCount, kMaxPosts) << "99 is kept within the post names";
    // One above the 15 posts there is room for, so it is cut. Had the capital X not been
    // understood as hexadecimal, the default of 7 would have appeared instead.
    EXPECT_EQ(data.CouncilPostCount, kMaxPosts) << "0X10 is 16";
}

TEST(Settings, CharactersThatCannotBeReadAreLoadedAndNamedInAWarning)
{
    // Line 4 holds a code CP932 does not assign, line 5 a byte that is no
    // character.
    LoadedCopy settings("settings_unreadable_char.ini");
    EXPECT_TRUE(settings.result.warning.startsWith(
        QStringLiteral("設定ファイル( tsubasa.ini )の 4 行目に読めない文字があります。")))
        << settings.result.warning.toStdString();
    EXPECT_EQ(settings.place, QPoint(10, kDesignedTop));
    // Unreadable characters do not make the load fail: each is replaced by U+FFFD and the rest of
    // the value is kept around it.
    EXPECT_EQ(settings.data.SchoolLine, QStringLiteral("若葉") + QChar(0xFFFD) + QStringLiteral("中学校長"));
    EXPECT_EQ(settings.data.Term, QChar(0xFFFD) + QStringLiteral("２学期"));
}

// A settings file above the size limit is not read: every setting has its
// default and the user is told which file it was. One at the limit is read.
TEST(Settings, AFileAboveTheSizeLimitGivesTheDefaultsAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    // The term stands at the very start, followed by the semicolon that opens a comment. If a file
    // that is too large were cut off and read anyway, 学期 would still be found, so getting the
    // default １学期 proves that nothing of it was used.
    QByteArray settings = EncodeCp932(QStringLiteral("[Data]\r\n学期=３学期\r\n;"));
    // Fills the comment up to exactly the limit. The larger case below adds one more byte, so size
    // is the only thing that differs between the two files.
    settings.append(QByteArray(kMaxReadFileSize - settings.size(), 'x')); // one long comment
    for (const bool tooLarge : {false, true}) {
        SCOPED_TRACE(tooLarge ? "one byte above the limit" : "at the limit");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(tooLarge ? settings + 'x' : settings), settings.size() + (tooLarge ? 1 : 0));
        // Pushes the buffered bytes to disk, so that LoadSettings sees the full size.
        file.close();

        IniData data;
        QPoint place = kDesignedPlace;
        const FileResult result = LoadSettings(data, path, place);
        EXPECT_EQ(data.Term, tooLarge ? QStringLiteral("１学期") : QStringLiteral("３学期"));
        if (tooLarge) {
            // The whole message is fixed here: the file's name without its folder, the reason from
            // the reading function, and the notice that the file will be rewritten when the
            // program ends.
            EXPECT_EQ(result.warning, QStringLiteral("設定ファイル( tsubasa.ini )を読めませんでした。\n")
                                          + FileTooLargeReason()
                                          + QStringLiteral("\n既定の設定を使います。"
                                                           "終了するときに、このファイルは書き直されます。"));
        } else {
            EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
        }
    }
}

// The same text goes into a class count and a post count, whose upper limits are 20 and 15. So 21
// becomes 20 and 15, while 15 fits both. Only the upper end is cut: -1 is loaded as -1. Text that
// is no number gives the defaults, 1 class and 5 posts.
TEST(Settings, CountsAreKeptWithinTheTables)
{
    struct Case {
        const char* value;
        int classes;
        int posts;
    };
    const Case cases[] = {
        {"20", 20, 15}, {"21", 20, 15}, {"0x7FFFFFFF", 20, 15}, {"15", 15, 15},
        {"14", 14, 14}, {"0", 0, 0},    {"-1", -1, -1},         {"x", 1, 5},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
        const QString value = QString::fromLatin1(c.value);
        ASSERT_TRUE(WriteLines(path, {QStringLiteral("[学年]"), QStringLiteral("1=") + value,
                                      QStringLiteral("[学級委員]"), QStringLiteral("count=") + value}));
        IniData data;
        QPoint place;
        LoadSettings(data, path, place);
        EXPECT_EQ(data.ClassCount[0], c.classes) << c.value;
        EXPECT_EQ(data.CommitteePostCount, c.posts) << c.value;
    }
}

// A roster path is kept only if it leads to a file. The four rows are a file that exists, one that
// does not, a folder and an empty value; only the first keeps its path.
TEST(Settings, RosterPathsOfMissingFilesAreEmptied)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    const QString present = dir.filePath(QStringLiteral("1年.csv"));
    const QString deleted = dir.filePath(QStringLiteral("2年.csv"));
    const QString folder = dir.filePath(QStringLiteral("名簿フォルダ"));
    ASSERT_TRUE(WriteLines(present, {QStringLiteral("1101,男,山田　太郎")}));
    // The folder really exists, so a check for mere existence would wrongly accept it.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        WriteLines(path, {QStringLiteral("[名簿]"), QStringLiteral("1年=") + present, QStringLiteral("2年=") + deleted,
                          QStringLiteral("3年=") + folder, QStringLiteral("4年=")}));
    IniData data;
    QPoint place;
    LoadSettings(data, path, place);
    EXPECT_EQ(data.RosterFile, (std::array<QString, kRosterGroups>{present, QString(), QString(), QString()}));

    // Unlike post names past the count, emptied paths do reach the file: the save writes the keys
    // with no value, and the old paths are gone.
    ASSERT_TRUE(SaveSettings(data, place, path));
    const QStringList lines = FileLines(path);
    EXPECT_TRUE(lines.contains(QStringLiteral("1年=") + present));
    EXPECT_TRUE(lines.contains(QStringLiteral("2年=")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3年=")));
}

TEST(Settings, AFailedSaveSaysSoAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(WriteLines(plain, {QStringLiteral("x")}));
    // The parent of this path is an ordinary file, so nothing can be created below it. That makes
    // the save fail without relying on permissions, which some users are not bound by.
    EXPECT_FALSE(SaveSettings(IniData{}, kDesignedPlace, plain + QStringLiteral("/tsubasa.ini")));
    EXPECT_EQ(FileBytes(plain), QByteArray("x\r\n"));
}

// Read and written again, a settings file comes out the same bytes: a file
// the program wrote stays as it is, and any other settles after one save.
TEST(Settings, ASavedFileReadAndSavedAgainIsTheSameBytes)
{
    const struct {
        const char* fixture;
        bool alreadySettled; // written by this program: the first save changes nothing
    } cases[] = {
        {"settings_first_start.ini", true},
        {"settings_count3.ini", false},
        {"settings_hand_edited.ini", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
        ASSERT_TRUE(QFile::copy(Fixture(c.fixture), path));
        QByteArray written[2];
        // The first pass loads the fixture and the second loads what the first one wrote. Data and
        // place are new in each pass, so only the file carries anything over, as between two runs
        // of the program.
        for (QByteArray& bytes : written) {
            IniData data;
            QPoint place = kDesignedPlace;
            LoadSettings(data, path, place);
            ASSERT_TRUE(SaveSettings(data, place, path));
            bytes = FileBytes(path);
        }
        EXPECT_EQ(written[1], written[0]);
        if (c.alreadySettled) {
            EXPECT_EQ(written[0], FileBytes(Fixture(c.fixture)));
        }
    }
}

// The designer's zoom is this program's own key: a file stays as the Windows
// program knows it until the zoom is changed, and from then on keeps it.
TEST(Settings, TheZoomIsWrittenOnceItDiffersFromTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    // Stands for one run of the program: load, change the zoom, save. The file is the only thing
    // that links one call to the next, so the order of the calls below matters.
    const auto saveWith = [&](const QString& zoom) {
        IniData data;
        QPoint place = kDesignedPlace;
        LoadSettings(data, path, place);
        data.Zoom = zoom;
        EXPECT_TRUE(SaveSettings(data, place, path));
        return FileLines(path);
    };
    for (const QString& line : saveWith(QStringLiteral("100")))
        EXPECT_FALSE(line.startsWith(QLatin1String("Zoom"))) << line.toStdString();
    QStringList lines = saveWith(QStringLiteral("200"));
    // Has to stop the test when it fails: for a missing line indexOf gives -1, and the first
    // comparison of positions below would say nothing useful.
    ASSERT_TRUE(lines.contains(QStringLiteral("Zoom=200")));
    EXPECT_LT(lines.indexOf(QStringLiteral("[Window]")), lines.indexOf(QStringLiteral("Zoom=200")));
    EXPECT_LT(lines.indexOf(QStringLiteral("Zoom=200")), lines.indexOf(QStringLiteral("[Data]")));
    IniData loaded;
    QPoint place;
    LoadSettings(loaded, path, place);
    EXPECT_EQ(loaded.Zoom, QStringLiteral("200"));
    // Back at the default, but the key is now in the file. It has to be written as 100, since
    // leaving it out of the save would let the old 200 come back at the next start.
    EXPECT_TRUE(saveWith(QStringLiteral("100")).contains(QStringLiteral("Zoom=100")));
}

// Ten files are noted and eight are kept, so 10 comes first, 3 comes last, and 1 and 2 have
// dropped out. Noting 5 again moves it to the front without adding an entry, and an empty path
// changes nothing.
TEST(RecentFiles, LatestFirstOnceAndAtMostEight)
{
    QStringList files;
    for (int i = 1; i <= 10; ++i)
        NoteRecentFile(files, QStringLiteral("/s/%1.meb").arg(i));
    ASSERT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.first(), QStringLiteral("/s/10.meb"));
    EXPECT_EQ(files.last(), QStringLiteral("/s/3.meb"));
    NoteRecentFile(files, QStringLiteral("/s/5.meb"));
    EXPECT_EQ(files.first(), QStringLiteral("/s/5.meb"));
    EXPECT_EQ(files.count(QStringLiteral("/s/5.meb")), 1);
    EXPECT_EQ(files.size(), kMaxRecentFiles);
    NoteRecentFile(files, QString());
    EXPECT_EQ(files.first(), QStringLiteral("/s/5.meb"));
}

// ファイル → 最近使ったファイル is this program's own section: a file stays
// as the Windows program knows it until a data file is noted, and from then
// on keeps the list, latest first.
TEST(RecentFiles, KeptInASectionOfTheirOwnOnceThereIsOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    // One run of the program with the given list. The list replaces whatever was loaded, so an
    // empty one stands for a cleared menu.
    const auto saveWith = [&](const QStringList& files) {
        IniData data;
        QPoint place = kDesignedPlace;
        LoadSettings(data, path, place);
        data.RecentFiles = files;
        EXPECT_TRUE(SaveSettings(data, place, path));
        return FileLines(path);
    };
    for (const QString& line : saveWith({}))
        EXPECT_FALSE(line.contains(QStringLiteral("最近使ったファイル"))) << line.toStdString();

    // The second path contains characters that have a meaning in a settings file. The value has to
    // run from the first equals sign to the end of the line, with the semicolon and brackets taken
    // as plain text.
    const QStringList files{QStringLiteral("/home/先生/2026年２学期.meb"), QStringLiteral("/home/先生/a=b;[c].meb")};
    const QStringList lines = saveWith(files);
    const int section = int(lines.indexOf(QStringLiteral("[最近使ったファイル]")));
    ASSERT_GE(section, 0);
    EXPECT_EQ(lines.mid(section + 1, 3),
              (QStringList{QStringLiteral("count=2"), QStringLiteral("file1=/home/先生/2026年２学期.meb"),
                           QStringLiteral("file2=/home/先生/a=b;[c].meb")}));
    // The Windows program's sections come first, as it wrote them.
    EXPECT_GT(section, lines.indexOf(QStringLiteral("[名簿]")));
    IniData loaded;
    QPoint place;
    LoadSettings(loaded, path, place);
    EXPECT_EQ(loaded.RecentFiles, files);

    // Cleared: the section says so rather than coming back.
    EXPECT_TRUE(saveWith({}).contains(QStringLiteral("count=0")));
    // The same IniData still holds the two files from the load before, so a count of 0 has to
    // empty the list and not merely add nothing to it.
    LoadSettings(loaded, path, place);
    EXPECT_TRUE(loaded.RecentFiles.isEmpty());
}

TEST(RecentFiles, AHandEditedListIsReadLatestFirstOnceEachAndCut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tsubasa.ini"));
    QStringList lines{QStringLiteral("[最近使ったファイル]"), QStringLiteral("count=12")};
    for (int i = 1; i <= 12; ++i) // file3 repeats file1, file5 is empty
        lines << (i == 5 ? QStringLiteral("file5=") : QStringLiteral("file%1=/s/%2.meb").arg(i).arg(i == 3 ? 1 : i));
    ASSERT_TRUE(WriteLines(path, lines));
    IniData data;
    QPoint place;
    LoadSettings(data, path, place);
    // Repeats and empty entries are dropped before the list is cut to eight. Of the 12 entries, 3
    // and 5 go, which leaves ten, and then 11 and 12 are cut. Cutting first would leave only six:
    // 1, 2, 4, 6, 7 and 8.
    EXPECT_EQ(data.RecentFiles,
              (QStringList{QStringLiteral("/s/1.meb"), QStringLiteral("/s/2.meb"), QStringLiteral("/s/4.meb"),
                           QStringLiteral("/s/6.meb"), QStringLiteral("/s/7.meb"), QStringLiteral("/s/8.meb"),
                           QStringLiteral("/s/9.meb"), QStringLiteral("/s/10.meb")}));
}
