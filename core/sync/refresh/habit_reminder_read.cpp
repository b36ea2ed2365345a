#include "core/sync/refresh/habit_reminder_read.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

using HabitList = DecodedList<Habit>;

std::optional<HabitList> heldList(ProviderContainer *container)
{
    if (container->isDisposed() || !container->exists(habitsProvider))
        return std::nullopt;
    const auto state = container->read(habitsProvider);
    if (!state.hasValue())
        return std::nullopt;
    return state.value();
}

bool fetchedSinceLocalMidnight(const CollectionReadContext &context)
{
    static const SystemClock systemClock;
    const TimePoint now = (context.clock ? context.clock : &systemClock)->now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const QDateTime midnight(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date().startOfDay());
    return context.cache && !context.cache->fetchedBefore(QString::fromLatin1("habit"), midnight);
}

QCoro::Task<std::optional<HabitList>>
askService(ProviderContainer *container, std::shared_ptr<const CollectionDescriptor<Habit>> descriptor)
{
    if (!container->exists(habitsProvider)) {
        auto fetched = co_await descriptor->refresh();
        co_return fetched;
    }
    const bool refreshed = co_await container->notifier(habitsProvider).joinSilentRefresh();
    if (!refreshed)
        co_return std::nullopt;
    co_return heldList(container);
}

QCoro::Task<std::optional<HabitList>> readKnown(ProviderContainer *container, bool fetchedToday,
                                                std::shared_ptr<const CollectionDescriptor<Habit>> descriptor)
{
    if (container->exists(habitsProvider))
        co_return heldList(container);
    if (fetchedToday) {
        auto cached = co_await descriptor->readCached();
        if (cached)
            co_return cached;
    }
    auto list = co_await descriptor->fetchOrCache();
    co_return std::optional<HabitList>(std::move(list));
}

QCoro::Task<std::optional<HabitList>> read(ProviderContainer *container, ReminderRefreshCause cause)
{
    const auto descriptor = container->read(habitsCollection);
    const bool fetchedToday = fetchedSinceLocalMidnight(container->read(collectionReadContextProvider));
    const bool ask =
        cause == ReminderRefreshCause::fresh || (cause == ReminderRefreshCause::currentDay && !fetchedToday);
    if (ask) {
        auto asked = co_await askService(container, descriptor);
        co_return asked;
    }
    auto known = co_await readKnown(container, fetchedToday, descriptor);
    co_return known;
}

} // namespace

QCoro::Task<std::optional<HabitList>> readHabitsForReminders(ProviderContainer *container,
                                                             ReminderRefreshCause cause)
{
    std::optional<HabitList> habits;
    try {
        if (container && !container->isDisposed())
            habits = co_await read(container, cause);
    } catch (...) {
        logLine(QString::fromLatin1("[Sync] habit reminder reschedule read failed: ") +
                failureText(std::current_exception()));
        habits.reset();
    }
    co_return habits;
}

} // namespace quellory
