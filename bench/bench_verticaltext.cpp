// One name column of vertical text (山田　太郎 at the size of a printed
// name): laid out afresh, laid out again from the cache, and drawn. A full
// school prints the same few dozen texts on 1,815 pages, so the cached
// layout is what a print run pays per page.
#include "BenchMain.h"
#include "layout/Fonts.h"
#include "render/VerticalText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace tsubasa;

namespace {

QFont NameFont()
{
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPixelSize(200); // a name at 600 dpi
    font.setBold(true);
    return font;
}

const QString& Name()
{
    static const QString name = QStringLiteral("山田　太郎");
    return name;
}

void BM_LayOutUncached(benchmark::State& state)
{
    const QFont font = NameFont();
    for (auto _ : state) {
        ClearVerticalLayoutCache();
        benchmark::DoNotOptimize(LayOutVertical(font, Name()).height);
    }
}
BENCHMARK(BM_LayOutUncached)->Unit(benchmark::kMicrosecond);

void BM_LayOutCached(benchmark::State& state)
{
    const QFont font = NameFont();
    LayOutVertical(font, Name());
    for (auto _ : state)
        benchmark::DoNotOptimize(LayOutVertical(font, Name()).height);
}
BENCHMARK(BM_LayOutCached)->Unit(benchmark::kMicrosecond);

// Laying out and drawing the column on a page-sized image, as a print run
// does for each certificate; `cached` keeps the layouts between pages.
void BM_LayOutAndDraw(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    const QFont font = NameFont();
    QImage page(1200, 1600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        if (!cached)
            ClearVerticalLayoutCache();
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawVertical(painter, QPointF(500, 100), LayOutVertical(font, Name()));
    }
}
BENCHMARK(BM_LayOutAndDraw)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks(argc, argv);
}
