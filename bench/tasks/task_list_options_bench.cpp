// What a task list does on each build and each drag hover: a view's sort and priority filter over
// 1,000 to 50,000 tasks beside std::sort of indices on keys worked out beforehand (the floor for any
// sort of that many items); dropActionFor over the gaps of a 5,000-row list, as a hover asks, beside
// finding the dragged row among them; and the Completed screen's grouping of 2,000 completed tasks by
// day, beside sorting them and cutting them at day numbers.

#include "bench/bench_targets.h"
#include "features/tasks/public/drag_drop.h"
#include "features/tasks/public/place_views.h"
#include "features/tasks/public/today_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace quellory;

namespace {

constexpr TaskPriority kPriorities[] = {TaskPriority::none, TaskPriority::low, TaskPriority::medium,
                                        TaskPriority::high};

std::vector<TaskRef> benchTasks(int count)
{
    std::vector<TaskRef> tasks;
    tasks.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Task t;
        t.id = QStringLiteral("task-%1").arg(i, 5, 10, QLatin1Char('0'));
        // Titles that do not come in id order, with mixed case.
        t.title = (i % 2 ? QStringLiteral("Review ") : QStringLiteral("call ")) + QString::number((qint64(i) * 7919) % count);
        t.priority = kPriorities[(i * 31) % 4];
        t.sortOrder = (qint64(i) * 104729) % 100'000;
        t.createdAt = DateTime::utc(2024, 1, 1).add(std::chrono::seconds(i * 37));
        if (i % 5 != 0)
            t.dueDate = DateTime::utc(2024, 5, 1).add(std::chrono::hours((i * 13) % 900));
        tasks.push_back(std::make_shared<const Task>(std::move(t)));
    }
    return tasks;
}

void listSizes(benchmark::internal::Benchmark *bench)
{
    bench->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
}

// With the medium filter, which keeps a quarter of the tasks, and with none, which sorts them all.
void BM_SortAndFilter(benchmark::State &state, TaskSortOption sort, TaskPriorityFilter filter)
{
    const auto tasks = benchTasks(int(state.range(0)));
    std::size_t shown = 0;
    for (auto _ : state)
        shown += sortAndFilter(tasks, sort, filter, false).size();
    benchmark::DoNotOptimize(shown);
}
BENCHMARK_CAPTURE(BM_SortAndFilter, priority, TaskSortOption::priority, TaskPriorityFilter::medium)
    ->Apply(listSizes);
BENCHMARK_CAPTURE(BM_SortAndFilter, dueDate, TaskSortOption::dueDate, TaskPriorityFilter::medium)
    ->Apply(listSizes);
BENCHMARK_CAPTURE(BM_SortAndFilter, alphabetical, TaskSortOption::alphabetical, TaskPriorityFilter::medium)
    ->Apply(listSizes);
BENCHMARK_CAPTURE(BM_SortAndFilter, priorityUnfiltered, TaskSortOption::priority, TaskPriorityFilter::all)
    ->Apply(listSizes);
BENCHMARK_CAPTURE(BM_SortAndFilter, alphabeticalUnfiltered, TaskSortOption::alphabetical,
                  TaskPriorityFilter::all)
    ->Apply(listSizes);

