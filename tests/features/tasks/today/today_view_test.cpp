// The Today screen's composition: the groups and their order, the header progress, the Today list
// without overdue tasks, the status item and its messages.
#include "features/tasks/public/today_view.h"

#include "tests/features/tasks/row/row_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Moves the task into a shared const object, so the same TaskRef can sit in two input lists, as
// `late` does below, without the task being copied again.
TaskRef ref(Task task)
{
    return std::make_shared<const Task>(std::move(task));
}

// Starts from rowTask() and overrides only what a test cares about. Without a dueDay the due date
// stays as rowTask() made it. The tests pass 5 for a late task, 6 for one due today and 7 for
// tomorrow.
TaskRef task(const QString &id, std::optional<int> dueDay, TaskPriority priority = TaskPriority::none)
{
    Task made = rowTask(id);
    made.id = id;
    made.priority = priority;
    if (dueDay)
        made = dueOn(made, *dueDay);
    return ref(made);
}

// The completion time is on March 6, yet later tests file such a task under March 7 or March 9.
// There the key in completedByDay decides the group, not this time.
TaskRef completed(const QString &id)
{
    Task made = rowTask(id);
    made.id = id;
    made.completedAt = DateTime::local(2024, 3, 6, 9);
    return ref(made);
}

// Flattens each group to "title:count@firstIndex", so one comparison checks order, counts and
// indexes together. The count is the one the view reports, not the size of group.tasks, and a
// group without a title starts with the colon, as in ":2@0".
QStringList titles(const TodayView &view)
{
    QStringList out;
    for (const auto &group : view.groups)
        out << group.title + QLatin1Char(':') + QString::number(group.count) + QLatin1Char('@') +
                   QString::number(group.firstIndex);
    return out;
}

class TodayViewTest : public ::testing::Test {
protected:
    TodayInputs inputs()
    {
        TodayInputs in;
        in.today = RowClock::today();
        // An optional that holds an empty list means the completed tasks have loaded and there are
        // none. Tests that need the loading state call reset() on it.
        in.completedToday = std::vector<TaskRef>();
        return in;
    }
    // GoogleTest builds a new fixture for each test, so this object exists before the test body
    // calls inputs() and is destroyed when the test ends.
    RowClock clock;
};

// firstIndex is a running sum over the groups above: Overdue has 1 row, so Today starts at 1, and
// its 2 rows put Completed at 1 + 2 = 3.
TEST_F(TodayViewTest, GroupsComeInOrderWithTheirCountsAndScreenWideIndexes)
{
    auto in = inputs();
    const auto late = task("late", 5);
    in.overdueTasks = {late};
    in.todayTasks = {late, task("a", 6), task("b", 6)}; // the provider also lists overdue tasks
    in.completedToday = std::vector<TaskRef>{completed("c")};
    in.showCompleted = true;
    const auto view = buildTodayView(in);
    EXPECT_EQ(titles(view), (QStringList{"Overdue:1@0", "Today:2@1", "Completed:1@3"}));
    // The completed task "c" takes a row index on the screen but has no place in the selection
    // order.
    EXPECT_EQ(view.selectionOrder, (QStringList{"late", "a", "b"}));
    EXPECT_EQ(view.progressDone, 1);
    // The total is late, a, b and c. Adding up the three input lists would give 1 + 3 + 1 = 5.
    EXPECT_EQ(view.progressTotal, 4) << "the overdue task is counted once";
    EXPECT_FALSE(view.progressPending);
    EXPECT_EQ(view.subtitle, "Wednesday, Mar 6");
    EXPECT_TRUE(view.groups[0].accentDot);
    EXPECT_EQ(view.groups[0].collapseKey, "today_overdue_collapsed");
    EXPECT_TRUE(view.groups[1].dayDropTarget);
    EXPECT_TRUE(view.groups[2].completed);

    // The completed list stays filled and only the flag changes, so the missing group is due to
    // the flag alone.
    in.showCompleted = false;
    EXPECT_EQ(titles(buildTodayView(in)), (QStringList{"Overdue:1@0", "Today:2@1"}))
        << "completed tasks only while Show completed is on";
}

