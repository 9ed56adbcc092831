#include "app/ExportCommand.h"

#include "data/AppPaths.h"
#include "data/AppointeeTable.h"
#include "data/Product.h"
#include "layout/LayoutFile.h"
#include "render/CertificateRenderer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <cstring>
#include <optional>

namespace tsubasa {

namespace {

void fail(const QString& message)
{
    std::fprintf(stderr, "tsubasa: %s\n", message.toLocal8Bit().constData());
}

// The quick button each selection stands for; "all" checks every box.
const QMap<QString, QuickChoice>& selectionButtons()
{
    static const QMap<QString, QuickChoice> buttons{{QStringLiteral("committee"), QuickChoice::CommitteeOnly},
                                                    {QStringLiteral("grade1"), QuickChoice::Grade1Only},
                                                    {QStringLiteral("grade2"), QuickChoice::Grade2Only},
                                                    {QStringLiteral("grade3"), QuickChoice::Grade3Only},
                                                    {QStringLiteral("council"), QuickChoice::CouncilOnly},
                                                    {QStringLiteral("special"), QuickChoice::SpecialOnly}};
    return buttons;
}

PrintSelection selectionFor(const QString& name)
{
    if (name == QStringLiteral("all"))
        return EverySelection();
    return QuickSelection(selectionButtons().value(name), PrintSelection());
}

} // namespace

bool IsCommandLineRun(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--export-pdf", 12) == 0 || std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0
            || std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0)
            return true;
    }
    return false;
}

int RunExportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(AppTitle + QStringLiteral(": 認証状の作成と印刷"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption exportOption(
        QStringLiteral("export-pdf"),
        QStringLiteral("Print the certificates to a PDF file instead of opening the window."),
        QStringLiteral("OUT.pdf"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The data file (.meb) to print."),
                                  QStringLiteral("FILE.meb"));
    QCommandLineOption selectOption(QStringLiteral("select"),
                                    QStringLiteral("What to print: all, committee, council, grade1, grade2, grade3 "
                                                   "or special (default: all)."),
                                    QStringLiteral("WHAT"), QStringLiteral("all"));
    QCommandLineOption paperOption(QStringLiteral("paper"),
                                   QStringLiteral("The paper size: A4, B5, B4, A3 or Letter (default: the layout's)."),
                                   QStringLiteral("SIZE"));
    parser.addOptions({exportOption, dataOption, selectOption, paperOption});
    parser.process(arguments); // --help and --version exit here

    const QString out = parser.value(exportOption);
    const QString dataFile = parser.value(dataOption);
    const QString select = parser.value(selectOption);
    if (out.isEmpty() || dataFile.isEmpty()) {
        fail(QStringLiteral("--export-pdf OUT.pdf and --data FILE.meb are both needed (see --help)"));
        return 2;
    }
    if (select != QStringLiteral("all") && !selectionButtons().contains(select)) {
        fail(QStringLiteral("unknown --select value \"%1\" (see --help)").arg(select));
        return 2;
    }

    std::optional<PaperSize> paper;
    if (parser.isSet(paperOption)) {
        paper = PaperSizeNamed(parser.value(paperOption));
        if (!paper) {
            fail(QStringLiteral("unknown --paper value \"%1\": A4, B5, B4, A3 or Letter (see --help)")
                     .arg(parser.value(paperOption)));
            return 2;
        }
    }

    IniData ini;
    QPoint place(kDesignedLeft, kDesignedTop);
    // Warnings about the settings and layout files: the export goes on with
    // the defaults.
    const FileResult settings = LoadSettings(ini, AppPaths::SettingsFile(), place);
    if (!settings.warning.isEmpty())
        fail(settings.warning.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
    CertificateLayout layout;
    const QString layoutWarning = LoadProgramLayout(layout);
    if (!layoutWarning.isEmpty())
        fail(layoutWarning.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
    if (paper)
        layout.Paper = *paper;

    AppointeeTable table;
    ini.LastFile = QFileInfo(dataFile).absoluteFilePath();
    const FileResult loaded = LoadDataFile(ini, table);
    if (!loaded.ok()) {
        fail(loaded.message);
        return 1;
    }
    if (!loaded.warning.isEmpty())
        fail(loaded.warning.split(QLatin1Char('\n')).value(0)); // a warning: the export goes on

    PrintQueue queue;
    if (BuildPrintQueue(ini, table, selectionFor(select), queue) == 0) {
        fail(QStringLiteral("印刷する氏名データがありませんでした"));
        return 1;
    }

    CertificateSource source;
    QString error;
    if (!PrepareCertificateSource(ini, layout, AppPaths::ReadOnlyFile(kSealFileName), &source, &error)) {
        fail(error);
        return 1;
    }
    // A warning: the PDF is written all the same, as the windows let the
    // teacher do.
    const QString overflow = OverflowWarning(FindOverflowingPages(source, queue, PdfPageArea(layout)));
    if (!overflow.isEmpty())
        fail(overflow);
    const PrintRunResult result = ExportPdf(out, source, queue, {}, PdfTitle(ini.LastFile));
    if (!result.ok) {
        fail(result.message);
        return 1;
    }
    return 0;
}

} // namespace tsubasa
