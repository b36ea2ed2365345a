#include "bench/bench_targets.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef QUELLORY_BENCH_GUI
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

// Benchmarks run inside a Qt application object so that code under measurement may use the event
// loop (queued calls, worker threads that post back); those that show windows get a GUI one.
int main(int argc, char **argv)
{
#ifdef QUELLORY_BENCH_GUI
    // Windows and laid-out text need a platform; off screen unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    BenchApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quellory::RecordingReporter reporter;
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    ::benchmark::Shutdown();
    const auto lines = quellory::benchSummaryLines(quellory::registeredBenchTargets(), reporter.figures());
    if (!lines.empty())
        std::printf("\nfigure, floor measured in the same run, ratio, goal:\n");
    for (const std::string &line : lines)
        std::printf("%s\n", line.c_str());
    return 0;
}
