#include "features/tasks/today/today_view.h"

#include "features/tasks/listprefs/list_preferences.h"
#include "features/tasks/listprefs/task_sort.h"
#include "features/tasks/lists/task_days.h"

#include <QLocale>

#include <algorithm>

namespace quellory {

namespace {

int count(const std::vector<TaskRef> &tasks)
{
    return int(tasks.size());
}

void appendIds(QStringList &ids, const std::vector<TaskRef> &tasks)
{
    for (const auto &task : tasks)
        ids << task->id;
}

TodayStatus statusFor(const TodayInputs &inputs, const std::vector<TaskRef> &todayList,
                      const std::vector<TaskRef> &shownOverdue, const std::vector<TaskRef> &shownToday)
{
    const bool completedEmpty = !inputs.completedToday || inputs.completedToday->empty();
    const bool nothingToShow =
        inputs.overdueTasks.empty() && todayList.empty() && (!inputs.showCompleted || completedEmpty);
    const bool habitsDue = inputs.habitsAvailable && inputs.habitsDueToday > 0;
    TodayStatus status;
    if (nothingToShow) {
        if (!inputs.completedToday && !inputs.completedTodayFailed)
            return status; // first load
        if (habitsDue) {
            status.kind = TodayStatusKind::habitsLine;
            status.message = completedEmpty ? QStringLiteral("No tasks due today.")
                                            : QStringLiteral("No tasks left for today.");
            return status;
        }
        status.kind = TodayStatusKind::emptyState;
        if (inputs.brandNewAccount) {
            status.title = QStringLiteral("Start with one thing.");
            status.message = QStringLiteral("Pick one to begin.");
            status.startChoice = true;
        } else {
            std::tie(status.title, status.message) =
                todayEmptyMessage(inputs.emptyStateIndex, !completedEmpty);
            status.addTaskButton = !inputs.narrowWindow;
        }
        status.bottomSpace = inputs.narrowWindow ? kNarrowEmptyStateBottomSpace : 0;
    } else if (shownOverdue.empty() && shownToday.empty() &&
               inputs.priorityFilter != TaskPriorityFilter::all) {
        status.kind = TodayStatusKind::noMatchingTasks;
        status.title = QStringLiteral("No matching tasks");
        status.message = QStringLiteral("No ") + priorityFilterLabel(inputs.priorityFilter).toLower() +
                         QStringLiteral(" priority tasks for today.");
        status.clearFilters = true;
    }
    status.fillsScreen = status.kind != TodayStatusKind::none && !habitsDue;
    return status;
}

} // namespace

QString longDateText(QDate day)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("dddd, MMM d"));
}

std::vector<TaskRef> filterTasksByPriority(const std::vector<TaskRef> &tasks, TaskPriorityFilter filter)
{
    if (filter == TaskPriorityFilter::all)
        return tasks;
    const TaskPriority wanted = filter == TaskPriorityFilter::high     ? TaskPriority::high
                                : filter == TaskPriorityFilter::medium ? TaskPriority::medium
                                                                       : TaskPriority::low;
    std::vector<TaskRef> kept;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(kept),
                 [&](const TaskRef &task) { return task->priority == wanted; });
    return kept;
}

std::vector<TaskRef> todayListWithoutOverdue(const std::vector<TaskRef> &todayTasks, QDate today)
{
    std::vector<TaskRef> kept;
    for (const auto &task : todayTasks) {
        const auto attention = taskAttentionDay(task);
        if (!task->completedAt && attention && *attention < today)
            continue;
        kept.push_back(task);
    }
    return kept;
}

std::vector<TaskRef> sortAndFilter(const std::vector<TaskRef> &tasks, TaskSortOption sort,
                                   TaskPriorityFilter filter, bool keepManualOrder)
{
    if (keepManualOrder && sort == TaskSortOption::manual)
        return filterTasksByPriority(tasks, filter);
    return filterTasksByPriority(sortTasksByOption(tasks, sort), filter);
}

std::optional<int> contentMaxWidthFor(TaskViewMode layout)
{
    return layout == TaskViewMode::list ? std::optional<int>(kListContentMaxWidth) : std::nullopt;
}

std::vector<TodayBoardColumn> buildTodayBoardColumns(const TodayInputs &inputs)
{
    std::vector<TodayBoardColumn> columns;
    if (!inputs.overdueTasks.empty()) {
        columns.push_back({TodayBoardColumnKind::overdue,
                           QStringLiteral("Overdue"),
                           inputs.today,
                           sortAndFilter(inputs.overdueTasks, inputs.sort, inputs.priorityFilter, true),
                           {}});
    }
    const auto completed = inputs.completedByDay.find(inputs.today);
    columns.push_back(
        {TodayBoardColumnKind::day, QStringLiteral("Today"), inputs.today,
         sortAndFilter(todayListWithoutOverdue(inputs.todayTasks, inputs.today), inputs.sort,
                       inputs.priorityFilter, true),
         completed == inputs.completedByDay.end() ? std::vector<TaskRef>() : completed->second});
    return columns;
}

