/*
 * Checks the providers behind a task's detail view: finding a task in the loaded lists, fetching
 * its full body, embedded tasks, subtask flags, lists and progress, and the name of its parent. A
 * test describes what is loaded, and the fixture builds a container whose collections, completed
 * lists and service answers come from that description. Providers are then held open, lists
 * changed through their notifiers, and asynchronous results awaited by pumping both the Qt event
 * loop and the virtual scheduler. A fake transport and a read counter show how often the service
 * was asked.
 */
#include "features/tasks/public/task_detail_providers.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/detail_seams.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>

namespace quellory::testing {
namespace {

using TasksState = AsyncValue<DecodedList<Task>>;

const QDate kToday(2026, 5, 20);

// The title equals the id unless edited, which the lookup tests rely on. Version 2 matches the
// version in the rows the fake service sends.
TaskRef makeTask(const char *id, std::function<void(Task &)> edit = {})
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.title = t.id;
    t.version = 2;
    t.createdAt = DateTime::utc(2026, 1, 1);
    if (edit)
        edit(t);
    return std::make_shared<const Task>(std::move(t));
}
auto childOf(const char *parent)
{
    return [parent](Task &t) { t.parentId = QString::fromLatin1(parent); };
}
// Completed at noon UTC of the day; a null parent leaves the task at top level.
auto doneOn(QDate day, const char *parent = nullptr)
{
    return [day, parent](Task &t) {
        t.completedAt = DateTime::utc(day.year(), day.month(), day.day(), 12);
        if (parent)
            t.parentId = QString::fromLatin1(parent);
    };
}

// The anchor the Completed screen stores for a chosen day.
DateTime anchorFor(QDate day)
{
    // Asks a throwaway container for the value instead of computing it here, so the key used for
    // an override is the same as the one the real container arrives at. A different key would
    // leave the override unused.
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    container.notifier(completedAnchorProvider).setDay(day);
    return *container.read(completedAnchorProvider);
}

// A parent missing from the map stands for a failed request. As this is a coroutine, the exception
// ends up in the returned task and is seen by whoever awaits it, not at the call.
QCoro::Task<TaskCounts> serviceCounts(std::map<QString, TaskCounts> counts, QString parentId)
{
    const auto found = counts.find(parentId);
    if (found == counts.end())
        throw std::runtime_error("offline");
    co_return found->second;
}

// What is loaded where when the container starts.
struct Loaded {
    DecodedList<Task> open;
    DecodedList<Task> completed;
    // Keyed by the chosen day; start() turns each day into the anchor that the history provider
    // takes as its key.
    std::map<QDate, DecodedList<Task>> histories;
    std::map<CompletedScope, DecodedList<Task>> scoped;
    std::map<QString, TaskCounts> serviceCounts;
    DecodedList<Note> notes;
    // Notes the service has besides the listed ones, read one at a time.
    std::map<QString, Note> unlisted;
};

QCoro::Task<std::optional<Note>> readUnlisted(std::map<QString, Note> notes, std::shared_ptr<int> reads,
                                              QString id)
{
    // Counted before the lookup, so reading an unknown note counts as a read too.
    ++*reads;
    const auto found = notes.find(id);
    if (found == notes.end())
        co_return std::nullopt;
    Note note = found->second;
    co_return note;
}

class TaskDetailTest : public ::testing::Test {
protected:
    // Tests that need data call start() again, which first closes this empty container.
    TaskDetailTest() { start({}); }
    ~TaskDetailTest() override { stop(); }

    void stop()
    {
        // The subscriptions point into the container, so they go before it is disposed. On the
        // first start there is no container yet, hence the check.
        m_subscriptions.clear();
        if (m_container)
            m_container->dispose();
    }

