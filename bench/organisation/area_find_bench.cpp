// One keystroke of the area page's find bar over 2,000, 20,000 and 100,000 shown tasks (titles with
// mention markup and descriptions): a later keystroke; the first and the second (the first to
// search descriptions) once the page's idle slices have worked out the texts; a first keystroke
// before any slice ran; and one slice.
// Beside them a raw lower-cased contains loop over the same texts (over the titles alone for the
// keystroke before any slice). A keystroke must stay inside one
// frame (16 ms).

#include "bench/bench_targets.h"
#include "features/organisation/pages/area_page.h"
#include "core/items/lists/find_in_list.h"

#include <benchmark/benchmark.h>

#include <optional>

using namespace quellory;

namespace {

AreaPageInputs benchInputs(int count)
{
    AreaPageInputs inputs;
    inputs.tasksState = AreaTasksState::data;
    inputs.sort = TaskSortOption::priority;
    for (int i = 0; i < count; ++i) {
        Task task;
        task.id = QStringLiteral("task-%1").arg(i);
        task.title = i % 3 ? QStringLiteral("Quarterly report section %1").arg(i)
                           : QStringLiteral("Call [@Ann](person:p1) about the garden %1").arg(i);
        task.description = QStringLiteral("Notes on **item** %1 for the review").arg(i);
        task.priority = TaskPriority(i % 4);
        task.sortOrder = i;
        inputs.tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    return inputs;
}

// Keystrokes of one query.
const QStringList kKeystrokes{QStringLiteral("r"), QStringLiteral("re"), QStringLiteral("rev"),
                              QStringLiteral("revi")};

void BM_AreaFindKeystroke(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    const AreaPageView view = buildAreaPageView(inputs);
    FindTextCache texts;
    for (const QString &keystroke : kKeystrokes)
        areaFindMatches(inputs, view, keystroke, texts);
    qsizetype hits = 0;
    int keystroke = 0;
    for (auto _ : state)
        hits += areaFindMatches(inputs, view, kKeystrokes[keystroke++ % kKeystrokes.size()], texts).count;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_AreaFindKeystroke)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first keystroke over fresh texts, `prepared` tasks of which the page's idle slices worked out.
void firstKeystroke(benchmark::State &state, std::size_t prepared)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    const AreaPageView view = buildAreaPageView(inputs);
    qsizetype hits = 0;
    // The page's texts outlive its keystrokes: each run's are let go of outside the timing.
    std::optional<FindTextCache> texts;
    for (auto _ : state) {
        state.PauseTiming();
        texts.emplace();
        prepareAreaFindTexts(inputs, view, *texts, prepared);
        state.ResumeTiming();
        hits += areaFindMatches(inputs, view, kKeystrokes.front(), *texts).count;
    }
    benchmark::DoNotOptimize(hits);
}

// Once the slices are done, as they are soon after the list loads.
void BM_AreaFindFirstKeystroke(benchmark::State &state)
{
    firstKeystroke(state, std::size_t(state.range(0)));
}
BENCHMARK(BM_AreaFindFirstKeystroke)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Before any slice ran: the keystroke works out every title it reads.
void BM_AreaFindUnpreparedKeystroke(benchmark::State &state)
{
    firstKeystroke(state, 0);
}
BENCHMARK(BM_AreaFindUnpreparedKeystroke)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// The keystroke after the first: "re" no longer matches the titles with mentions, so it is the first
// to read their descriptions.
void BM_AreaFindDescriptionKeystroke(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    const AreaPageView view = buildAreaPageView(inputs);
    qsizetype hits = 0;
    std::optional<FindTextCache> texts;
    for (auto _ : state) {
        state.PauseTiming();
        texts.emplace();
        prepareAreaFindTexts(inputs, view, *texts, inputs.tasks.size());
        hits += areaFindMatches(inputs, view, kKeystrokes[0], *texts).count;
        state.ResumeTiming();
        hits += areaFindMatches(inputs, view, kKeystrokes[1], *texts).count;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_AreaFindDescriptionKeystroke)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// One idle slice of the page's preparation, the list already followed: it must leave room in its
// frame.
void BM_AreaFindPreparationSlice(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    const AreaPageView view = buildAreaPageView(inputs);
    bool done = false;
    std::optional<FindTextCache> texts;
    for (auto _ : state) {
        state.PauseTiming();
        texts.emplace();
        prepareAreaFindTexts(inputs, view, *texts, 0);
        state.ResumeTiming();
        done = prepareAreaFindTexts(inputs, view, *texts, kAreaFindTextsPerSlice) || done;
    }
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_AreaFindPreparationSlice)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The floor of a later keystroke: contains tests over the same titles and descriptions lower-cased
// beforehand, nothing else.
void BM_ContainsOverLoweredTexts(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    QStringList lowered;
    for (const auto &task : inputs.tasks)
        lowered << task->title.toLower() << task->description->toLower();
    qsizetype hits = 0;
    int keystroke = 0;
    for (auto _ : state) {
        const QString &needle = kKeystrokes[keystroke++ % kKeystrokes.size()];
        for (const QString &text : lowered)
            hits += text.contains(needle);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ContainsOverLoweredTexts)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The floor of a first keystroke: lower-cased contains tests over the same titles and descriptions.
void BM_RawContainsLoop(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    qsizetype hits = 0;
    for (auto _ : state) {
        const QString needle = QStringLiteral("review");
        for (const auto &task : inputs.tasks)
            hits += task->title.toLower().contains(needle) || task->description->toLower().contains(needle);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RawContainsLoop)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The floor of a first keystroke before any slice ran: each title tested for the keystroke without
// regard to case, nothing else. Every title holds an "r", so no description needs reading. It reads
// the tasks in the page's order, as the keystroke does: in the order they were made, the memory
// under them would run straight on.
void BM_RawTitleContainsLoop(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs(int(state.range(0)));
    const AreaPageView view = buildAreaPageView(inputs);
    qsizetype hits = 0;
    for (auto _ : state) {
        for (const auto &task : view.shownTasks)
            hits += task->title.contains(kKeystrokes.front(), Qt::CaseInsensitive);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RawTitleContainsLoop)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

QUELLORY_BENCH_TARGET({.figure = "BM_AreaFindKeystroke", .floor = "BM_ContainsOverLoweredTexts", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_AreaFindFirstKeystroke", .floor = "BM_RawContainsLoop", .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_AreaFindDescriptionKeystroke",
                       .floor = "BM_RawContainsLoop",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_AreaFindUnpreparedKeystroke",
                       .floor = "BM_RawTitleContainsLoop",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_AreaFindPreparationSlice", .floor = "BM_RawContainsLoop", .goal = 8});

} // namespace
