/*
 * Checks the short texts that describe a task's properties: its location, schedule, deadline, goal
 * and priority. The location cases pass area and project lists in their loaded, loading and failed
 * states to resolveTaskLocation. The schedule and deadline cases share a fixture that holds the
 * app clock at noon on 10 March 2026, so words such as "Today" have a known meaning. Functions
 * that take the current day as an argument get that same date, and the two must stay in step if
 * either is changed.
 */
#include "features/tasks/detail/page/task_property_summaries.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using AreaList = AsyncValue<DecodedList<AreaWithProjects>>;
using ProjectList = AsyncValue<DecodedList<Project>>;

// Wraps the areas as a list that has finished loading. The argument is taken by value so that each
// element can be moved into its shared, read-only entry.
AreaList areasOf(std::vector<AreaWithProjects> areas)
{
    DecodedList<AreaWithProjects> list;
    for (auto &area : areas)
        list.push_back(std::make_shared<const AreaWithProjects>(std::move(area)));
    return AreaList::data(std::move(list));
}

// The project counterpart of areasOf: the result counts as loaded even when the vector is empty,
// which is different from a list that is still loading.
ProjectList projectsOf(std::vector<Project> projects)
{
    DecodedList<Project> list;
    for (auto &project : projects)
        list.push_back(std::make_shared<const Project>(std::move(project)));
    return ProjectList::data(std::move(list));
}

TEST(TaskPropertySummaries, LocationNamesTheProjectOrAreaOnceItsListIsKnown)
{
    AreaWithProjects home;
    home.id = QStringLiteral("a1");
    home.name = QStringLiteral("Home");
    home.color = QStringLiteral("#5B8C5A");
    Project garden;
    garden.id = QStringLiteral("p1");
    garden.name = QStringLiteral("Garden");
    garden.color = QStringLiteral("#E2725B");
    // Copied from the active project, so only the id, the name and the archive date can explain a
    // different label.
    Project old = garden;
    old.id = QStringLiteral("p2");
    old.name = QStringLiteral("Old");
    old.archivedAt = DateTime::utc(2026, 1, 1);
    const AreaList areas = areasOf({home});
    const ProjectList projects = projectsOf({garden, old});
    // Builds a task with just the two ids that decide the location; passing {} leaves an id unset.
    const auto task = [](std::optional<QString> area, std::optional<QString> project) {
        Task t;
        t.areaId = std::move(area);
        t.projectId = std::move(project);
        return t;
    };
    // Turns an absent name into "-", so a failed comparison prints a readable value instead of
    // reading an empty optional.
    const auto name = [](const TaskLocationLabel &label) { return label.displayName.value_or(QStringLiteral("-")); };

    // With neither id set the task is in the inbox. The whole label is compared here, so its icon,
    // its absent colour and its flags are checked as well.
    const TaskLocationLabel inbox = resolveTaskLocation(task({}, {}), areas, projects);
    EXPECT_EQ(inbox, (TaskLocationLabel{QStringLiteral("Inbox"), QStringLiteral("inbox"), std::nullopt, true, false}));
    const TaskLocationLabel area = resolveTaskLocation(task(QStringLiteral("a1"), {}), areas, projects);
    EXPECT_EQ(name(area), QStringLiteral("Home"));
    // The stored text "#5B8C5A" has to arrive as a colour with the components 5B, 8C and 5A.
    EXPECT_EQ(area.color, QColor(0x5B, 0x8C, 0x5A));
    // The project wins over the area.
    EXPECT_EQ(name(resolveTaskLocation(task(QStringLiteral("a1"), QStringLiteral("p1")), areas, projects)),
              QStringLiteral("Garden"));
    // An archived project is still found in the list, so it keeps its name with a suffix and gets
    // its own icon instead of counting as missing.
    const TaskLocationLabel archived = resolveTaskLocation(task({}, QStringLiteral("p2")), areas, projects);
    EXPECT_EQ(name(archived), QStringLiteral("Old (Archived)"));
    EXPECT_EQ(archived.icon, QStringLiteral("archive"));

    // Both lists are loaded here, so an id that is not in them is known to be missing and gets a
    // fallback name.
    const TaskLocationLabel unknownArea = resolveTaskLocation(task(QStringLiteral("gone"), {}), areas, projects);
    EXPECT_EQ(name(unknownArea), QStringLiteral("Unknown area"));
    EXPECT_TRUE(unknownArea.isMissing);
    const TaskLocationLabel unknownProject = resolveTaskLocation(task({}, QStringLiteral("gone")), areas, projects);
    EXPECT_EQ(name(unknownProject), QStringLiteral("Unknown project"));
    // While a list loads or after it failed, the name stays empty and nothing is called missing.
    for (const AreaList &pending :
         {AreaList::loading(), AreaList::fromError(std::make_exception_ptr(std::runtime_error("x")))}) {
        // The id is the same one that was reported as missing above; only the state of the area
        // list differs, so the two outcomes show that a missing area is reported only from loaded
        // data.
        const TaskLocationLabel waiting = resolveTaskLocation(task(QStringLiteral("gone"), {}), pending, projects);
        EXPECT_FALSE(waiting.displayName);
        EXPECT_FALSE(waiting.isMissing);
    }
}

