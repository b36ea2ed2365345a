#pragma once

// What the check-in controls and the week strip show of a habit: progress texts, the ring's fraction
// and colour, what a tap means, and the seven days of the strip.

#include "core/model/habits_goals_calendar.h"

#include <QColor>
#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

inline constexpr auto kDefaultHabitColor = "#E2725B";
inline constexpr auto kOverLimitColor = "#B0432A";

// 8 as "8", 2.5 as "2.5": whole numbers without decimals, others with one.
QString formatHabitAmount(double value);

// Today's value for a daily period, else the period's.
double habitCurrentValue(const Habit &habit);
// A limit of zero: every check-in is a slip.
bool habitIsAvoid(const Habit &habit);
bool habitIsOverLimit(const Habit &habit);
// Checked in today for a once-per-day habit; the period complete for every other.
bool habitIsDone(const Habit &habit);
bool habitTapUndoesToday(const Habit &habit);
bool habitTapCompletes(const Habit &habit);
bool habitShowsCount(const Habit &habit);
// The measured amount a day with `dayTotal` still misses; none when nothing is missing or not measured.
std::optional<double> habitAmountStillNeeded(const Habit &habit, double dayTotal);
QColor habitColorOrDefault(const Habit &habit);
QColor habitRingColor(const Habit &habit);
// The period is complete and the habit is no limit: the ring is a filled disc with a check.
bool habitRingComplete(const Habit &habit);
// 0..1.
double habitRingProgress(const Habit &habit);
// "Done", "Not done", "2 / 3 this week", "5 / 8 glasses", "Clean", "3 slips this week".
QString habitProgressLabel(const Habit &habit);
QString habitSpokenProgressLabel(const Habit &habit);
QString checkinRingSemanticsLabel(const Habit &habit);
// What a screen reader says for the ring: the habit's title, then its semantics label, so rings in a
// list are told apart.
QString checkinRingName(const Habit &habit);
bool habitProgressPillShown(const Habit &habit);

// One day of the week strip.
struct HabitStripDay {
    QDate date;
    bool isToday = false;
    double value = 0;
    bool done = false;
    bool skipped = false;
    bool hasEntry = false;
    bool notScheduled = false;
    bool beforeCreation = false;

    friend bool operator==(const HabitStripDay &, const HabitStripDay &) = default;
};

// The days of the skip records.
QSet<QDate> skippedDaysOf(const RecordList<HabitCheckin> &records);
// Whether the check-in is of `day`, the day a habit screen shows: the same year, month and day as
// its local date stands, whatever its time.
bool isSameDayCheckIn(const HabitCheckin &checkin, const QDate &day);
// A past day within the last six that the habit already existed on.
bool habitIsBackfillable(const Habit &habit, const QDate &day, const QDate &today);
// The six days before today and today, oldest first. Of two summaries of one day the later wins.
std::vector<HabitStripDay> habitWeekStrip(const Habit &habit, const RecordList<HabitDaySummary> &summaries,
                                          const QSet<QDate> &skippedDays, const QDate &today);
// "Tue, Mar 4: not done, tap to check in".
QString habitDayCellLabel(const HabitStripDay &day);
// "week-strip-2025-3-4".
QString habitDayCellKey(const QDate &day);
// The fill opacity of a part-done day: 0.18 + 0.37 × value / target (clamped; 0.5 without a target).
double habitDayFillOpacity(double value, double target);

// What a tap on a strip day does.
struct HabitDayTap {
    enum class Kind { clear, checkIn } kind = Kind::checkIn;
    std::optional<double> amount;
    bool completionSound = false;
};
HabitDayTap habitDayTap(const Habit &habit, const HabitStripDay &day);

} // namespace quellory
