/*
 * Checks which tasks and notes a filter's criteria pick, how those criteria are put into words,
 * and how providers combine them with the open and completed lists. The predicate tests derive the
 * inputs from the same criteria they compile, then compare the ids that pass with an expected
 * list. Sample due dates hang on the day passed in, so tasks and inputs must get the same day. Id
 * lists are compared in order, so a wrong order or a duplicate fails too. Provider tests must call
 * start before they read from the container.
 */
#include "features/filters/public/filter_evaluation.h"

#include "features/filters/public/filter_description.h"

#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory::testing {
namespace {

// A Wednesday and a Sunday.
const QDate kWednesday(2026, 12, 16);
// Four days after kWednesday and in the same week; the fixed due dates in tasks() count from it,
// whatever day a case runs on.
const QDate kSunday(2026, 12, 20);

DateTime day(QDate date)
{
    return DateTime::utc(date.year(), date.month(), date.day());
}

struct TaskFixture {
    const char *id;
    std::function<void(Task &)> change = {};
};

// Sets the id and a title made from it before the fixture's edit runs, so an edit can replace the
// title, as the one for "mention" does. The edit has to happen here because the returned task is
// const.
std::shared_ptr<const Task> makeTask(const TaskFixture &fixture)
{
    Task task;
    task.id = QString::fromLatin1(fixture.id);
    task.title = QStringLiteral("Task ") + task.id;
    if (fixture.change)
        fixture.change(task);
    return std::make_shared<const Task>(std::move(task));
}

// A project without an area of its own can still belong to one through its parent, as P1 does
// through P.
std::shared_ptr<const Project> makeProject(const char *id, std::optional<QString> area,
                                           std::optional<QString> parent = std::nullopt)
{
    Project project;
    project.id = QString::fromLatin1(id);
    project.name = project.id;
    project.areaId = std::move(area);
    project.parentProjectId = std::move(parent);
    return std::make_shared<const Project>(std::move(project));
}

QStringList idsOf(const std::vector<std::shared_ptr<const Task>> &tasks)
{
    QStringList ids;
    for (const auto &task : tasks)
        ids.push_back(task->id);
    return ids;
}

QStringList noteIds(const DecodedList<Note> &notes)
{
    QStringList ids;
    for (const auto &note : notes)
        ids.push_back(note->id);
    return ids;
}

// Area A holds project P; P1 is a sub-project of P, Q1 a sub-project of Q (in no area).
DecodedList<Project> organisation()
{
    return {makeProject("P", QStringLiteral("A")), makeProject("P1", std::nullopt, QStringLiteral("P")),
            makeProject("Q", std::nullopt), makeProject("Q1", std::nullopt, QStringLiteral("Q"))};
}

// Tasks on every road a condition looks at.
DecodedList<Task> tasks(QDate today)
{
    // The expected ids in the parameterised cases follow this order, so a new entry may have to be
    // added to several of them. deadlineOnly lies 30 days ahead, outside both weeks, and no preset
    // case expects it.
    return {
        makeTask({"inA", [](Task &t) { t.areaId = QStringLiteral("A"); }}),
        makeTask({"inP1", [](Task &t) { t.projectId = QStringLiteral("P1"); }}),
        makeTask({"inQ", [](Task &t) { t.projectId = QStringLiteral("Q"); }}),
        makeTask({"inQ1", [](Task &t) { t.projectId = QStringLiteral("Q1"); }}),
        makeTask({"high", [](Task &t) { t.priority = TaskPriority::high; }}),
        makeTask({"dueToday", [today](Task &t) { t.dueDate = day(today); }}),
        makeTask({"dueTomorrow", [today](Task &t) { t.dueDate = day(today.addDays(1)); }}),
        makeTask({"dueSunday", [](Task &t) { t.dueDate = day(kSunday); }}),
        makeTask({"dueNextMonday", [](Task &t) { t.dueDate = day(kSunday.addDays(1)); }}),
        makeTask({"dueNextSunday", [](Task &t) { t.dueDate = day(kSunday.addDays(7)); }}),
        makeTask({"dueLaterDeadlineToday", [today](Task &t) {
                      // From Wednesday the 16th the due day is the 25th, inside next week (21 to
                      // 27), and the deadline is today, so both weeks expect the task. From Sunday
                      // the 20th the due day is the 29th, past next week, and just the deadline
                      // counts.
                      t.dueDate = day(today.addDays(9));
                      t.deadline = day(today);
                  }}),
        makeTask({"deadlineOnly", [today](Task &t) { t.deadline = day(today.addDays(30)); }}),
        makeTask({"overdueDone", [today](Task &t) {
                      // The one completed task in the list, which makes it the marker for whether
                      // a condition looks at status or at dates.
                      t.dueDate = day(today.addDays(-2));
                      t.completedAt = day(today);
                  }}),
        makeTask({"mention", [](Task &t) { t.title = QStringLiteral("Call [@Ann](person:p1) today"); }}),
    };
}

// Prepares what a task does not carry itself: the day, the projects under the criteria's areas,
// and the tags. The project set depends on criteria.areaIds, so the inputs must come from the
// criteria they are compiled with.
FilterMatchInputs inputsFor(const FilterCriteria &criteria, QDate today)
{
    const QSet<QString> areas(criteria.areaIds.begin(), criteria.areaIds.end());
    // Keys join the entity type and the id with a colon. When t2 and t3 are asked for, "high"
    // matches through t2 and "inQ" through t3, since one shared tag is enough.
    auto tags = std::make_shared<const EntityTagIndex>(
        EntityTagIndex{{QStringLiteral("task:high"), {QStringLiteral("t1"), QStringLiteral("t2")}},
                       {QStringLiteral("task:inQ"), {QStringLiteral("t3")}}});
    return {today, projectIdsInAreas(organisation(), areas), tags};
}

// Compiles the criteria once and runs the result over the sample tasks. With different days for
// inputsFor and tasks, the relative due dates would no longer line up with the presets.
QStringList matching(const FilterCriteria &criteria, QDate today = kWednesday)
{
    const auto test = compileFilterPredicate(criteria, inputsFor(criteria, today));
    QStringList ids;
    for (const auto &task : tasks(today)) {
        if (test(*task))
            ids.push_back(task->id);
    }
    return ids;
}

struct PredicateCase {
    const char *name;
    std::function<void(FilterCriteria &)> criteria;
    QDate today;
    QStringList expected;
};

class FilterPredicateTest : public ::testing::TestWithParam<PredicateCase> {};

TEST_P(FilterPredicateTest, MatchesExactlyTheExpectedTasks)
{
    FilterCriteria criteria;
    // Untouched criteria match open tasks only, which would hide overdueDone from the date cases.
    // Setting this before the case's own edit lets ConditionsCombine still narrow the status.
    criteria.completionStatus = CompletionStatus::all;
    GetParam().criteria(criteria);
    EXPECT_EQ(matching(criteria, GetParam().today), GetParam().expected);
}

// Wraps a preset as an edit, the form a case stores. The value is captured by copy because the
// edit runs after this call has ended.
const auto preset = [](DueDatePreset value) { return [value](FilterCriteria &c) { c.dueDatePreset = value; }; };

// Expected ids keep the order of tasks(), so AnySharedTag lists inQ before high although t2 is
// asked for first. For Wednesday the 16th the weeks run 16 to 20 and 21 to 27 December. In
// TitleAsShown the query is trimmed and case is ignored, so it is found in "Call @Ann today".
INSTANTIATE_TEST_SUITE_P(
    Conditions, FilterPredicateTest,
    ::testing::Values(
        // An area takes its projects at any depth, also for a task that names no area itself.
        PredicateCase{"AreaExpandsToSubProjects", [](FilterCriteria &c) { c.areaIds = {"A"}; }, kWednesday,
                      {"inA", "inP1"}},
        // A named project does not take its sub-projects.
        PredicateCase{"ProjectExcludesSubProjects", [](FilterCriteria &c) { c.projectIds = {"Q"}; }, kWednesday,
                      {"inQ"}},
        PredicateCase{"AnySharedTag", [](FilterCriteria &c) { c.tagIds = {"t2", "t3"}; }, kWednesday,
                      {"inQ", "high"}},
        PredicateCase{"PriorityWord", [](FilterCriteria &c) { c.priorities = {"high", "low"}; }, kWednesday,
                      {"high"}},
        // The deadline counts when the due day does not.
        PredicateCase{"TodayByDueOrDeadline", preset(DueDatePreset::today), kWednesday,
                      {"dueToday", "dueLaterDeadlineToday"}},
        PredicateCase{"Tomorrow", preset(DueDatePreset::tomorrow), kWednesday, {"dueTomorrow"}},
        // Wednesday to the coming Sunday; the following Monday to the Sunday after.
        PredicateCase{"ThisWeekOnAWednesday", preset(DueDatePreset::thisWeek), kWednesday,
                      {"dueToday", "dueTomorrow", "dueSunday", "dueLaterDeadlineToday"}},
        PredicateCase{"NextWeekOnAWednesday", preset(DueDatePreset::nextWeek), kWednesday,
                      {"dueNextMonday", "dueNextSunday", "dueLaterDeadlineToday"}},
        // On a Sunday this week is that day alone, and next week starts the day after.
        PredicateCase{"ThisWeekOnASunday", preset(DueDatePreset::thisWeek), kSunday,
                      {"dueToday", "dueSunday", "dueLaterDeadlineToday"}},
        PredicateCase{"NextWeekOnASunday", preset(DueDatePreset::nextWeek), kSunday,
                      {"dueTomorrow", "dueNextMonday", "dueNextSunday"}},
        // Completion is not the preset's business.
        PredicateCase{"OverdueIncludesCompleted", preset(DueDatePreset::overdue), kWednesday, {"overdueDone"}},
        // A deadline alone is a date.
        PredicateCase{"NoDateExcludesDeadlineOnly", preset(DueDatePreset::noDate), kWednesday,
                      {"inA", "inP1", "inQ", "inQ1", "high", "mention"}},
        // The title is searched as shown, not as stored.
        PredicateCase{"TitleAsShown", [](FilterCriteria &c) { c.titleContains = QStringLiteral(" @ANN tod "); },
                      kWednesday, {"mention"}},
        PredicateCase{"TitleNotInMarkup", [](FilterCriteria &c) { c.titleContains = QStringLiteral("person:"); },
                      kWednesday, {}},
        PredicateCase{"ConditionsCombine",
                      [](FilterCriteria &c) {
                          c.completionStatus = CompletionStatus::completed;
                          c.dueDatePreset = DueDatePreset::overdue;
                          // makeTask leaves the priority at its default, which the word "none"
                          // matches. overdueDone meets the three conditions together: due on the
                          // 14th, completed, and without a priority.
                          c.priorities = {"none"};
                      },
                      kWednesday, {"overdueDone"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FilterPredicateEdgesTest, ABlankTitleQueryOrNoConditionMatchesEveryOpenTask)
{
    FilterCriteria open;
    const QStringList everyOpen = matching(open);
    // Fourteen sample tasks, one of them completed, leave thirteen under the default open status.
    EXPECT_EQ(everyOpen.size(), tasks(kWednesday).size() - 1);
    EXPECT_FALSE(everyOpen.contains("overdueDone"));
    FilterCriteria blank;
    // No sample title has three spaces in a row, so a literal search would find nothing; equality
    // with everyOpen shows that a blank query sets no condition.
    blank.titleContains = QStringLiteral("   ");
    EXPECT_EQ(matching(blank), everyOpen);
    blank.titleContains = QString();
    EXPECT_EQ(matching(blank), everyOpen);
}

TEST(FilterPredicateEdgesTest, ProjectExpansionFollowsChainsAndIgnoresLoops)
{
    // Children stand before their parents, so c must be resolved through b and a to reach area A,
    // whatever the list order. x and y are each other's parent, and the walk has to end there
    // without a match.
    const DecodedList<Project> projects = {
        makeProject("c", std::nullopt, QStringLiteral("b")), makeProject("b", std::nullopt, QStringLiteral("a")),
        makeProject("a", QStringLiteral("A")), makeProject("x", std::nullopt, QStringLiteral("y")),
        makeProject("y", std::nullopt, QStringLiteral("x"))};
    EXPECT_EQ(projectIdsInAreas(projects, {"A"}), (QSet<QString>{"a", "b", "c"}));
    EXPECT_TRUE(projectIdsInAreas(projects, {}).isEmpty());
    // The key is built from sorted ids, so the same areas give the same key in whatever order they
    // were picked.
    EXPECT_EQ(areaSetKey({"b", "a"}), QStringLiteral("a,b"));
}

TEST(FilterNotesTest, NotesFollowTheirOwnRules)
{
    // A higher minute means a newer note, and the expected lists run newest first.
    const auto note = [](const char *id, int minute, std::function<void(Note &)> change = {}) {
        Note n;
        n.id = QString::fromLatin1(id);
        n.title = QStringLiteral("Note ") + n.id;
        n.updatedAt = DateTime::utc(2026, 12, 1, 10, minute);
        if (change)
            change(n);
        return std::make_shared<const Note>(std::move(n));
    };
    const DecodedList<Note> notes = {
        note("old", 1), note("new", 9),
        note("archived", 2, [](Note &n) { n.archivedAt = DateTime::utc(2026, 1, 1); }),
        note("daily", 3, [](Note &n) { n.isDailyNote = true; }),
        note("scratch", 4, [](Note &n) { n.isScratchPad = true; }),
        note("inArchivedProject", 5, [](Note &n) { n.projectId = QStringLiteral("gone"); }),
        note("inP1", 6, [](Note &n) { n.projectId = QStringLiteral("P1"); }),
        note("byContent", 7, [](Note &n) { n.content = QStringLiteral("the Budget for 2027"); }),
    };
    const QSet<QString> archived{"gone"};
    // Despite its name this sets no condition and keeps the default open status. Archived, daily
    // and scratch-pad notes drop out, as does the note in the archived project "gone", which
    // leaves minutes 9, 7, 6 and 1.
    FilterCriteria all;
    EXPECT_EQ(noteIds(matchingNotes(all, notes, inputsFor(all, kWednesday), archived)),
              (QStringList{"new", "byContent", "inP1", "old"}));

    FilterCriteria inArea;
    inArea.areaIds = {"A"};
    EXPECT_EQ(noteIds(matchingNotes(inArea, notes, inputsFor(inArea, kWednesday), archived)), QStringList{"inP1"});
    FilterCriteria byText;
    // Matches the content of byContent, where the word is "Budget"; its title does not have it.
    byText.titleContains = QStringLiteral("budget");
    EXPECT_EQ(noteIds(matchingNotes(byText, notes, inputsFor(byText, kWednesday), archived)),
              QStringList{"byContent"});

    struct Limit {
        std::function<void(FilterCriteria &)> change;
        const char *text;
    };
    // A condition that notes cannot meet gives a reason and an empty result instead of being
    // ignored. Fresh criteria in each round keep the limits apart.
    for (const Limit &limit :
         {Limit{[](FilterCriteria &c) { c.priorities = {"high"}; }, "Notes have no priority"},
          Limit{[](FilterCriteria &c) { c.dueDatePreset = DueDatePreset::today; }, "Notes have no due date"},
          Limit{[](FilterCriteria &c) { c.completionStatus = CompletionStatus::completed; },
                "Notes cannot be completed"}}) {
        FilterCriteria limited;
        limit.change(limited);
        EXPECT_EQ(notesFilterLimitation(limited), QString::fromLatin1(limit.text));
        EXPECT_TRUE(matchingNotes(limited, notes, inputsFor(limited, kWednesday), archived).empty());
    }
    FilterCriteria everything;
    everything.completionStatus = CompletionStatus::all;
    EXPECT_FALSE(notesFilterLimitation(everything));
}

TEST(FilterDescriptionTest, NamesEachConditionInItsOrder)
{
    // The default open status does narrow the results but is not named here, so untouched criteria
    // read "No filters".
    FilterCriteria none;
    EXPECT_EQ(describeFilterCriteria(none), QStringLiteral("No filters"));
    FilterCriteria blankTitle;
    blankTitle.titleContains = QString();
    EXPECT_EQ(describeFilterCriteria(blankTitle), QStringLiteral("No filters"));

    FilterCriteria every;
    // Unknown words get a fallback label instead of being dropped: "robot" reads as Tasks, giving
    // Tasks twice because labels are not merged, and "odd" reads as None among the priorities.
    every.entityTypes = {"note", "task", "robot"};
    every.areaIds = {"a1"};
    every.projectIds = {"p1", "p2"};
    every.tagIds = {"t1", "t2", "t3"};
    every.priorities = {"high", "medium", "odd"};
    every.dueDatePreset = DueDatePreset::thisWeek;
    every.completionStatus = CompletionStatus::all;
    every.titleContains = QStringLiteral("report");
    EXPECT_EQ(describeFilterCriteria(every),
              QStringLiteral("Notes, Tasks, Tasks, 1 area, 2 projects, 3 tags, High or Medium or None priority, "
                             "This week, Open and completed, \"report\""));
}

// The providers over a container holding open and completed tasks, as the filter page reads them.
class FilterProvidersTest : public ::testing::Test {
protected:
    // Builds the container from fixed values. Each test calls it with its own lists, because
    // overrides are handed over on construction. showCompleted maps a view key to its switch, and
    // a missing key counts as off.
    void start(DecodedList<Task> open, DecodedList<Task> completed, std::map<QString, bool> showCompleted = {})
    {
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{
                tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(std::move(open))),
                completedTasksProvider.overrideWithValue(CompletedState::data(std::move(completed))),
                projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data(organisation())),
                todayAnchorProvider.overrideWithValue(kWednesday),
                showCompletedByViewProvider.overrideWithValue(std::move(showCompleted)),
                taskSortOptionProvider.overrideWith(
                    [](Ref &, const QString &) { return TaskSortOption::alphabetical; }),
                filterPredicateCompilerProvider.overrideWith(watchFilterPredicateCompiler),
                // No store here: the tag index starts empty and stays so.
                entityTagsCacheProvider.overrideWithValue(std::make_shared<const EntityTagIndex>()),
            });
    }
    ~FilterProvidersTest() override
    {
        if (m_container)
            m_container->dispose();
    }

    // Declared before the container that is given it, because members are destroyed in reverse
    // order and the scheduler has to go last.
    VirtualScheduler m_scheduler;
    std::unique_ptr<ProviderContainer> m_container;
};

TEST_F(FilterProvidersTest, StatusAllListsAReopenedTaskOnceInTheOpenPart)
{
    const auto reopened = makeTask({"b-reopened", [](Task &t) { t.areaId = QStringLiteral("A"); }});
    // Shares its id with the open task, as when the completed list still holds the state from
    // before a reopening.
    const auto staleCompleted = makeTask({"b-reopened", [](Task &t) {
                                              t.areaId = QStringLiteral("A");
                                              t.completedAt = DateTime::utc(2026, 12, 10);
                                          }});
    const auto done = makeTask({"a-done", [](Task &t) {
                                    t.projectId = QStringLiteral("P1");
                                    t.completedAt = DateTime::utc(2026, 12, 11);
                                }});
    const auto elsewhere = makeTask({"c-elsewhere", [](Task &t) { t.completedAt = DateTime::utc(2026, 12, 11); }});
    start({reopened, makeTask({"d-open"})}, {done, staleCompleted, elsewhere});

    FilterCriteria criteria;
    criteria.areaIds = {"A"};
    criteria.completionStatus = CompletionStatus::all;
    // Open tasks come first, so b-reopened precedes a-done against the alphabet. Its id is already
    // in the open part, so the stale completed entry is left out.
    EXPECT_EQ(idsOf(m_container->read(filterResultsTasksProvider(criteria)).tasks),
              (QStringList{"b-reopened", "a-done"}));
    // Without an open part the stale entry is no longer held back and is listed again.
    criteria.completionStatus = CompletionStatus::completed;
    EXPECT_EQ(idsOf(m_container->read(filterResultsTasksProvider(criteria)).tasks),
              (QStringList{"a-done", "b-reopened"}));

    // View f1 has no switch set, yet the completed part is shown: the completed status turns it on
    // by itself and leaves the open part empty.
    const auto shown = m_container->read(displayedFilterTasksProvider({criteria, filterViewKey("f1")}));
    EXPECT_TRUE(shown.open.tasks.empty());
    EXPECT_TRUE(shown.completedShown);
    EXPECT_EQ(idsOf(shown.completed.tasks), (QStringList{"a-done", "b-reopened"}));
}

TEST_F(FilterProvidersTest, AnActiveFilterShowsCompletedTasksOnlyWhenItsViewAsks)
{
    const auto done = makeTask({"done", [](Task &t) {
                                    t.priority = TaskPriority::high;
                                    t.completedAt = DateTime::utc(2026, 12, 11);
                                }});
    const auto zeta = makeTask({"zeta", [](Task &t) {
                                    t.title = QStringLiteral("Zeta");
                                    t.priority = TaskPriority::high;
                                }});
    const auto alpha = makeTask({"alpha", [](Task &t) {
                                     t.title = QStringLiteral("alpha");
                                     t.priority = TaskPriority::high;
                                 }});
    // zeta goes in before alpha, and a plain code-point comparison would also put the capital Z
    // first, so the result alpha, zeta shows a sort that ignores case.
    start({zeta, alpha, makeTask({"low"})}, {done}, {{filterViewKey("on"), true}});

    FilterCriteria criteria;
    criteria.priorities = {"high"};
    const auto off = m_container->read(displayedFilterTasksProvider({criteria, filterViewKey("off")}));
    EXPECT_EQ(idsOf(off.open.tasks), (QStringList{"alpha", "zeta"})); // the view's sort, not the list's
    EXPECT_FALSE(off.completedShown);
    EXPECT_TRUE(off.completed.tasks.empty());
    const auto on = m_container->read(displayedFilterTasksProvider({criteria, filterViewKey("on")}));
    EXPECT_TRUE(on.completedShown);
    EXPECT_EQ(idsOf(on.completed.tasks), QStringList{"done"});
    // The completed scope is the same test with the status forced to completed.
    const CompletedViewScope scope = m_container->read(filterCompletedScopeProvider(criteria));
    EXPECT_TRUE(scope.contains(*done));
    // zeta has the same priority as done, so its open status alone keeps it out.
    EXPECT_FALSE(scope.contains(*zeta));
}

} // namespace
} // namespace quellory::testing
