/*
 * Exercises the providers that turn the stored tasks into the lists, day maps and month grid shown
 * to the user. A fixture puts fixed tasks and projects into a provider container driven by a
 * virtual clock. Tests replace the whole task list through one setter, or advance the clock, and
 * then read the derived providers and compare ids in order. Several tests also hold watches, so
 * that a list is updated in place instead of built anew, and check it against a fresh container, a
 * plain filter or counters of the work done.
 */
#include "core/items/lists/task_list_providers.h"

#include "core/time/app_clock.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using TasksState = AsyncValue<DecodedList<Task>>;

// Local 23:00 on Friday 10 May 2024 ("today").
const QDate kToday(2024, 5, 10);

// The edit runs on a local Task before it is frozen behind a pointer to const, so a later change
// needs a copy and a new pointer. An empty function is skipped, since calling one would throw.
TaskRef makeTask(const char *id, std::function<void(Task &)> edit = {})
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.title = t.id;
    t.createdAt = DateTime::utc(2024, 1, 1);
    if (edit)
        edit(t);
    return std::make_shared<const Task>(std::move(t));
}
// Gives a date-only due date at midnight UTC and does not touch hasDueTime, so the due day stays
// the given day in whatever zone the tests run.
auto due(QDate day)
{
    return [day](Task &t) { t.dueDate = DateTime::utc(day.year(), day.month(), day.day()); };
}

// Keeps the order of the selection, so a comparison of the result checks sorting as well as
// membership.
QStringList idsOf(const TaskListSelection &selection)
{
    QStringList ids;
    for (const auto &task : selection.tasks)
        ids << task->id;
    return ids;
}
// Days the provider leaves out stay out of the map, so comparing two maps also catches a day
// listed with no tasks.
QMap<QDate, QStringList> idsByDay(const TasksByDay &byDay)
{
    QMap<QDate, QStringList> ids;
    for (const auto &[day, list] : byDay)
        ids[day] = idsOf(list);
    return ids;
}

// The archive date is the one difference between the two kinds of project; its value does not
// matter to the tests, only that it is set.
std::shared_ptr<const Project> project(const char *id, bool archived)
{
    Project p;
    p.id = QString::fromLatin1(id);
    if (archived)
        p.archivedAt = DateTime::utc(2024, 1, 1);
    return std::make_shared<const Project>(std::move(p));
}

// The scheduler is declared first because the clock override and the container are built from it,
// and members are constructed in declaration order and destroyed in reverse.
class TaskListProvidersTest : public ::testing::Test {
protected:
    // The default argument lets the test framework construct the fixture without arguments. Tasks
    // and projects are overridden with ready values, so lists can be read at once without a load.
    explicit TaskListProvidersTest(DecodedList<Task> tasks = {})
        : m_scheduler(DateTime::local(2024, 5, 10, 23).toTimePoint()), m_clock(m_scheduler.clock()),
          m_container(m_scheduler, {tasksProvider.overrideWithValue(TasksState::data(std::move(tasks))),
                                    projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data(
                                        {project("live", false), project("archived", true)}))})
    {
        // The zone setting lives outside the container and would carry over from one test to the
        // next, so it is put back to the default before a test body reads any list.
        setTaskDayTimeZone({});
    }
    // Runs before the members are destroyed, so the container is disposed while its scheduler and
    // clock still exist.
    ~TaskListProvidersTest() override { m_container.dispose(); }

    // Replaces the complete list. A task left out of the argument counts as deleted, so tests that
    // change one task pass all the others again.
    void setTasks(DecodedList<Task> tasks) { m_container.notifier(tasksProvider).setTasks(std::move(tasks)); }

    VirtualScheduler m_scheduler;
    AppClock::Override m_clock;
    ProviderContainer m_container;
};

