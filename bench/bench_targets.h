#pragma once

// What each benchmark's figure is set against. A program registers, per measured benchmark, the floor
// measured beside it in the same run (a plain loop over the same data, a raw read of the same rows)
// and the goal the figure must meet. After the run the program prints one line per benchmark and
// size: figure, floor, their ratio, the goal, and how the figure grew from the size before.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quellory {

struct BenchTarget {
    // The benchmark's function name, without its size ("BM_LayoutBusyWeek").
    std::string figure;
    // The floor's function name; "" when nothing can be measured beside it. The floor of the same
    // size is used, else one whose size begins the figure's ("feed_rows:1000" for
    // "feed_rows:1000/rows_loaded:1"), else the one without a size.
    std::string floor;
    // The goal for the figure, in its unit; 0 for none.
    double goal = 0;
    // A counter read as the figure (and the floor's) instead of the time per iteration, which is
    // shown in milliseconds.
    std::string counter;
    // For a rate: the goal is a least value and the ratio is floor / figure, how many times slower.
    bool higherIsBetter = false;
    // A goal set against the floor: the most the ratio may be; 0 for none.
    double maxRatio = 0;
    // The size whose figure the goal is for ("tasks:10000"); "" for every size.
    std::string size;
};

// Registers a target; returns a value so it can run at static initialisation.
int registerBenchTarget(BenchTarget target);

#define QUELLORY_BENCH_CONCAT_INNER(a, b) a##b
#define QUELLORY_BENCH_CONCAT(a, b) QUELLORY_BENCH_CONCAT_INNER(a, b)
#define QUELLORY_BENCH_TARGET(...)                                                                           \
    [[maybe_unused]] static const int QUELLORY_BENCH_CONCAT(quellory_bench_target_, __LINE__) =              \
        ::quellory::registerBenchTarget(::quellory::BenchTarget __VA_ARGS__)

// One finished run as the summary reads it.
struct BenchFigure {
    std::string name; // function name
    std::string size; // the arguments part of the name, "" without
    double milliseconds = 0;
    benchmark::UserCounters counters;
    bool failed = false;
};

// The summary lines for `figures` under `targets`, in the order the targets were registered.
std::vector<std::string> benchSummaryLines(const std::vector<BenchTarget> &targets,
                                           const std::vector<BenchFigure> &figures);

// The console reporter, keeping each run for the summary.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    const std::vector<BenchFigure> &figures() const { return m_figures; }

private:
    std::vector<BenchFigure> m_figures;
};

const std::vector<BenchTarget> &registeredBenchTargets();

} // namespace quellory
