#pragma once

// The figures of the calendar's year view: the tasks completed on each day as the service counts
// them, the open tasks of the local cache due on each day, and the year's totals and streaks.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace quellory {

struct YearHeatmap {
    std::map<QString, qint64> completed; // by day key, as the service reports them
    std::map<QString, qint64> scheduled; // open tasks due that day
    qint64 totalCompleted = 0;
    int currentStreak = 0; // consecutive days with an entry, ending today
    int longestStreak = 0;
    double averagePerDay = 0; // over the days of the year elapsed so far

    bool operator==(const YearHeatmap &) const = default;
};

// "2024-03-07": the year in full, month and day as two digits.
QString heatmapDayKey(QDate day);

// `completionCounts` by day key; `tasks` the cached tasks, of which only the open ones with a due day
// in `year` count as scheduled. A day present with 0 still counts for the streaks.
YearHeatmap yearHeatmapOf(const std::map<QString, qint64> &completionCounts,
                          const std::vector<std::shared_ptr<const Task>> &tasks, int year, QDate today);

// The year's heat map: the service's completion counts for the year, combined with the open tasks
// due in it. A change to the open tasks with a due date computes it again, counts included.
extern const FutureProviderFamily<YearHeatmap, int> yearHeatmapProvider;

} // namespace quellory
