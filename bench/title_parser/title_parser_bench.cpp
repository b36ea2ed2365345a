#include "bench/bench_stats.h"
#include "bench/bench_targets.h"
#include "features/tasks/parsing/title_parser.h"
#include "tests/support/title_corpus_titles.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quellory {
namespace {

const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 0));

QStringList corpusTitles()
{
    return titleCorpusTitles(QStringLiteral(QUELLORY_TITLE_CORPUS_DIR));
}

// A title as long as the composer allows, packed with phrases of every family and near-misses.
QString worstCaseTitle()
{
    const QString phrases =
        QStringLiteral("Sync every mon, wed & fri from jan 5 until june 30 for 2 weeks by the 15th "
                       "tomorrow at 3pm, next week and in 2 weeks eom 5.3 weekyl 2 days ");
    QString title;
    while (title.size() < 500)
        title += phrases;
    title.truncate(497);
    return title + QStringLiteral(" p1");
}

// Times each title on its own so the report carries the median and the 99th percentile per title.
template <typename Work> void timeTitles(benchmark::State &state, const QStringList &titles, Work work)
{
    std::vector<double> micros;
    for (auto _ : state) {
        for (const QString &title : titles) {
            const auto start = std::chrono::steady_clock::now();
            auto result = work(title);
            benchmark::DoNotOptimize(result);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(micros.size()));
    state.counters["titles"] = static_cast<double>(titles.size());
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

TitleParseResult parsed(const QString &title)
{
    static const NaturalLanguageOptions options;
    return parseTitle(title, options, kNow);
}

// The floor: one scan of the title, lower-cased and cut into words, the least any reading of it does.
qsizetype scanned(const QString &title)
{
    return title.toLower().split(u' ', Qt::SkipEmptyParts).size();
}

const QStringList &corpus()
{
    static const QStringList titles = corpusTitles();
    return titles;
}

void BM_CorpusTitles(benchmark::State &state)
{
    if (corpus().isEmpty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    timeTitles(state, corpus(), parsed);
}
BENCHMARK(BM_CorpusTitles)->Unit(benchmark::kMicrosecond);

void BM_ScanCorpusTitles(benchmark::State &state)
{
    timeTitles(state, corpus(), scanned);
}
BENCHMARK(BM_ScanCorpusTitles)->Unit(benchmark::kMicrosecond);

void BM_WorstCaseTitle(benchmark::State &state)
{
    timeTitles(state, {worstCaseTitle()}, parsed);
}
BENCHMARK(BM_WorstCaseTitle)->Unit(benchmark::kMicrosecond);

void BM_ScanWorstCaseTitle(benchmark::State &state)
{
    timeTitles(state, {worstCaseTitle()}, scanned);
}
BENCHMARK(BM_ScanWorstCaseTitle)->Unit(benchmark::kMicrosecond);

// Half of what the same titles cost another natural-language date reader here (10 to 15 us).
QUELLORY_BENCH_TARGET(
    {.figure = "BM_CorpusTitles", .floor = "BM_ScanCorpusTitles", .goal = 5, .counter = "median_us"});
// The worst title is still parsed on a keystroke, on the window's thread: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_WorstCaseTitle",
                       .floor = "BM_ScanWorstCaseTitle",
                       .goal = 16'000,
                       .counter = "median_us"});

} // namespace
} // namespace quellory