// Pins the current time for tests whose texts depend on it. Without this, "Today" and "Tomorrow"
// would change with the day on which the tests run.
class ScheduleTexts : public ::testing::Test {
protected:
    // Noon leaves twelve hours on either side before the local date would change. The body runs
    // after both members exist, so the override is already in place when the time is set.
    ScheduleTexts() { m_clock.set(DateTime::local(2026, 3, 10, 12, 0).toTimePoint()); }
    ManualClock m_clock;
    // Declared after m_clock on purpose: members are built in this order and destroyed in reverse,
    // so the override is gone before the clock it was given.
    AppClock::Override m_scope{m_clock};
};

TEST_F(ScheduleTexts, SummaryJoinsTheDayAndTheRepeat)
{
    // Starts each row from a default task, so a row lists just the fields that matter to its
    // summary.
    const auto task = [](std::function<void(Task &)> change) {
        Task t;
        change(t);
        return t;
    };
    const DateTime nine = DateTime::local(2026, 3, 11, 9, 0);
    // A timed task is shown in the user's zone. The expected day and time are derived from this
    // converted value, so the rows hold even if 09:00 local falls on another day there.
    const DateTime shown = inUserZone(nine);
    struct Case {
        const char *name;
        Task task;
        std::optional<QString> summary;
    };
    // A row without a summary means there is nothing to show. "Schedule" is the fallback when
    // something is set but gives no text, as with reminders alone or a repeat that has no
    // frequency. Day and repeat are joined by a bullet, and a repeat without a date stands alone.
    const Case cases[] = {
        {"nothing", task([](Task &) {}), std::nullopt},
        {"reminders only", task([](Task &t) { t.extras.edit().reminderOffsets = {10}; }),
         QStringLiteral("Schedule")},
        {"all day today", task([](Task &t) { t.dueDate = DateTime::utc(2026, 3, 10); }),
         QStringLiteral("Today")},
        {"tomorrow for 30 minutes", task([&](Task &t) {
             // With a duration of 30 the text carries a range from the start to 30 minutes later.
             t.dueDate = nine;
             t.hasDueTime = true;
             t.extras.edit().durationMinutes = 30;
         }),
         relativeDayLabel(DateTime::local(shown.year(), shown.month(), shown.day())) + QStringLiteral(", ") +
             formatTimeRange(shown, shown.add(std::chrono::minutes(30)))},
        {"a time without a duration", task([&](Task &t) {
             // A duration of zero is treated like none: the text shows the start time alone, not a
             // range that ends where it begins.
             t.dueDate = nine;
             t.hasDueTime = true;
             t.extras.edit().durationMinutes = 0;
         }),
         relativeDayLabel(DateTime::local(shown.year(), shown.month(), shown.day())) + QStringLiteral(", ") +
             formatClockTime(shown)},
        {"weekly, due today", task([](Task &t) {
             t.dueDate = DateTime::utc(2026, 3, 10);
             t.isRecurring = true;
             t.repeat.edit().recurrenceFrequency = RecurrenceFrequency::weekly;
             t.repeat.edit().recurrenceInterval = 1;
         }),
         QStringLiteral("Today • Weekly")},
        {"every third month, no date", task([](Task &t) {
             // An interval above one switches from a word such as "Weekly" to the counted form,
             // here "Every 3mo".
             t.isRecurring = true;
             t.repeat.edit().recurrenceFrequency = RecurrenceFrequency::monthly;
             t.repeat.edit().recurrenceInterval = 3;
         }),
         QStringLiteral("Every 3mo")},
        {"repeating without a frequency", task([](Task &t) { t.isRecurring = true; }),
         QStringLiteral("Schedule")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scheduleSummary(c.task), c.summary);
    }
    // The short label also works on a rule by itself, without a task around it.
    SetRecurrenceRequest twoWeeks;
    twoWeeks.frequency = RecurrenceFrequency::weekly;
    twoWeeks.interval = 2;
    EXPECT_EQ(shortRecurrenceLabel(twoWeeks), QStringLiteral("Every 2w"));
}

