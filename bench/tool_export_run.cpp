// Whole-run measurement of the PDF export: a full school (3 grades x 20
// classes x 15 posts x 2 students + 15 council officers = 1,815
// certificates) with a large JPEG background and a seal, exported through
// BuildPrintQueue, PrepareCertificateSource and ExportPdf.
//
// Build in Release and compare with the bare QPdfWriter floor:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target tool_export_run tool_pdf_floor
//   for n in 720 1815; do
//     for t in tool_export_run tool_pdf_floor; do
//       /usr/bin/time -v build-bench/bench/$t $n /tmp/${t}_$n.pdf 2>&1 | grep -E "pages|Maximum resident"
//     done
//   done
// or bench/export_vs_floor.sh, which runs exactly that.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "layout/Fonts.h"
#include "print/model/CertificateRenderer.h"
#include "print/model/PrintQueue.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// Varied names so the PDF carries a realistic number of distinct glyphs.
QString StudentName(int n)
{
    static const char* family[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                                   "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水"};
    static const char* given[] = {"太郎", "花子", "翔太", "美咲", "大輝", "陽菜", "蓮", "結衣", "悠斗", "葵",
                                  "颯太", "さくら", "湊", "凛", "陸", "芽依", "樹", "心春", "蒼", "結菜"};
    return QString::fromUtf8(family[n % 20]) + QStringLiteral("　") + QString::fromUtf8(given[(n / 20) % 20]);
}

// A photograph-sized background and a seal, written where the settings point.
void WritePictures(const QString& backgroundPath, const QString& sealPath)
{
    QImage background(2000, 1400, QImage::Format_RGB32);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(255 - x / 16, 230 - y / 14, 180 + (x + y) / 60));
    background.save(backgroundPath, "JPEG", 90);

    QImage seal(200, 200, QImage::Format_RGB32);
    seal.fill(Qt::white);
    QPainter p(&seal);
    p.setPen(QPen(Qt::red, 14));
    p.drawEllipse(12, 12, 176, 176);
    p.end();
    seal.save(sealPath, "BMP");
}

void FillSchool(IniData& data, AppointeeTable& table)
{
    data.ClassCount = {20, 20, 20};
    data.CommitteePostCount = 15;
    data.CouncilPostCount = 15;
    data.Era = QStringLiteral("平成");
    data.Year = 21;
    data.Month = 4;
    data.Day = 1;
    for (int k = 1; k <= kMaxPosts; ++k) {
        data.CommitteePostName[k - 1] = QStringLiteral("学級委員%1").arg(k);
        data.CouncilPostName[k - 1] = QStringLiteral("生徒会役員%1").arg(k);
    }
    int n = 0;
    for (int g = 1; g <= kGrades; ++g)
        for (int c = 1; c <= kMaxClasses; ++c)
            for (int slot = 1; slot <= 2 * kMaxPosts; ++slot)
                table.Slot(g, c, slot) = StudentName(n++);
    for (int k = 1; k <= kMaxPosts; ++k) {
        table.Slot(4, 1, k) = StudentName(n++);
        table.Slot(4, 1, kMaxPosts + k) = QStringLiteral("第３学年１組");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1815;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/tsubasa_export_run.pdf");

    IniData data;
    AppointeeTable table;
    FillSchool(data, table);
    data.BackgroundFile = QStringLiteral("/tmp/tsubasa_bench_background.jpg");
    const QString sealPath = QStringLiteral("/tmp/tsubasa_bench_stamp.bmp");
    WritePictures(data.BackgroundFile, sealPath);

    QElapsedTimer timer;
    timer.start();
    PrintSelection selection = QuickSelection(2, {});
    selection.CouncilOfficers = selection.CouncilHeads = true;
    PrintQueue queue;
    const int queued = BuildPrintQueue(data, table, selection, queue);
    queue.ToPage = std::min(pages, queued);

    CertificateSource source;
    QString error;
    if (!PrepareCertificateSource(data, CertificateLayout(), sealPath, &source, &error)) {
        std::fprintf(stderr, "pictures: %s\n", qPrintable(error));
        return 1;
    }
    const PrintRunResult result = ExportPdf(out, source, queue);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result.ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("export: %d pages in %.2f s, %.3f s per 100 pages, %.1f MB\n", result.pagesPrinted, seconds,
                seconds * 100 / result.pagesPrinted, QFileInfo(out).size() / 1e6);
    return 0;
}
