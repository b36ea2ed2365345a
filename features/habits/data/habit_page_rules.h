#pragma once

// What the habit page works out from a habit, its day summaries and its check-in records: the late
// reminder's day, the check-in log's lines, the last 30 days, the history grid and the streak
// milestone sentence.

#include "core/model/habits_goals_calendar.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace quellory {

// The log lists this many records at most.
inline constexpr int kHabitLogRows = 12;

// The day a late reminder offers to check in: `reminderDay` when the habit is no limit, may still be
// caught up on that day, has no skip and no complete summary there; none otherwise.
std::optional<QDate> habitPromptDay(const Habit &habit, const std::optional<QDate> &reminderDay,
                                    const QDate &today, const RecordList<HabitDaySummary> &summaries,
                                    const RecordList<HabitCheckin> &records);
// The total of the first summary of `day`, 0 without one.
double habitDayTotal(const RecordList<HabitDaySummary> &summaries, const QDate &day);

// "Skipped", "+2.5 km", "+3" or "Done".
QString habitCheckinText(const Habit &habit, const HabitCheckin &record);
// "Tue, Mar 4 · 8:05 AM", in local time.
QString habitCheckinDateText(const HabitCheckin &record);

// Complete days from 30 days before today up to today.
int habitCompletionsInLast30Days(const RecordList<HabitDaySummary> &summaries, const QDate &today);

// One square of the history grid. `step` is 0 for an empty day, 1..3 for a part-done one and 4 for a
// complete one.
struct HabitHistoryCell {
    QDate date;
    int step = 0;
    bool isToday = false;
    bool future = false;
    QString tooltip; // empty after today

    friend bool operator==(const HabitHistoryCell &, const HabitHistoryCell &) = default;
};
// Weeks that fit in `width`: 18 px a column, at least 6 and at most 26.
int habitHistoryWeekCount(double width);
// Monday-to-Sunday columns, oldest first, the last one holding today.
std::vector<std::vector<HabitHistoryCell>> habitHistoryGrid(const RecordList<HabitDaySummary> &summaries,
                                                            double target, const QDate &today, double width);

// The time a "remind_at" names, as the clock setting writes it: "7:5" is 07:05, a part that is no
// number counts as 0 (so "x:30" is 00:30).
QString habitReminderTimeText(const QString &remindAt);
// "18:30:00".
QString habitRemindAtText(const QTime &time);

// "7-day streak on Read, keep it going", "A full year of Read, 365 days".
QString streakMilestoneText(qint64 milestone, const QString &periodWord, const QString &title);

} // namespace quellory
