#include "features/habits/data/habit_providers.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/data/habit_repository.h"
#include "features/habits/data/habit_rules.h"
#include "features/tasks/lists/task_list_providers.h"
#include "platform/async/detach.h"

#include <algorithm>

namespace quellory {

namespace {

QDate dayOf(const DateTime &value)
{
    return QDate(value.year(), value.month(), value.day());
}

DecodedList<Habit> loadedHabits(Ref &ref)
{
    const auto state = ref.watch(habitsProvider);
    const auto *habits = state.valueOrNull();
    return habits ? *habits : DecodedList<Habit>{};
}

QCoro::Task<std::optional<Habit>> answer(std::optional<Habit> habit)
{
    co_return habit;
}

QCoro::Task<std::optional<Habit>> fetchHabit(std::shared_ptr<HabitRepository> repository, QString id)
{
    std::exception_ptr failure;
    try {
        const Habit habit = co_await repository->getHabit(id);
        co_return habit;
    } catch (const ApiError &error) {
        if (error.statusCode == 404)
            co_return std::nullopt;
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

} // namespace

const FutureProviderFamily<std::optional<Habit>, QString>
    habitDetailFallbackProvider(QStringLiteral("habitDetailFallbackProvider"),
                                [](Ref ref, QString id) -> QCoro::Task<std::optional<Habit>> {
                                    if (std::optional<Habit> listed = ref.watch(habitDetailProvider(id)))
                                        return answer(std::move(listed));
                                    return fetchHabit(ref.watch(habitRepositoryProvider), std::move(id));
                                });

const FutureProviderFamily<RecordList<HabitCheckin>, QString> habitCheckinsProvider(
    QStringLiteral("habitCheckinsProvider"), [](Ref ref, QString id) -> QCoro::Task<RecordList<HabitCheckin>> {
        const QDate today = ref.watch(todayAnchorProvider);
        return ref.watch(habitRepositoryProvider)
            ->fetchCheckinRecords(std::move(id), today.addDays(-kHabitCheckinDays), today);
    });

const Provider<DecodedList<Habit>>
    archivedHabitsProvider(QStringLiteral("archivedHabitsProvider"), [](Ref &ref) {
        DecodedList<Habit> archived;
        std::ranges::copy_if(loadedHabits(ref), std::back_inserter(archived),
                             [](const auto &habit) { return habit->archivedAt.has_value(); });
        std::ranges::stable_sort(
            archived, [](const auto &a, const auto &b) { return b->archivedAt->isBefore(*a->archivedAt); });
        return archived;
    });

const ProviderFamily<std::optional<Habit>, QString>
    habitDetailProvider(QStringLiteral("habitDetailProvider"),
                        [](Ref &ref, const QString &id) -> std::optional<Habit> {
                            for (const auto &habit : loadedHabits(ref)) {
                                if (habit->id == id)
                                    return *habit;
                            }
                            return std::nullopt;
                        });

AsyncValue<RecordList<HabitDaySummary>> HabitHistoryNotifier::build(Ref &ref)
{
    const QDate today = ref.watch(todayAnchorProvider);
    detach(load(this, aliveToken(), m_habitId, today, &ref.container()),
           QStringLiteral("HabitHistoryNotifier"));
    return AsyncValue<RecordList<HabitDaySummary>>::loading();
}

QCoro::Task<> HabitHistoryNotifier::load(HabitHistoryNotifier *self, ProviderAliveToken alive,
                                         QString habitId, QDate today, ProviderContainer *container)
{
    using State = AsyncValue<RecordList<HabitDaySummary>>;
    const auto repository = container->read(habitRepositoryProvider);
    State next = State::loading();
    try {
        const HabitHistoryResponse answer =
            co_await repository->fetchHistory(habitId, today.addDays(-kHabitHistoryDays), today);
        next = State::data(answer.days);
    } catch (...) {
        next = State::fromError(std::current_exception());
    }
    if (alive.isAlive())
        self->setState(std::move(next));
}

void HabitHistoryNotifier::upsertDay(const QDate &day, double total, bool complete)
{
    const auto &current = state();
    if (!current.hasValue())
        return;
    RecordList<HabitDaySummary> days = current.value();
    HabitDaySummary summary;
    summary.day = DateTime::local(day.year(), day.month(), day.day());
    summary.total = total;
    summary.complete = complete;
    bool found = false;
    for (auto &entry : days) {
        if (dayOf(entry->day) == day) {
            entry = std::make_shared<const HabitDaySummary>(summary);
            found = true;
        }
    }
    if (!found)
        days.push_back(std::make_shared<const HabitDaySummary>(summary));
    setState(AsyncValue<RecordList<HabitDaySummary>>::data(std::move(days)));
}

const NotifierProviderFamily<HabitHistoryNotifier, QString>
    habitHistoryProvider(QStringLiteral("habitHistoryProvider"),
                         [](const QString &id) { return std::make_unique<HabitHistoryNotifier>(id); });

void applyHistoryCheckin(ProviderContainer &container, const Habit &habit, const QDate &day, double amount)
{
    double total = 0;
    const auto history = container.read(habitHistoryProvider(habit.id));
    if (const auto *days = history.valueOrNull()) {
        const auto same =
            std::ranges::find_if(*days, [&](const auto &entry) { return dayOf(entry->day) == day; });
        if (same != days->end())
            total = (*same)->total;
    }
    const double target = habitIsMeasurable(habit) ? habit.periodTarget : 1;
    container.notifier(habitHistoryProvider(habit.id))
        .upsertDay(day, total + amount, total + amount >= target);
}

const StateProvider<std::optional<StreakMilestoneEvent>>
    streakMilestoneProvider(QStringLiteral("streakMilestoneProvider"),
                            [](Ref &) { return std::optional<StreakMilestoneEvent>(); });

void announceStreakMilestone(ProviderContainer &container, const Habit &before, const Habit &after)
{
    const auto milestone =
        streakMilestoneCrossed(before.currentStreak.value_or(0), after.currentStreak.value_or(0));
    if (milestone)
        container.notifier(streakMilestoneProvider)
            .set(StreakMilestoneEvent{after.id, after.title, habitPeriodWord(after), *milestone});
}

} // namespace quellory
