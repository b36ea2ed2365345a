#pragma once

// The calendar layout of the day screens: one column per day of the range, each with the day's
// all-day items (untimed tasks, all-day events) in a strip and its timed items placed on a 24-hour
// grid by their start and length.

#include "core/model/habits_goals_calendar.h"
#include "features/tasks/public/task_sort.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace quellory {

struct CalendarItem {
    enum class Kind { task, event };
    Kind kind = Kind::task;
    QString id;
    QString title;
    int startMinute = 0; // minutes after the day's midnight, local time; 0 for all-day items
    int lengthMinutes = 0;
    // A timed item's lane: items that overlap stand side by side.
    int lane = 0;
};

struct CalendarDayColumn {
    QDate day;
    std::vector<CalendarItem> allDay; // in the tasks' order, then the events'
    std::vector<CalendarItem> timed;  // by start, then longer first
    int laneCount = 1;                // the lanes the timed items need
};

// A timed item without a length takes this much of the grid.
inline constexpr int kCalendarDefaultLengthMinutes = 30;

// The columns of `dayCount` days from `start`: each of the tasks due on one of them and each event
// of `eventsByDay` starting on one of them. A timed item ends at the day's end at the latest and
// takes the first lane free at its start.
std::vector<CalendarDayColumn> buildCalendarColumns(const std::vector<TaskRef> &tasks,
                                                    const std::map<QDate, std::vector<GoogleCalendarEvent>> &eventsByDay,
                                                    QDate start, int dayCount);

} // namespace quellory