TEST_F(TodayViewTest, OnlyOverdueKeepsAnEmptyTodayHeaderAndADeadlineYesterdayLeavesToday)
{
    auto in = inputs();
    // task() returns a pointer to a const Task, so the test copies the object to be able to set
    // the deadline.
    Task deadlinePassed = *task("d", 6);
    // The due day is still March 6, which alone would place the task in Today; the deadline is one
    // day earlier.
    deadlinePassed.deadline = DateTime::utc(2024, 3, 5);
    // Each ref() call makes its own object, so the two lists hold different pointers to equal
    // tasks. Dropping the task from Today therefore cannot depend on comparing pointers.
    in.todayTasks = {ref(deadlinePassed)};
    in.overdueTasks = {ref(deadlinePassed)};
    const auto view = buildTodayView(in);
    // The Today group stays with a count of 0, and its index is 1 because the overdue row comes
    // first.
    EXPECT_EQ(titles(view), (QStringList{"Overdue:1@0", "Today:0@1"}));
    EXPECT_TRUE(view.groups[1].tasks.empty());
}

TEST_F(TodayViewTest, ProgressIsPendingUntilTheCompletedListHasAValue)
{
    auto in = inputs();
    in.completedToday.reset();
    in.todayTasks = {task("a", 6)};
    const auto view = buildTodayView(in);
    EXPECT_FALSE(view.progressDone);
    // One task is due, so a total worked out from the loaded lists alone would be 1. The view
    // holds back both numbers until the completed list arrives.
    EXPECT_FALSE(view.progressTotal);
    EXPECT_TRUE(view.progressPending);
}

TEST_F(TodayViewTest, PriorityFilterWithNothingMatchingOffersClearFilters)
{
    auto in = inputs();
    in.todayTasks = {task("m", 6, TaskPriority::medium)};
    in.priorityFilter = TaskPriorityFilter::high;
    const auto view = buildTodayView(in);
    EXPECT_EQ(view.status.kind, TodayStatusKind::noMatchingTasks);
    EXPECT_EQ(view.status.message, "No high priority tasks for today.");
    EXPECT_TRUE(view.status.clearFilters);
    // When the filter hides everything the Today group goes too, unlike the case with overdue
    // tasks, where an empty Today header remains.
    EXPECT_TRUE(view.groups.empty());
    in.priorityFilter = TaskPriorityFilter::all;
    EXPECT_EQ(titles(buildTodayView(in)), QStringList{"Today:1@0"}) << "clearing brings every task back";
}

