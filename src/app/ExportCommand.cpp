#include "app/ExportCommand.h"

#include "data/AppPaths.h"
#include "data/AppointeeTable.h"
#include "data/Product.h"
#include "layout/LayoutFile.h"
#include "render/CertificateRenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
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

void TellCommandLine(const QString& message)
{
    fail(message);
}

bool PrepareCommandLineRun(const CommandLine& line, CommandLineRun* run)
{
    IniData& ini = run->ini;
    QPoint place(kDesignedLeft, kDesignedTop);
    // Warnings about the settings and layout files: the run goes on with
    // the defaults.
    const FileResult settings = LoadSettings(ini, AppPaths::SettingsFile(), place);
    if (!settings.warning.isEmpty())
        TellCommandLine(settings.warning.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
    CertificateLayout& layout = run->layout;
    const QString layoutWarning = LoadProgramLayout(layout);
    if (!layoutWarning.isEmpty())
        TellCommandLine(layoutWarning.split(QLatin1Char('\n')).join(QLatin1Char(' ')));
    if (line.Paper)
        layout.Paper = *line.Paper;

    AppointeeTable table;
    ini.LastFile = QFileInfo(line.File).absoluteFilePath();
    const FileResult loaded = LoadDataFile(ini, table);
    if (!loaded.ok()) {
        TellCommandLine(loaded.message);
        return false;
    }
    if (!loaded.warning.isEmpty())
        TellCommandLine(loaded.warning.split(QLatin1Char('\n')).value(0)); // a warning: the run goes on

    // The certificates the print selection's choice gives, page 1 first.
    if (BuildPrintQueue(ini, table, selectionFor(line.Select), run->queue) == 0) {
        TellCommandLine(QStringLiteral("印刷する氏名データがありませんでした"));
        return false;
    }
    QString error;
    if (!PrepareCertificateSource(ini, layout, AppPaths::ReadOnlyFile(kSealFileName), &run->source, &error)) {
        TellCommandLine(error);
        return false;
    }
    return true;
}

int RunExportCommand(const CommandLine& line)
{
    CommandLineRun run;
    if (!PrepareCommandLineRun(line, &run))
        return 1;
    const QString& out = line.Output;
    const PrintQueue& queue = run.queue;
    const CertificateSource& source = run.source;
    // The pages are measured as they are drawn. Text running off a page is a
    // warning: the PDF is written all the same, as the windows let the
    // teacher do.
    QVector<OverflowingPage> overflowing;
    const PrintRunResult result = ExportPdf(out, source, queue, {}, PdfTitle(run.ini.LastFile), &overflowing);
    const QString overflow = OverflowWarning(overflowing);
    if (!overflow.isEmpty())
        fail(overflow);
    if (!result.ok) {
        fail(result.message);
        return 1;
    }
    return 0;
}

} // namespace tsubasa
