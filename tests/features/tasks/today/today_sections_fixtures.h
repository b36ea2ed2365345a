#pragma once

// The day sections' seams for the Today screen's tests: a connected calendar with one event, a
// memory (the fetch recorded), a journal streak, today's note loading and a habit due today.

#include "tests/features/tasks/daysections/day_sections_fixtures.h"
#include "tests/features/tasks/today/today_fixtures.h"

#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/public/today_note_card.h"

namespace quellory::testing {

// Answers today's memory, or none when `answer` is off.
inline QCoro::Task<std::optional<Memory>> recordedMemory(QStringList *calls, bool answer)
{
    calls->append(QStringLiteral("memory"));
    if (!answer)
        co_return std::nullopt;
    Memory memory;
    memory.id = QStringLiteral("m1");
    memory.localDate = QStringLiteral("2023-03-06");
    memory.headline = QStringLiteral("A year ago you finished the garden plan");
    co_return memory;
}

inline DecodedList<Habit> oneHabitDue()
{
    return listOf({fixtureHabit(QStringLiteral("h1"), QStringLiteral("Stretch"), 1, true),
                   fixtureHabit(QStringLiteral("h2"), QStringLiteral("Read"), 2, false)});
}

// Every section present: a connected calendar with an event, a memory, a streak and a habit due.
inline std::vector<Override> allSections(QStringList *calls, DecodedList<Habit> habits = oneHabitDue(),
                                         bool memory = true)
{
    return {googleCalendarConnectedProvider.overrideWithValue(true),
            todayEventsProvider.overrideWithValue(
                EventList{fixtureEvent("e1", "Stand-up", QStringLiteral("2024-03-06T09:30:00"))}),
            fetchTodayMemoryProvider.overrideWithValue(
                FetchTodayMemory([calls, memory] { return recordedMemory(calls, memory); })),
            journalStreakProvider.overrideWithValue(3),
            todayNoteSourceProvider.overrideWithValue(
                TodayNoteSource{TodayNoteSource::Phase::loading, std::nullopt}),
            habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(std::move(habits)))};
}

} // namespace quellory::testing
