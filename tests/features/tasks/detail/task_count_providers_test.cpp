/*
 * Checks the providers that turn tasks, notes, habits, people, journal days and the outbox queue
 * into counts, tallies and streaks. A fixture overrides their source providers with a small fixed
 * data set and a virtual clock, so the expected numbers can be worked out by hand from the
 * builders at the top. Its tests either read counts once, or push a changed list through the tasks
 * notifier or the queue's stream and look at what watchers receive. The streak, journal grouping
 * and inbox note tests run without the fixture. Changing one entry of the fixture's lists can
 * shift several expected counts at once.
 */
#include "features/tasks/public/task_count_providers.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/detail_seams.h"
#include "core/items/lists/task_list_providers.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using TasksState = AsyncValue<DecodedList<Task>>;

// Day offsets in the builders count from this date. The fixture gives the same date to the today
// anchor and to the virtual clock, and these must stay equal for "today" to mean one day
// throughout.
const QDate kToday(2026, 5, 20);

// The edit runs after the defaults are set, so it can replace any of them, the title included. The
// result is shared and const: a test that wants a different task has to put a new object in the
// list.
TaskRef makeTask(const char *id, std::function<void(Task &)> edit = {})
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.title = t.id;
    t.createdAt = DateTime::utc(2026, 1, 1);
    if (edit)
        edit(t);
    return std::make_shared<const Task>(std::move(t));
}
// Due at UTC midnight of the day that many days from kToday: dueIn(-2) gives 18 May and dueIn(10)
// gives 30 May. The title pointer is captured as it is, so it must outlive the returned callable;
// the callers pass literals.
auto dueIn(int days, const char *title = nullptr)
{
    return [days, title](Task &t) {
        const QDate day = kToday.addDays(days);
        t.dueDate = DateTime::utc(day.year(), day.month(), day.day());
        if (title)
            t.title = QString::fromLatin1(title);
    };
}
// A null parent leaves parentId as it was instead of clearing it, which matters when this edits an
// existing task. A subtask is made top level by resetting the field directly.
auto inProject(const char *project, const char *parent = nullptr, bool done = false)
{
    return [=](Task &t) {
        t.projectId = QString::fromLatin1(project);
        if (parent)
            t.parentId = QString::fromLatin1(parent);
        if (done)
            t.completedAt = DateTime::utc(2026, 5, 1);
    };
}

// Null for both project and area leaves the note filed nowhere, which is what lets it count
// towards the inbox. The default content is not blank, so a journal day built from it counts as
// written.
std::shared_ptr<const Note> makeNote(const char *id, const char *project, const char *area,
                                     bool archived = false, const char *content = "text")
{
    auto note = std::make_shared<Note>();
    note->id = QString::fromLatin1(id);
    if (project)
        note->projectId = QString::fromLatin1(project);
    if (area)
        note->areaId = QString::fromLatin1(area);
    if (archived)
        note->archivedAt = DateTime::utc(2026, 1, 1);
    note->content = QString::fromLatin1(content);
    return note;
}

// Three states are possible: complete, not complete, and no value at all. The count test expects
// the last to be treated like not complete.
std::shared_ptr<const Habit> makeHabit(std::optional<bool> complete, bool archived = false)
{
    auto habit = std::make_shared<Habit>();
    habit->periodComplete = complete;
    if (archived)
        habit->archivedAt = DateTime::utc(2026, 1, 1);
    return habit;
}

std::shared_ptr<const PersonWithOrg> makePerson(const char *organization)
{
    auto person = std::make_shared<PersonWithOrg>();
    if (organization)
        person->organizationId = QString::fromLatin1(organization);
    return person;
}

// The day is set directly and the note carries no date of its own, so streak tests don't depend on
// how notes are grouped into days.
JournalDay journalDay(int offset, const char *content = "wrote")
{
    return {kToday.addDays(offset), {makeNote("j", nullptr, nullptr, false, content)}};
}

// The stored queue and the stream are independent: adding to the stream does not change what
// current() returns. Tests use this to tell the first copy from a later change. The stream is
// handed out by value, and the tests rely on copies sharing their listeners, since they add to
// this member and count listeners on it.
class FakeQueue final : public OutboxQueueSource {
public:
    QueuedOperations queue;
    Stream<QueuedOperations> stream;
    QueuedOperations current() const override { return queue; }
    Stream<QueuedOperations> changes() const override { return stream; }
};

