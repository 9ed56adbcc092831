// The floor for tool_export_run: the same pages written by a bare QPdfWriter
// loop, with the same texts, faces, sizes, places and pictures and none of
// the program's own code. Usage: tool_pdf_floor [pages] [out.pdf]; run
// tool_export_run first, it writes the two pictures this reads.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

#include "BenchSchool.h"
#include <cstdio>
#include <vector>

using namespace tsubasa;

namespace {

// The texts that differ between certificates; the other four are the same on each page and are
// given in the drawing loop.
struct Page {
    QString grade, name, body;
};

const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// Writes a number in full-width digits, 12 as １２. The value must not be negative: a minus sign has
// no digit value to index kDigits with.
QString Wide(int v)
{
    QString s;
    for (QChar c : QString::number(v))
        s += QString::fromUtf8(kDigits[c.digitValue()]);
    return s;
}

std::vector<Page> SchoolPages()
{
    std::vector<Page> pages;
    std::vector<QString> names;
    // 3 * 20 * 30 + 15 makes 1,815 names, numbered in the order FillSchool hands them out.
    for (int n = 0; n < 3 * 20 * 30 + 15; ++n)
        names.push_back(StudentName(n));
    auto body = [](const QString& post) {
        return QStringLiteral("本期間 ") + post + QStringLiteral("であることを認証する");
    };
    // Each post gives two pages in a row, for slots k and 15 + k. Names are looked up by slot:
    // grade 2, class 3, post 4 takes names 663 and 678.
    for (int g = 1; g <= 3; ++g)
        for (int c = 1; c <= 20; ++c)
            for (int k = 1; k <= 15; ++k)
                for (int slot : {k, 15 + k}) {
                    const QString grade = QStringLiteral("第") + Wide(g) + QStringLiteral("学年") + Wide(c)
                                          + QStringLiteral("組");
                    pages.push_back({grade, names[((g - 1) * 20 + (c - 1)) * 30 + slot - 1],
                                     body(QStringLiteral("学級委員%1").arg(k))});
                }
    // The council's names follow the 1,800 students, at indexes 1800 to 1814.
    for (int k = 1; k <= 15; ++k)
        pages.push_back(
            {QStringLiteral("第３学年１組"), names[1800 + k - 1], body(QStringLiteral("生徒会役員%1").arg(k))});
    return pages;
}

struct Text {
    QFont font;
    QPoint pos;
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when constructed.
    OffscreenUnlessTold();
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1815;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/tsubasa_pdf_floor.pdf");

    // The clock covers building the pages and reading the pictures too, as tool_export_run times
    // its queue and picture loading.
    QElapsedTimer timer;
    timer.start();
    const std::vector<Page> pages = SchoolPages();
    const QImage background(kBenchBackground);
    const QImage seal(kBenchSeal);
    // Checked before the writer exists, so a run without pictures leaves the output file alone.
    if (background.isNull() || seal.isNull()) {
        std::fprintf(stderr, "run tool_export_run first: it writes the pictures\n");
        return 1;
    }

    QPdfWriter writer(out);
    writer.setTitle(QStringLiteral("認証状　印刷中"));
    // Resolution and page layout come before the painter begins and before the width is read, as
    // the scale below depends on both.
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);

    const double scale = writer.width() / 512.0;
    // Maps layout units, 512 across the page, to pixels. At a scale of 13.7, (41, 68) becomes
    // (561, 534).
    auto at = [scale](int x, int y) { return QPoint(int(x * scale), int((y - 29) * scale)); };
    auto font = [scale](const char* face, int points, bool bold) {
        QFont f(QString::fromUtf8(face));
        // The size is rounded at 600 dpi before scaling, and that order shows: 20 points give 167,
        // then 366 at a scale of 13.7, where the unrounded 166.67 would give 365.
        f.setPixelSize(int(std::lround(points * 600 / 72.0) * scale / 600 * 96));
        f.setBold(bold);
        return f;
    };
    const Text grade{font("Noto Serif CJK JP", 20, false), at(41, 68)};
    const Text name{font("Noto Sans CJK JP", 30, false), at(159, 101)};
    const Text body{font("Noto Serif CJK JP", 20, true), at(56, 168)};
    const Text school{font("Noto Serif CJK JP", 12, false), at(51, 316)};
    const Text principal{font("Noto Serif CJK JP", 20, true), at(217, 307)};
    const Text term{font("Noto Serif CJK JP", 14, false), at(368, 72)};
    const Text date{font("Noto Serif CJK JP", 16, false), at(126, 237)};
    const QRect backgroundRect(0, 0, int(512 * scale), int(364 * scale));
    // Both edges are truncated first and their distance serves as width and height, so the seal
    // stays square: 5260 and 6151 give 891 at a scale of 13.7.
    const int sealLeft = int(384 * scale), sealRight = int(449 * scale);
    const QRect sealRect(sealLeft, int(259 * scale), sealRight - sealLeft, sealRight - sealLeft);

    // The position is the text's top left corner, not its baseline; the oversized rectangle leaves
    // room for any of these lines.
    auto draw = [&painter](const Text& t, const QString& s) {
        painter.setFont(t.font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(t.pos, QSize(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    };
    const int total = std::min<int>(count, int(pages.size()));
    for (int i = 0; i < total; ++i) {
        // The writer starts with a page open, so a new one is asked for only between certificates;
        // otherwise the file would begin with a blank page.
        if (i > 0)
            writer.newPage();
        painter.drawImage(backgroundRect, background);
        painter.drawImage(sealRect, seal);
        draw(grade, pages[i].grade);
        draw(name, pages[i].name);
        draw(body, pages[i].body);
        draw(school, QStringLiteral("若葉市立若葉中学校長"));
        draw(principal, QStringLiteral("学校長名"));
        draw(term, QStringLiteral("１学期"));
        draw(date, QStringLiteral("平成 21 年 4 月 1 日"));
    }
    // Ending the painter finishes the PDF, so that work is timed and the size printed below is the
    // whole file's.
    painter.end();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("floor: %d pages in %.2f s, %.3f s per 100 pages, %.1f MB\n", total, seconds, seconds * 100 / total,
                QFileInfo(out).size() / 1e6);
    return 0;
}
