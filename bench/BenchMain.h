#pragma once
// The entry point of the benchmarks that draw: a GUI application object
// (offscreen unless told otherwise) and the program's font substitutions
// for the whole run.
#include "layout/Fonts.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

inline int RunDrawingBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tsubasa::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