// Tests look only at how many operations there are, so the entries keep their default content.
QueuedOperations operations(int count)
{
    return QueuedOperations(std::size_t(count));
}

class TaskCountProvidersTest : public ::testing::Test {
protected:
    TaskCountProvidersTest()
        : m_scheduler(DateTime::local(2026, 5, 20, 10).toTimePoint()), m_clock(m_scheduler.clock()),
          m_container(m_scheduler,
                      {tasksProvider.overrideWithValue(TasksState::data({
                           makeTask("today", dueIn(0)),
                           makeTask("overdue", dueIn(-2)),
                           makeTask("tomorrow", dueIn(1)),
                           makeTask("in3", dueIn(3)),
                           makeTask("in10", dueIn(10)),
                           makeTask("a1", inProject("A")),
                           makeTask("a1sub", inProject("A", "a1")),
                           makeTask("b1", inProject("B")),
                       })),
                       completedTasksProvider.overrideWithValue(CompletedState::data({
                           makeTask("doneA", inProject("A", nullptr, true)),
                           makeTask("doneAsub", inProject("A", "a1", true)),
                           makeTask("doneC", inProject("C", nullptr, true)),
                       })),
                       notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({
                           makeNote("inbox", nullptr, nullptr),
                           makeNote("inA", "A", nullptr),
                           makeNote("inX", nullptr, "X"),
                           makeNote("archivedA", "A", nullptr, true),
                       })),
                       habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({
                           makeHabit(true),
                           makeHabit(false),
                           makeHabit(std::nullopt),
                           makeHabit(true, true),
                       })),
                       activePeopleProvider.overrideWithValue(
                           {makePerson("O"), makePerson("O"), makePerson(nullptr)}),
                       journalDaysProvider.overrideWithValue(
                           {journalDay(-3), journalDay(0), journalDay(-1), journalDay(-2), journalDay(-5)}),
                       outboxQueueSourceProvider.overrideWithValue(m_queue),
                       archivedProjectIdsProvider.overrideWithValue({}),
                       todayAnchorProvider.overrideWithValue(kToday)})
    {
        setTaskDayTimeZone({});
        m_queue->queue = operations(2);
    }
    ~TaskCountProvidersTest() override { m_container.dispose(); }

    // Members are built in this order, whatever the initializer list says: the clock needs the
    // scheduler, and the container needs both the scheduler and the queue that one of its
    // overrides hands out. Moving m_container above m_queue would pass it a pointer not yet
    // constructed.
    VirtualScheduler m_scheduler;
    AppClock::Override m_clock;
    std::shared_ptr<FakeQueue> m_queue = std::make_shared<FakeQueue>();
    ProviderContainer m_container;
};

