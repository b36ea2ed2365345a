/*
 * Turns task lists and screen settings into the TodayView values shown by Today, Tomorrow and Next
 * 7 Days. The functions keep no changing state: the day, the filter, the sort and the layout all
 * arrive in the inputs, so equal inputs give equal views. A builder sorts and filters the open
 * tasks, chooses a status when there is nothing to list, and appends groups in display order. Each
 * task group carries the screen-wide index of its first row, so group order and index arithmetic
 * have to change together. Board columns are added only in the board layout.
 */
#include "features/tasks/public/today_view.h"

#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/task_sort.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/today/task_list_empty_states.h"

#include <QLocale>

#include <algorithm>
#include <set>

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

// Chooses the message for a Today list without open rows. It needs both forms of the lists: the
// unfiltered ones tell whether there is anything at all, the shown ones whether the priority
// filter hid it.
TodayStatus statusFor(const TodayInputs &inputs, const std::vector<TaskRef> &todayList,
                      const std::vector<TaskRef> &shownOverdue, const std::vector<TaskRef> &shownToday)
{
    // A completed list that has not arrived counts as empty here; the check for the first load
    // below tells the two apart.
    const bool completedEmpty = !inputs.completedToday || inputs.completedToday->empty();
    // Completed tasks count as content only while they are shown. With no open tasks, three
    // completed and showCompleted off, there is nothing to show, yet completedEmpty is false and
    // the message comes from the set for a finished day.
    const bool nothingToShow =
        inputs.overdueTasks.empty() && todayList.empty() && (!inputs.showCompleted || completedEmpty);
    const bool habitsDue = inputs.habitsAvailable && inputs.habitsDueToday > 0;
    TodayStatus status;
    if (nothingToShow) {
        // With neither a list nor a failure the answer is still open, so no empty message flashes
        // up. After a failure the code goes on and treats the completed list as empty.
        if (!inputs.completedToday && !inputs.completedTodayFailed)
            return status; // first load
        // Due habits get a group of their own, so a single line replaces the full empty state.
        // Returning here also skips the bottom space and the fillsScreen step.
        if (habitsDue)
            return todayEmptyLine(!completedEmpty);
        if (inputs.brandNewAccount) {
            status.kind = TodayStatusKind::emptyState;
            status.title = QStringLiteral("Start with one thing.");
            status.message = QStringLiteral("Pick one to begin.");
            status.startChoice = true;
        } else {
            const auto [title, message] = todayEmptyMessage(inputs.emptyStateIndex, !completedEmpty);
            status = listEmptyState(title, message, inputs.narrowWindow);
        }
        // Set after either branch, so it replaces any bottom space listEmptyState may have chosen.
        status.bottomSpace = inputs.narrowWindow ? kNarrowEmptyStateBottomSpace : 0;
    } else if (shownOverdue.empty() && shownToday.empty() &&
               inputs.priorityFilter != TaskPriorityFilter::all) {
        // Tasks exist but none passes the filter: five low tasks under the high filter end up here
        // and not in the empty state above.
        status = filteredEmptyState(inputs.priorityFilter, FilteredEmptyPlace::today);
    }
    // Uses the condition under which buildTodayView adds the habits group; a status filling the
    // screen would leave that group no room.
    status.fillsScreen = status.kind != TodayStatusKind::none && !habitsDue;
    return status;
}

} // namespace

// Always English, whatever the system locale, for example "Friday, Mar 7". dayColumnTitle cuts
// this text at its comma, so the pattern must keep the weekday in front of it.
QString longDateText(QDate day)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("dddd, MMM d"));
}

// Keeps the tasks of exactly the chosen priority, not that priority and above, in the order given.
std::vector<TaskRef> filterTasksByPriority(const std::vector<TaskRef> &tasks, TaskPriorityFilter filter)
{
    if (filter == TaskPriorityFilter::all)
        return tasks;
    // Any filter other than high and medium ends as low, so a new filter value needs its own
    // branch here.
    const TaskPriority wanted = filter == TaskPriorityFilter::high     ? TaskPriority::high
                                : filter == TaskPriorityFilter::medium ? TaskPriority::medium
                                                                       : TaskPriority::low;
    std::vector<TaskRef> kept;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(kept),
                 [&](const TaskRef &task) { return task->priority == wanted; });
    return kept;
}