    void start(Loaded loaded)
    {
        stop();
        TaskRepositoryParts parts;
        // The client takes the transport that is current at this moment. A test that replaces
        // m_transport has to do so before calling start(), while a new handler on the same
        // transport works at any time.
        parts.client =
            std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        std::vector<Override> overrides{
            tasksProvider.overrideWithValue(TasksState::data(loaded.open)),
            completedTasksProvider.overrideWithValue(CompletedState::data(loaded.completed)),
            notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(loaded.notes)),
            archivedProjectIdsProvider.overrideWithValue({}),
            todayAnchorProvider.overrideWithValue(kToday),
            taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepository>(parts)),
            parentTaskCountsProvider.overrideWith([counts = loaded.serviceCounts](Ref, QString parentId) {
                return serviceCounts(counts, std::move(parentId));
            }),
            readNoteProvider.overrideWithValue(
                ReadNote([notes = loaded.unlisted, reads = m_noteReads](QString id) {
                    return readUnlisted(notes, reads, std::move(id));
                })),
        };
        // Being overridden here does not make a history or a scoped list count as loaded. Lookups
        // take them in only once openHistory() or pageScope() has made them current.
        for (const auto &[day, tasks] : loaded.histories)
            overrides.push_back(
                completedHistoryProvider(anchorFor(day)).overrideWithValue(CompletedState::data(tasks)));
        for (const auto &[scope, tasks] : loaded.scoped)
            overrides.push_back(
                scopedCompletedProvider(scope).overrideWithValue(CompletedState::data(tasks)));
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    }

    template <class P> void hold(const P &provider)
    {
        // Watch handles differ in type from provider to provider. A shared pointer to void still
        // destroys the real type, so they can share one vector and stay open until stop().
        m_subscriptions.push_back(
            std::make_shared<decltype(m_container->watch(provider))>(m_container->watch(provider)));
    }

    // Opens the Completed screen's history of `day`.
    void openHistory(QDate day)
    {
        // The anchor is held before it is set, so the chosen day has a watcher from the start.
        // Calling this again adds to the held histories and closes none of them.
        hold(completedAnchorProvider);
        m_container->notifier(completedAnchorProvider).setDay(day);
        hold(completedHistoryProvider(anchorFor(day)));
    }
    // A view's scoped list asks for older pages, which marks its scope as paged.
    void pageScope(const CompletedScope &scope)
    {
        hold(scopedCompletedProvider(scope));
        hold(pagedCompletedScopesProvider);
        m_container->notifier(pagedCompletedScopesProvider).add(scope);
    }

    void settle(const std::function<bool()> &done)
    {
        // Measures real time, since the virtual clock does not move by itself. After a second the
        // loop gives up without failing, so callers have to check the result afterwards.
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 1000) {
            // Both are needed: replies may arrive through Qt events, while providers pass their
            // changes on in microtasks. The last run after the loop delivers what the final event
            // set off.
            QCoreApplication::processEvents();
            m_scheduler.runMicrotasks();
        }
        m_scheduler.runMicrotasks();
    }

    // Watches the detail of `id` until it settles; the watch ends afterwards (the detail is closed).
    AsyncValue<std::optional<Task>> openDetail(const QString &id)
    {
        auto watch = m_container->watch(taskDetailByIdProvider(id));
        settle([&] { return !m_container->read(taskDetailByIdProvider(id)).isLoading(); });
        // Read while the watch is still open. Closing it and running the microtasks then lets the
        // detail be dropped, so the next call is a true reopening and not a look at a provider
        // still alive.
        auto value = m_container->read(taskDetailByIdProvider(id));
        watch.close();
        m_scheduler.runMicrotasks();
        return value;
    }

    QString titleOf(const QString &id)
    {
        const TaskRef task = m_container->read(taskByIdProvider(id));
        return task ? task->title : QStringLiteral("<none>");
    }

    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<int> m_noteReads = std::make_shared<int>(0);
    std::unique_ptr<ProviderContainer> m_container;
    // Declared after the container so that it is also destroyed before it.
    std::vector<std::shared_ptr<void>> m_subscriptions;
};