TEST_F(TodayViewTest, StatusItemFollowsWhatIsLeft)
{
    // No row sets any tasks, so the status depends only on these flags and the habit count.
    // completedSomething is read only when loaded is true.
    struct Case {
        const char *name;
        bool loaded;
        bool completedSomething;
        bool brandNew;
        int habits;
        TodayStatusKind kind;
        const char *title;
        const char *message;
        bool fills;
    };
    const Case cases[] = {
        {"first load", false, false, false, 0, TodayStatusKind::none, "", "", false},
        {"nothing due", true, false, false, 0, TodayStatusKind::emptyState, "Nothing waiting.",
         "Add a task or enjoy the moment.", true},
        {"done for the day", true, true, false, 0, TodayStatusKind::emptyState, "All of it, finished.",
         "Nothing left on the list for today.", true},
        {"brand new", true, false, true, 0, TodayStatusKind::emptyState, "Start with one thing.",
         "Pick one to begin.", true},
        {"habit due", true, false, false, 2, TodayStatusKind::habitsLine, "", "No tasks due today.", false},
        {"habit due after a completion", true, true, false, 1, TodayStatusKind::habitsLine, "",
         "No tasks left for today.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto in = inputs();
        // A fixed index makes the message predictable: "Nothing waiting." without a completion and
        // "All of it, finished." with one. The brand new account gets its own title for the same
        // index.
        in.emptyStateIndex = 6; // 6 % 4 == 2
        if (!c.loaded)
            in.completedToday.reset();
        else if (c.completedSomething)
            in.completedToday = std::vector<TaskRef>{completed("c")};
        in.brandNewAccount = c.brandNew;
        // Availability is derived from the count, so habits that are available with none due are
        // not covered by this table.
        in.habitsAvailable = c.habits > 0;
        in.habitsDueToday = c.habits;
        const auto view = buildTodayView(in);
        EXPECT_EQ(view.status.kind, c.kind);
        // QString treats a null string and an empty one as equal, so the rows with "" pass whether
        // the view leaves the field unset or sets it to empty text.
        EXPECT_EQ(view.status.title, QString::fromUtf8(c.title));
        EXPECT_EQ(view.status.message, QString::fromUtf8(c.message));
        EXPECT_EQ(view.status.fillsScreen, c.fills);
        // The spacer is the opposite of a status that fills the screen: the first load and the
        // habit rows have it, the empty states do not.
        EXPECT_EQ(view.bottomSpacer, !c.fills);
        EXPECT_EQ(view.status.startChoice, c.brandNew);
        if (c.habits > 0) {
            // Habits come first, hence index 0. value(0) returns an empty string when the list has
            // no entries, so a missing group shows up as a failed comparison instead of an
            // out-of-range access.
            EXPECT_EQ(titles(view).value(0), QStringLiteral("Habits:") + QString::number(c.habits) + "@0");
        }
    }
}

TEST_F(TodayViewTest, EmptyStateButtonOnlyOnWideWindows)
{
    auto in = inputs();
    // There are no tasks and the completed list is loaded, so both calls produce the empty state.
    // The first leaves narrowWindow at its default.
    EXPECT_TRUE(buildTodayView(in).status.addTaskButton);
    in.narrowWindow = true;
    EXPECT_FALSE(buildTodayView(in).status.addTaskButton);
}

TEST_F(TodayViewTest, EveryMessageIndexPicksFromItsOwnFour)
{
    QSet<QString> fresh;
    QSet<QString> done;
    // Eight indexes go round the four messages twice. The sets drop the repeats, so a fifth
    // message or one shared wrongly between the two lists would change a set.
    for (int index = 0; index < 8; ++index) {
        fresh << todayEmptyMessage(index, false).first;
        done << todayEmptyMessage(index, true).first;
    }
    EXPECT_EQ(fresh, (QSet<QString>{"All clear.", "No tasks for today yet.", "Nothing waiting.", "Today is yours."}));
    EXPECT_EQ(done, (QSet<QString>{"That is the last one.", "Today is done.", "All of it, finished.",
                                   "Nothing left for today."}));
    // 65535 = 4 x 16383 + 3, so it must give the same title and message as index 3.
    EXPECT_EQ(todayEmptyMessage(65535, false), todayEmptyMessage(3, false));
}

// Tomorrow: one unheaded list sorted for every option, the Completed group from the completed-by-day
// map, the empty state only when both are empty, and selection in provider order.
TEST(TomorrowViewTest, TheListTheCompletedGroupAndTheEmptyState)
{
    const QDate tomorrow(2024, 3, 7);
    const auto low = task("low", 7, TaskPriority::low);
    const auto high = task("high", 7, TaskPriority::high);
    const auto done = completed("done");
    // The filter row expects an unheaded group with no rows, while the row with no tasks at all
    // expects no groups and the empty state.
    const struct {
        const char *name;
        std::vector<TaskRef> tasks;
        std::vector<TaskRef> completedTomorrow;
        TaskPriorityFilter filter;
        QStringList groups;       // "title:count@firstIndex"
        QStringList firstRows;    // the ids of the first group's rows
        bool empty;
    } cases[] = {
        {"sorted by priority", {low, high}, {}, TaskPriorityFilter::all, {":2@0"}, {"high", "low"}, false},
        {"only completed", {}, {done}, TaskPriorityFilter::all, {":0@0", "Completed:1@0"}, {}, false},
        {"filter hides all", {low}, {}, TaskPriorityFilter::high, {":0@0"}, {}, false},
        {"nothing", {}, {}, TaskPriorityFilter::all, {}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TomorrowInputs in;
        in.tomorrow = tomorrow;
        in.tomorrowTasks = c.tasks;
        // The day gets a key only when something was completed, so the other rows run with no
        // entry for tomorrow in the map.
        if (!c.completedTomorrow.empty())
            in.completedByDay[tomorrow] = c.completedTomorrow;
        in.priorityFilter = c.filter;
        const TodayView view = buildTomorrowView(in);
        EXPECT_EQ(view.title, "Tomorrow");
        EXPECT_EQ(view.subtitle, "Thursday, Mar 7");
        EXPECT_FALSE(view.progressPending);
        EXPECT_FALSE(view.progressDone);
        // in.sort is left at its default here. In the first row the tasks go in as low, high and
        // come out as high, low.
        EXPECT_EQ(titles(view), c.groups);
        // The "nothing" row yields no groups, so groups[0] may only be read behind this check.
        if (!view.groups.empty()) {
            EXPECT_FALSE(view.groups[0].headed);
            QStringList rows;
            for (const auto &row : view.groups[0].tasks)
                rows << row->id;
            EXPECT_EQ(rows, c.firstRows);
        }
        EXPECT_EQ(view.status.kind == TodayStatusKind::emptyState, c.empty);
        if (c.empty) {
            EXPECT_EQ(view.status.title, "No tasks for tomorrow");
            EXPECT_EQ(view.status.message, "Nothing is due tomorrow yet.");
        }
        // A filter that hides every task does not lead to this status here, although
        // buildTodayView() reports it in the same situation.
        EXPECT_NE(view.status.kind, TodayStatusKind::noMatchingTasks);
    }

    // Fresh inputs, so no filter or completed task from the loop carries over. The manual sort
    // keeps low before high, the reverse of the list above.
    TomorrowInputs in;
    in.tomorrow = tomorrow;
    in.tomorrowTasks = {low, high};
    in.layout = TaskViewMode::board;
    in.sort = TaskSortOption::manual;
    const TodayView board = buildTomorrowView(in);
    EXPECT_EQ(board.selectionOrder, (QStringList{"low", "high"})) << "selection follows the provider order";
    // ASSERT ends the test on a wrong size, before boardColumns[0] is read.
    ASSERT_EQ(board.boardColumns.size(), 1u);
    EXPECT_EQ(board.boardColumns[0].title, "Tomorrow");
    EXPECT_EQ(board.boardColumns[0].tasks.front()->id, "low") << "the board keeps the manual order";
    EXPECT_EQ(board.calendar.startDay, tomorrow);
}

TEST(Next7DaysViewTest, DayTitlesCountWholeCalendarDays)
{
    const QDate today(2024, 3, 6); // a Wednesday
    // The rows sit on the edges of each range: 6 is the last day named by its weekday, 7 and 13
    // are the first and last of "Next Week", and 14 is a weekday again. Outside the named days the
    // group title carries the date and the column title does not.
    const struct {
        int ahead;
        const char *group;
        const char *column;
    } cases[] = {
        {0, "Today", "Today"},
        {1, "Tomorrow", "Tomorrow"},
        {2, "Friday, Mar 8", "Friday"},
        {6, "Tuesday, Mar 12", "Tuesday"},
        {7, "Next Week", "Next Week"},
        {13, "Next Week", "Next Week"},
        {14, "Wednesday, Mar 20", "Wednesday"},
        {-1, "Tuesday, Mar 5", "Tuesday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ahead);
        EXPECT_EQ(dayGroupTitle(today.addDays(c.ahead), today), QString::fromLatin1(c.group));
        EXPECT_EQ(dayColumnTitle(today.addDays(c.ahead), today), QString::fromLatin1(c.column));
    }
    // Across the spring clock change the count is still in calendar days.
    EXPECT_EQ(dayGroupTitle(QDate(2024, 4, 7), QDate(2024, 3, 31)), "Next Week");
}

TEST(Next7DaysViewTest, ListedDaysTheirIndexesAndTheEmptyState)
{
    const QDate today(2024, 3, 6);
    Next7DaysInputs in;
    in.today = today;
    in.tasksByDay[today.addDays(1)] = {task("a", 7, TaskPriority::low)};
    in.tasksByDay[today.addDays(3)] = {task("b", 9, TaskPriority::high), task("c", 9, TaskPriority::low)};
    // Day +10 is March 16, past the seven days that end on March 13, and it is still listed.
    in.tasksByDay[today.addDays(10)] = {task("late", 16, TaskPriority::low)};
    in.completedByDay[today.addDays(3)] = {completed("done")};

    TodayView view = buildNext7DaysView(in);
    EXPECT_EQ(view.title, "Next 7 Days");
    EXPECT_EQ(view.subtitle, "Mar 7 - Mar 16") << "the range stretches to a later day that holds tasks";
    // The indexes add up as 0, 0 + 1 = 1, 1 + 2 = 3 and 3 + 1 = 4, so the completed row counts
    // too. The titles here are the short form without a date.
    EXPECT_EQ(titles(view), (QStringList{"Tomorrow:1@0", "Saturday:2@1", ":1@3", "Next Week:1@4"}));
    // The completed group has no title, so its day is what ties it to Saturday.
    EXPECT_EQ(view.groups[2].day, today.addDays(3));
    EXPECT_TRUE(view.groups[2].completed);
    EXPECT_EQ(view.selectionOrder, (QStringList{"a", "b", "c", "late"}));

    in.priorityFilter = TaskPriorityFilter::high;
    view = buildNext7DaysView(in);
    EXPECT_EQ(titles(view), (QStringList{"Saturday:1@0", ":1@1"}))
        << "a day whose tasks are all filtered out is listed only for its completed tasks";

    // Tasks and completed tasks can each keep a day in the list, so both maps must be cleared to
    // reach the empty state.
    in.completedByDay.clear();
    in.priorityFilter = TaskPriorityFilter::all;
    in.tasksByDay.clear();
    view = buildNext7DaysView(in);
    EXPECT_EQ(view.status.kind, TodayStatusKind::emptyState);
    EXPECT_EQ(view.status.title, "No tasks in the next 7 days");
    EXPECT_EQ(view.status.message, "Nothing is due between tomorrow and next week.");

    in.daysWithEvents = {today.addDays(2)};
    EXPECT_EQ(titles(buildNext7DaysView(in)), (QStringList{"Friday:0@0"})) << "a day with an event is listed";

    in.layout = TaskViewMode::board;
    const TodayView board = buildNext7DaysView(in);
    // Only Friday has anything on it, an event, yet the columns run from day +1 to day +7, which
    // is why the last one is "Next Week".
    ASSERT_EQ(board.boardColumns.size(), 7u) << "the seven days always have a column";
    EXPECT_EQ(board.boardColumns.front().title, "Tomorrow");
    EXPECT_EQ(board.boardColumns.back().title, "Next Week");
    EXPECT_FALSE(board.board.comfortable);
    EXPECT_EQ(board.calendar.startDay, today.addDays(1));
    EXPECT_EQ(board.calendar.dayCount, 7);
}

} // namespace
} // namespace quellory::testing
