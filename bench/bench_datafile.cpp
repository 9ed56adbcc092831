// Loading and saving a full data file, and decoding/encoding a roster-sized
// text through the codec. Each should stay well under 5 ms.
#include "data/AppointeeTable.h"
#include "data/TextCodec.h"
#include "data/TextHelpers.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace tsubasa;

namespace {

// 3 grades x 20 classes x 15 posts x 2 names, and 15 council posts.
struct FullSchool {
    IniData data;
    AppointeeTable table;

    FullSchool()
    {
        // Both post counts and each grade's class count sit at their limits, matching the slots
        // filled below.
        data.ClassCount = {kMaxClasses, kMaxClasses, kMaxClasses};
        data.CommitteePostCount = kMaxPosts;
        data.CouncilPostCount = kMaxPosts;
        // The number row * 100 + slot tells names apart within a grade: row 3, slot 7 gives 307.
        // The grade plays no part in it, so the same names return in each grade.
        for (int block = 1; block <= kGrades; ++block)
            for (int row = 1; row <= kMaxClasses; ++row)
                for (int slot = 1; slot <= AppointeeTable::kSlots; ++slot)
                    table.Slot(block, row, slot) = QStringLiteral("山田　太郎") + ToFullWidthDigits(row * 100 + slot);
        // Block 4, row 1 holds the council: slot post takes the officer's name, slot kMaxPosts +
        // post that officer's class.
        for (int post = 1; post <= kMaxPosts; ++post) {
            table.Slot(4, 1, post) = QStringLiteral("生徒会　花子") + ToFullWidthDigits(post);
            table.Slot(4, 1, kMaxPosts + post) = QStringLiteral("第３学年") + ToFullWidthDigits(post)
                                                 + QStringLiteral("組");
        }
    }
};

QString RosterText()
{
    QString text;
    for (int i = 0; i < 2000; ++i) {
        const int number = 1101 + (i / 40) * 100 + i % 40;
        text += QString::number(number) + (i % 2 ? QStringLiteral(",女,川田　花子") : QStringLiteral(",男,山田　太郎"))
                + QStringLiteral("\r\n");
    }
    return text;
}

void BM_SaveFullDataFile(benchmark::State& state)
{
    QTemporaryDir dir;
    FullSchool school;
    // The path travels in LastFile, so each pass writes the same file again; the directory is
    // removed with dir.
    school.data.LastFile = dir.filePath(QStringLiteral("全校.meb"));
    for (auto _ : state) {
        const FileResult result = SaveDataFile(school.data, school.table);
        if (!result.ok())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFullDataFile)->Unit(benchmark::kMillisecond);

// The same save without the disk: building and encoding the file's bytes.
void BM_FullDataFileBytes(benchmark::State& state)
{
    FullSchool school;
    for (auto _ : state) {
        const QByteArray bytes = DataFileBytes(school.data, school.table);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FullDataFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadFullDataFile(benchmark::State& state)
{
    QTemporaryDir dir;
    FullSchool school;
    school.data.LastFile = dir.filePath(QStringLiteral("全校.meb"));
    // The file to load is written once, outside the timed loop; if that fails there is nothing to
    // measure.
    if (!SaveDataFile(school.data, school.table).ok()) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // Fresh objects keep one pass's data out of the next, and only the path is carried over.
        // Constructing them counts in the measured time.
        IniData data;
        data.LastFile = school.data.LastFile;
        AppointeeTable table;
        const FileResult result = LoadDataFile(data, table);
        if (!result.ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_LoadFullDataFile)->Unit(benchmark::kMillisecond);

void BM_DecodeRoster(benchmark::State& state)
{
    // Encoded once up front, so the loop times decoding and splitting alone.
    const QByteArray bytes = EncodeFileText(RosterText());
    for (auto _ : state) {
        const QStringList lines = SplitFileLines(DecodeFileText(bytes));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_DecodeRoster)->Unit(benchmark::kMillisecond);

void BM_EncodeRoster(benchmark::State& state)
{
    const QString text = RosterText();
    for (auto _ : state) {
        const QByteArray bytes = EncodeFileText(text);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeRoster)->Unit(benchmark::kMillisecond);

} // namespace

// This main makes no QGuiApplication, so a benchmark that draws text does not belong here.
BENCHMARK_MAIN();
