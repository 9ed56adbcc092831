/*
 * Turns the program's arguments into one CommandLine value whose mode tells the caller what to
 * run. The window toolkit's options are filtered out first, the rest goes through
 * QCommandLineParser, and the checks then run from general to particular: help and version, the
 * choice of command, options that don't belong to it, missing values, wrong values. The first
 * check that fails ends the parse with a Refused value, so a caller gets either a complete request
 * or one error. Nothing is printed and no file is opened here.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace tsubasa {

namespace {

// The window toolkit's own options that a desktop or a session manager may
// pass (a session restarts the program with -session ID). They go to the
// toolkit untouched, with one dash or two.
const QStringList kToolkitOptionsWithValue{QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
                                           QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
                                           QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                                           QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
                                           QStringLiteral("style"),           QStringLiteral("stylesheet"),
                                           QStringLiteral("display")};
// These take no value, so dropping one must not skip the argument behind it: in "-reverse a.meb"
// the file still reaches the parser.
const QStringList kToolkitFlags{QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                                QStringLiteral("sync")};

// "style" of -style, --style and -style=fusion.
QString ToolkitOptionName(const QString& argument)
{
    // An argument without a dash gives an empty name, which is in neither list, so file names and
    // option values pass through the filter.
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

// Starts from a fresh CommandLine, so values read before the mistake was found don't reach the
// caller.
CommandLine Refuse(const QString& error, bool showUsage = true)
{
    CommandLine line;
    line.mode = CommandLine::Mode::Refused;
    line.Error = error;
    line.ShowUsage = showUsage;
    return line;
}

// "3" or "2-5", counted from 1.
bool ReadPages(const QString& text, int* from, int* to)
{
    // Six digits at most keep toInt within range. "3" gives 3 to 3 and "2-5" gives 2 to 5; "0" and
    // "5-2" match the pattern but fail the range test below. Both outputs are written even then,
    // so they count only when the result is true.
    static const QRegularExpression pages(QStringLiteral("^(\\d{1,6})(?:-(\\d{1,6}))?$"));
    const QRegularExpressionMatch match = pages.match(text);
    if (!match.hasMatch())
        return false;
    *from = match.captured(1).toInt();
    *to = match.captured(2).isEmpty() ? *from : match.captured(2).toInt();
    return *from >= 1 && *from <= *to;
}

} // namespace

// The spelling and case must match exactly. Each name but "all" also needs an entry in
// selectionButtons() of ExportCommand.cpp: a name missing there would quietly get the default
// QuickChoice.
const QStringList& SelectionNames()
{
    static const QStringList names{QStringLiteral("all"),    QStringLiteral("committee"), QStringLiteral("council"),
                                   QStringLiteral("grade1"), QStringLiteral("grade2"),    QStringLiteral("grade3"),
                                   QStringLiteral("special")};
    return names;
}

// Written by hand, not generated from the parser's options, so a new option, selection or paper
// size has to be added here too.
QString UsageText()
{
    return QStringLiteral(
        "Usage: tsubasa [FILE.meb]\n"
        "       tsubasa --export-pdf OUT.pdf --data FILE.meb [--select WHAT] [--paper SIZE]\n"
        "       tsubasa --print [--printer NAME] --data FILE.meb [--select WHAT] [--paper SIZE] [--pages FROM-TO]\n"
        "       tsubasa --list-printers\n"
        "\n"
        "  FILE.meb            open this data file in the window\n"
        "  --export-pdf OUT    print the certificates to a PDF file, without a window\n"
        "  --print             print the certificates on a printer, without a window\n"
        "  --printer NAME      the printer (default: the system's default printer)\n"
        "  --list-printers     list the printers --printer can name\n"
        "  --data FILE.meb     the data file to print\n"
        "  --select WHAT       all, committee, council, grade1, grade2, grade3 or special (default: all)\n"
        "  --paper SIZE        A4, B5, B4, A3 or Letter (default: the layout's)\n"
        "  --pages FROM-TO     print only these pages of the selection (default: all)\n"
        "  -h, --help          show this help\n"
        "  -v, --version       show the version\n");
}

CommandLine ParseCommandLine(int argc, char** argv)
{
    // Works on a decoded copy; argv itself stays as it was, for QApplication to find its options
    // in.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return ParseCommandLine(arguments);
}

// For "tsubasa -platform offscreen --print --data a.meb" the filter leaves "tsubasa --print --data
// a.meb", and the result has mode Print and File "a.meb".
CommandLine ParseCommandLine(const QStringList& arguments)
{
    // The toolkit's options are left to it (QApplication reads them from
    // argv): the program's own parser would take "-platform" for the
    // letters p, l, a ….
    QStringList own{arguments.value(0, QStringLiteral("tsubasa"))};
    // Starts at 1 because the program's name is already in own; the parser skips its first entry
    // as that name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Everything from "--" on is copied unfiltered, the "--" included, so that the parser
        // takes the rest as positional. "tsubasa -- -style" thus opens a file called "-style".
        if (argument == QStringLiteral("--")) {
            own << arguments.mid(i);
            break;
        }
        const QString name = ToolkitOptionName(argument);
        if (kToolkitFlags.contains(name))
            continue;
        if (kToolkitOptionsWithValue.contains(name)) {
            // "-style=fusion" carries its value; "-style fusion" has it in the next argument,
            // which must be skipped as well or it would be taken for a data file.
            if (argument.contains(QLatin1Char('=')))
                continue;
            if (i + 1 >= arguments.size())
                return Refuse(QStringLiteral("Missing value after '%1'.").arg(argument));
            ++i;
        } else {
            own << argument;
        }
    }

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The value name is what makes the parser demand a value after an option; those without one
    // are plain switches. Descriptions stay empty because the help comes from UsageText.
    const QCommandLineOption exportPdf(QStringLiteral("export-pdf"), QString(), QStringLiteral("OUT.pdf"));
    const QCommandLineOption print(QStringLiteral("print"));
    const QCommandLineOption printer(QStringLiteral("printer"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption listPrinters(QStringLiteral("list-printers"));
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("FILE.meb"));
    const QCommandLineOption select(QStringLiteral("select"), QString(), QStringLiteral("WHAT"));
    const QCommandLineOption paper(QStringLiteral("paper"), QString(), QStringLiteral("SIZE"));
    const QCommandLineOption pages(QStringLiteral("pages"), QString(), QStringLiteral("FROM-TO"));
    parser.addOptions({help, version, exportPdf, print, printer, listPrinters, data, select, paper, pages});
    // parse() only reports a mistake, where process() would print a message and end the program
    // itself. An unknown option is refused here even beside --help.
    if (!parser.parse(own))
        return Refuse(parser.errorText());

    CommandLine line;
    if (parser.isSet(help)) {
        line.mode = CommandLine::Mode::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.mode = CommandLine::Mode::Version;
        return line;
    }
    // Counts different commands, not repetitions: giving --print twice still makes 1.
    const int commands = int(parser.isSet(exportPdf)) + int(parser.isSet(print)) + int(parser.isSet(listPrinters));
    if (commands > 1)
        return Refuse(QStringLiteral("Only one of --export-pdf, --print and --list-printers can be given."));
    const QStringList positional = parser.positionalArguments();

    if (commands == 0) {
        // Without a command these options would have no effect, so they are refused rather than
        // silently ignored.
        for (const QCommandLineOption& option : {printer, data, select, paper, pages}) {
            if (parser.isSet(option))
                return Refuse(
                    QStringLiteral("--%1 is used only with --export-pdf or --print.").arg(option.names().constFirst()));
        }
        if (positional.size() > 1)
            return Refuse(QStringLiteral("Only one data file can be opened at a time."));
        line.mode = CommandLine::Mode::Window;
        // Empty when no file was given; the window then opens without one.
        line.File = positional.value(0);
        return line;
    }
    // --print takes no value, so in "--print a.meb" the file ends up here as a positional
    // argument.
    if (!positional.isEmpty())
        return Refuse(
            QStringLiteral("Unexpected argument '%1' (give the data file with --data).").arg(positional.constFirst()));

    if (parser.isSet(listPrinters)) {
        for (const QCommandLineOption& option : {printer, data, select, paper, pages}) {
            if (parser.isSet(option))
                return Refuse(
                    QStringLiteral("--%1 is not used with --list-printers.").arg(option.names().constFirst()));
        }
        line.mode = CommandLine::Mode::ListPrinters;
        return line;
    }

    const bool printing = parser.isSet(print);
    line.mode = printing ? CommandLine::Mode::Print : CommandLine::Mode::ExportPdf;
    if (!printing) {
        for (const QCommandLineOption& option : {printer, pages}) {
            if (parser.isSet(option))
                return Refuse(QStringLiteral("--%1 is used only with --print.").arg(option.names().constFirst()));
        }
    }
    // value() gives an empty string for an option that is absent, so the emptiness tests below
    // catch both a missing option and an empty value such as "--data=".
    line.Output = parser.value(exportPdf);
    line.Printer = parser.value(printer);
    line.File = parser.value(data);
    if (line.File.isEmpty())
        return Refuse(printing ? QStringLiteral("--print needs --data FILE.meb.")
                               : QStringLiteral("--export-pdf OUT.pdf and --data FILE.meb are both needed."));
    if (!printing && line.Output.isEmpty())
        return Refuse(QStringLiteral("--export-pdf OUT.pdf and --data FILE.meb are both needed."));
    // An empty Printer stands for the system's default, so an explicitly empty name, as from an
    // unset variable in a script, must be stopped here or the job would go to that printer.
    if (parser.isSet(printer) && line.Printer.isEmpty())
        return Refuse(QStringLiteral("--printer needs the name of a printer (see --list-printers)."));
    if (parser.isSet(select)) {
        line.Select = parser.value(select);
        if (!SelectionNames().contains(line.Select))
            return Refuse(QStringLiteral("unknown --select value \"%1\": %2.")
                              .arg(line.Select, SelectionNames().join(QStringLiteral(", "))),
                          false);
    }
    // Without --paper the optional stays empty, and the layout's own paper is kept.
    if (parser.isSet(paper)) {
        line.Paper = PaperSizeNamed(parser.value(paper));
        if (!line.Paper)
            return Refuse(
                QStringLiteral("unknown --paper value \"%1\": A4, B5, B4, A3 or Letter.").arg(parser.value(paper)),
                false);
    }
    // Without --pages both numbers stay 0, which means all pages. Whether the last page exists
    // can't be known before the data is loaded; RunPrintCommand checks that.
    if (parser.isSet(pages) && !ReadPages(parser.value(pages), &line.FromPage, &line.ToPage))
        return Refuse(
            QStringLiteral("--pages takes a page or a range such as 2-5, not \"%1\".").arg(parser.value(pages)), false);
    return line;
}

} // namespace tsubasa
