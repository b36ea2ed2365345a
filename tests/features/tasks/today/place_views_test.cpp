// The Inbox, Someday and Completed views worked out from their inputs: which sections show, their
// order, counts, texts and entrance staggers, the empty states and the filter notice, and the
// Completed history's day groups.
#include "core/time/app_clock.h"
#include "core/items/lists/task_days.h"
#include "platform/async/clock.h"
#include "features/tasks/public/place_views.h"
#include "tests/features/tasks/today/today_fixtures.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::fixtureTask;

// Builds small input sets by hand, gives them to buildInboxView, buildSomedayView and
// buildCompletedView, and compares the TodayView that comes back: its groups, subtitle, status and
// footer. The helpers make immutable shared rows and flatten the answer into string lists, so that
// order and counts are compared in one step. Several tests keep one inputs object and change a
// field between builds, so a later step still carries what earlier steps set. The closing tests
// call the day grouping, note sorting and board column helpers directly. Some Completed tests also
// depend on state set outside the inputs, the application clock and the task day zone.
TaskRef taskRef(const char *id, TaskPriority priority = TaskPriority::none, std::optional<DateTime> completedAt = {})
{
    Task task = fixtureTask(QString::fromLatin1(id), QString::fromLatin1(id), std::nullopt, priority);
    task.completedAt = completedAt;
    return std::make_shared<const Task>(task);
}

// The creation time is the same for every note made here, so a sort by creation finds nothing but
// ties, while the caller's updated time decides a sort by edit.
NoteRef noteRef(const char *id, const char *title, DateTime updated)
{
    Note note;
    note.id = QString::fromLatin1(id);
    note.title = QString::fromLatin1(title);
    note.createdAt = DateTime::utc(2024, 1, 1);
    note.updatedAt = updated;
    return std::make_shared<const Note>(note);
}

// Ids in list order, so one comparison checks both which tasks are there and how they are sorted.
QStringList idsOf(const std::vector<TaskRef> &tasks)
{
    QStringList ids;
    for (const auto &task : tasks)
        ids << task->id;
    return ids;
}

// What the list shows, group by group: "<title>:<count>" ("-" for an unheaded group).
QStringList groupsOf(const TodayView &view)
{
    QStringList groups;
    for (const auto &group : view.groups)
        groups << (group.headed ? group.title : QStringLiteral("-")) + u':' + QString::number(group.count);
    return groups;
}

