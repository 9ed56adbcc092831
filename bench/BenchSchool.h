#pragma once
// The school the benchmarks print: 3 grades x 20 classes x 15 posts x 2
// students and 15 council officers, with varied names so the PDF carries a
// realistic number of distinct glyphs.
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "render/CertificateRenderer.h"
#include "render/PrintQueue.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

using namespace tsubasa;

inline QString StudentName(int n)
{
    static const char* family[] = {"佐藤", "鈴木", "高橋",   "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
                                   "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林",   "斎藤", "清水"};
    static const char* given[] = {"太郎", "花子",   "翔太", "美咲", "大輝", "陽菜", "蓮", "結衣", "悠斗", "葵",
                                  "颯太", "さくら", "湊",   "凛",   "陸",   "芽依", "樹", "心春", "蒼",   "結菜"};
    return QString::fromUtf8(family[n % 20]) + QStringLiteral("　") + QString::fromUtf8(given[(n / 20) % 20]);
}

// A photograph-sized background and a seal.
inline void WriteBenchPictures(const QString& backgroundPath, const QString& sealPath)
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

inline void FillSchool(IniData& data, AppointeeTable& table)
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

// The pictures the whole-run tools print, made once and then read, as the
// floor reads them: making them is no part of a run.
inline const QString kBenchBackground = QStringLiteral("/tmp/tsubasa_bench_background.jpg");
inline const QString kBenchSeal = QStringLiteral("/tmp/tsubasa_bench_stamp.bmp");

// The full school with the photograph background; the seal is kBenchSeal.
inline void FillSchoolWithPictures(IniData& data, AppointeeTable& table)
{
    FillSchool(data, table);
    data.BackgroundFile = kBenchBackground;
    if (!QFile::exists(kBenchBackground) || !QFile::exists(kBenchSeal))
        WriteBenchPictures(kBenchBackground, kBenchSeal);
}

// The first `pages` certificates of the school, every one when there are
// fewer.
inline PrintQueue SchoolQueue(const IniData& data, const AppointeeTable& table, int pages)
{
    PrintQueue queue;
    const int queued = BuildPrintQueue(data, table, EverySelection(), queue);
    queue.ToPage = std::min(pages, queued);
    return queue;
}

// The school's certificates in layout, with the seal kBenchSeal; says why
// on standard error and returns false when the pictures do not read.
inline bool PrepareSchoolSource(const IniData& data, const CertificateLayout& layout, CertificateSource* source)
{
    QString error;
    if (PrepareCertificateSource(data, layout, kBenchSeal, source, &error))
        return true;
    std::fprintf(stderr, "pictures: %s\n", qPrintable(error));
    return false;
}

// The tools draw offscreen unless told otherwise.
inline void OffscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
