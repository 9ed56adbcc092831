// Pieces of a print run: building the queue of a full school, and the PDF
// export at several page counts (time per page should stay flat).
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "layout/Fonts.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"
#include "BenchMain.h"
#include "BenchSchool.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tsubasa;

namespace {

void BM_BuildPrintQueue(benchmark::State& state)
{
    IniData data;
    AppointeeTable table;
    FillSchool(data, table);
    // School and selection are ready before the loop, so only the queue building is timed; one
    // queue object serves all passes.
    const PrintSelection selection = EverySelection();
    PrintQueue queue;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPrintQueue(data, table, selection, queue));
}
BENCHMARK(BM_BuildPrintQueue);

void BM_ExportPdf(benchmark::State& state)
{
    IniData data;
    AppointeeTable table;
    FillSchool(data, table);
    PrintQueue queue;
    BuildPrintQueue(data, table, EverySelection(), queue);
    // Cuts the run to the first pages of the 1,815 queued. Nothing clamps the value here, so keep
    // the Arg counts within the queue.
    queue.ToPage = int(state.range(0));

    // Flat pictures made in memory keep file reading and JPEG decoding out of the measurement.
    CertificateSource source;
    source.Background = QImage(1000, 700, QImage::Format_RGB32);
    source.Background.fill(qRgb(240, 230, 200));
    source.Seal = QImage(100, 100, QImage::Format_RGB32);
    source.Seal.fill(Qt::red);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        const PrintRunResult result = ExportPdf(path, source, queue);
        if (!result.ok)
            state.SkipWithError("export failed");
    }
    // Items are pages: 5 passes at Arg(100) count 500. A flat cost per page therefore shows as the
    // same item rate at 10, 100 and 400.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportPdf)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks(argc, argv);
}
