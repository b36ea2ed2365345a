/*
 * Builds rows with buildTaskRowView and compares the resulting plain values: texts, colours, flags
 * and the location chip. A task goes in together with display options, an optional pointer to the
 * list it stands in, extras such as tags and location, two flags and the current day. The expected
 * texts count from the 6th as today, so each test creates a RowClock first and passes
 * RowClock::today() as the last argument. A null list pointer stands for a row shown outside any
 * list, which changes both the due text and the chip.
 */
#include "features/tasks/public/task_row_view.h"

#include "row_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The day numbers are read against the 6th: the 4th gives "2 days ago", the 7th "Tomorrow" and the
// 9th a bare weekday name. A list for the task's own day drops the redundant "Today", leaving only
// the time, or nothing for an all-day task. Emphasis goes with today's and overdue texts, not with
// future ones.
TEST(TaskRowView, DueTextColourAndEmphasisFollowTheDayAndTheList)
{
    RowClock clock;
    const TaskRowListContext todayList{.listDay = RowClock::today()};
    const struct {
        const char *name;
        Task task;
        const TaskRowListContext *context;
        QString dueText;
        QString dueColor;
        bool emphasis;
    } cases[] = {
        {"all-day in its own day's list", dueOn(rowTask(), 6), &todayList, "", RowColor::secondary, false},
        {"timed in its own day's list", dueOn(rowTask(), 6, {{17, 5}}), &todayList, "5:05 PM", RowColor::dueToday,
         true},
        {"all-day today outside a day list", dueOn(rowTask(), 6), nullptr, "Today", RowColor::dueToday, true},
        {"overdue", dueOn(rowTask(), 4), &todayList, "2 days ago", RowColor::overdue, true},
        {"tomorrow, timed", dueOn(rowTask(), 7, {{9, 30}}), nullptr, "Tomorrow, 9:30 AM", RowColor::secondary, false},
        {"a weekday ahead", dueOn(rowTask(), 9), nullptr, "Saturday", RowColor::secondary, false},
        {"no due date", rowTask(), nullptr, "", RowColor::secondary, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TaskRowView view = buildTaskRowView(c.task, {}, c.context, {}, false, false, RowClock::today());
        EXPECT_EQ(view.dueText, c.dueText);
        EXPECT_EQ(view.dueColor, c.dueColor);
        EXPECT_EQ(view.dueEmphasis, c.emphasis);
        // This equality holds here because no case recurs. A recurring task opens the date group
        // even without due text, as the secondary line test shows.
        EXPECT_EQ(view.showDateGroup, !c.dueText.isEmpty());
    }
}

TEST(TaskRowView, SecondaryLineAppearsOnlyWithSomethingToShow)
{
    RowClock clock;
    const auto build = [](const Task &task, const TaskRowExtras &extras = {}) {
        return buildTaskRowView(task, {}, nullptr, extras, false, false, RowClock::today());
    };
    // The same inputs give an "Inbox" chip in the location test, so that chip alone does not bring
    // up the secondary line.
    EXPECT_FALSE(build(rowTask()).hasSecondaryLine) << "a bare task";

    Task withDescription = rowTask();
    withDescription.description = QStringLiteral("Ask [@Ana](person:p1) for **numbers**");
    // The preview is plain text: the mention link shrinks to its label and the bold marks
    // disappear.
    EXPECT_EQ(build(withDescription).descriptionPreview, "Ask @Ana for numbers");

    Task reminded = rowTask();
    reminded.extras.edit().reminderOffsets = {15};
    EXPECT_TRUE(build(reminded).showBell);
    // Changes only the completion time on the task that just showed a bell, so completion alone
    // must hide it despite the reminder still being set.
    reminded.completedAt = DateTime::utc(2024, 3, 6, 9);
    EXPECT_FALSE(build(reminded).showBell) << "no bell on a completed task";

    Task recurring = rowTask();
    recurring.isRecurring = true;
    TaskRowExtras summary;
    summary.recurrenceSummary = QStringLiteral("Every week");
    const TaskRowView repeat = build(recurring, summary);
    // This task has no due date, so the repeat mark by itself is enough to show the date group.
    EXPECT_TRUE(repeat.showDateGroup && repeat.showRepeat);
    EXPECT_EQ(repeat.recurrenceSummary, "Every week");

    TaskRowExtras tags;
    tags.tagNames = {"a", "b", "c", "d", "e"};
    // Colours pair with names by position. The empty string for "b" must stay in place, or "c"
    // would take the wrong colour.
    tags.tagColors = {"#995C74", "", "#497490", "#587C5F", ""};
    tags.subtasksDone = 3;
    tags.subtasksTotal = 5;
    tags.pendingSync = true;
    const TaskRowView tagged = build(rowTask(), tags);
    // At most three tags are shown and the rest are counted: five names leave 5 - 3 = 2, hence
    // "+2" and the plural label.
    EXPECT_EQ(tagged.visibleTags, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(tagged.visibleTagColors, (QStringList{"#995C74", "", "#497490"}));
    EXPECT_EQ(tagged.moreTagsText, "+2");
    EXPECT_EQ(tagged.moreTagsLabel, "2 more tags");
    EXPECT_EQ(tagged.subtaskText, "3/5");
    EXPECT_FALSE(tagged.subtasksAllDone);
    EXPECT_TRUE(tagged.pendingSync && tagged.hasSecondaryLine);
    // Four names leave 4 - 3 = 1, which needs the singular label. The colour list still has five
    // entries, so the count has to come from the names.
    tags.tagNames = {"a", "b", "c", "d"};
    EXPECT_EQ(build(rowTask(), tags).moreTagsLabel, "1 more tag");
}

TEST(TaskRowView, LocationChipOnlyAwayFromHome)
{
    RowClock clock;
    const TaskRowLocation project{TaskRowLocation::Kind::project, "p1", "Launch", QColor("#3366CC")};
    const TaskRowLocation emojiArea{TaskRowLocation::Kind::area, "a1", QStringLiteral("\U0001F3E0 Home"),
                                    QColor("#AA0000")};
    // Has both a project and an area. The chip names the project, and in the area's own list it
    // still appears, because the project is the narrower place.
    Task inProject = rowTask();
    inProject.projectId = "p1";
    inProject.areaId = "a1";
    Task inArea = rowTask();
    inArea.areaId = "a1";
    const TaskRowListContext projectList{.projectId = "p1"};
    const TaskRowListContext areaList{.areaId = "a1"};
    const TaskRowListContext todayList{.listDay = RowClock::today()};
    const TaskRowListContext inboxList{.isInbox = true};
    // The chip is left out when the list already tells the place: the task's own project, its own
    // area, or the Inbox. An inbox task also goes without one in a day list, yet gets "Inbox" in
    // an area list or with no list at all. The dot is dropped for the area whose name carries an
    // emoji, and for Inbox chips.
    const struct {
        const char *name;
        Task task;
        std::optional<TaskRowLocation> location;
        const TaskRowListContext *context;
        std::optional<QString> chip;
        QString route;
        bool dot;
    } cases[] = {
        {"project task in its project", inProject, project, &projectList, std::nullopt, "", false},
        {"project task in its area's list", inProject, project, &areaList, "Launch", "/projects/p1", true},
        {"project task in Today", inProject, project, &todayList, "Launch", "/projects/p1", true},
        {"area task in its area", inArea, emojiArea, &areaList, std::nullopt, "", false},
        {"area task named with an emoji: no dot", inArea, emojiArea, &todayList, emojiArea.name, "/areas/a1", false},
        {"inbox task in Today", rowTask(), std::nullopt, &todayList, std::nullopt, "", false},
        {"inbox task in the Inbox", rowTask(), std::nullopt, &inboxList, std::nullopt, "", false},
        {"inbox task in an area list", rowTask(), std::nullopt, &areaList, "Inbox", "/tasks/inbox", false},
        {"inbox task without a list", rowTask(), std::nullopt, nullptr, "Inbox", "/tasks/inbox", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TaskRowExtras extras;
        extras.location = c.location;
        const auto chip = buildTaskRowView(c.task, {}, c.context, extras, false, false, RowClock::today()).locationChip;
        // Has to be an ASSERT: if only one side held a value, the code below would dereference an
        // empty optional. When both are empty, the route and dot columns of the case are not
        // looked at.
        ASSERT_EQ(chip.has_value(), c.chip.has_value());
        if (!chip)
            continue;
        EXPECT_EQ(chip->text, *c.chip);
        EXPECT_EQ(chip->label, "Open " + *c.chip);
        EXPECT_EQ(chip->route, c.route);
        EXPECT_EQ(chip->dotColor.has_value(), c.dot);
    }
    TaskRowOptions hidden;
    hidden.showLocation = false;
    // With the default options these inputs yield the "Inbox" chip, so its absence comes from
    // showLocation alone.
    EXPECT_FALSE(buildTaskRowView(rowTask(), hidden, nullptr, {}, false, false, RowClock::today()).locationChip);
}

TEST(TaskRowView, CheckTitleAndLabelFollowPriorityAndCompletion)
{
    RowClock clock;
    Task task = dueOn(rowTask(QStringLiteral("Call [@Ana](person:p1)")), 7, {{9, 30}});
    task.priority = TaskPriority::high;
    TaskRowView open = buildTaskRowView(task, {}, nullptr, {}, false, false, RowClock::today());
    EXPECT_EQ(open.title, "Call @Ana");
    EXPECT_FALSE(open.checkValue);
    EXPECT_EQ(open.ringColor, RowColor::high);
    EXPECT_EQ(open.ringStroke, 2.5);
    EXPECT_EQ(open.burstColor, RowColor::high);
    EXPECT_EQ(open.titleColor, RowColor::ink);
    // The label uses the title without link markup and joins priority, due text and completion
    // state in that order.
    EXPECT_EQ(open.semanticsLabel, "Task: Call @Ana, Priority: High, Due: Tomorrow, 9:30 AM, Not completed");

    // The task itself has no completion time; the two true flags alone tick the check and mute the
    // title. The strike-through stays off, unlike in the completed view.
    const TaskRowView local = buildTaskRowView(task, {}, nullptr, {}, true, true, RowClock::today());
    EXPECT_TRUE(local.checkValue) << "completed locally shows checked before the list drops it";
    EXPECT_EQ(local.titleColor, RowColor::secondary);
    EXPECT_FALSE(local.titleStruck);

    Task plain = rowTask();
    const TaskRowView none = buildTaskRowView(plain, {}, nullptr, {}, false, false, RowClock::today());
    EXPECT_EQ(none.ringColor, "") << "the check's own muted ring";
    EXPECT_EQ(none.burstColor, "");
    EXPECT_EQ(none.ringStroke, 1.5);

    TaskRowOptions selection;
    selection.selectionMode = true;
    selection.selected = true;
    // Parts with nothing to say are left out: no priority and no due date means neither segment
    // appears. Selection comes from the options and is added last.
    EXPECT_EQ(taskRowSemanticsLabel(plain, selection), "Task: Write report, Not completed, Selected");
}

TEST(TaskRowView, CompletedViewShowsTheCompletionTimeAndDueDayOnlyWhenDifferent)
{
    RowClock clock;
    TaskRowOptions completed;
    completed.completedView = true;
    // The context carries the day the tasks were completed, the 5th, rather than a listDay. The
    // due text is compared with that day to decide whether it is worth showing.
    const TaskRowListContext day{.completionDay = QDate(2024, 3, 5)};
    Task task = dueOn(rowTask(), 4);
    // Given in local time so that 17:05 reads as "5:05 PM" in any time zone.
    task.completedAt = DateTime::local(2024, 3, 5, 17, 5);
    TaskRowView view = buildTaskRowView(task, completed, &day, {}, false, false, RowClock::today());
    EXPECT_TRUE(view.checkValue);
    EXPECT_TRUE(view.titleStruck);
    EXPECT_EQ(view.titleColor, RowColor::tertiary);
    EXPECT_EQ(view.ringColor, RowColor::tertiary);
    EXPECT_EQ(view.ringStroke, 1.5);
    EXPECT_EQ(view.completedAtText, "Completed at 5:05 PM");
    // Counted from today, not from completion: the 4th is two days before the 6th, though only one
    // before the completion day.
    EXPECT_EQ(view.dueText, "Due 2 days ago");
    EXPECT_FALSE(view.dueEmphasis) << "a completed task is never overdue";
    // The comparison is case-sensitive, so a label ending in "Not completed" would not pass.
    EXPECT_TRUE(view.semanticsLabel.endsWith("Completed"));

    // Moves the due day from the 4th to the 5th, the same as completionDay, which empties the due
    // text and with it the date group.
    task.dueDate = DateTime::utc(2024, 3, 5);
    view = buildTaskRowView(task, completed, &day, {}, false, false, RowClock::today());
    EXPECT_EQ(view.dueText, "") << "due on the completion day";
    EXPECT_FALSE(view.showDateGroup);
}

} // namespace
} // namespace quellory::testing
