/*
 * Derives the archived list and single habits from habitsProvider, and loads day history, check-in
 * records and reminders per habit id. The three notifiers answer build with a loading state and
 * start a detached load, which later sets data or an error if the notifier is still alive. Local
 * edits copy the loaded list, change the copy and set it as the new state; edits to history and
 * check-in records do nothing until a list has loaded. Reminder changes are also written into the
 * listed habit, so both places show the same reminders.
 */
#include "features/habits/public/habit_providers.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/data/habit_repository.h"
#include "features/habits/public/habit_rules.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

// Takes the date fields as they stand, without converting between time zones, so a summary matches
// the day it was labelled with.
QDate dayOf(const DateTime &value)
{
    return QDate(value.year(), value.month(), value.day());
}

// Gives an empty list while habitsProvider has no value, so callers cannot tell "still loading"
// from "no habits". The list is copied out because the pointer reaches into the local state.
DecodedList<Habit> loadedHabits(Ref &ref)
{
    const auto state = ref.watch(habitsProvider);
    const auto *habits = state.valueOrNull();
    return habits ? *habits : DecodedList<Habit>{};
}

// The outcome of a fetch as a provider state.
template <class T> QCoro::Task<AsyncValue<T>> stateOf(QCoro::Task<T> fetch)
{
    // A failed fetch becomes an error state instead of an exception, so the load coroutines have a
    // state to set in either case.
    try {
        co_return AsyncValue<T>::data(co_await std::move(fetch));
    } catch (...) {
        co_return AsyncValue<T>::fromError(std::current_exception());
    }
}

QCoro::Task<RecordList<HabitDaySummary>> historyDays(QCoro::Task<HabitHistoryResponse> fetch)
{
    co_return (co_await std::move(fetch)).days;
}

// Wraps a habit already at hand as a task, so the provider below can return it from a plain lambda
// beside the real fetch.
QCoro::Task<std::optional<Habit>> answer(std::optional<Habit> habit)
{
    co_return habit;
}

// The repository is held by value, which keeps it alive across the wait. A 404 means the habit
// does not exist and gives an empty optional; other failures are thrown on, so the provider shows
// an error and not a missing habit.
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

// Looks in the loaded list first and asks the service only when the habit is not there, which
// includes the time before the list has loaded. Watching habitDetailProvider makes it run again
// once the listed habit changes. That provider is constructed further down, which works because
// the lambda runs only when this one is built.
const FutureProviderFamily<std::optional<Habit>, QString>
    habitDetailFallbackProvider(QStringLiteral("habitDetailFallbackProvider"),
                                [](Ref ref, QString id) -> QCoro::Task<std::optional<Habit>> {
                                    if (std::optional<Habit> listed = ref.watch(habitDetailProvider(id)))
                                        return answer(std::move(listed));
                                    return fetchHabit(ref.watch(habitRepositoryProvider), std::move(id));
                                });

