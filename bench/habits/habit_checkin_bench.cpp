// A check-in of one habit among 1,000: its optimistic copy replaces it in the habit list, and every
// list and count derived from that list (active, archived, due today, done today, the habit's own
// entry) is read again, as the habits page, Today and the habit page do. Beside it the floor: a copy of
// the same list, the least any change of one element of an immutable list costs.

#include "bench/bench_targets.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/public/habit_rules.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_count_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/providers.h"

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kHabits = 1'000;

Habit habitAt(int i)
{
    Habit habit;
    habit.id = QStringLiteral("h%1").arg(i);
    habit.title = QStringLiteral("Habit %1").arg(i);
    habit.habitKind = i % 3 == 0 ? QStringLiteral("measurable") : QStringLiteral("boolean");
    habit.scheduleType = QStringLiteral("daily");
    habit.period = QStringLiteral("day");
    habit.periodTarget = i % 3 == 0 ? 8 : 1;
    habit.goalDirection = i % 7 == 0 ? QStringLiteral("at_most") : QStringLiteral("at_least");
    habit.sortOrder = kHabits - i;
    habit.isExpectedToday = true;
    habit.todayValue = 0;
    habit.createdAt = DateTime::local(2026, 1, 1, 9);
    habit.updatedAt = habit.createdAt;
    if (i % 10 == 0)
        habit.archivedAt = DateTime::local(2026, 2, 1, 9).toUtc();
    return habit;
}

void BM_CheckInThroughDerivedLists(benchmark::State &state)
{
    VirtualScheduler scheduler;
    // No store and no service: the list starts empty and holds what is put in it.
    ProviderContainer container(scheduler, {habitsCollection.overrideWithValue(nullptr)});
    std::vector<std::shared_ptr<void>> watches;
    const auto keep = [&](const auto &provider) {
        watches.push_back(holdSubscription(container.listen(provider, [](const auto &, const auto &) {})));
    };
    keep(habitsProvider);
    for (int i = 0; i < kHabits; ++i)
        container.notifier(habitsProvider).addHabit(habitAt(i));
    keep(activeHabitsProvider);
    keep(archivedHabitsProvider);
    keep(habitsDueTodayProvider);
    keep(completedTodayCountProvider);
    const QString id = QStringLiteral("h501");
    keep(habitDetailProvider(id));
    const Habit before = *container.read(habitDetailProvider(id));
    bool checkedIn = false;
    for (auto _ : state) {
        checkedIn = !checkedIn;
        container.notifier(habitsProvider).replaceHabit(checkedIn ? habitWithCheckin(before, 1) : before);
        benchmark::DoNotOptimize(container.read(activeHabitsProvider).size());
        benchmark::DoNotOptimize(container.read(archivedHabitsProvider).size());
        benchmark::DoNotOptimize(container.read(habitsDueTodayProvider).size());
        benchmark::DoNotOptimize(container.read(completedTodayCountProvider));
        benchmark::DoNotOptimize(container.read(habitDetailProvider(id)));
    }
    state.counters["budget_ms"] = 4;
    watches.clear();
    container.dispose();
}
BENCHMARK(BM_CheckInThroughDerivedLists)->Unit(benchmark::kMillisecond);

// The floor: the list copied with the one habit swapped.
void BM_ListCopyFloor(benchmark::State &state)
{
    DecodedList<Habit> habits;
    for (int i = 0; i < kHabits; ++i)
        habits.push_back(std::make_shared<const Habit>(habitAt(i)));
    const auto changed = std::make_shared<const Habit>(habitAt(501));
    for (auto _ : state) {
        DecodedList<Habit> copy = habits;
        copy[501] = changed;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ListCopyFloor)->Unit(benchmark::kMillisecond);

} // namespace

QUELLORY_BENCH_TARGET({.figure = "BM_CheckInThroughDerivedLists", .floor = "BM_ListCopyFloor", .goal = 16});
