// Whole-run measurement of the PDF export: a full school (3 grades x 20
// classes x 15 posts x 2 students + 15 council officers = 1,815
// certificates) with a large JPEG background and a seal, exported as
// --export-pdf does: BuildPrintQueue, PrepareCertificateSource (through
// PrepareSchoolSource) and ExportPdf, which measures the pages for text
// running off them as it draws them.
//
// Build in Release and compare with the bare QPdfWriter floor:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target tool_export_run tool_pdf_floor
//   for n in 720 1815; do
//     for t in tool_export_run tool_pdf_floor; do
//       /usr/bin/time -v build-bench/bench/$t $n /tmp/${t}_$n.pdf 2>&1 | grep -E "pages|Maximum resident"
//     done
//   done
// or bench/export_vs_floor.sh, which runs exactly that. A third argument
// "vertical" exports the same school on a portrait certificate with every
// item written vertically (縦書き, 漢数字 dates), to compare the two forms:
//   tool_export_run 1815 /tmp/v.pdf vertical   against   tool_export_run 1815 /tmp/h.pdf
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "layout/Fonts.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"
#include "BenchSchool.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace tsubasa;

int main(int argc, char** argv)
{
    OffscreenUnlessTold();
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1815;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/tsubasa_export_run.pdf");
    const bool vertical = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("vertical");
    CertificateLayout layout;
    if (vertical) {
        for (LayoutItem& item : layout.Labels)
            item.Font.Vertical = true;
        for (LayoutItem& item : layout.DateLabels)
            item.Font.Vertical = true;
        layout.Term.Font.Vertical = true;
        layout.DateNumerals = Numerals::Kanji;
        layout.SetOrientation(PageOrientation::Portrait);
    }

    IniData data;
    AppointeeTable table;
    FillSchoolWithPictures(data, table);

    QElapsedTimer timer;
    timer.start();
    const PrintQueue queue = SchoolQueue(data, table, pages);

    CertificateSource source;
    if (!PrepareSchoolSource(data, layout, &source))
        return 1;
    // The pages measured as they are drawn, as --export-pdf does.
    QVector<OverflowingPage> overflowing;
    const PrintRunResult result = ExportPdf(out, source, queue, {}, PdfTitle(QString()), &overflowing);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result.ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("export: %d pages in %.2f s, %.3f s per 100 pages, %.1f MB\n", result.pagesPrinted, seconds,
                seconds * 100 / result.pagesPrinted, QFileInfo(out).size() / 1e6);
    return 0;
}