const Provider<DecodedList<Habit>>
    archivedHabitsProvider(QStringLiteral("archivedHabitsProvider"), [](Ref &ref) {
        DecodedList<Habit> archived;
        std::ranges::copy_if(loadedHabits(ref), std::back_inserter(archived),
                             [](const auto &habit) { return habit->archivedAt.has_value(); });
        // Latest archived first: a habit archived on March 5 comes before one of March 1, and
        // equal times keep their list order. Reading archivedAt without a test relies on the
        // filter above.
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
    // Watching the day rebuilds the notifier when the date changes, so the loaded range moves
    // along with today.
    const QDate today = ref.watch(todayAnchorProvider);
    detach(load(this, aliveToken(), m_habitId, today, &ref.container()),
           QStringLiteral("HabitHistoryNotifier"));
    return AsyncValue<RecordList<HabitDaySummary>>::loading();
}

// Works from copies of the id and the day, since the notifier may be gone when the answer comes.
// The token has to be asked after the wait and before self is touched.
QCoro::Task<> HabitHistoryNotifier::load(HabitHistoryNotifier *self, ProviderAliveToken alive,
                                         QString habitId, QDate today, ProviderContainer *container)
{
    const auto repository = container->read(habitRepositoryProvider);
    auto next = co_await stateOf(
        historyDays(repository->fetchHistory(habitId, today.addDays(-kHabitHistoryDays), today)));
    if (alive.isAlive())
        self->setState(std::move(next));
}

AsyncValue<RecordList<HabitCheckin>> HabitCheckinsNotifier::build(Ref &ref)
{
    const QDate today = ref.watch(todayAnchorProvider);
    detach(load(this, aliveToken(), m_habitId, today, &ref.container()),
           QStringLiteral("HabitCheckinsNotifier"));
    return AsyncValue<RecordList<HabitCheckin>>::loading();
}

QCoro::Task<> HabitCheckinsNotifier::load(HabitCheckinsNotifier *self, ProviderAliveToken alive,
                                          QString habitId, QDate today, ProviderContainer *container)
{
    // Read, not watched: this runs detached from build, and a later change of repository does not
    // start the load again from here.
    const auto repository = container->read(habitRepositoryProvider);
    auto next =
        co_await stateOf(repository->fetchCheckinRecords(habitId, today.addDays(-kHabitCheckinDays), today));
    if (alive.isAlive())
        self->setState(std::move(next));
}

// Takes a record out of the loaded list and hands back the record with its position, which is what
// reinsertRecord needs to undo the removal. Without a loaded list or a matching id it returns
// nothing and leaves the state alone.
std::optional<HabitCheckinsNotifier::Removed> HabitCheckinsNotifier::removeRecord(const QString &checkinId)
{
    if (!state().hasValue())
        return std::nullopt;
    RecordList<HabitCheckin> records = state().value();
    const auto found =
        std::ranges::find_if(records, [&](const auto &record) { return record->id == checkinId; });
    if (found == records.end())
        return std::nullopt;
    // Built before the erase, which invalidates the iterator. The third record gives index 2.
    Removed removed{*found, qsizetype(found - records.begin())};
    records.erase(found);
    setState(AsyncValue<RecordList<HabitCheckin>>::data(std::move(records)));
    return removed;
}

void HabitCheckinsNotifier::reinsertRecord(std::shared_ptr<const HabitCheckin> record, qsizetype index)
{
    if (!state().hasValue() || !record)
        return;
    RecordList<HabitCheckin> records = state().value();
    // The list may have been reloaded since the removal and hold the record again; a second copy
    // would show one check-in twice.
    if (std::ranges::any_of(records, [&](const auto &listed) { return listed->id == record->id; }))
        return;
    // The list may also have become shorter: index 2 in a list of one record is clamped to 1,
    // which appends it.
    records.insert(records.begin() + std::clamp<qsizetype>(index, 0, qsizetype(records.size())),
                   std::move(record));
    setState(AsyncValue<RecordList<HabitCheckin>>::data(std::move(records)));
}

const NotifierProviderFamily<HabitCheckinsNotifier, QString>
    habitCheckinsProvider(QStringLiteral("habitCheckinsProvider"),
                          [](const QString &id) { return std::make_unique<HabitCheckinsNotifier>(id); });

// Sets one day's total in the loaded history. It replaces the old total and does not add to it, so
// the caller passes the full sum.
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
    // The loop runs on after a match, so if a day is listed twice both entries get the new total
    // and a reader finds the same value in either. Entries are shared as const, hence a new object
    // and not an edit in place.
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

// Shows a check-in in the history without a reload. With a target of 8 and 5 already recorded, an
// amount of 3 makes 8 and completes the day, while 2 makes 7 and does not. A habit that is not
// measured is complete from a total of 1. If the history has not loaded, upsertDay drops the
// change.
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

AsyncValue<RecordList<HabitReminder>> HabitRemindersNotifier::build(Ref &ref)
{
    detach(load(this, aliveToken(), m_habitId, &ref.container()), QStringLiteral("HabitRemindersNotifier"));
    return AsyncValue<RecordList<HabitReminder>>::loading();
}

QCoro::Task<> HabitRemindersNotifier::load(HabitRemindersNotifier *self, ProviderAliveToken alive,
                                           QString habitId, ProviderContainer *container)
{
    auto next = co_await stateOf(container->read(habitRepositoryProvider)->fetchReminders(habitId));
    if (alive.isAlive())
        self->setState(std::move(next));
}

// The one way a reminder list becomes both this notifier's state and the habit's own copy; setting
// the state alone would leave the listed habit with the old reminders.
void HabitRemindersNotifier::publish(RecordList<HabitReminder> reminders)
{
    setState(AsyncValue<RecordList<HabitReminder>>::data(reminders));
    syncIntoHabit(reminders);
}

QCoro::Task<> HabitRemindersNotifier::add(QString remindAt)
{
    const ProviderAliveToken alive = aliveToken();
    const auto repository = ref().container().read(habitRepositoryProvider);
    // A failed request throws here, before the shown list has changed.
    const std::optional<HabitReminder> added = co_await repository->addReminder(m_habitId, remindAt);
    RecordList<HabitReminder> reminders;
    if (!added || !alive.isAlive() || !state().hasValue()) {
        // A replayed answer names no reminder: the service's list tells.
        reminders = co_await repository->fetchReminders(m_habitId);
    } else {
        // Dropping an entry with the same id first keeps the reminder from being listed twice if a
        // load has already brought it in.
        std::ranges::copy_if(state().value(), std::back_inserter(reminders),
                             [&](const auto &reminder) { return reminder->id != added->id; });
        reminders.push_back(std::make_shared<const HabitReminder>(*added));
    }
    if (!alive.isAlive())
        co_return;
    std::ranges::stable_sort(reminders, {}, [](const auto &reminder) { return reminder->remindAt; });
    publish(std::move(reminders));
}

// Takes the reminder off the screen at once and sends the request afterwards. On failure the
// service's list is read again and the first error is thrown to the caller, even when that reload
// fails too.
QCoro::Task<> HabitRemindersNotifier::remove(QString reminderId)
{
    const ProviderAliveToken alive = aliveToken();
    const auto repository = ref().container().read(habitRepositoryProvider);
    RecordList<HabitReminder> rest;
    if (state().hasValue())
        std::ranges::copy_if(state().value(), std::back_inserter(rest),
                             [&](const auto &reminder) { return reminder->id != reminderId; });
    publish(std::move(rest));
    // Carried out of the handler because C++ does not allow co_await inside a catch block, and the
    // reload below has to wait.
    std::exception_ptr failure;
    try {
        co_await repository->removeReminder(m_habitId, reminderId);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[HabitRemindersNotifier] remove reminder failed: ") + exceptionMessage(failure));
    auto reloaded = co_await stateOf(repository->fetchReminders(m_habitId));
    if (alive.isAlive()) {
        if (reloaded.hasValue())
            publish(reloaded.value());
        else
            setState(std::move(reloaded));
    }
    std::rethrow_exception(failure);
}

void HabitRemindersNotifier::syncIntoHabit(const RecordList<HabitReminder> &reminders)
{
    ProviderContainer &container = ref().container();
    // Without a habit list in use there is no copy to update, so none is created for it.
    if (!container.exists(habitsProvider))
        return;
    const std::optional<Habit> listed = container.read(habitDetailProvider(m_habitId));
    if (!listed)
        return;
    Habit habit = *listed;
    habit.reminders = reminders;
    container.notifier(habitsProvider).replaceHabit(habit);
}

const NotifierProviderFamily<HabitRemindersNotifier, QString>
    habitRemindersProvider(QStringLiteral("habitRemindersProvider"),
                           [](const QString &id) { return std::make_unique<HabitRemindersNotifier>(id); });

const StateProvider<std::optional<StreakMilestoneEvent>>
    streakMilestoneProvider(QStringLiteral("streakMilestoneProvider"),
                            [](Ref &) { return std::optional<StreakMilestoneEvent>(); });

// Compares the streak before and after a change and publishes an event when a milestone lies
// between them. A missing streak counts as 0; the title and period word come from the habit after
// the change.
void announceStreakMilestone(ProviderContainer &container, const Habit &before, const Habit &after)
{
    const auto milestone =
        streakMilestoneCrossed(before.currentStreak.value_or(0), after.currentStreak.value_or(0));
    if (milestone)
        container.notifier(streakMilestoneProvider)
            .set(StreakMilestoneEvent{after.id, after.title, habitPeriodWord(after), *milestone});
}

} // namespace quellory