TEST_F(TaskDetailTest, TaskByIdLooksInEveryLoadedList)
{
    const QDate older = kToday.addDays(-30);
    // The ids tell the lists apart: open, recent, old and scoped each live in a different one,
    // except that recent is also in the history for yesterday.
    start({.open = {makeTask("open")},
           .completed = {makeTask("recent", doneOn(kToday))},
           .histories = {{older, {makeTask("old", doneOn(older.addDays(-2)))}},
                         {kToday.addDays(-1), {makeTask("recent", doneOn(kToday))}}},
           .scoped = {{CompletedScope::project("p"), {makeTask("scoped", doneOn(older))}}}});

    const auto expectFound = [this](std::map<QString, bool> expected, const char *when) {
        for (const auto &[id, found] : expected)
            EXPECT_EQ(titleOf(id), found ? id : QStringLiteral("<none>")) << when << ": " << id.toStdString();
    };
    // Both lookups are built and held while their lists are closed, so the later checks show that
    // living lookups follow the opening of a list, not just that a new one finds it.
    hold(taskByIdProvider(QStringLiteral("old")));
    hold(taskByIdProvider(QStringLiteral("scoped")));
    expectFound({{"open", true}, {"recent", true}, {"old", false}, {"scoped", false}, {"missing", false}},
                "nothing older open");

    openHistory(older);
    pageScope(CompletedScope::project(QStringLiteral("p")));
    expectFound({{"old", true}, {"scoped", true}, {"missing", false}}, "history and scope open");

    // The older history is still held at this point, yet its task is no longer found: the lookup
    // goes by the anchor, not by which histories happen to be alive.
    openHistory(kToday.addDays(-1));
    expectFound({{"old", false}, {"recent", true}}, "the anchor moved to a newer day");
    openHistory(older);
    expectFound({{"old", true}}, "back to the older day");
}

TEST_F(TaskDetailTest, DetailFetchesTheFullBodyOncePerVersion)
{
    // The service keeps sending version 2 and its own title in all steps. In the last step the
    // loaded task has version 3 and the title Edited, so seeing those with the service's body
    // proves that only the body is taken over.
    const Json fullRow{{"id", "t1"},
                       {"title", "Server title"},
                       {"description", "Full body"},
                       {"description_delta", "[{\"insert\":\"Full body\\n\"}]"},
                       {"created_at", "2026-01-02T03:04:05.000Z"},
                       {"updated_at", "2026-01-02T03:04:05.000Z"},
                       {"version", 2}};
    m_transport->setHandler([&](const RequestOptions &) { return FakeTransport::Answer::json(fullRow); });
    const auto fetches = [this] {
        return m_transport->requestCount(HttpMethod::get, QStringLiteral("/tasks/t1"));
    };
    // The loaded task has a plain description but no delta, and that missing delta is what calls
    // for the fetch.
    start({.open = {makeTask("t1", [](Task &t) { t.description = QStringLiteral("Full"); })}});

    struct Step {
        const char *name;
        std::function<void()> before;
        std::size_t fetchesAfter;
        qint64 version;
    };
    const std::vector<Step> steps = {
        {"first open fetches", [] {}, 1, 2},
        {"reopening the same version uses the saved body", [] {}, 1, 2},
        {"a new version fetches again",
         [this] {
             // Replaces the whole open list. The higher version makes the saved body outdated, so
             // the count of fetches goes from 1 to 2.
             m_container->notifier(tasksProvider).setTasks({makeTask("t1", [](Task &t) {
                 t.version = 3;
                 t.title = QStringLiteral("Edited");
             })});
         },
         2, 3},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        const auto detail = openDetail(QStringLiteral("t1"));
        // An assertion, because the next statement dereferences the value.
        ASSERT_TRUE(detail.hasValue() && detail.value());
        const Task &task = *detail.value();
        EXPECT_EQ(fetches(), step.fetchesAfter);
        EXPECT_EQ(task.description, QStringLiteral("Full body"));
        EXPECT_TRUE(task.extras->descriptionDelta.has_value());
        EXPECT_EQ(task.version, step.version) << "fields other than the body stay as loaded";
        EXPECT_NE(task.title, QStringLiteral("Server title"));
    }
}