// Leaves out open tasks whose attention day has passed, since the Overdue group and the totals
// take those from inputs.overdueTasks and would count them twice. With today the 10th, an open
// task for the 9th goes and one for the 10th stays.
std::vector<TaskRef> todayListWithoutOverdue(const std::vector<TaskRef> &todayTasks, QDate today)
{
    std::vector<TaskRef> kept;
    for (const auto &task : todayTasks) {
        const auto attention = taskAttentionDay(task);
        // Completed tasks stay however old their day is, and so do tasks without an attention day.
        if (!task->completedAt && attention && *attention < today)
            continue;
        kept.push_back(task);
    }
    return kept;
}

// With keepManualOrder, the manual option leaves the caller's order as it is; without it, manual
// goes through sortTasksByOption like the other options.
std::vector<TaskRef> sortAndFilter(const std::vector<TaskRef> &tasks, TaskSortOption sort,
                                   TaskPriorityFilter filter, bool keepManualOrder)
{
    if (keepManualOrder && sort == TaskSortOption::manual)
        return filterTasksByPriority(tasks, filter);
    // Filtering keeps the order it is given, so the sort only meets the tasks it keeps.
    return sortTasksByOption(filterTasksByPriority(tasks, filter), sort);
}

// Only the list layout is capped; an empty result means no maximum width.
std::optional<int> contentMaxWidthFor(TaskViewMode layout)
{
    return layout == TaskViewMode::list ? std::optional<int>(kListContentMaxWidth) : std::nullopt;
}

// Builds at most two columns. The Overdue column depends on the unfiltered list, so a filter can
// empty it but not remove it; the Today column is present even without tasks.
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
    // Looked up with find because the inputs are const and a missing day simply means no completed
    // tasks.
    const auto completed = inputs.completedByDay.find(inputs.today);
    columns.push_back(
        {TodayBoardColumnKind::day, QStringLiteral("Today"), inputs.today,
         sortAndFilter(todayListWithoutOverdue(inputs.todayTasks, inputs.today), inputs.sort,
                       inputs.priorityFilter, true),
         completed == inputs.completedByDay.end() ? std::vector<TaskRef>() : completed->second});
    return columns;
}

// The list's own day wins over the weekend, so a Saturday that is the list day gets the today
// tone.
DayColumnTone dayColumnTone(QDate day, QDate listDay)
{
    if (day == listDay)
        return DayColumnTone::today;
    // Qt numbers weekdays from Monday as 1 to Sunday as 7, so 6 and 7 are the weekend.
    return day.dayOfWeek() >= 6 ? DayColumnTone::weekend : DayColumnTone::plain;
}

// The tone as a string; plain, like any value without a case, takes the return at the end.
QString dayColumnToneName(DayColumnTone tone)
{
    switch (tone) {
    case DayColumnTone::today:
        return QStringLiteral("today");
    case DayColumnTone::weekend:
        return QStringLiteral("weekend");
    case DayColumnTone::plain:
        break;
    }
    return QStringLiteral("plain");
}

// 0 gives the caller's text, 1 gives "1 item", 5 gives "5 items".
QString itemCountLabel(int count, const QString &emptyText)
{
    if (count == 0)
        return emptyText;
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

// Returns a title and a message. Any index is accepted, so the caller can keep counting up without
// wrapping it.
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
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3.
    // Index 6 becomes 2, and after a completion row 6, "All of it, finished."
    const int row = ((index % 4) + 4) % 4 + (completedSomethingToday ? 4 : 0);
    return {QString::fromUtf8(pairs[row][0]), QString::fromUtf8(pairs[row][1])};
}