TEST_F(TaskCountProvidersTest, CountsOfEachSource)
{
    // The queue's first copy reaches the count through a microtask, so the count is watched and
    // the microtasks run before anything is read. The handle stays in scope to keep that
    // subscription open until the reads below.
    auto queued = m_container.watch(queuedOperationCountProvider);
    m_scheduler.runMicrotasks();
    struct Case {
        const char *name;
        const Provider<int> &provider;
        int expected;
    };
    // The inbox has 6: the five dated tasks have no project, and one note is filed nowhere. The
    // next 7 days take in today, tomorrow and in3, but neither the overdue task nor in10. The
    // streak covers offsets 0 to -3 and stops at the missing -4, so the entry at -5 adds nothing.
    const Case cases[] = {
        {"today, with overdue", todayCountProvider, 2},
        {"tomorrow", tomorrowCountProvider, 1},
        {"overdue", overdueCountProvider, 1},
        {"next 7 days, today included", next7DaysCountProvider, 3},
        {"inbox tasks and inbox notes", inboxCountProvider, 6},
        {"active notes", notesCountProvider, 3},
        {"active people", peopleCountProvider, 3},
        {"queued operations", queuedOperationCountProvider, 2},
        {"active habits completed this period", completedTodayCountProvider, 1},
        {"journal streak from today", journalStreakProvider, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_container.read(c.provider), c.expected) << c.name;

    struct MapCase {
        const char *name;
        const Provider<CountsById> &provider;
        CountsById expected;
    };
    // These two providers yield a wrapper around the map, so they are compared apart from the
    // table of plain maps. Project A has one open task here because a1sub has a parent and is left
    // out.
    EXPECT_EQ(m_container.read(projectTaskCountsProvider), (TaskCountByProject{{{"A", 1}, {"B", 1}}}))
        << "open top-level tasks per project";
    EXPECT_EQ(m_container.read(_completedProjectTallyProvider), (TaskCountByProject{{{"A", 1}, {"C", 1}}}))
        << "completed top-level tasks per project";
    const MapCase maps[] = {
        {"active notes per project", projectNoteCountsProvider, {{"A", 1}}},
        {"active notes per area", areaNoteCountsProvider, {{"X", 1}}},
        {"people per organisation", peopleCountByOrganizationProvider, {{"O", 2}}},
    };
    for (const auto &c : maps)
        EXPECT_EQ(m_container.read(c.provider), c.expected) << c.name;
    // Each pair is completed, then total, with subtasks left out of both. A has doneA and a1,
    // giving 1 of 2; B has only an open task, 0 of 1; C has only a completed one, 1 of 1. A
    // project known from either list gets an entry.
    const std::map<QString, TaskCounts> progress{{"A", {1, 2}}, {"B", {0, 1}}, {"C", {1, 1}}};
    EXPECT_EQ(m_container.read(projectTaskProgressProvider), progress);
}

TEST(JournalStreak, CountsBackFromTodayOrYesterday)
{
    struct Case {
        const char *name;
        std::vector<JournalDay> days;
        int expected;
    };
    // The run may start today or yesterday, so a day not yet written does not break it. The days
    // need not be sorted: offsets -3, -1, 0, -2 still give 4. A day whose note holds only white
    // space counts as missing, so the blank entry today leaves a run of 1 from yesterday.
    const std::vector<Case> cases = {
        {"no entries", {}, 0},
        {"neither today nor yesterday", {journalDay(-2), journalDay(-3)}, 0},
        {"a run ending yesterday", {journalDay(-1), journalDay(-2)}, 2},
        {"today after a three-day run", {journalDay(-3), journalDay(-1), journalDay(0), journalDay(-2)}, 4},
        {"a blank entry today does not count", {journalDay(0, "  \n"), journalDay(-1)}, 1},
        {"a gap ends the run", {journalDay(0), journalDay(-2)}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(journalStreak(c.days, kToday), c.expected) << c.name;
}

TEST_F(TaskCountProvidersTest, OverdueCountWatchersIgnoreUnrelatedEdits)
{
    int builds = 0;
    // Stands in for a widget: its builder runs again only when the count it watches reports a
    // different value, so the number of builds shows which task changes get through.
    const Provider<int> badge(QStringLiteral("badge"), [&builds](Ref &ref) {
        ++builds;
        return ref.watch(overdueCountProvider);
    });
    auto watch = m_container.watch(badge);
    ASSERT_EQ(builds, 1);
    auto &tasks = m_container.notifier(tasksProvider);
    auto list = *tasks.state().valueOrNull();
    // Index 1 is the fixture's overdue task. Replacing the pointer in the copied list leaves the
    // task held by the container untouched, so setTasks sees a real difference between old and
    // new.
    list[1] = makeTask("overdue", dueIn(-2, "renamed"));
    tasks.setTasks(list);
    EXPECT_EQ(builds, 1) << "a renamed overdue task leaves the count alone";
    list.push_back(makeTask("overdue2", dueIn(-4)));
    tasks.setTasks(list);
    // Checked before the value is read, so the rebuild has to come from setTasks itself and not
    // from a later read.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(watch.read(), 2);
}

TEST_F(TaskCountProvidersTest, PendingOperationsFollowTheQueue)
{
    std::vector<std::size_t> seen;
    auto subscription = m_container.listen(pendingOperationsStreamProvider,
                                           [&seen](const auto &, const AsyncValue<QueuedOperations> &next) {
                                               // States without a value, such as loading, are
                                               // skipped; only delivered queues are recorded.
                                               if (const auto *queue = next.valueOrNull())
                                                   seen.push_back(queue->size());
                                           });
    // The stored queue still has 2 operations. If that copy were sent after this change, the list
    // would read 5, 2, 1 and watchers would go back to an outdated queue.
    m_queue->stream.add(operations(5)); // before the current copy goes out
    m_scheduler.runMicrotasks();
    m_queue->stream.add(operations(1));
    EXPECT_EQ(seen, (std::vector<std::size_t>{5, 1}))
        << "a change that came first is not followed by a stale copy";

    subscription.close();
    // The provider lets go of the stream in a microtask after its last listener closes, not during
    // close() itself.
    m_scheduler.runMicrotasks();
    EXPECT_EQ(m_queue->stream.listenerCount(), 0u) << "disposal leaves the queue";

    seen.clear();
    // Listening again starts over: the stored queue of 2 comes first, since the earlier 5 and 1
    // went through the stream and never changed it.
    subscription = m_container.listen(pendingOperationsStreamProvider,
                                      [&seen](const auto &, const AsyncValue<QueuedOperations> &next) {
                                          if (const auto *queue = next.valueOrNull())
                                              seen.push_back(queue->size());
                                      });
    m_scheduler.runMicrotasks();
    m_queue->stream.add(operations(3));
    EXPECT_EQ(seen, (std::vector<std::size_t>{2, 3})) << "the current copy first, then changes";
}

// The steps build on one another, as all of them edit the same list, so their order matters. The
// counts stay watched throughout and must end up as a fresh count of the list would, whichever
// kind of change came in between.
TEST_F(TaskCountProvidersTest, ProjectCountsFollowEveryKindOfChangeToTheTasks)
{
    constexpr int kManyTasks = 40000;
    auto counts = m_container.watch(projectTaskCountsProvider);
    DecodedList<Task> tasks = m_container.read(tasksProvider).value();
    // Puts an edited copy in place of the task with this id. The old object may still be
    // referenced by the list the container holds, so editing it in place would change the old
    // state as well.
    const auto replace = [&tasks](const char *id, std::function<void(Task &)> edit) {
        for (auto &task : tasks) {
            if (task->id == QLatin1String(id)) {
                Task changed = *task;
                edit(changed);
                task = std::make_shared<const Task>(std::move(changed));
            }
        }
    };
    struct Step {
        const char *name;
        std::function<void()> change;
        CountsById expected;
    };
    // After the first steps b1 and a1sub are the open top-level tasks of A, while a1 is completed
    // and stays out. That is the base of 2 that the later steps return to.
    const Step steps[] = {
        {"a task moved to another project", [&] { replace("b1", inProject("A")); }, {{"A", 2}}},
        {"one completed", [&] { replace("a1", inProject("A", nullptr, true)); }, {{"A", 1}}},
        {"one created at the front",
         [&] { tasks.insert(tasks.begin(), makeTask("c1", inProject("C"))); },
         {{"A", 1}, {"C", 1}}},
        {"a subtask made top level",
         [&] { replace("a1sub", [](Task &t) { t.parentId.reset(); }); },
         {{"A", 2}, {"C", 1}}},
        {"one deleted",
         [&] { std::erase_if(tasks, [](const TaskRef &t) { return t->id == "c1"; }); },
         {{"A", 2}}},
        {"every task read again as new objects",
         [&] {
             // Every pointer changes while the contents stay equal, so a count that relies on
             // object identity alone to spot changes must still come out the same.
             for (auto &task : tasks)
                 task = std::make_shared<const Task>(*task);
         },
         {{"A", 2}}},
        // Tasks read one by one hold a copy of their project's identifier each, not one shared copy.
        {"many tasks each with its own copy of its project",
         [&] {
             // The text behind qPrintable lives until the end of this full expression, which is
             // enough because makeTask copies it into the id.
             for (int n = 0; n < kManyTasks; ++n)
                 tasks.push_back(makeTask(qPrintable(QStringLiteral("m%1").arg(n)),
                                          [](Task &t) { t.projectId = QString::fromLatin1("A"); }));
         },
         {{"A", 2 + kManyTasks}}},
        {"half of those deleted",
         [&] {
             // Removes the even numbers from 0 to 39998, which leaves 20000 of the added tasks and
             // a count of 20002. No other id in the list starts with m.
             std::erase_if(tasks, [](const TaskRef &t) {
                 return t->id.startsWith(u'm') && t->id.mid(1).toInt() % 2 == 0;
             });
         },
         {{"A", 2 + kManyTasks / 2}}},
        {"the rest deleted",
         [&] { std::erase_if(tasks, [](const TaskRef &t) { return t->id.startsWith(u'm'); }); },
         {{"A", 2}}},
        {"a project's last task moved out of projects",
         [&] {
             // Afterwards A has no open top-level task, and the expected map has no entry for it
             // at all instead of a zero.
             replace("b1", [](Task &t) { t.projectId.reset(); });
             replace("a1sub", [](Task &t) { t.projectId = QStringLiteral("B"); });
         },
         {{"B", 1}}},
        {"all deleted", [&] { tasks.clear(); }, {}},
    };
    for (const Step &step : steps) {
        step.change();
        m_container.notifier(tasksProvider).setTasks(tasks);
        EXPECT_EQ(m_container.read(projectTaskCountsProvider).counts, step.expected) << step.name;
    }
}

} // namespace
} // namespace quellory::testing

namespace quellory {
namespace {

// Without a daily date the field stays empty, and the note is then grouped by its creation time.
std::shared_ptr<const Note> journalNote(const char *id, DateTime createdAt, std::optional<DateTime> dailyDate = {})
{
    auto note = std::make_shared<Note>();
    note->id = QString::fromLatin1(id);
    note->createdAt = createdAt;
    note->dailyNoteDate = dailyDate;
    return note;
}

QStringList idsOf(const JournalDay &day)
{
    QStringList ids;
    for (const auto &note : day.notes)
        ids << note->id;
    return ids;
}

// Days in the order they first occur; a daily note under its own date whatever its creation day; a
// plain note under the local day it was created on.
TEST(JournalDays, GroupTheNotesByTheirDayInListOrder)
{
    // The first note was created on 30 April but belongs to 1 May, so 1 May comes first and
    // may1-late joins it although apr30 lies between them. The last was created on 2 May, yet goes
    // under 29 April, so no group for 2 May appears.
    const auto days = groupJournalDays({
        journalNote("may1-daily", DateTime::local(2026, 4, 30, 23, 50), DateTime::local(2026, 5, 1)),
        journalNote("apr30", DateTime::local(2026, 4, 30, 9, 0)),
        journalNote("may1-late", DateTime::local(2026, 5, 1, 23, 59)),
        journalNote("apr29-daily", DateTime::local(2026, 5, 2, 8, 0), DateTime::local(2026, 4, 29)),
    });
    // Stops the test here if a group is missing, because the checks below index the first three.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].day, QDate(2026, 5, 1));
    EXPECT_EQ(idsOf(days[0]), (QStringList{"may1-daily", "may1-late"}));
    EXPECT_EQ(days[1].day, QDate(2026, 4, 30));
    EXPECT_EQ(idsOf(days[1]), QStringList{"apr30"});
    EXPECT_EQ(days[2].day, QDate(2026, 4, 29));
    EXPECT_TRUE(groupJournalDays({}).empty());
}

// The Inbox's notes are the active notes filed nowhere, leaving out the daily notes (the journal's)
// and the scratch pad.
TEST(InboxNotes, AreTheUnfiledNotesWithoutDailyNotesAndTheScratchPad)
{
    // The shape is a plain function pointer, so the lambdas passed in can't capture anything.
    const auto note = [](const char *id, void (*shape)(Note &)) {
        auto made = std::make_shared<Note>();
        made->id = QString::fromLatin1(id);
        shape(*made);
        return std::shared_ptr<const Note>(std::move(made));
    };
    VirtualScheduler scheduler;
    ProviderContainer container(
        scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({
                       note("loose", [](Note &) {}),
                       note("filed", [](Note &n) { n.areaId = QStringLiteral("home"); }),
                       note("day",
                            [](Note &n) {
                                n.isDailyNote = true;
                                n.dailyNoteDate = DateTime::local(2026, 5, 1);
                            }),
                       note("pad", [](Note &n) { n.isScratchPad = true; }),
                       note("archived", [](Note &n) { n.archivedAt = DateTime::utc(2026, 1, 1); }),
                   }))});
    QStringList ids;
    for (const auto &listed : container.read(inboxNotesProvider).notes)
        ids << listed->id;
    // Each of the other four notes breaks one condition: it has an area, is a daily note, is the
    // scratch pad, or is archived.
    EXPECT_EQ(ids, QStringList{"loose"});
    container.dispose();
}

} // namespace
} // namespace quellory