TEST_F(TaskDetailTest, DetailOfTasksWithBodyMissingOrFailing)
{
    struct Case {
        const char *name;
        DecodedList<Task> open;
        int status;
        std::size_t fetches;
        bool error;
        std::optional<QString> description;
        bool logged;
    };
    // A failure is treated by what is already loaded: with nothing loaded, 500 becomes the error
    // and 404 becomes no task, whereas a loaded task is shown as it is and the failure only
    // logged. The reply has the same body for every status, so a description of Fetched would
    // betray a status that was ignored.
    const std::vector<Case> cases = {
        {"a loaded rich body is used as is",
         {makeTask("t1",
                   [](Task &t) {
                       t.description = QStringLiteral("Own");
                       t.extras.edit().descriptionDelta = QStringLiteral("[]");
                   })},
         200,
         0,
         false,
         QStringLiteral("Own"),
         false},
        {"a task loaded nowhere is fetched", {}, 200, 1, false, QStringLiteral("Fetched"), false},
        {"a failed fetch of an unloaded task is the error", {}, 500, 1, true, std::nullopt, false},
        {"a task the service does not know is none", {}, 404, 1, false, std::nullopt, false},
        {"a failed hydration shows the loaded task",
         {makeTask("t1", [](Task &t) { t.description = QStringLiteral("Short"); })},
         500,
         1,
         false,
         QStringLiteral("Short"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport for each case starts the request count at zero, and it has to be in
        // place before start() hands it to the client.
        m_transport = std::make_shared<FakeTransport>();
        m_transport->setHandler([status = c.status](const RequestOptions &) {
            return FakeTransport::Answer::json({{"id", "t1"},
                                                {"title", "t1"},
                                                {"description", "Fetched"},
                                                {"created_at", "2026-01-02T03:04:05.000Z"},
                                                {"updated_at", "2026-01-02T03:04:05.000Z"},
                                                {"version", 2}},
                                               status);
        });
        start({.open = c.open});
        // Opened after start(), so it records only what opening the detail logs.
        LogCapture log;
        const auto detail = openDetail(QStringLiteral("t1"));
        EXPECT_EQ(m_transport->requests().size(), c.fetches);
        EXPECT_EQ(detail.hasError(), c.error);
        if (!c.error) {
            ASSERT_TRUE(detail.hasValue());
            EXPECT_EQ(detail.value().has_value(), c.description.has_value());
            if (detail.value())
                EXPECT_EQ(detail.value()->description, c.description);
        }
        EXPECT_EQ(log.contains(QStringLiteral("[TaskDetailById] Body hydration failed for t1: ")), c.logged);
    }
}

TEST_F(TaskDetailTest, AnEmbeddedTaskIsTheLoadedOneElseFetchedAndKeptForFiveMinutes)
{
    m_transport->setHandler([](const RequestOptions &options) {
        if (options.path.endsWith(QStringLiteral("/gone")))
            return FakeTransport::Answer::json({{"message", "not found"}}, 404);
        return FakeTransport::Answer::json({{"id", "t2"},
                                            {"title", "Fetched"},
                                            {"created_at", "2026-01-02T03:04:05.000Z"},
                                            {"updated_at", "2026-01-02T03:04:05.000Z"}});
    });
    start({.open = {makeTask("t1")}});
    // The value is copied out before the local watch ends, so on return nothing watches the
    // provider any more. Whether it still exists afterwards depends on the provider keeping itself
    // alive.
    const auto open = [&](const QString &id) {
        auto watch = m_container->watch(embeddedTaskProvider(id));
        settle([&] { return !m_container->read(embeddedTaskProvider(id)).isLoading(); });
        return m_container->read(embeddedTaskProvider(id));
    };

    const auto loaded = open(QStringLiteral("t1"));
    ASSERT_TRUE(loaded.hasValue() && loaded.value());
    EXPECT_EQ(loaded.value()->id, QStringLiteral("t1"));
    EXPECT_TRUE(m_transport->requests().empty());
    m_scheduler.runMicrotasks();
    // A task that was already loaded is not kept: it goes with the next microtasks, and a later
    // open can take it from the list again.
    EXPECT_FALSE(m_container->exists(embeddedTaskProvider(QStringLiteral("t1"))));

    // An unknown task is a value holding nothing, not an error.
    const auto missing = open(QStringLiteral("gone"));
    ASSERT_TRUE(missing.hasValue());
    EXPECT_FALSE(missing.value());

    const auto fetched = open(QStringLiteral("t2"));
    ASSERT_TRUE(fetched.hasValue() && fetched.value());
    EXPECT_EQ(fetched.value()->title, QStringLiteral("Fetched"));
    // One second short of the limit the fetched task must still be there; the next step moves the
    // clock by two seconds, to one second past it.
    m_scheduler.advance(kEmbeddedTaskKeptFor - std::chrono::seconds(1));
    EXPECT_TRUE(m_container->exists(embeddedTaskProvider(QStringLiteral("t2"))));
    m_scheduler.advance(std::chrono::seconds(2));
    EXPECT_FALSE(m_container->exists(embeddedTaskProvider(QStringLiteral("t2"))));
}

TEST_F(TaskDetailTest, SubtaskFlagsFollowEveryLoadedList)
{
    const QDate older = kToday.addDays(-30);
    start({.open = {makeTask("openParent"), makeTask("openChild", childOf("openParent")),
                    makeTask("doneParent"), makeTask("leaf")},
           .completed = {makeTask("doneChild", doneOn(kToday, "doneParent"))},
           .histories = {{older, {makeTask("oldChild", doneOn(older.addDays(-1), "historyParent"))}}}});
    openHistory(older);
    struct Case {
        const char *id;
        bool hasSubtasks;
    };
    // The flag goes by id: historyParent is not itself in any list, and its only child is in the
    // opened history. Being a child does not make a task a parent, so openChild is false.
    const Case cases[] = {
        {"openParent", true}, {"doneParent", true}, {"historyParent", true},
        {"leaf", false},      {"openChild", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_container->read(hasSubtasksProvider(QString::fromLatin1(c.id))), c.hasSubtasks) << c.id;
}

// The parents are kept from one change to the next; each change must leave them as a count of all
// lists from scratch would.
TEST_F(TaskDetailTest, SubtaskFlagsFollowChangesOfTheLists)
{
    const QDate older = kToday.addDays(-30);
    // These two objects are reused in the steps below, so an update sees unchanged tasks as the
    // same pointers next to the ones that were replaced.
    const TaskRef leaf = makeTask("leaf");
    const TaskRef parent = makeTask("parent");
    start({.open = {parent, makeTask("child", childOf("parent")), leaf},
           .completed = {makeTask("doneChild", doneOn(kToday, "doneParent"))},
           .histories = {{older, {makeTask("oldChild", doneOn(older.addDays(-1), "historyParent"))}}}});
    openHistory(older);
    // Held so that the steps exercise updates to a living result instead of building it anew at
    // each read.
    hold(parentTaskIdsProvider);
    const auto parents = [&] {
        QStringList ids = m_container->read(parentTaskIdsProvider).ids.values();
        // The ids come from a set, whose order is not fixed, so they are sorted before comparing.
        ids.sort();
        return ids;
    };
    EXPECT_EQ(parents(), (QStringList{"doneParent", "historyParent", "parent"}));

    struct Step {
        const char *name;
        DecodedList<Task> open;
        QStringList expected;
    };
    // A parent stays as long as one child is left in any list. With two children under leaf,
    // removing one keeps it; moving the other to doneParent drops leaf. Emptying the open list
    // keeps doneParent, as the completed child still counts for it.
    const std::vector<Step> steps = {
        {"the child moved to another parent",
         {parent, makeTask("child", childOf("leaf")), leaf},
         {"doneParent", "historyParent", "leaf"}},
        {"a second child of the same parent",
         {parent, makeTask("child", childOf("leaf")), makeTask("second", childOf("leaf")), leaf},
         {"doneParent", "historyParent", "leaf"}},
        {"one of two children removed",
         {parent, makeTask("second", childOf("leaf")), leaf},
         {"doneParent", "historyParent", "leaf"}},
        {"a parent also counted by the completed list",
         {parent, makeTask("second", childOf("doneParent")), leaf},
         {"doneParent", "historyParent"}},
        {"every open task gone", {}, {"doneParent", "historyParent"}},
    };
    for (const Step &step : steps) {
        m_container->notifier(tasksProvider).setTasks(step.open);
        EXPECT_EQ(parents(), step.expected) << step.name;
    }

    // Moves the anchor off the older day, so the child in that history no longer counts and
    // historyParent goes.
    m_container->notifier(completedAnchorProvider).setDay(kToday);
    EXPECT_EQ(parents(), QStringList{"doneParent"}) << "the history closed";
}

// The open tasks' parents are kept while no screen shows task rows; a change made meanwhile shows
// when a screen asks again.
TEST_F(TaskDetailTest, SubtaskFlagsReadAgainAfterChangesNoScreenWatched)
{
    start({.open = {makeTask("parent"), makeTask("child", childOf("parent"))}});
    const auto flagged = [&](const char *id) {
        return m_container->read(hasSubtasksProvider(QString::fromLatin1(id)));
    };
    EXPECT_TRUE(flagged("parent"));
    // Nothing is held in this test, so no watcher is there to take in the change, and the next
    // read has to notice it. The new parent, other, is not a loaded task.
    m_container->notifier(tasksProvider).setTasks({makeTask("parent"), makeTask("child", childOf("other"))});
    EXPECT_FALSE(flagged("parent"));
    EXPECT_TRUE(flagged("other"));
    m_container->notifier(tasksProvider).setTasks({makeTask("parent")});
    EXPECT_FALSE(flagged("other"));
}

TEST_F(TaskDetailTest, SubtaskListsJoinTheCollectionAndScopedLists)
{
    const CompletedScope scope = CompletedScope::project(QStringLiteral("p"));
    // Listed as b, a with sort orders 2 and 1, so the expected a, b shows that the order comes
    // from sortOrder and not from the list.
    start({.open = {makeTask("b",
                             [](Task &t) {
                                 t.parentId = QStringLiteral("p1");
                                 t.sortOrder = 2;
                             }),
                    makeTask("a",
                             [](Task &t) {
                                 t.parentId = QStringLiteral("p1");
                                 t.sortOrder = 1;
                             }),
                    makeTask("other", childOf("p2"))},
           .completed = {makeTask("done1", doneOn(kToday, "p1")),
                         makeTask("done3", doneOn(kToday.addDays(-9), "p1"))},
           .scoped = {{scope,
                       {makeTask("done1", doneOn(kToday, "p1")),
                        makeTask("done2", doneOn(kToday.addDays(-5), "p1"))}}}});
    const auto ids = [](const TaskListSelection &selection) {
        QStringList out;
        for (const auto &task : selection.tasks)
            out << task->id;
        return out;
    };
    EXPECT_EQ(ids(m_container->read(subtasksForProvider(QStringLiteral("p1")))), (QStringList{"a", "b"}));
    hold(completedSubtasksForProvider(QStringLiteral("p1")));
    EXPECT_EQ(ids(m_container->read(completedSubtasksForProvider(QStringLiteral("p1")))),
              (QStringList{"done1", "done3"}));
    // Before this the scoped list is ignored and done2 is absent. Afterwards done2, completed on
    // 15 May, falls between done1 of 20 May and done3 of 11 May, newest first, and done1 appears
    // once although both lists have it.
    pageScope(scope);
    EXPECT_EQ(ids(m_container->read(completedSubtasksForProvider(QStringLiteral("p1")))),
              (QStringList{"done1", "done2", "done3"}))
        << "scoped tasks join once, in completion order";
}

TEST_F(TaskDetailTest, SubtaskProgressPrefersTheServiceCounts)
{
    start({.open = {makeTask("a", childOf("online")), makeTask("b", childOf("offline")),
                    makeTask("c", childOf("offline"))},
           .completed = {makeTask("d", doneOn(kToday, "offline"))},
           .serviceCounts = {{QStringLiteral("online"), TaskCounts{4, 9}}}});
    struct Case {
        const char *parent;
        TaskCounts expected;
    };
    // The pairs are completed, then total. For online the loaded lists alone would give 0 of 1, so
    // 4 of 9 can come only from the service. For offline the request fails, and the loaded lists
    // give one completed task and two open ones, 1 of 3.
    const Case cases[] = {{"online", {4, 9}}, {"offline", {1, 3}}, {"none", {0, 0}}};
    for (const auto &c : cases) {
        const auto provider = subtaskProgressProvider(QString::fromLatin1(c.parent));
        hold(provider);
        // Waits for the expected value itself, as the service's counts arrive later. If they don't
        // come, the wait times out and the check below reports the difference.
        settle([&] { return m_container->read(provider) == c.expected; });
        EXPECT_EQ(m_container->read(provider), c.expected) << c.parent;
    }
}

TEST_F(TaskDetailTest, ParentIsTheLoadedTaskElseTheNote)
{
    auto note = std::make_shared<Note>();
    note->id = QStringLiteral("n1");
    note->title = QStringLiteral("Plan [@Ann](person:a)");
    start({.open = {makeTask("p1", [](Task &t) { t.title = QStringLiteral("Ship **it** [#work](tag:w)"); })},
           .notes = {note}});
    using Kind = TaskParentRef::Kind;
    struct Case {
        const char *name;
        TaskParentKey key;
        std::optional<TaskParentRef> expected;
    };
    // With both ids given, a loaded task wins over the note. Names are plain text: bold marks go,
    // and a link is cut down to its label, with an at sign in front for the tag as well as for the
    // person.
    const std::vector<Case> cases = {
        {"loaded parent task",
         {QStringLiteral("p1"), QStringLiteral("n1")},
         TaskParentRef{QStringLiteral("p1"), Kind::task, QStringLiteral("Ship it @work")}},
        {"parent task not loaded: the note",
         {QStringLiteral("gone"), QStringLiteral("n1")},
         TaskParentRef{QStringLiteral("n1"), Kind::note, QStringLiteral("Plan @Ann")}},
        {"neither known", {QStringLiteral("gone"), QStringLiteral("n9")}, std::nullopt},
        {"no ids", {}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_container->read(taskParentProvider(c.key)), c.expected) << c.name;
}

// A note the list does not hold (archived, in the trash) is read from the service for its name, once;
// a listed one never is.
TEST_F(TaskDetailTest, AParentNoteMissingFromTheListIsReadForItsName)
{
    auto listed = std::make_shared<Note>();
    listed->id = QStringLiteral("n1");
    listed->title = QStringLiteral("Listed");
    Note archived;
    archived.id = QStringLiteral("n2");
    archived.title = QStringLiteral("Old [@Ann](person:a) plan");
    // The note n2 is left out of the list and known only to the service reader, so its name can
    // come from nowhere else.
    start({.notes = {listed}, .unlisted = {{archived.id, archived}}});
    using Kind = TaskParentRef::Kind;
    // The number of reads tells the cases apart: a listed note needs none, while an unlisted one
    // is asked for once, even when the service does not know it either, as with n9.
    const struct {
        const char *noteId;
        std::optional<TaskParentRef> expected;
        int reads;
    } cases[] = {
        {"n1", TaskParentRef{QStringLiteral("n1"), Kind::note, QStringLiteral("Listed")}, 0},
        {"n2", TaskParentRef{QStringLiteral("n2"), Kind::note, QStringLiteral("Old @Ann plan")}, 1},
        {"n9", std::nullopt, 1},
    };
    for (const auto &c : cases) {
        *m_noteReads = 0;
        const auto provider = taskParentProvider(TaskParentKey{std::nullopt, QString::fromLatin1(c.noteId)});
        // Kept open so that the provider is still there when the read finishes.
        hold(provider);
        // For n9 the expected result is nothing, which also holds before any read has taken place.
        // Waiting for the count as well keeps the loop from stopping too early.
        settle([&] { return m_container->read(provider) == c.expected && *m_noteReads == c.reads; });
        EXPECT_EQ(m_container->read(provider), c.expected) << c.noteId;
        EXPECT_EQ(*m_noteReads, c.reads) << c.noteId;
    }
}

} // namespace
} // namespace quellory::testing
