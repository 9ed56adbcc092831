// The text-layer correction of a full school's PDF (1,815 pages): noting the
// texts drawn, and rewriting the file Qt wrote, for certificates written
// across and for portrait ones with every item written vertically. Both run once per export on
// top of the drawing itself (see tool_export_run for the whole export).
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "layout/Fonts.h"
#include "render/CertificateRenderer.h"
#include "render/PdfTextLayer.h"
#include "render/PrintQueue.h"
#include "BenchMain.h"
#include "BenchSchool.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

using namespace tsubasa;

namespace {

// One printed school and what its benchmarks need. The pdf and drawn members come from the same
// run and must stay paired, because the correction takes both.
struct SchoolPdf {
    PrintQueue queue;
    CertificateSource source;
    PageDrawing drawing;
    QByteArray pdf;
    DrawnTexts drawn;
};

// Prints the whole queue once into memory, keeping both the file's bytes and the texts noted while
// drawing.
SchoolPdf MakeSchool(bool vertical)
{
    SchoolPdf s;
    IniData data;
    AppointeeTable table;
    FillSchool(data, table);
    BuildPrintQueue(data, table, EverySelection(), s.queue);
    s.source.SchoolLine = QStringLiteral("若葉市立若葉中学校長");
    s.source.PrincipalLine = QStringLiteral("山田　一郎");
    s.source.TermText = QStringLiteral("１学期");
    s.source.Era = QStringLiteral("令和");
    // The layout has to be final before the writer is set up, since the paper orientation and the
    // print scales below are both taken from it.
    if (vertical) {
        s.source.Layout.SetOrientation(PageOrientation::Portrait);
        for (LayoutItem& item : s.source.Layout.Labels)
            item.Font.Vertical = true;
        s.source.Layout.Term.Font.Vertical = true;
        s.source.Layout.DateLabels[DatePart::Era].Font.Vertical = true;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read, so the copied bytes are
        // those of a finished file.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), PaperOrientation(s.source.Layout), QMarginsF()));
        // The width depends on the resolution and page layout set just above: the 210 mm side of
        // A4 at 600 dpi is about 4,960 pixels. Asking for it earlier would give scales for another
        // page.
        const PrintScales scales = PrintScalesFor(s.source.Layout, writer.width(), 600, 600);
        s.drawing = PreparePageDrawing(s.source, scales, 600);
        PrintCertificates(writer, s.source, s.queue, {}, &s.drawn);
    }
    s.pdf = buffer.data();
    return s;
}

// Built on the first call and shared by the benchmarks after that. Making it draws text, so the
// first call must come after the application object exists.
const SchoolPdf& School()
{
    static const SchoolPdf school = MakeSchool(false);
    return school;
}

const SchoolPdf& VerticalSchool()
{
    static const SchoolPdf school = MakeSchool(true);
    return school;
}

void BM_NoteDrawnTexts(benchmark::State& state)
{
    const SchoolPdf& school = School();
    for (auto _ : state) {
        // Starts empty in each pass, so every pass notes all the texts anew: 7 a page, or 12,705
        // for 1,815 pages.
        DrawnTexts drawn;
        for (int i = 0; i < school.queue.Count(); ++i) {
            // The order must match kCertificateTexts, as index t picks both the text here and the
            // label whose font goes with it. The first three change from page to page, the last
            // two do not.
            const std::array<const QString*, 5> texts{&school.queue.Entries[i].Grade, &school.queue.Entries[i].Name,
                                                      &school.queue.Entries[i].Body, &school.drawing.SchoolLine,
                                                      &school.drawing.PrincipalLine};
            for (int t = 0; t < 5; ++t)
                drawn.Add(school.drawing.Labels[kCertificateTexts[t]].Font, *texts[t]);
            drawn.Add(school.drawing.Term.Font, school.drawing.TermText);
            drawn.Add(school.drawing.Date.Font, school.drawing.DateText);
        }
        benchmark::DoNotOptimize(drawn.Faces().size());
    }
    state.SetItemsProcessed(state.iterations() * school.queue.Count());
}
BENCHMARK(BM_NoteDrawnTexts)->Unit(benchmark::kMillisecond);

// Corrects the same untouched PDF in each pass; the result is a separate value and never becomes
// the next input.
void CorrectSchool(benchmark::State& state, const SchoolPdf& school)
{
    for (auto _ : state) {
        const auto corrected = CorrectPdfTextLayer(school.pdf, school.drawn);
        if (!corrected)
            state.SkipWithError("the school's PDF was not corrected");
        benchmark::DoNotOptimize(corrected);
    }
    state.SetItemsProcessed(state.iterations() * school.queue.Count());
    // Counts the bytes going in, not the size of the corrected file.
    state.SetBytesProcessed(state.iterations() * school.pdf.size());
}

void BM_CorrectPdfTextLayer(benchmark::State& state)
{
    // The argument is evaluated before CorrectSchool starts its loop, so building the school stays
    // out of the time.
    CorrectSchool(state, School());
}
BENCHMARK(BM_CorrectPdfTextLayer)->Unit(benchmark::kMillisecond);

void BM_CorrectVerticalPdfTextLayer(benchmark::State& state)
{
    CorrectSchool(state, VerticalSchool());
}
BENCHMARK(BM_CorrectVerticalPdfTextLayer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks(argc, argv);
}
