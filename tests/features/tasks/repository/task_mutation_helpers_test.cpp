/*
 * Exercises the helpers that surround task writes: editing a loaded list, refetching counts,
 * waiting on a pending completion, finding queued writes and refreshing after a conflict. The list
 * and count tests go through a ProviderContainer, listen to a provider and read the helper's
 * effect back from its state or from the transport's request log. The other tests call a helper
 * directly and, where it is a coroutine, run it to its end.
 */
#include "features/tasks/repository/task_mutation_helpers.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include "core/sync/outbox/queued_operation.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {
namespace {

// Hands out a null descriptor, so the notifier's options have a provider to name while there is
// nothing to load from.
const Provider<std::shared_ptr<const CollectionDescriptor<Task>>> noTaskSource(
    QStringLiteral("noTaskSource"), [](Ref &) { return std::shared_ptr<const CollectionDescriptor<Task>>(); });

// A task list without a collection behind it: it starts loaded and empty.
class TaskList final : public CacheBackedNotifier<Task> {
public:
    TaskList() : CacheBackedNotifier<Task>(Options{QStringLiteral("TaskList"), noTaskSource}) {}
};
const NotifierProvider<TaskList> taskListProvider(QStringLiteral("taskListProvider"),
                                                  [] { return std::make_unique<TaskList>(); });

// Keeps list order and duplicates, so a comparison checks both and not just membership.
QStringList idsOf(const DecodedList<Task> &list)
{
    QStringList ids;
    for (const auto &task : list)
        ids << task->id;
    return ids;
}

// Goes through the JSON decoder, so the required fields are filled from the fixture's row and a
// test has to choose just the id.
Task task(const std::string &id)
{
    return fromJson<Task>(taskRow(id));
}

TEST(TaskListEdits, RemoveAndAppendKeepTheRest)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    // Held in a variable so that the provider keeps a listener until the test ends.
    auto subscription = container.listen(taskListProvider, [](const auto &, const auto &) {});
    auto &list = container.notifier(taskListProvider);
    appendTask(list, task("a"));
    EXPECT_EQ(idsOf(list.state().value()), QStringList{"a"}) << "an empty list takes the task alone";
    // The second "a" is not merged with the first: appending b, a, c to a list holding a gives a,
    // b, a, c.
    for (const char *id : {"b", "a", "c"})
        appendTask(list, task(id));
    EXPECT_EQ(idsOf(list.state().value()), (QStringList{"a", "b", "a", "c"}));
    removeTaskWhere(list, "a");
    EXPECT_EQ(idsOf(list.state().value()), (QStringList{"b", "c"})) << "every task of the id goes";
    // An id that matches nothing leaves the list as it was.
    removeTaskWhere(list, "missing");
    EXPECT_EQ(idsOf(list.state().value()), (QStringList{"b", "c"}));
}

class CountInvalidation : public TaskRepositoryTest {
protected:
    CountInvalidation()
    {
        // Set with on, not once, because the cases below fetch these paths again and again.
        m_transport->on(HttpMethod::get, "/tasks/count", FakeTransport::Answer::json(Json{{"completed", 0}, {"total", 1}}));
        m_transport->on(HttpMethod::get, "/tasks/counts/projects", FakeTransport::Answer::json(Json::object()));
    }

    // Requests of each count kind: by project, by parent, all projects.
    std::array<std::size_t, 3> counted() const
    {
        // Sorted by path first, then by the name of the first query entry, so a request to another
        // path must carry at least one entry. The numbers run over the transport's whole life;
        // callers compare two snapshots.
        std::array<std::size_t, 3> counts{};
        for (const auto &request : m_transport->requests()) {
            if (request.path == "/tasks/counts/projects")
                ++counts[2];
            else if (request.query.entries().front().first == "project_id")
                ++counts[0];
            else
                ++counts[1];
        }
        return counts;
    }

    // Alternates microtasks and Qt events for 50 ms of real time, not scheduler time. The wait is
    // not cut short when a request arrives, which gives an unwanted refetch the chance to show up
    // where a case expects zero.
    void settle()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 50) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
};