TEST_F(TaskListProvidersTest, ListsSelectAndOrderTheirTasks)
{
    auto sub = [](Task &t) { t.parentId = QStringLiteral("p"); };
    // Captures plain pointers, which is fine for the string literals passed here. Without a
    // section id the section stays unset instead of becoming an empty string.
    auto inProject = [](const char *projectId, const char *sectionId = nullptr) {
        return [=](Task &t) {
            t.projectId = QString::fromLatin1(projectId);
            if (sectionId)
                t.sectionId = QString::fromLatin1(sectionId);
        };
    };
    // Applies both edits to the same task, a first, and nests for a third: both(due(...),
    // both(sub, sorted(1))) sets date, parent and sort order.
    auto both = [](auto a, auto b) {
        return [=](Task &t) {
            a(t);
            b(t);
        };
    };
    auto sorted = [](qint64 order) { return [order](Task &t) { t.sortOrder = order; }; };
    // The tasks share one creation time, so equal sort orders fall through to the id. Most ids
    // name the reason why a task belongs in a list or must stay out of it.
    setTasks({
        makeTask("today", both(due(kToday), sorted(2))),
        makeTask("yesterday", both(due(kToday.addDays(-1)), sorted(5))),
        makeTask("lastWeek", both(due(kToday.addDays(-7)), sorted(9))),
        makeTask("todaySub", both(due(kToday), both(sub, sorted(1)))),
        makeTask("tomorrow", due(kToday.addDays(1))),
        makeTask("tomorrowSub", both(due(kToday.addDays(1)), both(sub, sorted(4)))),
        makeTask("deadlineFirstSub", both(both(sub, due(kToday.addDays(5))),
                                          [](Task &t) { t.deadline = DateTime::utc(2024, 5, 11); })),
        makeTask("archivedTomorrow", both(due(kToday.addDays(1)), inProject("archived"))),
        makeTask("doneTomorrow",
                 both(due(kToday.addDays(1)), [](Task &t) { t.completedAt = DateTime::utc(2024, 5, 10); })),
        makeTask("deadlineSoon", [](Task &t) { t.deadline = DateTime::utc(2024, 5, 13); }),
        makeTask("day8", due(kToday.addDays(8))),
        makeTask("archivedToday", both(due(kToday), inProject("archived"))),
        makeTask("archivedSomeday", inProject("archived")),
        makeTask("someday", sorted(3)),
        makeTask("somedaySub", sub),
        makeTask("done", both(due(kToday), [](Task &t) { t.completedAt = DateTime::utc(2024, 5, 10); })),
        makeTask("liveA", both(inProject("live", "sA"), due(kToday.addDays(20)))),
        makeTask("liveLoose", inProject("live")),
        makeTask("liveGone", inProject("live", "deleted")),
    });
    struct Case {
        const char *name;
        TaskListSelection selection;
        QStringList ids;
    };
    // The two date lists differ in how they order overdue tasks: today puts yesterday (5) before
    // lastWeek (9), overdue puts the older day first. In the inbox day8, deadlineSoon and tomorrow
    // have no sort order set and go by id, followed by 2, 3, 5 and 9. liveA is both in its
    // section's list and in the unsectioned one, because nothing here makes sA known as a section
    // of the project.
    const Case cases[] = {
        {"today: overdue first",
         m_container.read(todayTasksProvider),
         {"yesterday", "lastWeek", "todaySub", "today"}},
        {"overdue: oldest first", m_container.read(overdueTasksProvider), {"lastWeek", "yesterday"}},
        {"tomorrow: by attention day, subtasks too, not archived or done",
         m_container.read(tomorrowTasksProvider),
         {"deadlineFirstSub", "tomorrow", "tomorrowSub"}},
        {"someday: top level, not archived",
         m_container.read(somedayTasksProvider),
         {"liveGone", "liveLoose", "someday"}},
        {"inbox: top level",
         m_container.read(inboxTasksProvider),
         {"day8", "deadlineSoon", "tomorrow", "today", "someday", "yesterday", "lastWeek"}},
        {"archived project keeps its tasks",
         m_container.read(projectTasksProvider("archived")),
         {"archivedSomeday", "archivedToday", "archivedTomorrow"}},
        {"section", m_container.read(sectionTasksProvider({"live", "sA"})), {"liveA"}},
        {"unsectioned: no or unknown section",
         (m_container.read(unsectionedProjectTasksProvider("live"))),
         {"liveA", "liveGone", "liveLoose"}},
        {"tasks for a date include subtasks and archived",
         m_container.read(tasksForDateProvider(kToday)),
         {"archivedToday", "todaySub", "today"}},
    };
    // Joined into one string, a mismatch is printed as readable ids, and the order counts too.
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(c.selection).join(' ').toStdString(), c.ids.join(' ').toStdString()) << c.name;

    // The comparators other views sort with agree with the lists' own order.
    for (const auto &[list, order] :
         {std::pair{m_container.read(todayTasksProvider), todayOrder(kToday)},
          std::pair{m_container.read(overdueTasksProvider), TaskOrder(overdueOrder)}}) {
        // Sorting starts from the reversed list with a stable sort, so two tasks the comparator
        // took for equal would stay swapped and fail the check. The order must therefore tell all
        // listed tasks apart.
        TaskListSelection reversed{{list.tasks.rbegin(), list.tasks.rend()}};
        std::ranges::stable_sort(reversed.tasks, order);
        EXPECT_EQ(idsOf(reversed), idsOf(list));
    }

    // A task stands under its attention day: deadlineFirstSub is due on the 15th but listed on the
    // 11th, its deadline. The overdue tasks and day8 fall outside the window, and days without
    // tasks have no entry.
    const QMap<QDate, QStringList> next7{{kToday.addDays(-0), {"todaySub", "today"}},
                                         {kToday.addDays(1), {"deadlineFirstSub", "tomorrow", "tomorrowSub"}},
                                         {kToday.addDays(3), {"deadlineSoon"}}};
    EXPECT_EQ(idsByDay(m_container.read(next7DaysTasksByDateProvider)), next7);
}

