// ツバサ: designs and prints appointment certificates for junior high schools.
#include "designer/DesignerWindow.h"
#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/PrintCommand.h"
#include "app/SystemPrompts.h"
#include "widgets/Icons.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "layout/Fonts.h"
#include "print/PrinterListWatcher.h"
#include "print/PrinterSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>

using namespace tsubasa;

namespace {

void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("tsubasa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TSUBASA_VERSION));
}

// The command line speaks in one-line messages of its own; the toolkit's
// chatter (runtime folders, font fallbacks) stays out of them.
void quietToolkitMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("TSUBASA_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int runCommandLine(int argc, char** argv, const CommandLine& line)
{
    // The export and the print draw text and pictures but need no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietToolkitMessages);
    QGuiApplication app(argc, argv);
    describeApplication();
    InstallFontSubstitutions();
    switch (line.mode) {
    case CommandLine::Mode::Print:
        return RunPrintCommand(line);
    case CommandLine::Mode::ListPrinters:
        return RunListPrinters();
    default:
        return RunExportCommand(line);
    }
}

// What needs no window system at all: a refused command line, the usage and
// the version. Returns the exit code, or -1 when the program is to go on.
int answerWithoutWindowSystem(const CommandLine& line)
{
    switch (line.mode) {
    case CommandLine::Mode::Refused:
        std::fprintf(stderr, "tsubasa: %s\n", line.Error.toLocal8Bit().constData());
        if (line.ShowUsage)
            std::fprintf(stderr, "%s", UsageText().toLocal8Bit().constData());
        return kUsageExitCode;
    case CommandLine::Mode::Help:
        std::printf("%s", UsageText().toLocal8Bit().constData());
        return 0;
    case CommandLine::Mode::Version:
        std::printf("tsubasa %s\n", TSUBASA_VERSION);
        return 0;
    default:
        return -1;
    }
}

// Without a display the window toolkit aborts with a message of its own and
// a core dump: say what is missing instead.
bool hasDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    // The command line is read before the window system is touched, so that
    // a mistake in it is told the same with a display or without one.
    const CommandLine line = ParseCommandLine(argc, argv);
    if (const int answered = answerWithoutWindowSystem(line); answered >= 0)
        return answered;
    if (line.mode != CommandLine::Mode::Window)
        return runCommandLine(argc, argv, line);
    if (!hasDisplay(argc, argv)) {
        std::fprintf(stderr, "tsubasa: no display to open the window on (DISPLAY is not set); "
                             "--export-pdf and --print need none\n");
        return 1;
    }
    // A file named relative to where the program was started.
    const QString fileToOpen = line.File.isEmpty() ? QString() : QFileInfo(line.File).absoluteFilePath();

    QApplication app(argc, argv);
    describeApplication();
    InstallFontSubstitutions();
    const JapaneseTranslations japanese;
    QApplication::setWindowIcon(ProgramIcon());
    // Desktops find the program's menu entry, and with it its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tsubasa"));

    // Program-wide state, alive for the whole run.
    IniData ini;
    AppointeeTable table;
    CertificateLayout layout;
    PrinterSession printers;
    PrinterListWatcher watcher(printers);

    DesignerWindow designer(ini, table, layout, printers, SystemPrompts());
    // Logout, shutdown and `kill` save what was entered without asking.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &designer, [&designer] {
        designer.saveForShutdown();
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &designer,
                     [&designer](QSessionManager&) { designer.saveForShutdown(); });
    designer.show();
    if (!fileToOpen.isEmpty())
        QTimer::singleShot(0, &designer, [&designer, fileToOpen] { designer.openDataFileNamed(fileToOpen); });
    return app.exec();
}