TEST(InboxViewTest, SectionsHeaderAndEmptyStateFollowTheLists)
{
    struct Case {
        const char *name;
        int tasks;
        int notes;
        int completed;
        bool showCompleted;
        const char *subtitle;
        QStringList groups;
        bool empty;
    };
    // The subtitle counts active tasks and notes but not completed rows: 3 tasks, 2 notes and 1
    // completed give "5 items". Completed rows alone therefore still read "Nothing to sort", yet
    // with the switch on they make a group and so keep the empty state away. A section without
    // rows gets no group, even Completed with its switch on.
    const std::vector<Case> cases = {
        {"nothing at all", 0, 0, 0, false, "Nothing to sort", {}, true},
        {"completed only, switch off", 0, 0, 2, false, "Nothing to sort", {}, true},
        {"completed only, switch on", 0, 0, 2, true, "Nothing to sort", {"Completed:2"}, false},
        {"one task", 1, 0, 0, false, "1 item", {"Tasks:1"}, false},
        {"tasks and notes", 3, 2, 1, true, "5 items", {"Tasks:3", "Notes:2", "Completed:1"}, false},
        {"notes only", 0, 2, 0, true, "2 items", {"Notes:2"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InboxInputs inputs;
        // The byte array behind constData lives until the end of the full statement, and taskRef
        // has copied the characters into a QString by then. Keeping the pointer in a variable for
        // a later statement would leave it dangling.
        for (int i = 0; i < c.tasks; ++i)
            inputs.tasks.push_back(taskRef(QByteArray("t").append(QByteArray::number(i)).constData()));
        for (int i = 0; i < c.notes; ++i)
            inputs.notes.push_back(noteRef(QByteArray("n").append(QByteArray::number(i)).constData(), "Note",
                                           DateTime::utc(2024, 2, 1 + i)));
        // These rows carry no completion time. The Inbox lists them as completed because of the
        // input list they come in, not because of a field on the task.
        for (int i = 0; i < c.completed; ++i)
            inputs.completedTasks.push_back(taskRef(QByteArray("c").append(QByteArray::number(i)).constData()));
        inputs.showCompleted = c.showCompleted;
        const TodayView view = buildInboxView(inputs);
        EXPECT_EQ(view.title, QStringLiteral("Inbox"));
        EXPECT_EQ(view.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(groupsOf(view), c.groups);
        EXPECT_EQ(view.status.kind == TodayStatusKind::emptyState, c.empty);
        EXPECT_FALSE(view.offersLayouts);
        EXPECT_EQ(view.contentMaxWidth, std::optional<int>(720));
        if (c.empty) {
            EXPECT_EQ(view.status.title, QStringLiteral("Your inbox is empty"));
            EXPECT_EQ(view.status.message,
                      QStringLiteral("Tasks and notes with no project or area wait here until you give them one."));
            EXPECT_TRUE(view.status.fillsScreen);
            EXPECT_FALSE(view.bottomSpacer);
        }
    }
}

TEST(InboxViewTest, ThousandsOfItemsAreCountedWithSeparators)
{
    InboxInputs inputs;
    // Every task has the id "t", so the subtitle counts rows and does not merge equal ids.
    for (int i = 0; i < 1234; ++i)
        inputs.tasks.push_back(taskRef("t"));
    EXPECT_EQ(buildInboxView(inputs).subtitle, QStringLiteral("1,234 items"));
}

TEST(InboxViewTest, StaggerRunsThroughTasksNotesAndCompletedRows)
{
    InboxInputs inputs;
    // Three tasks take indexes 0 to 2, the two notes 3 and 4, and the completed row 5. The notes
    // go in older first, so finding n2 in front shows that the view sorted them.
    inputs.tasks = {taskRef("t1"), taskRef("t2"), taskRef("t3")};
    inputs.notes = {noteRef("n1", "Older", DateTime::utc(2024, 2, 1)), noteRef("n2", "Newer", DateTime::utc(2024, 2, 5))};
    inputs.completedTasks = {taskRef("c1")};
    inputs.showCompleted = true;
    const TodayView view = buildInboxView(inputs);
    ASSERT_EQ(view.groups.size(), 3U);
    // The note rows enter at 75 and 100 ms (indexes 3 and 4), newest edit first by default.
    EXPECT_EQ(view.groups[1].firstIndex, 3);
    ASSERT_EQ(view.groups[1].notes.size(), 2U);
    EXPECT_EQ(view.groups[1].notes[0]->id, QStringLiteral("n2"));
    // Completed rows count after every active task and note, before any filter.
    EXPECT_EQ(view.groups[2].firstIndex, 5);
}

TEST(InboxViewTest, AFilterHidingEveryTaskShowsTheNoticeAndKeepsTheNotes)
{
    InboxInputs inputs;
    inputs.tasks = {taskRef("t1", TaskPriority::high)};
    inputs.notes = {noteRef("n1", "Idea", DateTime::utc(2024, 2, 1))};
    // The one task has high priority, so a medium filter hides it. Its section goes with it, and
    // the notes stay because the filter applies to tasks alone.
    inputs.priorityFilter = TaskPriorityFilter::medium;
    TodayView view = buildInboxView(inputs);
    EXPECT_EQ(view.status.kind, TodayStatusKind::noMatchingTasks);
    EXPECT_EQ(view.status.title, QStringLiteral("No matching tasks"));
    EXPECT_EQ(view.status.message, QStringLiteral("No medium priority tasks in inbox."));
    EXPECT_TRUE(view.status.clearFilters);
    EXPECT_EQ(groupsOf(view), QStringList{"Notes:1"});

    // Without any active task there is nothing to filter: no notice.
    inputs.tasks.clear();
    view = buildInboxView(inputs);
    // The filter is still medium and the note is still there, so the list is neither filtered
    // empty nor an empty inbox.
    EXPECT_EQ(view.status.kind, TodayStatusKind::none);
}

TEST(InboxViewTest, TheOlderFooterNeedsTheSwitchAndOlderTasks)
{
    InboxInputs inputs;
    // Older completed tasks on their own bring no footer. The first build leaves the switch off
    // and gets none, the second differs in the switch alone.
    inputs.hasOlderCompleted = true;
    EXPECT_EQ(buildInboxView(inputs).footer, CompletedFooterKind::none);
    inputs.showCompleted = true;
    const TodayView view = buildInboxView(inputs);
    EXPECT_EQ(view.footer, CompletedFooterKind::olderCompleted);
    // The empty inbox shows it above the empty state.
    EXPECT_TRUE(view.status.afterFooter);
}

TEST(SomedayViewTest, CompletedRowsComeNewestFirstAndRestartTheStagger)
{
    SomedayInputs inputs;
    inputs.tasks = {taskRef("a"), taskRef("b")};
    // The rows go in as never, old, new and must come out the other way round. The one without a
    // completion time has no place in time and goes last.
    inputs.completedTasks = {taskRef("never"), taskRef("old", TaskPriority::none, DateTime::utc(2024, 3, 1, 9)),
                             taskRef("new", TaskPriority::none, DateTime::utc(2024, 3, 5, 9))};
    inputs.showCompleted = true;
    const TodayView view = buildSomedayView(inputs);
    EXPECT_EQ(view.subtitle, QStringLiteral("2 tasks"));
    EXPECT_EQ(groupsOf(view), (QStringList{"-:2", "Completed:3"}));
    EXPECT_EQ(idsOf(view.groups[1].tasks), (QStringList{"new", "old", "never"}));
    // The index still counts the two active rows above, but a separate first stagger of 0 lets the
    // completed rows enter without waiting for them. The Inbox differs: there the completed rows
    // go on from the rows above.
    EXPECT_EQ(view.groups[1].firstIndex, 2);
    EXPECT_EQ(view.groups[1].firstStagger, std::optional<int>(0));
}

TEST(SomedayViewTest, EmptyStatesAndTheFilterNotice)
{
    SomedayInputs inputs;
    // A completed task is among the inputs but the switch is off, so it neither counts in the
    // subtitle nor holds back the empty state.
    inputs.completedTasks = {taskRef("c", TaskPriority::none, DateTime::utc(2024, 3, 1))};
    TodayView view = buildSomedayView(inputs);
    EXPECT_EQ(view.subtitle, QStringLiteral("Nothing parked"));
    EXPECT_EQ(view.status.kind, TodayStatusKind::emptyState);
    EXPECT_EQ(view.status.title, QStringLiteral("Nothing parked"));
    EXPECT_EQ(view.status.message, QStringLiteral("Tasks without a date wait here until you schedule them."));

    // With the switch on the list shows, its (empty) task group first.
    inputs.showCompleted = true;
    view = buildSomedayView(inputs);
    EXPECT_EQ(groupsOf(view), (QStringList{"-:0", "Completed:1"}));

    inputs.tasks = {taskRef("t", TaskPriority::high)};
    // The switch and the completed row are still set from the steps above. The notice depends on
    // the active tasks: one exists, of high priority, and the low filter hides it.
    inputs.priorityFilter = TaskPriorityFilter::low;
    view = buildSomedayView(inputs);
    EXPECT_EQ(view.status.message, QStringLiteral("No low priority tasks in someday."));
}

TEST(SomedayViewTest, ATaskActiveAgainIsNotListedAsCompleted)
{
    // The two "r" tasks are separate objects made by separate calls, so the match has to go by id
    // and not by pointer. The order of what is left follows the first list.
    const std::vector<TaskRef> completed = {taskRef("r"), taskRef("x")};
    EXPECT_EQ(idsOf(tasksWithoutIds(completed, {taskRef("r")})), QStringList{"x"});
}

TEST(CompletedViewTest, DayGroupsLabelsAndTheEndOfTheHistory)
{
    const QDate today(2024, 3, 6);
    // Noon in local time keeps each completion well inside its calendar day, away from midnight
    // where a zone difference could move it to a neighbouring group.
    const auto at = [](int y, int m, int d) { return DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); };
    CompletedInputs inputs;
    inputs.today = today;
    // The rows are out of order on purpose of the check: the groups must come newest day first.
    // The row without a completion time belongs to no day and is left out, so five rows give four
    // groups.
    inputs.listed = {taskRef("y", TaskPriority::none, at(2024, 3, 5)), taskRef("t", TaskPriority::none, at(2024, 3, 6)),
                     taskRef("old", TaskPriority::none, at(2023, 3, 3)), taskRef("none"),
                     taskRef("d", TaskPriority::none, at(2024, 2, 27))};
    // The header and footer take their numbers from total and loaded, not from the length of the
    // list: five rows are listed, yet the texts say 1,284 and 50.
    inputs.total = 1284;
    inputs.loaded = 50;
    inputs.hasOlder = true;
    // The clock is set to the same day as inputs.today, so labels such as "Today" do not depend on
    // the day the test runs. The override is declared after the clock it is given and is therefore
    // destroyed before it.
    const ManualClock now(DateTime::local(2024, 3, 6, 10).toTimePoint());
    const AppClock::Override clock(now);
    const TodayView view = buildCompletedView(inputs);
    EXPECT_TRUE(view.headerInList);
    EXPECT_EQ(view.subtitle, QStringLiteral("1,284 tasks"));
    // A day in the current year is written without the year, one from an earlier year with it.
    // Today and yesterday get words in place of a date.
    EXPECT_EQ(groupsOf(view), (QStringList{"Today:1", "Yesterday:1", "Tue, Feb 27:1", "Fri, Mar 3, 2023:1"}));
    EXPECT_EQ(view.groups[0].completionDay, today);
    // The stagger counts rows across the groups.
    EXPECT_EQ(view.groups[3].firstIndex, 3);
    EXPECT_EQ(view.footer, CompletedFooterKind::showOlder);
    EXPECT_EQ(view.footerLabel, QStringLiteral("50 of 1,284"));
}

TEST(CompletedViewTest, EmptyHistoryAndAnEmptyAnchoredDay)
{
    CompletedInputs inputs;
    // No rows, no anchor and no older pages: this is the history that has never held anything, and
    // it gets a title as well as a message.
    inputs.today = QDate(2024, 3, 6);
    TodayView view = buildCompletedView(inputs);
    EXPECT_EQ(view.subtitle, QStringLiteral("Nothing finished yet"));
    EXPECT_EQ(view.status.title, QStringLiteral("No completed tasks"));
    EXPECT_EQ(view.status.message, QStringLiteral("Finished tasks collect here, newest first."));

    // With a day chosen, an empty list says nothing about the whole history, so the view gives a
    // single line about that day in place of the titled empty state.
    inputs.anchorDay = QDate(2020, 1, 1);
    view = buildCompletedView(inputs);
    EXPECT_EQ(view.status.kind, TodayStatusKind::line);
    EXPECT_EQ(view.status.message, QStringLiteral("Nothing completed on or before this day."));

    // While older pages remain the line waits: only "Show older" shows.
    inputs.hasOlder = true;
    // Pages not loaded yet may still hold a match, so saying that nothing was completed would be
    // too early. The footer is the one thing left to act on.
    view = buildCompletedView(inputs);
    EXPECT_EQ(view.status.kind, TodayStatusKind::none);
    EXPECT_TRUE(view.groups.empty());
    EXPECT_EQ(view.footer, CompletedFooterKind::showOlder);
}

// Days are read in the application's zone when one is chosen: a completion at 23:30 UTC is on the
// next day at UTC+14.
TEST(CompletedViewTest, CompletionDaysFollowTheApplicationsZone)
{
    const TaskRef late = taskRef("late", TaskPriority::none, DateTime::utc(2024, 3, 5, 23, 30));
    // The zone stays set for whatever runs next. It is put back right after the call and before
    // the assertions, because a failing ASSERT leaves the test at once and would skip a reset
    // placed further down.
    setTaskDayTimeZone({true, QStringLiteral("Pacific/Kiritimati")});
    const auto groups = groupCompletedByDay({late}, QDate(2024, 3, 6));
    setTaskDayTimeZone({});
    ASSERT_EQ(groups.size(), 1U);
    // 23:30 UTC plus 14 hours is 13:30 on 6 March, the day passed as today, hence the label. Read
    // in UTC the same completion would fall on 5 March.
    EXPECT_EQ(groups[0].day, QDate(2024, 3, 6));
    EXPECT_EQ(groups[0].label, QStringLiteral("Today"));
}

TEST(NoteSortTest, EachOptionOrdersTheNotes)
{
    const std::vector<NoteRef> notes = {noteRef("a", "beta", DateTime::utc(2024, 2, 2)),
                                        noteRef("b", "Alpha", DateTime::utc(2024, 2, 3)),
                                        noteRef("c", "gamma", DateTime::utc(2024, 2, 1))};
    // Each call starts again from the same constant list, so one option's order cannot influence
    // the next. That matters for the tie check at the end, which expects the stored order.
    const auto order = [&](NoteSortOption option) {
        QStringList ids;
        for (const auto &note : sortNotesByOption(notes, option))
            ids << note->id;
        return ids;
    };
    EXPECT_EQ(order(NoteSortOption::alphabetical), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(order(NoteSortOption::alphabeticalDesc), (QStringList{"c", "a", "b"}));
    // The edit days are 2 for a, 3 for b and 1 for c, so newest first gives b, a, c.
    EXPECT_EQ(order(NoteSortOption::dateModified), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(order(NoteSortOption::dateModifiedAsc), (QStringList{"c", "a", "b"}));
    // Equal creation times keep their stored order.
    EXPECT_EQ(order(NoteSortOption::dateCreated), (QStringList{"a", "b", "c"}));
}


TEST(BoardColumnTest, ToneAndCountOfADayColumn)
{
    const QDate saturday(2024, 3, 9);
    EXPECT_EQ(dayColumnTone(saturday, QDate(2024, 3, 6)), DayColumnTone::weekend);
    // The same Saturday is a weekend column when today is Wednesday the 6th, but being today wins
    // over being a weekend.
    EXPECT_EQ(dayColumnTone(saturday, saturday), DayColumnTone::today);
    EXPECT_EQ(dayColumnTone(QDate(2024, 3, 10), QDate(2024, 3, 6)), DayColumnTone::weekend);
    EXPECT_EQ(dayColumnTone(QDate(2024, 3, 8), QDate(2024, 3, 6)), DayColumnTone::plain);
    // A column with no items has an empty label rather than "0 items".
    EXPECT_EQ(itemCountLabel(0), QString());
    EXPECT_EQ(itemCountLabel(1), QStringLiteral("1 item"));
    EXPECT_EQ(itemCountLabel(3), QStringLiteral("3 items"));
}

} // namespace
} // namespace quellory
