#pragma once

// The client's own habit rules: how a tap behaves, whether a habit is due on a day, the copies shown
// at once after a check-in, a skip or a cleared day (the service's answer replaces them), the
// schedule line under a title and the streak milestones.

#include "core/model/habits_goals_calendar.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace quellory {

// The streak lengths that are announced, in order.
inline constexpr std::array<qint64, 7> kStreakMilestones{3, 7, 14, 30, 50, 100, 365};

// "at_most": stay at or under the target.
bool habitIsLimit(const Habit &habit);
bool habitIsMeasurable(const Habit &habit);
// Not a limit, yes/no and one check-in per day: one check-in completes the day.
bool habitIsOncePerDay(const Habit &habit);
// Whether a row offers "Skip": not for a limit, nor for several check-ins a day on a times-per-period
// schedule.
bool habitIsDailyToggle(const Habit &habit);
bool habitHasTodayValue(const Habit &habit);
// Expected today and not a limit (the application badge counts these).
bool habitCountsAsDueToday(const Habit &habit);
// Due on `date` by the schedule alone; "weekdays" without days is never due; "interval_fixed" counts
// local calendar days from the creation day.
bool habitIsExpectedOn(const Habit &habit, const QDate &date);
// "day", "week" or "month".
QString habitPeriodWord(const Habit &habit);
// "3× / week", "Mon · Wed · Fri", "Every 2 days", "Every day after the last check-in", "Daily".
QString habitScheduleSummary(const Habit &habit);
// The target as shown: whole numbers without a fraction, else one decimal.
QString habitTargetText(double target);

// The copy shown after a check-in of `amount`.
Habit habitWithCheckin(const Habit &habit, double amount = 1);
// The copy shown after today's check-ins are cleared; `today` is the current local day.
Habit habitWithTodayReset(const Habit &habit, const QDate &today);
Habit habitWithSkipToday(const Habit &habit);
// Not a limit, and a plain check-in would leave it no longer expected today.
bool habitWouldCompleteToday(const Habit &habit);

// The first milestone m with oldStreak < m <= newStreak.
std::optional<qint64> streakMilestoneCrossed(qint64 oldStreak, qint64 newStreak);

} // namespace quellory