TEST_F(CountInvalidation, TouchesOnlyTheNamedCounts)
{
    struct Case {
        const char *name;
        std::optional<QString> parent;
        std::optional<QString> project;
        std::optional<QString> goal;
        // Extra requests in the order of counted(): by project, by parent, all projects.
        std::array<std::size_t, 3> refetched;
        QStringList goals;
    };
    // A project touches two counts, its own and the one over all projects, hence 1, 0, 1 for
    // "project". A parent touches one, and a goal sends no count request but reaches the goal
    // invalidation.
    const std::vector<Case> cases = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, {0, 0, 0}, {}},
        {"project", std::nullopt, QStringLiteral("p1"), std::nullopt, {1, 0, 1}, {}},
        {"parent", QStringLiteral("t9"), std::nullopt, std::nullopt, {0, 1, 0}, {}},
        {"goal only", std::nullopt, std::nullopt, QStringLiteral("g1"), {0, 0, 0}, {"g1"}},
        {"all", QStringLiteral("t9"), QStringLiteral("p1"), QStringLiteral("g1"), {1, 1, 1}, {"g1"}},
    };
    // The provider override takes a shared pointer, while the fixture's own repository is held by
    // a unique one.
    auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList goals;
        // A new container per case starts without loaded counts. The goal override records ids in
        // place of invalidating anything.
        ProviderContainer container(
            m_scheduler, {taskRepositoryProvider.overrideWithValue(repository),
                          invalidateGoalTasksProvider.overrideWithValue([&goals](const QString &id) { goals << id; })});
        const auto ignore = [](const auto &, const auto &) {};
        auto byProject = container.listen(projectProgressCountsProvider("p1"), ignore);
        auto byParent = container.listen(parentTaskCountsProvider("t9"), ignore);
        auto all = container.listen(allProjectCountsProvider, ignore);
        // Lets the first loads finish, so that they fall into the "before" snapshot and are not
        // mistaken for refetches.
        settle();
        const auto before = counted();
        invalidateTaskCountProviders(container, c.parent, c.project, c.goal);
        settle();
        const auto after = counted();
        // The difference matters because the transport is shared by the cases and its request list
        // keeps growing.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(after[i] - before[i], c.refetched[i]) << i;
        EXPECT_EQ(goals, c.goals);
    }
}

TEST(PendingCompletion, AnswersTheTicket)
{
    // Without a ticket there is nothing to wait for, and the answer is true.
    EXPECT_TRUE(runToEnd(awaitPendingCompletion(std::nullopt)));
    for (const bool held : {true, false}) {
        Completer<bool> ticket;
        ticket.complete(held);
        EXPECT_EQ(runToEnd(awaitPendingCompletion(ticket.future())), held);
    }
    // A ticket that ends in an error counts as not held: the helper answers false and does not
    // rethrow.
    Completer<bool> failed;
    failed.completeError(std::make_exception_ptr(ApiError(QStringLiteral("gone"))));
    EXPECT_FALSE(runToEnd(awaitPendingCompletion(failed.future())));

    Completer<bool> later;
    // Called while the ticket is still open, so this covers the path where the answer comes after
    // the wait has begun.
    auto waiting = awaitPendingCompletion(later.future());
    later.complete(true);
    EXPECT_TRUE(runToEnd(std::move(waiting)));
}

TEST(QueuedWrites, MatchTheTaskInTheEndpoint)
{
    const auto op = [](const char *endpoint) {
        QueuedOperation operation;
        operation.endpoint = QString::fromLatin1(endpoint);
        return operation;
    };
    // The id may stand in the path or in the query, and the endpoint need not be a task's: t2 is
    // found in the notes operation.
    const std::vector<QueuedOperation> queue = {op("/tasks/t1/complete"), op("/notes/n1?x=t2")};
    for (const auto &[id, expected] : std::vector<std::pair<QString, bool>>{{"t1", true}, {"t2", true}, {"t3", false}})
        EXPECT_EQ(hasQueuedWriteFor(queue, id), expected) << id.toStdString();
    EXPECT_FALSE(hasQueuedWriteFor(std::vector<QueuedOperation>{}, "t1"));
}

TEST_F(TaskRepositoryTest, ConflictRefreshPlacesTheFetchedTask)
{
    auto repository = std::make_shared<TaskRepository>(TaskRepositoryParts{m_client, m_cache.get(), {}});
    std::vector<std::pair<QString, bool>> placed;
    // Records what the helper passes on; the flag given to the refresh must arrive unchanged.
    const TaskListPlacement place = [&placed](const Task &task, bool wasCompleted) {
        placed.emplace_back(task.id, wasCompleted);
    };
    answer(HttpMethod::get, "/tasks/t1", taskRow("t1"));
    runToEnd(refreshTaskAfterConflict(repository, place, "t1", true));
    EXPECT_EQ(placed, (std::vector<std::pair<QString, bool>>{{"t1", true}}));

    // Captures from here on, so the successful refresh above cannot add to the line count.
    LogCapture log;
    answer(HttpMethod::get, "/tasks/t1", Json{{"message", "Not here."}}, 404);
    // A failed fetch ends the refresh quietly: no exception leaves it, nothing is placed, and one
    // log line tells of it.
    runToEnd(refreshTaskAfterConflict(repository, place, "t1", false));
    EXPECT_EQ(placed.size(), 1u);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("[TaskMutations] Post-conflict refresh failed: ")) << log.lines()[0].toStdString();

    // The fetcher is a callable bound to the repository that turns an id into a task.
    answer(HttpMethod::get, "/tasks/t2", taskRow("t2"));
    EXPECT_EQ(runToEnd(reminderCheckTaskFetcher(repository)("t2")).id, "t2");
}

} // namespace
} // namespace quellory::testing
