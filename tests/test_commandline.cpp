// The command line, read before any window system: what each form asks
// for, and the mistakes refused (with the usage, or in one line for a
// value that is merely wrong).
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tsubasa;

namespace {

using Mode = CommandLine::Mode;

// Puts a program name in front, as the first entry of a process's argument list is, so that the
// cases below hold only what a user types after it.
CommandLine Parse(const QStringList& arguments)
{
    return ParseCommandLine(QStringList{QStringLiteral("tsubasa")} + arguments);
}

// Splits at single blanks and drops empty parts, so "" gives an empty list, not one empty
// argument. Quotes have no meaning here: no argument in a case can contain a blank.
QStringList Words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(CommandLine, EachFormAsksForItsMode)
{
    // An empty file means that none is expected. In "a.meb -session 1234abcd -reverse" the word
    // after -session must be taken as its value; counted as a file, it would be a second one and
    // the line would be refused.
    const struct {
        const char* arguments;
        Mode mode;
        const char* file;
    } cases[] = {
        {"", Mode::Window, ""},
        {"2026年２学期.meb", Mode::Window, "2026年２学期.meb"},
        {"-- -odd.meb", Mode::Window, "-odd.meb"},
        // The toolkit's own options (a session manager's restart) pass.
        {"-platform offscreen a.meb", Mode::Window, "a.meb"},
        {"a.meb -session 1234abcd -reverse", Mode::Window, "a.meb"},
        {"--style=fusion", Mode::Window, ""},
        {"--help", Mode::Help, ""},
        {"-h", Mode::Help, ""},
        {"--version", Mode::Version, ""},
        {"-v", Mode::Version, ""},
        {"--export-pdf out.pdf --data a.meb", Mode::ExportPdf, "a.meb"},
        {"--data=a.meb --export-pdf=out.pdf", Mode::ExportPdf, "a.meb"},
        {"--print --data a.meb", Mode::Print, "a.meb"},
        {"--list-printers", Mode::ListPrinters, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(Words(c.arguments));
        // Error is printed on a mismatch, so a form that was wrongly refused shows the reason
        // given.
        EXPECT_EQ(line.mode, c.mode) << c.arguments << ": " << line.Error.toStdString();
        EXPECT_EQ(line.File, QString::fromUtf8(c.file)) << c.arguments;
    }
}

TEST(CommandLine, PrintTakesPrinterSelectionPaperAndPages)
{
    const CommandLine line = Parse(
        Words("--print --printer 職員室 --data a.meb --select council --paper B4 --pages 2-5"));
    // Stops the test here if the line was refused, since the fields checked below would then only
    // add noise.
    ASSERT_EQ(line.mode, Mode::Print) << line.Error.toStdString();
    EXPECT_EQ(line.Printer, QStringLiteral("職員室"));
    EXPECT_EQ(line.Select, QStringLiteral("council"));
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(line.Paper.has_value());
    EXPECT_EQ(*line.Paper, PaperSize::B4);
    EXPECT_EQ(line.FromPage, 2);
    EXPECT_EQ(line.ToPage, 5);

    // A single number sets both ends, so "3" means the range 3 to 3.
    const CommandLine one = Parse(Words("--print --data a.meb --pages 3"));
    EXPECT_EQ(one.FromPage, 3);
    EXPECT_EQ(one.ToPage, 3);
    // The defaults when the options are left out. FromPage 0 stands for no range given; it cannot
    // be mixed up with a typed page, as "--pages 0" is refused.
    const CommandLine all = Parse(Words("--print --data a.meb"));
    EXPECT_TRUE(all.Printer.isEmpty());
    EXPECT_EQ(all.Select, QStringLiteral("all"));
    EXPECT_FALSE(all.Paper.has_value());
    EXPECT_EQ(all.FromPage, 0);
}

TEST(CommandLine, MistakesAreRefusedWithTheUsage)
{
    // Each entry gives only a part of the message, so the wording around it may change.
    // "--printer=" counts as an option given with an empty name, not as one left out.
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--bogus", "Unknown option 'bogus'"},
        {"-x a.meb", "Unknown option 'x'"},
        {"--export-pdf", "Missing value after '--export-pdf'"},
        {"--print --data", "Missing value after '--data'"},
        {"-platform", "Missing value after '-platform'"},
        {"a.meb b.meb", "Only one data file"},
        {"--select grade1", "--select is used only with --export-pdf or --print"},
        {"a.meb --paper A4", "--paper is used only"},
        {"--export-pdf out.pdf", "--data FILE.meb are both needed"},
        {"--print", "--print needs --data"},
        {"--print --export-pdf out.pdf --data a.meb", "Only one of"},
        {"--export-pdf out.pdf --data a.meb --printer P", "--printer is used only with --print"},
        {"--export-pdf out.pdf --data a.meb --pages 1", "--pages is used only with --print"},
        {"--list-printers --data a.meb", "not used with --list-printers"},
        {"--print --data a.meb extra.meb", "Unexpected argument 'extra.meb'"},
        {"--print --printer= --data a.meb", "--printer needs the name"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(Words(c.arguments));
        EXPECT_EQ(line.mode, Mode::Refused) << c.arguments;
        EXPECT_TRUE(line.Error.contains(QString::fromUtf8(c.says))) << c.arguments << ": " << line.Error.toStdString();
        // The message itself stays on one line; whether the usage goes with it is told by
        // ShowUsage alone.
        EXPECT_FALSE(line.Error.contains(QLatin1Char('\n'))) << c.arguments;
        EXPECT_TRUE(line.ShowUsage) << c.arguments;
    }
}

TEST(CommandLine, AWrongValueIsOneLineWithoutTheUsage)
{
    // Each line is complete apart from the one bad value, so nothing else can be the cause of the
    // refusal. For pages, 0 lies before the first page, 5-2 runs backwards and "1-" lacks its end.
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--export-pdf o.pdf --data a.meb --select everyone", "unknown --select value \"everyone\""},
        {"--export-pdf o.pdf --data a.meb --paper A5", "unknown --paper value \"A5\""},
        {"--print --data a.meb --pages 0", "--pages takes"},
        {"--print --data a.meb --pages 5-2", "--pages takes"},
        {"--print --data a.meb --pages two", "--pages takes"},
        {"--print --data a.meb --pages 1-", "--pages takes"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(Words(c.arguments));
        EXPECT_EQ(line.mode, Mode::Refused) << c.arguments;
        EXPECT_TRUE(line.Error.contains(QString::fromUtf8(c.says))) << c.arguments << ": " << line.Error.toStdString();
        EXPECT_FALSE(line.ShowUsage) << c.arguments;
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const QString usage = UsageText();
    for (const char* option : {"--export-pdf", "--print", "--printer", "--list-printers", "--data", "--select",
                               "--paper", "--pages", "--help", "--version"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
    // The selection names come from the program's own list, so a name added there fails this test
    // until the usage mentions it.
    for (const QString& selection : SelectionNames())
        EXPECT_TRUE(usage.contains(selection)) << selection.toStdString();
}

} // namespace