// Builds the Today view. The lists are kept in two forms: unfiltered for progress and the empty
// check, sorted and filtered for the rows and the selection order.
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

    // Progress ignores the priority filter, so switching it does not move the numbers. Three
    // completed, two open for today and two overdue give 3 of 7. Without a completed list both
    // numbers stay unset, which the model reports as -1.
    if (inputs.completedToday) {
        view.progressDone = count(*inputs.completedToday);
        view.progressTotal = count(todayList) + *view.progressDone + count(inputs.overdueTasks);
    }
    view.progressPending = !view.progressDone;

    // Overdue before Today, as on screen, so a range selection follows the visible rows. Completed
    // tasks are not part of it.
    appendIds(view.selectionOrder, shownOverdue);
    appendIds(view.selectionOrder, shownToday);
    view.status = statusFor(inputs, todayList, shownOverdue, shownToday);
    // The spacer belongs under a scrolling list; a status that fills the screen goes without it.
    view.bottomSpacer = !view.status.fillsScreen;

    // Fields are filled by position here and below, so reordering the members of TodayGroup would
    // silently change the meaning of these flags.
    if (!shownOverdue.empty()) {
        view.groups.push_back({TodayGroupKind::overdue, QStringLiteral("Overdue"), count(shownOverdue), true,
                               true, QString::fromLatin1(kTodayOverdueCollapsedKey), false, false, 0,
                               shownOverdue});
    }
    // Today also appears with no rows when Overdue is shown, so the overdue tasks are followed by
    // a Today header with count 0. Its rows are numbered after the overdue ones: two of those take
    // 0 and 1, and Today starts at 2.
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
    // Carries a count but no tasks, so it takes no row indexes and its start of 0 collides with
    // nothing.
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
    // The start index counts the open tasks before filtering, so it lies at or beyond the last
    // shown row. With five open tasks and two shown, the open rows take 0 and 1 and the completed
    // ones start at 5.
    if (inputs.showCompleted && inputs.completedToday && !inputs.completedToday->empty()) {
        view.groups.push_back({TodayGroupKind::completed, QStringLiteral("Completed"),
                               count(*inputs.completedToday), true, false,
                               QString::fromLatin1(kTodayCompletedCollapsedKey), false, true,
                               count(inputs.overdueTasks) + count(todayList), *inputs.completedToday});
    }
    return view;
}

// Builds the Tomorrow view: one group without a title for the open tasks, then the completed ones
// for that day.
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
    // Filled before the empty check returns, so an empty board still has its column.
    if (inputs.layout == TaskViewMode::board) {
        view.boardColumns.push_back(
            {TodayBoardColumnKind::day, QStringLiteral("Tomorrow"), inputs.tomorrow,
             sortAndFilter(inputs.tomorrowTasks, inputs.sort, inputs.priorityFilter, true), completed});
    }
    // Looks at the unfiltered tasks, so a filter alone does not bring up the empty state.
    if (inputs.tomorrowTasks.empty() && completed.empty()) {
        view.status = listEmptyState(ListEmptyScreen::tomorrow, inputs.narrowWindow);
        // These two change together: the status takes the whole screen and the spacer goes.
        view.status.fillsScreen = true;
        view.bottomSpacer = false;
        return view;
    }
    // A priority filter that hides every task leaves the list empty: this screen has no "No
    // matching tasks" state.
    const auto shown = sortAndFilter(inputs.tomorrowTasks, inputs.sort, inputs.priorityFilter, false);
    // Added even when the filter leaves no rows.
    view.groups.push_back(
        {TodayGroupKind::today, QString(), count(shown), false, false, {}, false, false, 0, shown, false});
    if (!completed.empty()) {
        view.groups.push_back({TodayGroupKind::completed,
                               QStringLiteral("Completed"),
                               count(completed),
                               false,
                               false,
                               {},
                               false,
                               true,
                               count(shown),
                               completed});
    }
    return view;
}

// Returns the seven days after the reference plus every day that has an entry in either map,
// without duplicates and in ascending order. For the 10th that is the 11th to the 17th; an entry
// for the 9th would be added in front.
std::vector<QDate> nextSevenDaySet(const std::map<QDate, std::vector<TaskRef>> &tasksByDay,
                                   const std::map<QDate, std::vector<TaskRef>> &completedByDay,
                                   QDate reference)
{
    std::set<QDate> days;
    for (int k = 1; k <= 7; ++k)
        days.insert(reference.addDays(k));
    for (const auto &[day, tasks] : tasksByDay)
        days.insert(day);
    for (const auto &[day, tasks] : completedByDay)
        days.insert(day);
    return {days.begin(), days.end()};
}

QString shortDateText(QDate day)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("MMM d"));
}

// Needs the days in ascending order, as nextSevenDaySet returns them, because only the first and
// last are read: "Mar 8 - Mar 14". An empty set gives an empty label.
QString next7DaysRangeLabel(const std::vector<QDate> &daySet)
{
    if (daySet.empty())
        return QString();
    return shortDateText(daySet.front()) + QStringLiteral(" - ") + shortDateText(daySet.back());
}

// Names a day by its distance from today. Past days, days 2 to 6 ahead and days from 14 on get the
// long date; all days from 7 to 13 share "Next Week", so a title does not identify a day.
QString dayGroupTitle(QDate day, QDate today)
{
    // Calendar dates differ by whole days whatever the clocks did in between.
    const qint64 ahead = today.daysTo(day);
    if (ahead == 0)
        return QStringLiteral("Today");
    if (ahead == 1)
        return QStringLiteral("Tomorrow");
    if (ahead >= 7 && ahead <= 13)
        return QStringLiteral("Next Week");
    return longDateText(day);
}