std::pair<QString, QString> todayEmptyMessage(int index, bool completedSomethingToday)
{
    // Four pairs while nothing was completed today, then four after a completion.
    static const char *const pairs[8][2] = {
        {"All clear.", "Add a task or pull one from Someday."},
        {"No tasks for today yet.", "What would you like to accomplish?"},
        {"Nothing waiting.", "Add a task or enjoy the moment."},
        {"Today is yours.", "Plan something meaningful or recharge."},
        {"That is the last one.", "Nothing else is due today."},
        {"Today is done.", "Tasks for tomorrow are in the Tomorrow view."},
        {"All of it, finished.", "Nothing left on the list for today."},
        {"Nothing left for today.", "Take a break, or plan ahead for tomorrow."},
    };
    const int row = ((index % 4) + 4) % 4 + (completedSomethingToday ? 4 : 0);
    return {QString::fromUtf8(pairs[row][0]), QString::fromUtf8(pairs[row][1])};
}

TodayView buildTodayView(const TodayInputs &inputs)
{
    TodayView view;
    view.subtitle = longDateText(inputs.today);
    const auto todayList = todayListWithoutOverdue(inputs.todayTasks, inputs.today);
    // The list layout sorts for every option, "manual" included.
    const auto shownOverdue = sortAndFilter(inputs.overdueTasks, inputs.sort, inputs.priorityFilter, false);
    const auto shownToday = sortAndFilter(todayList, inputs.sort, inputs.priorityFilter, false);
    view.layout = inputs.layout;
    view.contentMaxWidth = contentMaxWidthFor(inputs.layout);
    if (inputs.layout == TaskViewMode::board)
        view.boardColumns = buildTodayBoardColumns(inputs);
    view.calendar = {inputs.today, 1};

    if (inputs.completedToday) {
        view.progressDone = count(*inputs.completedToday);
        view.progressTotal = count(todayList) + *view.progressDone + count(inputs.overdueTasks);
    }
    view.progressPending = !view.progressDone;

    appendIds(view.selectionOrder, shownOverdue);
    appendIds(view.selectionOrder, shownToday);
    view.status = statusFor(inputs, todayList, shownOverdue, shownToday);
    view.bottomSpacer = !view.status.fillsScreen;

    if (!shownOverdue.empty()) {
        view.groups.push_back({TodayGroupKind::overdue, QStringLiteral("Overdue"), count(shownOverdue), true,
                               true, QString::fromLatin1(kTodayOverdueCollapsedKey), false, false, 0,
                               shownOverdue});
    }
    if (!shownToday.empty() || !shownOverdue.empty()) {
        view.groups.push_back({TodayGroupKind::today,
                               QStringLiteral("Today"),
                               count(shownToday),
                               false,
                               false,
                               {},
                               true,
                               false,
                               count(shownOverdue),
                               shownToday});
    }
    if (inputs.habitsAvailable && inputs.habitsDueToday > 0) {
        view.groups.push_back({TodayGroupKind::habits,
                               QStringLiteral("Habits"),
                               inputs.habitsDueToday,
                               true,
                               false,
                               QString::fromLatin1(kTodayHabitsCollapsedKey),
                               false,
                               false,
                               0,
                               {}});
    }
    if (inputs.showCompleted && inputs.completedToday && !inputs.completedToday->empty()) {
        view.groups.push_back({TodayGroupKind::completed, QStringLiteral("Completed"),
                               count(*inputs.completedToday), true, false,
                               QString::fromLatin1(kTodayCompletedCollapsedKey), false, true,
                               count(inputs.overdueTasks) + count(todayList), *inputs.completedToday});
    }
    return view;
}

TodayView buildTomorrowView(const TomorrowInputs &inputs)
{
    TodayView view;
    view.title = QStringLiteral("Tomorrow");
    view.subtitle = longDateText(inputs.tomorrow);
    view.layout = inputs.layout;
    view.contentMaxWidth = contentMaxWidthFor(inputs.layout);
    view.calendar = {inputs.tomorrow, 1};
    appendIds(view.selectionOrder, inputs.tomorrowTasks);

    const auto completedEntry = inputs.completedByDay.find(inputs.tomorrow);
    const std::vector<TaskRef> completed =
        completedEntry == inputs.completedByDay.end() ? std::vector<TaskRef>() : completedEntry->second;
    if (inputs.layout == TaskViewMode::board) {
        view.boardColumns.push_back({TodayBoardColumnKind::day, QStringLiteral("Tomorrow"), inputs.tomorrow,
                                     sortAndFilter(inputs.tomorrowTasks, inputs.sort, inputs.priorityFilter, true),
                                     completed});
    }
    if (inputs.tomorrowTasks.empty() && completed.empty()) {
        view.status.kind = TodayStatusKind::emptyState;
        view.status.title = QStringLiteral("No tasks for tomorrow");
        view.status.message = QStringLiteral("Nothing is due tomorrow yet.");
        view.status.addTaskButton = !inputs.narrowWindow;
        view.status.fillsScreen = true;
        view.bottomSpacer = false;
        return view;
    }
    // A priority filter that hides every task leaves the list empty: this screen has no "No
    // matching tasks" state.
    const auto shown = sortAndFilter(inputs.tomorrowTasks, inputs.sort, inputs.priorityFilter, false);
    view.groups.push_back({TodayGroupKind::today, QString(), count(shown), false, false, {}, false, false, 0, shown,
                           false});
    if (!completed.empty()) {
        view.groups.push_back({TodayGroupKind::completed, QStringLiteral("Completed"), count(completed), false, false,
                               {}, false, true, count(shown), completed});
    }
    return view;
}

} // namespace quellory
