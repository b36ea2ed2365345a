// The timeline of a busy week as the calendar lays it out: 500 or 2,000 events and a fifth as many
// timed tasks (each day's tasks as the day lists hand them over) placed over seven day columns at
// once, beside sorting the same items' start minutes (the floor for any overlap layout of that many
// items). A week must lay out within 8 ms.

#include "bench/bench_targets.h"
#include "features/calendar/screen/timeline_layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace quellory;

namespace {

const QDate kMonday(2026, 3, 2);

std::vector<GoogleCalendarEvent> busyWeek(int count)
{
    std::vector<GoogleCalendarEvent> events;
    events.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        GoogleCalendarEvent event;
        event.id = QStringLiteral("e%1").arg(i);
        event.accountId = QStringLiteral("a");
        event.calendarId = QStringLiteral("c");
        event.canEdit = true;
        const DateTime start =
            DateTime::local(kMonday.year(), kMonday.month(), kMonday.day()).add(std::chrono::minutes((i * 97) % (7 * 1440)));
        const DateTime end = start.add(std::chrono::minutes(15 + (i * 37) % 120));
        event.start = GoogleEventDateTime{std::nullopt, start.toIso8601String(), std::nullopt};
        event.end = GoogleEventDateTime{std::nullopt, end.toIso8601String(), std::nullopt};
        events.push_back(std::move(event));
    }
    return events;
}

// The timed tasks of each day of the week.
std::vector<TimelineTasks> busyTasks(int count)
{
    std::vector<TimelineTasks> tasks(7);
    for (int i = 0; i < count; ++i) {
        const int minute = (i * 131) % (7 * 1440);
        auto task = std::make_shared<Task>();
        task->id = QStringLiteral("t%1").arg(i);
        task->dueDate = DateTime::local(kMonday.year(), kMonday.month(), kMonday.day())
                            .add(std::chrono::minutes(minute))
                            .toUtc();
        task->hasDueTime = true;
        task->extras.edit().durationMinutes =
            i % 3 == 0 ? std::optional<qint64>() : std::optional<qint64>(30);
        tasks[std::size_t(minute / 1440)].push_back(task);
    }
    return tasks;
}

bool movable(const GoogleCalendarEvent &event)
{
    return event.canEdit;
}

void BM_LayoutBusyWeek(benchmark::State &state)
{
    const auto events = busyWeek(int(state.range(0)));
    const auto tasks = busyTasks(int(state.range(0)) / 5);
    std::size_t placed = 0;
    for (auto _ : state) {
        for (const auto &column : layoutTimelineDays(kMonday, 7, events, tasks, movable))
            placed += column.size();
    }
    if (placed == 0)
        state.SkipWithError("nothing was placed");
    benchmark::DoNotOptimize(placed);
}
BENCHMARK(BM_LayoutBusyWeek)->Arg(500)->Arg(2'000)->Unit(benchmark::kMillisecond);

// The floor: the start minutes of the same items, read out beforehand, sorted once per day.
void BM_SortStartsFloor(benchmark::State &state)
{
    std::vector<int> starts;
    for (int i = 0; i < int(state.range(0)) * 6 / 5; ++i)
        starts.push_back((i * 97) % (7 * 1440));
    for (auto _ : state) {
        for (int day = 0; day < 7; ++day) {
            std::vector<int> copy = starts;
            std::sort(copy.begin(), copy.end());
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_SortStartsFloor)->Arg(500)->Arg(2'000)->Unit(benchmark::kMillisecond);

QUELLORY_BENCH_TARGET({.figure = "BM_LayoutBusyWeek", .floor = "BM_SortStartsFloor", .goal = 8});

} // namespace