// Shortens a long date to its weekday: "Friday, Mar 7" becomes "Friday". Titles without a comma,
// such as "Tomorrow", pass unchanged.
QString dayColumnTitle(QDate day, QDate today)
{
    const QString title = dayGroupTitle(day, today);
    const qsizetype comma = title.indexOf(u',');
    return comma < 0 ? title : title.left(comma);
}

// Builds the Next 7 Days view, with a header group for each listed day and, where tasks were
// completed, a second group below it.
TodayView buildNext7DaysView(const Next7DaysInputs &inputs)
{
    TodayView view;
    view.title = QStringLiteral("Next 7 Days");
    // Includes days from the task maps, so the range widens when they hold a day outside the
    // coming week.
    view.subtitle =
        next7DaysRangeLabel(nextSevenDaySet(inputs.tasksByDay, inputs.completedByDay, inputs.today));
    view.layout = inputs.layout;
    view.contentMaxWidth = contentMaxWidthFor(inputs.layout);
    view.calendar = {inputs.today.addDays(1), 7};
    view.board.comfortable = false;
    for (const auto &[day, tasks] : inputs.tasksByDay)
        appendIds(view.selectionOrder, tasks);

    const auto completedOf = [&inputs](QDate day) {
        const auto found = inputs.completedByDay.find(day);
        return found == inputs.completedByDay.end() ? std::vector<TaskRef>() : found->second;
    };
    if (inputs.layout == TaskViewMode::board) {
        // Empty maps reduce the set to the seven coming days, so the board has exactly seven
        // columns, empty ones included. Tasks on other days appear in the groups only.
        for (const QDate day : nextSevenDaySet({}, {}, inputs.today)) {
            const auto found = inputs.tasksByDay.find(day);
            const std::vector<TaskRef> tasks =
                found == inputs.tasksByDay.end() ? std::vector<TaskRef>() : found->second;
            view.boardColumns.push_back({TodayBoardColumnKind::day, dayColumnTitle(day, inputs.today), day,
                                         sortAndFilter(tasks, inputs.sort, inputs.priorityFilter, true),
                                         completedOf(day)});
        }
    }

    std::map<QDate, std::vector<TaskRef>> shownOpen;
    std::set<QDate> listed;
    for (const auto &[day, tasks] : inputs.tasksByDay) {
        // Manual order is kept here, unlike in the Today and Tomorrow lists. A day whose tasks are
        // all filtered out is not listed on their account.
        auto shown = sortAndFilter(tasks, inputs.sort, inputs.priorityFilter, true);
        if (!shown.empty()) {
            listed.insert(day);
            shownOpen[day] = std::move(shown);
        }
    }
    // Completed tasks and events can list a day that has no open rows; its header then shows the
    // count 0.
    for (const auto &[day, tasks] : inputs.completedByDay)
        listed.insert(day);
    listed.insert(inputs.daysWithEvents.begin(), inputs.daysWithEvents.end());

    // Judged after filtering, so hiding every open task leads here too, unless a completed or
    // event day remains.
    if (listed.empty()) {
        view.status = listEmptyState(ListEmptyScreen::next7days, inputs.narrowWindow);
        view.status.fillsScreen = true;
        view.bottomSpacer = false;
        return view;
    }
    int firstIndex = 0;
    // The set iterates in date order, which the running index relies on.
    for (const QDate day : listed) {
        const std::vector<TaskRef> open = shownOpen.count(day) ? shownOpen.at(day) : std::vector<TaskRef>();
        const std::vector<TaskRef> completed = completedOf(day);
        TodayGroup header{TodayGroupKind::day,
                          dayColumnTitle(day, inputs.today),
                          count(open),
                          false,
                          false,
                          {},
                          true,
                          false,
                          firstIndex,
                          open};
        header.day = day;
        view.groups.push_back(std::move(header));
        // Has no title of its own, because it continues the day header just added. Its rows are
        // numbered after that day's open ones.
        if (!completed.empty()) {
            TodayGroup done{TodayGroupKind::completed,
                            QString(),
                            count(completed),
                            false,
                            false,
                            {},
                            false,
                            true,
                            firstIndex + count(open),
                            completed,
                            false};
            done.day = day;
            view.groups.push_back(std::move(done));
        }
        // Moves past both groups of the day. With two open and one completed task, the open rows
        // start at 0, the completed one is 2 and the next day starts at 3.
        firstIndex += count(open) + count(completed);
    }
    return view;
}

} // namespace quellory