// The floor: indices sorted on (priority weight, position, newer first, id) read out beforehand.
void BM_StdSortOnPrecomputedKeys(benchmark::State &state)
{
    const auto tasks = benchTasks(int(state.range(0)));
    using Key = std::tuple<int, qint64, qint64, QString>;
    std::vector<Key> keys;
    keys.reserve(tasks.size());
    for (const auto &task : tasks)
        keys.emplace_back(-int(task->priority), task->sortOrder, -task->createdAt.millisecondsSinceEpoch(), task->id);
    std::vector<std::size_t> order(tasks.size());
    std::size_t first = 0;
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        first += order.front();
    }
    benchmark::DoNotOptimize(first);
}
BENCHMARK(BM_StdSortOnPrecomputedKeys)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// One hover: the row in the middle of a 5,000-row list dragged over a gap near the end.
void BM_DropActionForHoverOverFiveThousandRows(benchmark::State &state)
{
    const auto tasks = benchTasks(5'000);
    QStringList ids;
    for (const auto &task : tasks)
        ids << task->id;
    const DragPayload payload = taskPayload(*tasks[2'500], {});
    const DropTarget target = ListPositionTarget{QStringLiteral("today"), 4'900, ids};
    std::size_t accepted = 0;
    for (auto _ : state)
        accepted += dropActionFor(payload, target).has_value();
    if (accepted == 0)
        state.SkipWithError("the gap took nothing");
    benchmark::DoNotOptimize(accepted);
}
BENCHMARK(BM_DropActionForHoverOverFiveThousandRows)->Unit(benchmark::kMicrosecond);

// The hover's floor: finding the dragged row among the same 5,000 ids, which any answer about a
// gap must do to know where the row comes from.
void BM_IndexOfDraggedRowAmongFiveThousand(benchmark::State &state)
{
    const auto tasks = benchTasks(5'000);
    QStringList ids;
    for (const auto &task : tasks)
        ids << task->id;
    const QString dragged = tasks[2'500]->id;
    qsizetype found = 0;
    for (auto _ : state)
        found += ids.indexOf(dragged);
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_IndexOfDraggedRowAmongFiveThousand)->Unit(benchmark::kMicrosecond);

// 2,000 completed tasks over the last 200 days, several a day.
std::vector<TaskRef> completedTasks()
{
    std::vector<TaskRef> completed;
    for (int i = 0; i < 2'000; ++i) {
        Task t;
        t.id = QStringLiteral("done-%1").arg(i);
        t.title = QStringLiteral("Done");
        t.completedAt = DateTime::utc(2024, 12, 31, 9).add(-std::chrono::minutes(i * 143));
        completed.push_back(std::make_shared<const Task>(std::move(t)));
    }
    return completed;
}

void BM_GroupTwoThousandCompletedByDay(benchmark::State &state)
{
    const std::vector<TaskRef> completed = completedTasks();
    std::size_t days = 0;
    for (auto _ : state)
        days += groupCompletedByDay(completed, QDate(2024, 12, 31)).size();
    benchmark::DoNotOptimize(days);
}
BENCHMARK(BM_GroupTwoThousandCompletedByDay)->Unit(benchmark::kMillisecond);

// The grouping's floor: the same tasks sorted newest first, then cut where the day number of their
// completion (at a fixed offset from UTC) changes, with no calendar dates and no labels.
void BM_SortByCompletionAndCountDays(benchmark::State &state)
{
    const std::vector<TaskRef> completed = completedTasks();
    const qint64 offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
    constexpr qint64 kDayMs = 86'400'000;
    std::size_t days = 0;
    for (auto _ : state) {
        std::vector<TaskRef> sorted = completed;
        std::stable_sort(sorted.begin(), sorted.end(), [](const TaskRef &a, const TaskRef &b) {
            return b->completedAt->isBefore(*a->completedAt);
        });
        qint64 last = -1;
        for (const TaskRef &task : sorted) {
            const qint64 day = (task->completedAt->millisecondsSinceEpoch() + offsetMs) / kDayMs;
            days += day != last;
            last = day;
        }
    }
    benchmark::DoNotOptimize(days);
}
BENCHMARK(BM_SortByCompletionAndCountDays)->Unit(benchmark::kMillisecond);

} // namespace

// A list's sort and filter runs on the window's thread each time the list is built: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_SortAndFilter/priority",
                       .floor = "BM_StdSortOnPrecomputedKeys",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_SortAndFilter/dueDate",
                       .floor = "BM_StdSortOnPrecomputedKeys",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_SortAndFilter/alphabetical",
                       .floor = "BM_StdSortOnPrecomputedKeys",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_SortAndFilter/priorityUnfiltered",
                       .floor = "BM_StdSortOnPrecomputedKeys",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_SortAndFilter/alphabeticalUnfiltered",
                       .floor = "BM_StdSortOnPrecomputedKeys",
                       .goal = 16});
// A hover is asked on every drag step, on the window's thread: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_DropActionForHoverOverFiveThousandRows",
                       .floor = "BM_IndexOfDraggedRowAmongFiveThousand",
                       .goal = 16});
// The Completed screen groups its tasks on the window's thread as it builds: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_GroupTwoThousandCompletedByDay",
                       .floor = "BM_SortByCompletionAndCountDays",
                       .goal = 16});
