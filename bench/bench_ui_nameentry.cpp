// Name entry with a large roster: a 2,000-line roster file read and its
// first class shown should take under 20 ms, and a change of class tab in
// the name input pad (names stored, next class loaded, roster following)
// under 5 ms. Runs offscreen.
#include "BenchSchool.h"
#include "data/AppointeeTable.h"
#include "data/IniData.h"
#include "data/TextCodec.h"
#include "entry/NameInputPad.h"
#include "data/RosterFile.h"
#include "entry/RosterWindow.h"
#include "layout/CertificateLayout.h"
#include "print/PrinterSession.h"
#include "render/PrintQueue.h"
#include "app/SystemPrompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

using namespace tsubasa;

namespace {

constexpr int kClasses = 20;
constexpr int kStudentsPerClass = 100; // 2,000 lines

struct LargeRoster {
    QTemporaryDir dir;
    QString path;

    LargeRoster()
    {
        QStringList lines;
        for (int c = 1; c <= kClasses; ++c)
            for (int s = 0; s < kStudentsPerClass; ++s)
                lines << QStringLiteral("%1,%2,%3")
                             .arg(c * 100 + s)
                             .arg(s % 2 ? QStringLiteral("女") : QStringLiteral("男"),
                                  StudentName(c * kStudentsPerClass + s));
        path = QDir(dir.path()).filePath(QStringLiteral("grade1.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
};

// A full school (20 classes a grade, 15 posts, every slot named) whose
// grade 1 picks from the large roster.
void FillSchoolWithRoster(IniData& ini, AppointeeTable& table, const QString& rosterPath)
{
    FillSchool(ini, table);
    ini.RosterFile[0] = rosterPath;
}

void BM_ReadRoster(benchmark::State& state)
{
    const LargeRoster roster;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRosterFile(roster.path));
}
BENCHMARK(BM_ReadRoster)->Unit(benchmark::kMillisecond);

void BM_ReadRosterAndShowFirstClass(benchmark::State& state)
{
    const LargeRoster roster;
    IniData ini;
    AppointeeTable table;
    FillSchoolWithRoster(ini, table, roster.path);
    RosterWindow window(ini, QPoint(0, 0), 0, SystemPrompts(), nullptr);
    window.show();
    for (auto _ : state) {
        window.loadRoster(0);
        window.setClassTabs(0);
        window.splitClasses(0);
        window.showClass(1);
        QApplication::processEvents(); // the grid repaints
    }
}
BENCHMARK(BM_ReadRosterAndShowFirstClass)->Unit(benchmark::kMillisecond);

void BM_SwitchClassTab(benchmark::State& state)
{
    const LargeRoster roster;
    IniData ini;
    AppointeeTable table;
    FillSchoolWithRoster(ini, table, roster.path);
    CertificateLayout layout;
    PrinterSession printers;
    QWidget owner;
    PrintContext context{ini, table, layout, printers, QPoint(0, 0), 0, QString()};
    auto* pad = new NameInputPad(std::move(context), SystemPrompts(), &owner);
    pad->show();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % kClasses;
        pad->classTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchClassTab)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