TEST_F(TaskListProvidersTest, AreaListHoldsTheOpenTopLevelTasksFiledDirectlyInTheArea)
{
    auto inArea = [](const char *areaId) { return [=](Task &t) { t.areaId = QString::fromLatin1(areaId); }; };
    // "second" is stored ahead of "first" to show that the sort order decides, not the order of
    // storage. "inProject" carries both an area and a project, and the project keeps it out of the
    // area's own list.
    setTasks({
        makeTask("second", [&](Task &t) { inArea("a1")(t); t.sortOrder = 2; }),
        makeTask("first", [&](Task &t) { inArea("a1")(t); t.sortOrder = 1; }),
        makeTask("sub", [&](Task &t) { inArea("a1")(t); t.parentId = QStringLiteral("first"); }),
        makeTask("done", [&](Task &t) { inArea("a1")(t); t.completedAt = DateTime::utc(2024, 5, 10); }),
        makeTask("otherArea", inArea("a2")),
        makeTask("inProject", [&](Task &t) { inArea("a1")(t); t.projectId = QStringLiteral("p1"); }),
        makeTask("inbox", [](Task &) {}),
    });
    EXPECT_EQ(idsOf(m_container.read(areaTasksProvider(QStringLiteral("a1")))), (QStringList{"first", "second"}));
    // A task with an area is not in the inbox.
    EXPECT_EQ(idsOf(m_container.read(inboxTasksProvider)), QStringList{"inbox"});
}

TEST_F(TaskListProvidersTest, UnsectionedListFollowsTheProjectsSections)
{
    // A container of its own is needed to override the section ids. With s known as a section of
    // p, the task must leave the unsectioned list; the same kind of task with an unknown section
    // is kept there, as the first test of this fixture shows.
    ProviderContainer container(
        m_scheduler,
        {tasksProvider.overrideWithValue(TasksState::data({makeTask("a",
                                                                    [](Task &t) {
                                                                        t.projectId = QStringLiteral("p");
                                                                        t.sectionId = QStringLiteral("s");
                                                                    })})),
         projectSectionIdsProvider.overrideWith(
             [](Ref &, const QString &) { return ProjectSectionIds{{"s"}}; })});
    EXPECT_TRUE(container.read(unsectionedProjectTasksProvider("p")).tasks.empty());
    // The fixture's destructor disposes only its own container, so this one is disposed by hand.
    container.dispose();
}

TEST_F(TaskListProvidersTest, MidnightMovesTomorrowIntoTodayWithoutADataChange)
{
    setTasks({makeTask("t", due(kToday.addDays(1)))});
    // The watches keep the three providers alive across midnight, so the change of day has to
    // reach lists that already exist.
    auto today = m_container.watch(todayTasksProvider);
    auto tomorrow = m_container.watch(tomorrowTasksProvider);
    auto next7 = m_container.watch(next7DaysTasksByDateProvider);
    EXPECT_EQ(idsOf(m_container.read(tomorrowTasksProvider)), QStringList{"t"});
    EXPECT_TRUE(m_container.read(todayTasksProvider).tasks.empty());

    // From 23:00 this reaches 23:59, still 10 May, so nothing may move yet.
    m_scheduler.advance(59min);
    EXPECT_EQ(idsOf(m_container.read(tomorrowTasksProvider)), QStringList{"t"}) << "before midnight";

    // Now it is 00:01 on 11 May. The stored tasks are untouched, so the lists can only have
    // changed through the day they are anchored to.
    m_scheduler.advance(2min);
    EXPECT_EQ(m_container.read(todayAnchorProvider), kToday.addDays(1));
    EXPECT_EQ(idsOf(m_container.read(todayTasksProvider)), QStringList{"t"});
    EXPECT_TRUE(m_container.read(tomorrowTasksProvider).tasks.empty());

    // This reaches 00:01 on 12 May and crosses a second midnight, which a timer that fires just
    // once would miss; the task due on the 11th is then overdue.
    m_scheduler.advance(24h);
    EXPECT_EQ(idsOf(m_container.read(overdueTasksProvider)), QStringList{"t"}) << "the timer was renewed";
}

