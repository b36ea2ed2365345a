#pragma once

// The month grid, the year view's month cards and the next occurrences of a series: which days
// they show, how a day is shaded or marked, and what each cell says to assistive technology.

#include "core/model/habits_goals_calendar.h"
#include "core/types/enums.h"
#include "core/time/date_time.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

// 42 days from the Monday on or before the first of the month.
std::vector<QDate> monthGridDays(QDate anchorMonth);
// The priorities to mark, highest first: at most three, two when the day also has events.
QList<TaskPriority> dayMarkerPriorities(QList<TaskPriority> priorities, int eventCount);
// "Monday, March 5, today, 2 tasks, 1 event".
QString monthDaySummary(QDate day, bool isToday, int taskCount, int eventCount);
// "1 item", "0 items", "3 items".
QString itemCountText(int count);

// A month card's cells: leading blanks (none), the days, trailing blanks to whole weeks.
std::vector<std::optional<QDate>> yearMonthDays(int year, int month);
// The completed shading step 0..4 of a past day or today, scaled by the year's average.
int completedStep(int completed, double averagePerDay);
// The scheduled shading step 0..3 of a future day.
int scheduledStep(int scheduled);
// "March 2026, this month, 12 tasks completed, 5 scheduled".
QString yearMonthSummary(int year, int month, bool isCurrentMonth, int completed, int scheduled);
// Whether days of a card whose cells are `cellSide` px may be tapped.
bool yearDaysTappable(double cellSide, double controlHeight);

// The series key of an event: its recurringEventId, else its id.
QString seriesKeyOf(const GoogleCalendarEvent &event);
// Up to `limit` occurrences of the event's series among `events`, by start, without those that
// started before `now` (those without a start stay).
std::vector<GoogleCalendarEvent> nextOccurrences(const GoogleCalendarEvent &event,
                                                 const std::vector<GoogleCalendarEvent> &events, const DateTime &now,
                                                 int limit = 6);
// "(unknown time)", "Mar 5, 2026" for an all-day start, else "Mar 5, 2026 · 9:00 AM".
QString occurrenceText(const GoogleCalendarEvent &event);

} // namespace quellory
