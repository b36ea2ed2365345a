#pragma once

// The habits' check-in reminders ("Time to check in"): each reminder time repeats daily, or weekly on
// each scheduled weekday. A habit that needs no reminder today (checked in, its period complete, or
// skipped) gets single dated reminders from the next date that needs one instead, which later
// rebuilds top up. The earliest 60 are kept, at most 20 of them single ones.

#include "core/model/habits_goals_calendar.h"
#include "core/types/scheduled_reminder.h"
#include "features/habits/public/habit_rules.h"

#include <QList>

#include <optional>
#include <vector>

namespace quellory {

inline constexpr int kHabitReminderCap = 60;
inline constexpr int kHeldBackHabitReminderCap = 20;
inline constexpr auto kHabitReminderBody = "Time to check in";

// One reminder time, one occurrence: repeating, or a single dated one while the habit is held back.
struct HabitOccurrence {
    bool heldBack = false;
    QString habitId;
    std::optional<ReminderRepeat> repeat;
    qint64 id = 0;
    DateTime at;
    QString title;
};

// From when the habit needs reminders: now, or the start of the day (or week, or month) after the
// one it is done or skipped for. Local time.
DateTime nextHabitReminderDate(const Habit &habit, const DateTime &now);
// The first reminder at hour:minute from the next date that needs one, on `weekday` (1 Monday to
// 7 Sunday) when given.
DateTime nextHabitOccurrence(const Habit &habit, int hour, int minute, const DateTime &now,
                             std::optional<int> weekday = std::nullopt);
// The occurrences of one reminder time: the repeating one, or while held back up to 7 single ones
// `stepDays` apart within 31 days of the first.
std::vector<HabitOccurrence> habitReminderOccurrences(bool heldBack, const DateTime &first, const QString &habitId,
                                                      int stepDays, const QString &key,
                                                      std::optional<ReminderRepeat> repeat, const QString &title);
// A reminder time "H:M[:S]" as hour and minute; none when it has no ":" or names no clock time
// ("25:90"): such a time is skipped rather than rolled into another day.
std::optional<std::pair<int, int>> habitReminderClock(const QString &remindAt);
// Every reminder the habit list wants now, earliest first, within the caps.
std::vector<ScheduledReminder> wantedHabitReminders(const QList<Habit> &habits, const DateTime &now);

} // namespace quellory
