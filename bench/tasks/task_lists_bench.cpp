// One task of 10,000 open tasks changes in tasksProvider: the time until Today, Overdue, Tomorrow,
// Next 7 Days and Inbox, all watched, hold their new values; beside it the floor, one plain pass
// over the same tasks sorting each into those five lists by its due day.

#include "bench/bench_targets.h"
#include "core/time/app_clock.h"
#include "core/items/lists/task_list_providers.h"

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kTaskCount = 10'000;

TaskRef benchTask(int i, const QString &title)
{
    Task t;
    t.id = QStringLiteral("task-%1").arg(i, 5, 10, QLatin1Char('0'));
    t.title = title;
    t.sortOrder = i % 97;
    t.createdAt = DateTime::utc(2024, 1, 1).add(std::chrono::seconds(i));
    if (i % 5 != 0) {
        // Due days from ten days ago to twenty days ahead; every third one timed.
        t.dueDate = DateTime::utc(2024, 5, 10 + (i % 31) - 10, i % 3 == 0 ? 15 : 0);
        t.hasDueTime = i % 3 == 0;
    }
    if (i % 7 == 0)
        t.projectId = QStringLiteral("project-%1").arg(i % 40);
    if (i % 11 == 0)
        t.parentId = QStringLiteral("task-00000");
    return std::make_shared<const Task>(std::move(t));
}

void BM_OneTaskChangeUpdatesTheDayLists(benchmark::State &state)
{
    VirtualScheduler scheduler(DateTime::local(2024, 5, 10, 12).toTimePoint());
    const AppClock::Override clock(scheduler.clock());
    DecodedList<Task> tasks;
    for (int i = 0; i < kTaskCount; ++i)
        tasks.push_back(benchTask(i, QStringLiteral("Task")));
    ProviderContainer container(
        scheduler, {tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(tasks)),
                    projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({}))});
    auto today = container.watch(todayTasksProvider);
    auto overdue = container.watch(overdueTasksProvider);
    auto tomorrow = container.watch(tomorrowTasksProvider);
    auto next7 = container.watch(next7DaysTasksByDateProvider);
    auto inbox = container.watch(inboxTasksProvider);
    TasksNotifier &notifier = container.notifier(tasksProvider);

    // Task 10 is due today: Today and Next 7 Days change each time.
    constexpr int kChanged = 10;
    std::size_t shown = 0;
    int round = 0;
    for (auto _ : state) {
        tasks[kChanged] = benchTask(kChanged, QStringLiteral("Renamed %1").arg(++round));
        notifier.setTasks(tasks);
        shown += container.read(todayTasksProvider).tasks.size();
        shown += container.read(overdueTasksProvider).tasks.size();
        shown += container.read(tomorrowTasksProvider).tasks.size();
        shown += container.read(next7DaysTasksByDateProvider).size();
        shown += container.read(inboxTasksProvider).tasks.size();
    }
    if (container.read(todayTasksProvider).tasks.empty())
        state.SkipWithError("today is empty");
    benchmark::DoNotOptimize(shown);
    container.dispose();
}
BENCHMARK(BM_OneTaskChangeUpdatesTheDayLists)->Unit(benchmark::kMillisecond);

void BM_OnePassIntoTheFiveLists(benchmark::State &state)
{
    const QDate today(2024, 5, 10);
    DecodedList<Task> tasks;
    for (int i = 0; i < kTaskCount; ++i)
        tasks.push_back(benchTask(i, QStringLiteral("Task")));
    std::size_t shown = 0;
    for (auto _ : state) {
        std::vector<const Task *> todayList, overdue, tomorrow, next7, inbox;
        for (const auto &task : tasks) {
            if (!task->dueDate) {
                if (!task->projectId)
                    inbox.push_back(task.get());
                continue;
            }
            const qint64 days =
                today.daysTo(QDate(task->dueDate->year(), task->dueDate->month(), task->dueDate->day()));
            if (days < 0)
                overdue.push_back(task.get());
            else if (days == 0)
                todayList.push_back(task.get());
            if (days == 1)
                tomorrow.push_back(task.get());
            if (days >= 0 && days < 7)
                next7.push_back(task.get());
        }
        shown += todayList.size() + overdue.size() + tomorrow.size() + next7.size() + inbox.size();
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_OnePassIntoTheFiveLists)->Unit(benchmark::kMillisecond);

} // namespace

QUELLORY_BENCH_TARGET({.figure = "BM_OneTaskChangeUpdatesTheDayLists",
                       .floor = "BM_OnePassIntoTheFiveLists",
                       .goal = 16});
