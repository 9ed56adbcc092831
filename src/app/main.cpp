// ツバサ: designs and prints appointment certificates for junior high schools.
#include "designer/DesignerWindow.h"
#include "app/ExportCommand.h"
#include "widgets/Icons.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "layout/Fonts.h"
#include "print/PrinterListWatcher.h"
#include "print/PrinterSession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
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

int runCommandLine(int argc, char** argv)
{
    // The export draws text and pictures but needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietToolkitMessages);
    QGuiApplication app(argc, argv);
    describeApplication();
    InstallFontSubstitutions();
    return RunExportCommand(app.arguments());
}

} // namespace

int main(int argc, char** argv)
{
    if (IsCommandLineRun(argc, argv))
        return runCommandLine(argc, argv);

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

    DesignerWindow designer(ini, table, layout, printers);
    // Logout, shutdown and `kill` save what was entered without asking.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &designer, [&designer] {
        designer.saveForShutdown();
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &designer,
                     [&designer](QSessionManager&) { designer.saveForShutdown(); });
    designer.show();
    return app.exec();
}
