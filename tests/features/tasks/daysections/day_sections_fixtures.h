/*
 * Supplies virtual time, ready provider overrides and small sample records to the day section
 * tests. A test makes overrides with futureOverride and the record builders, hands them to
 * DaySectionsFixture, builds its model on the container and then runs the scheduler so that the
 * answers arrive. Nothing here waits for real time: slow values come only when the test advances
 * the scheduler. The day is separate from the clock, so setDay moves the date without moving the
 * time.
 */
#pragma once

// A container at a fixed clock, Wednesday 2024-03-06 10:00 local, whose day is a settable value, with
// a shared in-memory device store and recorded action calls.

#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/tasks/daysections/today_sections_model.h"
#include "features/tasks/public/task_count_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>

namespace quellory::testing {

// Both the test and the todayAnchorProvider override below go through this one provider, so
// setting it makes whatever watches the anchor follow.
inline const StateProvider<QDate> fixtureDayProvider(QStringLiteral("fixtureDayProvider"),
                                                     [](Ref &) { return QDate(2024, 3, 6); });

// A value that arrives an hour later (virtual time): loading until the test advances.
template <class T> QCoro::Task<T> slowValue(Scheduler *scheduler, T value)
{
    co_await scheduler->sleep(std::chrono::hours(1));
    co_return value;
}

template <class T> QCoro::Task<T> failingValue()
{
    throw std::runtime_error("unreachable");
    // Not reached, but the co_return makes this function a coroutine, so the exception ends up in
    // the task and not in the caller. It also requires T to have a default constructor.
    co_return T{};
}

enum class Load { data, loading, error };

// Data is set directly as a value and needs no task. The loading and error forms install a
// builder, which makes a new task for each build.
template <class T> Override futureOverride(const FutureProvider<T> &provider, Load load, T value)
{
    switch (load) {
    case Load::loading:
        return provider.overrideWith([value](Ref &ref) { return slowValue<T>(&ref.scheduler(), value); });
    case Load::error:
        return provider.overrideWith([](Ref &) { return failingValue<T>(); });
    case Load::data:
        break;
    }
    return provider.overrideWithValue(std::move(value));
}

inline GoogleCalendarEvent fixtureEvent(const QString &id, const QString &summary,
                                        std::optional<QString> startTime,
                                        std::optional<QString> allDayDate = std::nullopt)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.summary = summary;
    // With neither a time nor a date the event keeps no start at all, which is how tests get an
    // event without a time.
    if (startTime || allDayDate) {
        GoogleEventDateTime start;
        start.dateTime = startTime;
        start.date = allDayDate;
        event.start = start;
    }
    return event;
}

inline Habit fixtureHabit(const QString &id, const QString &title, qint64 sortOrder, bool expectedToday,
                          bool archived = false)
{
    Habit habit;
    habit.id = id;
    habit.title = title;
    habit.sortOrder = sortOrder;
    habit.isExpectedToday = expectedToday;
    if (archived)
        habit.archivedAt = DateTime::utc(2024, 2, 1);
    return habit;
}

inline DecodedList<Habit> listOf(std::vector<Habit> habits)
{
    DecodedList<Habit> list;
    for (auto &habit : habits)
        list.push_back(std::make_shared<const Habit>(std::move(habit)));
    return list;
}

class DaySectionsFixture {
public:
    // A store passed in is shared with the caller and outlives the fixture; without one each
    // fixture starts empty.
    explicit DaySectionsFixture(std::vector<Override> extra = {},
                                std::shared_ptr<InMemoryLocalPreferences> store = nullptr)
        : scheduler(DateTime::local(2024, 3, 6, 10).toTimePoint()), m_clock(scheduler.clock()),
          device(store ? std::move(store) : std::make_shared<InMemoryLocalPreferences>()),
          container(scheduler, overrides(device, std::move(extra)))
    {
    }

    void setDay(QDate day)
    {
        container.notifier(fixtureDayProvider).set(day);
        scheduler.runMicrotasks();
    }

    VirtualScheduler scheduler;

private:
    static std::vector<Override> overrides(std::shared_ptr<InMemoryLocalPreferences> device,
                                           std::vector<Override> extra)
    {
        // The neutral base: empty notes and habits and a streak of 0, so a test needs to name only
        // what it wants to see.
        std::vector<Override> all{
            todayAnchorProvider.overrideWith([](Ref &ref) { return ref.watch(fixtureDayProvider); }),
            devicePreferencesProvider.overrideWithValue(std::static_pointer_cast<LocalPreferences>(device)),
            notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
            habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({})),
            journalStreakProvider.overrideWithValue(0),
        };
        // Later overrides of the same provider win: the test's own come last.
        for (auto &override : extra)
            all.push_back(std::move(override));
        return all;
    }

    // Kept between scheduler and container on purpose. Members are built in the order declared, so
    // the clock can take its time from the scheduler and is in place before the container exists;
    // they are destroyed in reverse.
    AppClock::Override m_clock;

public:
    std::shared_ptr<InMemoryLocalPreferences> device;
    ProviderContainer container;
};

} // namespace quellory::testing