TEST_F(ScheduleTexts, DeadlineStatesAndTheScheduleAfterIt)
{
    const QDate today(2026, 3, 10);
    // Offsets count from 10 March, so -1 gives the 9th and 4 gives the 14th. The offset is added
    // to the day number, so it must stay within March.
    const auto dueBy = [](int days) {
        Task t;
        t.deadline = DateTime::utc(2026, 3, 10 + days);
        return t;
    };
    EXPECT_EQ(deadlineStateOf(Task(), today), DeadlineState::none);
    // The boundaries by days left: 0 and below is past, 1 and 3 are approaching, and 4 is normal.
    EXPECT_EQ(deadlineStateOf(dueBy(-1), today), DeadlineState::past);
    EXPECT_EQ(deadlineStateOf(dueBy(0), today), DeadlineState::past) << "past from the start of its day";
    EXPECT_EQ(deadlineStateOf(dueBy(1), today), DeadlineState::approaching);
    EXPECT_EQ(deadlineStateOf(dueBy(3), today), DeadlineState::approaching);
    EXPECT_EQ(deadlineStateOf(dueBy(4), today), DeadlineState::normal);
    // Five days past its deadline, yet completed, so there is no deadline state left to report.
    Task done = dueBy(-5);
    done.completedAt = DateTime::utc(2026, 3, 9);
    EXPECT_EQ(deadlineStateOf(done, today), DeadlineState::none);
    EXPECT_EQ(deadlineLabel(DateTime::utc(2026, 3, 11)), QStringLiteral("Tomorrow"));

    // The deadline stays on 11 March while the due day moves from the 12th back to the 9th; each
    // step crosses or touches one boundary.
    Task late = dueBy(1);
    late.dueDate = DateTime::utc(2026, 3, 12);
    EXPECT_TRUE(isScheduledAfterDeadline(late));
    late.dueDate = DateTime::utc(2026, 3, 11);
    EXPECT_FALSE(isScheduledAfterDeadline(late)) << "due on the deadline's own day";
    // Overdue is measured against the current day, not the deadline. Unlike a deadline, which is
    // past on its own day, a due date becomes overdue only on the day after.
    EXPECT_FALSE(isScheduleOverdue(late, today));
    late.dueDate = DateTime::utc(2026, 3, 10);
    EXPECT_FALSE(isScheduleOverdue(late, today)) << "due today is not overdue";
    late.dueDate = DateTime::utc(2026, 3, 9);
    EXPECT_TRUE(isScheduleOverdue(late, today));
}

// The side panel names the due day (and its time), and calls an open task's passed day overdue.
TEST_F(ScheduleTexts, PanelScheduleAndDeadlineLabels)
{
    const QDate today(2026, 3, 10);
    const DateTime nine = DateTime::local(2026, 3, 11, 9, 0);
    const DateTime shown = inUserZone(nine);
    // Only its presence matters in the last row: the due day is the same as in the row above, but
    // a completed task loses the "Overdue" prefix.
    const DateTime finished = DateTime::utc(2026, 3, 10);
    struct Case {
        const char *name;
        std::optional<DateTime> due;
        bool hasTime;
        std::optional<DateTime> completed;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {"no date", std::nullopt, false, std::nullopt, std::nullopt},
        {"today", DateTime::utc(2026, 3, 10), false, std::nullopt, QStringLiteral("Today")},
        {"with a time", nine, true, std::nullopt,
         relativeDayLabel(DateTime::local(shown.year(), shown.month(), shown.day())) + QStringLiteral(", ") +
             formatClockTime(shown)},
        {"overdue while open", DateTime::utc(2026, 3, 9), false, std::nullopt, QStringLiteral("Overdue, Yesterday")},
        {"the same day once completed", DateTime::utc(2026, 3, 9), false, finished, QStringLiteral("Yesterday")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Task task;
        task.dueDate = c.due;
        task.hasDueTime = c.hasTime;
        task.completedAt = c.completed;
        EXPECT_EQ(panelScheduleLabel(task, today), c.label);
    }

    // Starts without a deadline, which gives no label; the same task then gets a passed deadline
    // and one that is two days ahead.
    Task deadline;
    EXPECT_EQ(panelDeadlineLabel(deadline, today), std::nullopt);
    deadline.deadline = DateTime::utc(2026, 3, 9);
    EXPECT_EQ(panelDeadlineLabel(deadline, today), QStringLiteral("Overdue, Yesterday"));
    deadline.deadline = DateTime::utc(2026, 3, 12);
    EXPECT_EQ(panelDeadlineLabel(deadline, today), deadlineLabel(*deadline.deadline)) << "approaching is not overdue";
}

TEST(TaskPropertySummaries, GoalAndPriorityWords)
{
    Goal run;
    run.id = QStringLiteral("g1");
    run.title = QStringLiteral("Run a marathon");
    Task task;
    // A task without a goal id has no title to show, even though a goal is available.
    EXPECT_FALSE(goalTitleOf(task, {run}));
    task.extras.edit().goalId = QStringLiteral("g1");
    EXPECT_EQ(goalTitleOf(task, {run}), QStringLiteral("Run a marathon"));
    // An id that matches nothing in the list gives a fallback title, so the caller can tell a
    // linked goal from no goal.
    EXPECT_EQ(goalTitleOf(task, {}), QStringLiteral("Unknown goal")) << "also while the goals have not loaded";
    EXPECT_EQ(priorityWord(TaskPriority::high), QStringLiteral("High"));
    EXPECT_EQ(priorityWord(TaskPriority::low), QStringLiteral("Low"));
    // No priority gives no word at all, so there is no text such as "None" to show.
    EXPECT_FALSE(priorityWord(TaskPriority::none));
}

} // namespace
} // namespace quellory
