#include <benchmark/benchmark.h>

#include <QCoreApplication>

// Benchmarks run inside a Qt application object so that code under measurement may use the event
// loop (queued calls, worker threads that post back).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
