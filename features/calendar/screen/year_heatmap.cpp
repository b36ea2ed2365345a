/*
 * Builds a year's heat map by merging the service's completion counts with the cached open tasks.
 * For each year asked for, the provider runs loadYearHeatmap, which collects the tasks and today's
 * date, awaits the counts and passes everything to yearHeatmapOf, a pure function that does the
 * arithmetic.
 */
#include "features/calendar/screen/year_heatmap.h"

#include "core/items/lists/task_days.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_repository.h"

#include <algorithm>
#include <set>

namespace quellory {

namespace {

bool isOpenWithDueDate(const std::shared_ptr<const Task> &task)
{
    return task && !task->completedAt && task->dueDate;
}

QCoro::Task<YearHeatmap> loadYearHeatmap(Ref ref, int year)
{
    const std::shared_ptr<TaskRepository> repository = ref.read(taskRepositoryProvider);
    // Watched before the request goes out: a change to the open tasks with a due date computes
    // the whole value again.
    const std::vector<TaskRef> open = selectFromTasks(ref, isOpenWithDueDate);
    // Watched as well, so a new day recomputes the streak and average.
    const QDate today = ref.watch(todayAnchorProvider);
    const std::map<QString, qint64> counts = co_await repository->completionCounts(year);
    YearHeatmap heatmap = yearHeatmapOf(counts, open, year, today);
    co_return heatmap;
}

// Relies on the set being sorted and free of duplicates: Mar 1, 2, 3 and 5 give runs of 1, 2, 3
// and 1, so 3.
int longestRunOf(const std::set<QDate> &days)
{
    int longest = 0;
    int run = 0;
    QDate previous;
    for (const QDate &day : days) {
        run = previous.isValid() && previous.daysTo(day) == 1 ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = day;
    }
    return longest;
}

int daysElapsedIn(int year, QDate today)
{
    const QDate first(year, 1, 1);
    if (year > today.year())
        return 0;
    if (year < today.year())
        return first.daysInYear();
    // Today counts as elapsed: Mar 3, 2026 gives 62.
    return int(first.daysTo(today)) + 1;
}

} // namespace

// Must match the form of the service's keys, since the streak looks days up by this text.
QString heatmapDayKey(QDate day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

YearHeatmap yearHeatmapOf(const std::map<QString, qint64> &completionCounts,
                          const std::vector<std::shared_ptr<const Task>> &tasks, int year, QDate today)
{
    YearHeatmap heatmap;
    heatmap.completed = completionCounts;
    std::set<QDate> doneDays;
    for (const auto &[key, count] : completionCounts) {
        heatmap.totalCompleted += count;
        // A key that is no valid date still adds to the total but cannot extend a streak.
        if (const QDate day = QDate::fromString(key, Qt::ISODate); day.isValid())
            doneDays.insert(day);
    }
    for (const auto &task : tasks) {
        // Repeats the provider's filter so that callers may pass unfiltered or null tasks.
        if (!isOpenWithDueDate(task))
            continue;
        if (const std::optional<QDate> due = taskDueDay(task); due && due->year() == year)
            ++heatmap.scheduled[heatmapDayKey(*due)];
    }
    heatmap.longestStreak = longestRunOf(doneDays);
    // The streak runs back from today: a today without an entry ends it.
    for (QDate day = today; completionCounts.contains(heatmapDayKey(day)); day = day.addDays(-1))
        ++heatmap.currentStreak;
    const int elapsed = daysElapsedIn(year, today);
    // A future year has no elapsed days, so the check avoids dividing by zero.
    heatmap.averagePerDay = elapsed >= 1 ? double(heatmap.totalCompleted) / elapsed : 0.0;
    return heatmap;
}

const FutureProviderFamily<YearHeatmap, int> yearHeatmapProvider(QStringLiteral("yearHeatmapProvider"),
                                                                 loadYearHeatmap);

} // namespace quellory