TEST_F(TaskListProvidersTest, WatchersHearOnlyChangesOfTheirOwnSelection)
{
    auto todayTask = makeTask("today", due(kToday));
    const auto filed = [](Task &t) { t.projectId = QStringLiteral("p"); };
    setTasks({todayTask, makeTask("other"), makeTask("filed", filed)});
    int notified = 0;
    auto listening = m_container.listen(todayTasksProvider, [&](const auto &, const auto &) { ++notified; });
    // Reading once settles the first value, so that the counters below measure changes and not the
    // initial build.
    m_container.read(todayTasksProvider);
    int projectNotified = 0;
    auto listeningToProject = m_container.listen(projectTasksProvider(QStringLiteral("p")),
                                                 [&](const auto &, const auto &) { ++projectNotified; });
    m_container.read(projectTasksProvider(QStringLiteral("p")));

    // New objects with equal content, and an unrelated task changed.
    setTasks({makeTask("today", due(kToday)), makeTask("other", [](Task &t) { t.title = QStringLiteral("x"); }),
              makeTask("filed", filed)});
    // The lists are read again before the counters are checked, so that a pending recomputation
    // has taken place and would have been counted.
    m_container.read(todayTasksProvider);
    m_container.read(projectTasksProvider(QStringLiteral("p")));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(projectNotified, 0);

    // A new title leaves membership and order as they were, yet watchers of today must hear of it
    // once, because they show the task's content. The project's list still holds equal content and
    // stays silent.
    setTasks({makeTask("today",
                       [](Task &t) {
                           due(kToday)(t);
                           t.title = QStringLiteral("renamed");
                       }),
              makeTask("other"), makeTask("filed", filed)});
    EXPECT_EQ(m_container.read(todayTasksProvider).tasks.front()->title, QStringLiteral("renamed"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(projectNotified, 0);
}

TEST_F(TaskListProvidersTest, AChangeOfOneTaskJudgesThatTaskAloneUntilAnInputChanges)
{
    // The 20 odd tasks are in project p, and the ten with i % 4 == 1 are also in section s. Sort
    // orders fall from 40 to 1, so the last task made comes first.
    DecodedList<Task> tasks;
    for (int i = 0; i < 40; ++i) {
        tasks.push_back(makeTask(qPrintable(QStringLiteral("t%1").arg(i)), [i](Task &t) {
            t.sortOrder = 40 - i;
            if (i % 2)
                t.projectId = QStringLiteral("p");
            if (i % 4 == 1)
                t.sectionId = QStringLiteral("s");
        }));
    }
    setTasks(tasks);
    const StateProvider<QSet<QString>> hidden("hiddenSectionsProvider",
                                              [](Ref &) { return QSet<QString>(); });
    // judged counts calls of the filter and built counts runs of the provider. Together they
    // separate the cost of looking at a task from the cost of rebuilding the selection.
    int judged = 0;
    int built = 0;
    const Provider<TaskListSelection> shown("shownProjectTasksProvider", [&](Ref &ref) {
        ++built;
        return TaskListSelection{selectOpenTasks(
            ref,
            [&judged](const TaskRef &task, const TaskFilterInputs &in) {
                // The filter may depend on nothing but the task and the inputs passed to
                // selectOpenTasks, here the hidden section ids. Its earlier verdicts are reused
                // for unchanged tasks, so anything else it read could go stale without being
                // noticed.
                ++judged;
                return task->projectId == QStringLiteral("p") &&
                       !(task->sectionId && in.ids.contains(*task->sectionId));
            },
            {}, byPosition(), ref.watch(hidden))};
    });
    auto keep = m_container.watch(shown);
    // The first build has no earlier verdicts to reuse and looks at all 40 tasks.
    EXPECT_EQ(judged, 40);
    ASSERT_EQ(m_container.read(shown).tasks.size(), 20u);
    EXPECT_EQ(m_container.read(shown).tasks.front()->id, QStringLiteral("t39")) << "by position";

    // Replaces one pointer and leaves the other 39 as they are, which is what allows the selection
    // to recognise them as unchanged. The final read brings the list up to date before the
    // counters are checked.
    const auto edit = [&](int i, const char *title) {
        Task changed = *tasks[std::size_t(i)];
        changed.title = QString::fromLatin1(title);
        tasks[std::size_t(i)] = std::make_shared<const Task>(std::move(changed));
        setTasks(tasks);
        return m_container.read(shown);
    };
    // t0 is even and so outside the project: one more call of the filter, 40 + 1, and no rebuild,
    // because its verdict was and stays negative.
    edit(0, "not in the project");
    EXPECT_EQ(judged, 41);
    EXPECT_EQ(built, 1) << "the selection did not change";

    // t3 is in the project, so the provider runs again, still at the cost of a single verdict. The
    // list goes t39, t37 and so on down, which puts t3 at index (39 - 3) / 2 = 18.
    const TaskListSelection afterEdit = edit(3, "renamed");
    EXPECT_EQ(judged, 42);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(afterEdit.tasks[18].get(), tasks[3].get()) << "the new object is shown";

    // Hiding s takes ten of the 20 tasks away. Verdicts given under the old input no longer hold,
    // so all 40 are judged again: 42 + 40 = 82.
    m_container.notifier(hidden).set({QStringLiteral("s")});
    EXPECT_EQ(m_container.read(shown).tasks.size(), 10u);
    EXPECT_EQ(judged, 82) << "a new input judges every task";

    // Setting the zone and then editing a single task costs a full pass, 82 + 40 = 122, even
    // though this filter never looks at a day.
    setTaskDayTimeZone({true, QStringLiteral("Asia/Tokyo")});
    edit(5, "after the zone changed");
    EXPECT_EQ(judged, 122) << "days derived in the old zone are stale";
    // The setting outlives the container, so it is put back here.
    setTaskDayTimeZone({});
}

// A kept list takes a change of a few tasks, or of many (a drop renumbers a whole section), into
// its order; each must end as the same list made from scratch.
TEST_F(TaskListProvidersTest, KeptListsEndAsListsMadeAfreshAfterChangesOfAnySize)
{
    // 37 and 50 share no factor, so the 200 sort orders take each value from 0 to 49 four times.
    // With one creation time for all, those ties are decided by id, and an update that merges
    // changed tasks carelessly would show.
    DecodedList<Task> tasks;
    for (int i = 0; i < 200; ++i) {
        tasks.push_back(makeTask(qPrintable(QStringLiteral("t%1").arg(i)), [i](Task &t) {
            t.dueDate = DateTime::utc(2024, 5, 10 - i % 20);
            if (i % 7 == 0)
                t.deadline = DateTime::utc(2024, 4, 20 + i % 9);
            t.sortOrder = (i * 37) % 50;
        }));
    }
    setTasks(tasks);
    // Without these watches the lists could be rebuilt on each read, and the update of a kept list
    // would go untested.
    auto keepToday = m_container.watch(todayTasksProvider);
    auto keepOverdue = m_container.watch(overdueTasksProvider);
    auto keepInbox = m_container.watch(inboxTasksProvider);

    // The edit gets the task's index as well, so that one change can give different tasks
    // different values.
    struct Change {
        const char *name;
        int every; // the tasks changed: every `every`-th from `first`
        int first;
        std::function<void(Task &, int)> edit;
    };
    // The changes build on one another: each starts from the tasks the one before left behind.
    // Stride 200 from index 3 touches a single task, stride 5 from 1 touches 40, and stride 1
    // touches all. The last gives the edited tasks one sort order, which leaves their position to
    // the creation time and id.
    const std::vector<Change> changes = {
        {"one renumbered", 200, 3, [](Task &t, int) { t.sortOrder = -5; }},
        {"forty renumbered", 5, 1, [](Task &t, int i) { t.sortOrder = 100 - i; }},
        {"ninety moved to other days", 2, 0,
         [](Task &t, int i) { t.dueDate = DateTime::utc(2024, 5, 1 + i % 12); }},
        {"a third completed or moved past today", 3, 2,
         [](Task &t, int i) {
             if (i % 2)
                 t.completedAt = DateTime::utc(2024, 5, 10);
             else
                 t.dueDate = DateTime::utc(2024, 6, 1);
         }},
        {"all renumbered alike", 1, 0, [](Task &t, int) { t.sortOrder = 7; }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        // The bound is the current size, so tasks added in earlier rounds are edited too.
        for (int i = change.first; i < int(tasks.size()); i += change.every) {
            Task edited = *tasks[std::size_t(i)];
            change.edit(edited, i);
            tasks[std::size_t(i)] = std::make_shared<const Task>(std::move(edited));
        }
        // Each round also inserts a task, so updates and an insertion arrive in the same store
        // change. The id comes from the size, which grows by one a round, and is therefore unique:
        // new200, new201 and so on.
        tasks.push_back(makeTask(qPrintable(QStringLiteral("new%1").arg(tasks.size())), due(kToday)));
        setTasks(tasks);

        // This container has no history, so its lists are built from the final tasks alone and
        // serve as the expected result. It may leave the projects empty because no task here
        // belongs to one.
        ProviderContainer fresh(
            m_scheduler, {tasksProvider.overrideWithValue(TasksState::data(tasks)),
                          projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({}))});
        EXPECT_EQ(idsOf(m_container.read(todayTasksProvider)), idsOf(fresh.read(todayTasksProvider)));
        EXPECT_EQ(idsOf(m_container.read(overdueTasksProvider)), idsOf(fresh.read(overdueTasksProvider)));
        EXPECT_EQ(idsOf(m_container.read(inboxTasksProvider)), idsOf(fresh.read(inboxTasksProvider)));
        fresh.dispose();
    }
}

// Today's, Overdue's, the Inbox's and the project and area pages' lists come from the open-task
// index, brought along with each change of the store; after every change they must hold what a filter
// over all the tasks picks.
TEST_F(TaskListProvidersTest, IndexedListsAnswerAsAFilterOverEveryTaskAfterEachStoreChange)
{
    // This local vector is the reference: changes are made to it first, then the whole of it is
    // handed to the store, and the expected lists are filtered from it.
    DecodedList<Task> tasks = {
        makeTask("overdue", [](Task &t) { due(kToday.addDays(-3))(t); t.sortOrder = 4; }),
        makeTask("today", [](Task &t) { due(kToday)(t); t.sortOrder = 2; }),
        makeTask("later", due(kToday.addDays(5))),
        makeTask("undated"),
        makeTask("filed", [](Task &t) { t.projectId = QStringLiteral("live"); due(kToday)(t); }),
        makeTask("archived", [](Task &t) { t.projectId = QStringLiteral("archived"); due(kToday)(t); }),
        makeTask("sub", [](Task &t) { t.parentId = QStringLiteral("undated"); due(kToday.addDays(-1))(t); }),
        makeTask("sectioned", [](Task &t) {
            t.projectId = QStringLiteral("live");
            t.sectionId = QStringLiteral("sA");
            t.sortOrder = 9;
        }),
        makeTask("areaOnly", [](Task &t) { t.areaId = QStringLiteral("a"); }),
        makeTask("projectSub", [](Task &t) {
            t.projectId = QStringLiteral("live");
            t.parentId = QStringLiteral("filed");
        }),
    };
    setTasks(tasks);
    // The watched lists live through the whole series of changes, so an error made in one step
    // would stay in them and show in later comparisons.
    auto keepToday = m_container.watch(todayTasksProvider);
    auto keepOverdue = m_container.watch(overdueTasksProvider);
    auto keepInbox = m_container.watch(inboxTasksProvider);
    auto keepProject = m_container.watch(projectTasksProvider(QStringLiteral("live")));
    auto keepSection = m_container.watch(sectionTasksProvider({QStringLiteral("live"), QStringLiteral("sA")}));
    auto keepArea = m_container.watch(areaTasksProvider(QStringLiteral("a")));
    auto keepDay = m_container.watch(tasksForDateProvider(kToday));
    auto keepMonth = m_container.watch(calendarTasksByMonthProvider(kToday));
    const QDate monthStart(kToday.year(), kToday.month(), 1);
    // dayOfWeek is 1 for Monday. 1 May 2024 is a Wednesday, so 1 - 3 = -2 days leads back to
    // Monday 29 April, and 41 days on is Sunday 9 June: six full weeks.
    const QDate gridStart = monthStart.addDays(1 - monthStart.dayOfWeek());
    const QDate gridEnd = gridStart.addDays(41);

    // Computes the expected list the slow way, with a scan of all tasks and a sort. It holds the
    // vector by reference and so sees the change just applied.
    const auto picked = [&tasks](const std::function<bool(const TaskRef &)> &keep, const TaskOrder &order) {
        TaskListSelection selection;
        std::ranges::copy_if(tasks, std::back_inserter(selection.tasks), keep);
        std::ranges::stable_sort(selection.tasks, order);
        return idsOf(selection).join(' ').toStdString();
    };
    const auto listed = [this](const Provider<TaskListSelection> &list) {
        return idsOf(m_container.read(list)).join(' ').toStdString();
    };
    // A task without a project passes, since an empty optional is unequal to any value.
    const auto notArchived = [](const TaskRef &task) { return task->projectId != QStringLiteral("archived"); };
    // The id must be present: for an unknown one the result is the size of the vector, which is no
    // valid index for the caller.
    const auto index = [&tasks](const char *id) {
        return std::size_t(std::ranges::find_if(tasks, [id](const TaskRef &t) { return t->id == QLatin1String(id); }) -
                           tasks.begin());
    };
    // Works on a copy and swaps in a new pointer. The store was given the old object in an earlier
    // round, and it must go on seeing that one unchanged to be able to tell what differs.
    const auto edit = [&](const char *id, std::function<void(Task &)> change) {
        Task edited = *tasks[index(id)];
        change(edited);
        tasks[index(id)] = std::make_shared<const Task>(std::move(edited));
    };
    struct Change {
        const char *name;
        std::function<void()> apply;
    };
    // The order of the entries matters, since they act on one growing list: "reopened" needs the
    // completion before it, and a task such as "early" must be added before it can be edited.
    const Change changes[] = {
        {"added due today", [&] { tasks.push_back(makeTask("added", due(kToday))); }},
        {"added to the inbox undated",
         [&] { tasks.push_back(makeTask("loose", [](Task &t) { t.sortOrder = -1; })); }},
        {"completed", [&] { edit("today", [](Task &t) { t.completedAt = DateTime::utc(2024, 5, 10); }); }},
        {"reopened", [&] { edit("today", [](Task &t) { t.completedAt.reset(); }); }},
        {"rescheduled from overdue to tomorrow", [&] { edit("overdue", due(kToday.addDays(1))); }},
        {"rescheduled from later to overdue", [&] { edit("later", due(kToday.addDays(-9))); }},
        {"a deadline makes an undated task overdue",
         [&] { edit("undated", [](Task &t) { t.deadline = DateTime::utc(2024, 5, 2); }); }},
        {"added due today with a deadline weeks before",
         [&] {
             // The deadline makes this task overdue since 1 April, while its due day is still 10
             // May. It must therefore be in the overdue list and in the list for today's date at
             // once.
             tasks.push_back(makeTask("early", [](Task &t) {
                 due(kToday)(t);
                 t.deadline = DateTime::utc(2024, 4, 1);
             }));
         }},
        {"added due next month with a deadline this month",
         [&] {
             // Due on 19 June, after the grid's last day, with a deadline inside the grid. The
             // calendar goes by the due day, so the task must not appear under 20 May.
             tasks.push_back(makeTask("next", [](Task &t) {
                 due(kToday.addDays(40))(t);
                 t.deadline = DateTime::utc(2024, 5, 20);
             }));
         }},
        {"its deadline moved after its due day",
         [&] { edit("early", [](Task &t) { t.deadline = DateTime::utc(2024, 6, 1); }); }},
        {"its due day moved before the grid",
         [&] { edit("next", [](Task &t) { due(QDate(2024, 3, 1))(t); }); }},
        {"date removed", [&] { edit("added", [](Task &t) { t.dueDate.reset(); }); }},
        {"moved out of the inbox", [&] { edit("loose", [](Task &t) { t.areaId = QStringLiteral("a"); }); }},
        {"moved into the inbox", [&] { edit("filed", [](Task &t) { t.projectId.reset(); }); }},
        {"moved into an archived project",
         [&] {
             // The due date was removed in an earlier step and comes back together with the
             // archived project. The task must then be listed for its date but not under today.
             edit("added", [](Task &t) {
                 t.projectId = QStringLiteral("archived");
                 due(kToday)(t);
             });
         }},
        {"a subtask made top level", [&] { edit("sub", [](Task &t) { t.parentId.reset(); }); }},
        {"a project's subtask made top level",
         [&] { edit("projectSub", [](Task &t) { t.parentId.reset(); }); }},
        {"moved to another section",
         [&] { edit("sectioned", [](Task &t) { t.sectionId = QStringLiteral("sB"); }); }},
        {"moved into the section",
         [&] { edit("filed", [](Task &t) { t.sectionId = QStringLiteral("sA"); }); }},
        {"moved from the area into one of its projects",
         [&] { edit("areaOnly", [](Task &t) { t.projectId = QStringLiteral("live"); }); }},
        {"moved to another project",
         [&] { edit("sectioned", [](Task &t) { t.projectId = QStringLiteral("other"); }); }},
        {"taken out of its project into the area",
         [&] {
             // The area id was never cleared, so dropping the project is enough to bring the task
             // back to the area's list. Sort order -3 puts it ahead of "loose" with -1.
             edit("areaOnly", [](Task &t) {
                 t.projectId.reset();
                 t.sortOrder = -3;
             });
         }},
        {"a project task completed",
         [&] { edit("filed", [](Task &t) { t.completedAt = DateTime::utc(2024, 5, 10); }); }},
        {"deleted", [&] { tasks.erase(tasks.begin() + std::ptrdiff_t(index("later"))); }},
        {"renumbered", [&] { edit("filed", [](Task &t) { t.sortOrder = -20; }); }},
        {"every task replaced by an equal copy",
         [&] {
             // New pointers with equal content touch each record without altering any list, so
             // nothing may be dropped or listed twice.
             for (TaskRef &task : tasks)
                 task = std::make_shared<const Task>(*task);
         }},
        {"a task's record moved far down the list",
         [&] {
             static const char *const kBelow[] = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
             for (const char *id : kBelow)
                 tasks.push_back(makeTask(id, [](Task &t) { t.areaId = QStringLiteral("a"); }));
             // The first record goes to the very end and the others move up by one. No task
             // changes, only its place in the store, which must not affect lists sorted by
             // position.
             std::ranges::rotate(tasks, tasks.begin() + 1);
         }},
        {"several deleted at once from shelves that keep others",
         [&] {
             // Removes tasks from today's list and from the area in a single change. Eight of the
             // ten b tasks remain, and they must keep their order around the gaps left by b2 and
             // b7.
             std::erase_if(tasks, [](const TaskRef &t) {
                 return t->id == QLatin1String("today") || t->id == QLatin1String("early") ||
                        t->id == QLatin1String("b2") || t->id == QLatin1String("b7");
             });
         }},
        {"all deleted", [&] { tasks.clear(); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        setTasks(tasks);
        // Subtasks count in the two date lists, archived projects do not. The inbox and the
        // project, section and area lists below take open top-level tasks only.
        EXPECT_EQ(listed(todayTasksProvider),
                  picked([&](const TaskRef &t) { return isDueTodayOrOverdue(t, kToday) && notArchived(t); },
                         todayOrder(kToday)));
        EXPECT_EQ(listed(overdueTasksProvider),
                  picked([&](const TaskRef &t) { return isOverdue(t, kToday) && notArchived(t); }, overdueOrder));
        EXPECT_EQ(listed(inboxTasksProvider),
                  picked([](const TaskRef &t) {
                      return !t->completedAt && !t->parentId && !t->areaId && !t->projectId;
                  }, compareTaskRefsByPosition));
        const auto openTopLevel = [](const TaskRef &t) { return !t->completedAt && !t->parentId; };
        EXPECT_EQ(idsOf(m_container.read(projectTasksProvider(QStringLiteral("live")))).join(' ').toStdString(),
                  picked([&](const TaskRef &t) { return openTopLevel(t) && t->projectId == QStringLiteral("live"); },
                         compareTaskRefsByPosition));
        EXPECT_EQ(idsOf(m_container.read(sectionTasksProvider({QStringLiteral("live"), QStringLiteral("sA")})))
                      .join(' ')
                      .toStdString(),
                  picked([&](const TaskRef &t) {
                      return openTopLevel(t) && t->projectId == QStringLiteral("live") &&
                             t->sectionId == QStringLiteral("sA");
                  }, compareTaskRefsByPosition));
        // The area alone is not enough: a task that also has a project is listed with the project,
        // so the filter asks for an empty project id.
        EXPECT_EQ(idsOf(m_container.read(areaTasksProvider(QStringLiteral("a")))).join(' ').toStdString(),
                  picked([&](const TaskRef &t) {
                      return openTopLevel(t) && t->areaId == QStringLiteral("a") && !t->projectId;
                  }, compareTaskRefsByPosition));
        // Goes by the due day and ignores the deadline, and applies no archive or subtask filter,
        // unlike today's list above.
        EXPECT_EQ(idsOf(m_container.read(tasksForDateProvider(kToday))).join(' ').toStdString(),
                  picked([](const TaskRef &t) { return !t->completedAt && taskDueDay(t) == kToday; },
                         compareTaskRefsByPosition));
        // Days without tasks are left out, because the provider's map has no entry for them.
        // Splitting the joined ids at spaces is exact, as no id contains one.
        QMap<QDate, QStringList> inGrid;
        for (QDate day = gridStart; day <= gridEnd; day = day.addDays(1)) {
            const auto dueThatDay = [day](const TaskRef &t) {
                return !t->completedAt && taskDueDay(t) == day;
            };
            const std::string ids = picked(dueThatDay, compareTaskRefsByPosition);
            if (!ids.empty())
                inGrid[day] = QString::fromStdString(ids).split(u' ');
        }
        EXPECT_EQ(idsByDay(m_container.read(calendarTasksByMonthProvider(kToday))), inGrid);
    }
}

TEST_F(TaskListProvidersTest, BeforeTheFirstLoadListsAreEmpty)
{
    // While the tasks are loading there is no value to select from. The lists must then come out
    // empty, without waiting for data or failing.
    ProviderContainer container(
        m_scheduler, {tasksProvider.overrideWithValue(TasksState::loading()),
                      projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::loading())});
    EXPECT_TRUE(container.read(inboxTasksProvider).tasks.empty());
    EXPECT_TRUE(container.read(next7DaysTasksByDateProvider).empty());
    container.dispose();
}

TEST_F(TaskListProvidersTest, MonthGridStartsOnTheMondayOnOrBeforeTheFirst)
{
    struct Case {
        QDate month;
        QDate gridStart;
    };
    // July 2024 starts on a Monday, September 2024 on a Sunday.
    const Case cases[] = {{QDate(2024, 7, 17), QDate(2024, 7, 1)}, {QDate(2024, 9, 1), QDate(2024, 8, 26)}};
    for (const Case &c : cases) {
        // The grid has 42 days, so its last day is the first plus 41. For July that is 1 July to
        // 11 August; September 2024 goes back six days to 26 August and ends on 6 October.
        const QDate gridEnd = c.gridStart.addDays(41);
        // One task on each edge and one a day beyond it catch a grid that is shifted or a day too
        // long or short. The month is given by any date in it, here the 17th and the 1st.
        setTasks({makeTask("before", due(c.gridStart.addDays(-1))), makeTask("start", due(c.gridStart)),
                  makeTask("end", due(gridEnd)), makeTask("after", due(gridEnd.addDays(1)))});
        const QMap<QDate, QStringList> expected{{c.gridStart, {"start"}}, {gridEnd, {"end"}}};
        EXPECT_EQ(idsByDay(m_container.read(calendarTasksByMonthProvider(c.month))), expected)
            << c.month.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(TaskListProvidersTest, TimedTasksSpanTheDaysTheirDurationReaches)
{
    struct Case {
        const char *name;
        qint64 minutes;
        bool timed;
        QStringList days; // ISO dates listing the task
    };
    // The end of a span is exclusive: 22:00 plus 120 minutes is exactly midnight and does not
    // reach the 11th, while 180 minutes ends at 01:00 and does. 49 hours run to 23:00 on the 12th,
    // which makes three days.
    const Case cases[] = {
        {"22:00 + 180 min", 180, true, {"2024-05-10", "2024-05-11"}},
        {"22:00 + 120 min ends at midnight", 120, true, {"2024-05-10"}},
        {"date only ignores duration", 600, false, {"2024-05-10"}},
        {"no duration", 0, true, {"2024-05-10"}},
        {"three days", 49 * 60, true, {"2024-05-10", "2024-05-11", "2024-05-12"}},
    };
    for (const Case &c : cases) {
        setTasks({makeTask("t", [&](Task &t) {
            // A timed task is placed by local time, because its span is cut at local midnights.
            // The date-only one is stored as midnight UTC, like the others in these tests.
            t.dueDate = c.timed ? DateTime::local(2024, 5, 10, 22) : DateTime::utc(2024, 5, 10);
            t.hasDueTime = c.timed;
            // Zero stands for no duration at all, so the field is left unset in that case.
            if (c.minutes > 0)
                t.extras.edit().durationMinutes = c.minutes;
        })});
        QStringList days;
        // The range starts a day before the task and runs through 15 May, so a span that began too
        // early or ran on too long would add days to the result.
        for (const auto &[day, list] : m_container.read(tasksForDateRangeProvider({QDate(2024, 5, 9), 7})))
            days << day.toString(Qt::ISODate);
        EXPECT_EQ(days, c.days) << c.name;
    }
    // The range clips a span that starts before it.
    setTasks({makeTask("t", [](Task &t) {
        t.dueDate = DateTime::local(2024, 5, 10, 22);
        t.hasDueTime = true;
        t.extras.edit().durationMinutes = 180;
    })});
    // The span covers 10 and 11 May, but the range is the single day of the 11th. The task must be
    // found although its due day lies before the range, and the 10th must not be added.
    const auto clipped = m_container.read(tasksForDateRangeProvider({QDate(2024, 5, 11), 1}));
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped.begin()->first, QDate(2024, 5, 11));
}

} // namespace
} // namespace quellory
