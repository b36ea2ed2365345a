#include "features/tasks/public/completed_tasks.h"

#include "features/tasks/public/completed_views.h"
#include "core/items/lists/task_days.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "ui/toast/toast_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// One completed task on the service: completed at noon UTC of `day`, in `project` when given.
struct ServiceTask {
    std::string id;
    QDate day;
    std::string project;
};

// A service that pages its completed tasks as the real one does: newest first, 50 a page, filtered
// by anchor and scope. Answers can be held or made to fail.
class CompletedService {
public:
    std::vector<ServiceTask> tasks;
    bool hold = false;
    int failNext = 0;
    std::vector<QueryParameters> queries;
    // When set, the collection's one and only page.
    std::optional<Json> onlyPage;

    FakeTransport::Answer answer(const RequestOptions &request)
    {
        queries.push_back(request.query);
        if (onlyPage && !request.query.value(QStringLiteral("project_id")) &&
            !request.query.value(QStringLiteral("filter")))
            return FakeTransport::Answer::json({{"tasks", *onlyPage}, {"has_more", false}});
        if (failNext > 0) {
            --failNext;
            return FakeTransport::Answer::json({{"error", "boom"}}, 500);
        }
        std::vector<ServiceTask> matching;
        for (const auto &task : tasks) {
            const auto before = request.query.value(QStringLiteral("completed_before"));
            if (before && completedAt(task).microsecondsSinceEpoch() >=
                              DateTime::parse(*before).microsecondsSinceEpoch())
                continue;
            if (const auto project = request.query.value(QStringLiteral("project_id"));
                project && project->toStdString() != task.project)
                continue;
            matching.push_back(task);
        }
        std::ranges::stable_sort(matching, [](const auto &a, const auto &b) { return a.day > b.day; });
        const int offset = request.query.value(QStringLiteral("offset"))->toInt();
        Json rows = Json::array();
        for (int i = offset; i < std::min<int>(offset + kCompletedPageSize, int(matching.size())); ++i)
            rows.push_back(row(matching[i]));
        auto result =
            FakeTransport::Answer::json({{"tasks", rows},
                                         {"total", matching.size()},
                                         {"has_more", offset + kCompletedPageSize < int(matching.size())}});
        return hold ? std::move(result).held() : result;
    }

    static DateTime completedAt(const ServiceTask &task)
    {
        return DateTime::utc(task.day.year(), task.day.month(), task.day.day(), 12);
    }

    static Json row(const ServiceTask &task)
    {
        Json row{{"id", task.id},
                 {"title", "Done"},
                 {"created_at", "2026-01-02T03:04:05.000Z"},
                 {"updated_at", "2026-01-02T03:04:05.000Z"},
                 {"completed_at", completedAt(task).toIso8601String().toStdString()},
                 {"version", 1}};
        if (!task.project.empty())
            row["project_id"] = task.project;
        return row;
    }
};

const QDate kDay(2026, 5, 20);

// Reads completedTasksOfScope for a scope through a throwaway provider.
struct ProviderTestRead {
    static TaskListSelection ofScope(ProviderContainer &container, const CompletedViewScope &scope)
    {
        const Provider<TaskListSelection> probe(QStringLiteral("probe"),
                                            [scope](Ref &ref) { return completedTasksOfScope(ref, scope); });
        return container.read(probe);
    }
};

std::vector<ServiceTask> tasksOn(QDate day, int count, const std::string &prefix,
                                 const std::string &project = {})
{
    std::vector<ServiceTask> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back({prefix + std::to_string(i), day, project});
    return tasks;
}

std::vector<ServiceTask> operator+(std::vector<ServiceTask> a, const std::vector<ServiceTask> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QStringList idsOf(const CompletedList &list)
{
    QStringList ids;
    for (const auto &task : list)
        ids << task->id;
    return ids;
}

class CompletedTasksTest : public ::testing::Test {
protected:
    CompletedTasksTest()
    {
        m_transport->setHandler([this](const RequestOptions &request) { return m_service.answer(request); });
        makeContainer({});
    }

    void makeContainer(std::vector<Override> overrides, QSet<QString> archivedProjects = {})
    {
        overrides.push_back(archivedProjectIdsProvider.overrideWithValue(archivedProjects));
        TaskRepositoryParts parts;
        parts.client =
            std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        overrides.push_back(
            taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepository>(parts)));
        overrides.push_back(todayAnchorProvider.overrideWithValue(kDay));
        m_container.reset();
        m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    }

    // Runs the event loop and microtasks until `done` holds (or a second passes).
    template <class F> void settle(F done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 1000) {
            QCoreApplication::processEvents();
            m_scheduler.runMicrotasks();
        }
        QCoreApplication::processEvents();
        m_scheduler.runMicrotasks();
    }

    CompletedTasks &collection() { return m_container->notifier(completedTasksProvider); }
    CompletedList loadedCollection()
    {
        auto subscription = m_container->watch(completedTasksProvider);
        settle([&] { return m_container->read(completedTasksProvider).hasValue(); });
        return m_container->read(completedTasksProvider).value();
    }

    VirtualScheduler m_scheduler;
    CompletedService m_service;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::unique_ptr<ProviderContainer> m_container;
};

TEST_F(CompletedTasksTest, LoadsPagesUntilANewDayBecomesVisible)
{
    struct Case {
        const char *name;
        std::vector<ServiceTask> tasks;
        std::size_t requests;
        int visible;
        bool hasMore;
    };
    const std::vector<Case> cases = {
        {"a day spanning two pages waits for the next day",
         tasksOn(kDay, 60, "a") + tasksOn(kDay.addDays(-1), 60, "b"), 2, 60, true},
        {"a full first page of one day with nothing older shows whole", tasksOn(kDay, 50, "a"), 1, 50, false},
        {"the last page shows the oldest day whole", tasksOn(kDay, 70, "a"), 2, 70, false},
        {"two days on the first page stop at once",
         tasksOn(kDay, 30, "a") + tasksOn(kDay.addDays(-1), 40, "b"), 1, 30, true},
        {"at most twenty pages per call", tasksOn(kDay, 1100, "a"), 20, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_service.tasks = c.tasks;
        m_service.queries.clear();
        m_container->invalidate(completedTasksProvider);
        const auto list = loadedCollection();
        EXPECT_EQ(m_service.queries.size(), c.requests);
        EXPECT_EQ(collection().hasMore(), c.hasMore);
        EXPECT_EQ(int(visibleCompletedPart(list, collection().hasMore()).size()), c.visible);
    }
}

TEST_F(CompletedTasksTest, LoadMoreIsSingleFlightAndAppends)
{
    m_service.tasks =
        tasksOn(kDay, 30, "a") + tasksOn(kDay.addDays(-1), 30, "b") + tasksOn(kDay.addDays(-2), 30, "c");
    auto subscription = m_container->watch(completedTasksProvider);
    loadedCollection();
    m_service.hold = true;
    m_service.queries.clear();
    auto first = collection().loadMore();
    auto second = collection().loadMore();
    settle([&] { return m_transport->heldCount() == 1; });
    EXPECT_EQ(m_service.queries.size(), 1u);
    EXPECT_EQ(m_service.queries.front().value(QStringLiteral("offset")), QStringLiteral("50"));
    EXPECT_TRUE(collection().loading());
    m_transport->releaseAll();
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_FALSE(collection().loading());
    EXPECT_EQ(m_container->read(completedTasksProvider).value().size(), 90u);
}

TEST_F(CompletedTasksTest, AResetDropsThePageInFlightWithoutATrace)
{
    m_service.tasks =
        tasksOn(kDay, 40, "a") + tasksOn(kDay.addDays(-1), 40, "b") + tasksOn(kDay.addDays(-2), 40, "c");
    auto subscription = m_container->watch(completedTasksProvider);
    loadedCollection();
    LogCapture log;
    m_service.hold = true;
    auto staleLoad = collection().loadMore(); // the old generation's page, held
    settle([&] { return m_transport->heldCount() == 1; });

    m_service.hold = false;
    m_container->invalidate(completedTasksProvider);
    m_container->read(completedTasksProvider);
    settle([&] { return m_container->read(completedTasksProvider).hasValue(); });
    m_service.hold = true;
    auto freshLoad = collection().loadMore();
    settle([&] { return m_transport->heldCount() == 2; });
    ASSERT_TRUE(collection().loading());

    ASSERT_TRUE(m_transport->releaseNext()); // the stale page lands during the new load-more
    runToEnd(std::move(staleLoad));
    EXPECT_TRUE(collection().loading());
    EXPECT_EQ(m_container->read(completedTasksProvider).value().size(), 50u);

    m_transport->releaseAll();
    runToEnd(std::move(freshLoad));
    EXPECT_FALSE(collection().loading());
    EXPECT_EQ(m_container->read(completedTasksProvider).value().size(), 100u);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CompletedTasksTest, ALoadMoreFailureLogsAndOffersARetryToast)
{
    m_service.tasks = tasksOn(kDay, 40, "a") + tasksOn(kDay.addDays(-1), 40, "b");
    auto subscription = m_container->watch(completedTasksProvider);
    auto toasts = m_container->watch(toastControllerProvider);
    loadedCollection();
    LogCapture log;
    m_service.failNext = 1;
    runToEnd(collection().loadMore());

    EXPECT_FALSE(collection().loading());
    EXPECT_EQ(m_container->read(completedTasksProvider).value().size(), 50u);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("[CompletedTasks] Load more failed: ")));
    const auto toast = m_container->read(toastControllerProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, QStringLiteral("Could not load older tasks."));
    EXPECT_EQ(toast->duration, std::chrono::seconds(4));
    const auto *retry = std::get_if<ToastRetryAction>(&toast->action);
    ASSERT_NE(retry, nullptr);

    retry->callback();
    settle([&] { return m_container->read(completedTasksProvider).value().size() == 80u; });
    EXPECT_EQ(m_container->read(completedTasksProvider).value().size(), 80u);
}

TEST_F(CompletedTasksTest, RefreshAllAnswersTheCollectionsOwnFlag)
{
    struct Case {
        const char *name;
        bool collectionFails;
        bool historyFails;
        bool answer;
    };
    const std::vector<Case> cases = {
        {"both succeed", false, false, true},
        {"the history fails", false, true, true},
        {"the collection fails", true, false, false},
    };
    m_service.tasks = tasksOn(kDay, 10, "a") + tasksOn(kDay.addDays(-3), 10, "b");
    auto subscription = m_container->watch(completedTasksProvider);
    auto anchorWatch = m_container->watch(completedAnchorProvider);
    loadedCollection();
    m_container->notifier(completedAnchorProvider).setDay(kDay.addDays(-1));
    const auto anchor = *m_container->read(completedAnchorProvider);
    auto historyWatch = m_container->watch(completedHistoryProvider(anchor));
    settle([&] { return m_container->read(completedHistoryProvider(anchor)).hasValue(); });
    EXPECT_EQ(idsOf(m_container->read(completedHistoryProvider(anchor)).value()).size(), 10);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        m_service.queries.clear();
        m_transport->setHandler([&](const RequestOptions &request) {
            const bool isHistory = request.query.value(QStringLiteral("completed_before")).has_value();
            if (isHistory ? c.historyFails : c.collectionFails)
                return FakeTransport::Answer::json({{"error", "boom"}}, 500);
            return m_service.answer(request);
        });
        EXPECT_EQ(runToEnd(collection().refreshAll()), c.answer);
        EXPECT_EQ(m_service.queries.size() + log.lines().size(), 2u);
        EXPECT_EQ(log.lines().size(), (c.collectionFails || c.historyFails) ? 1 : 0);
    }
}

TEST_F(CompletedTasksTest, TheSameAnchorDayFindsTheSameHistory)
{
    m_service.tasks = tasksOn(kDay, 10, "a");
    auto anchorWatch = m_container->watch(completedAnchorProvider);
    auto &anchor = m_container->notifier(completedAnchorProvider);
    anchor.setDay(kDay);
    const auto first = *m_container->read(completedAnchorProvider);
    auto historyWatch = m_container->watch(completedHistoryProvider(first));
    settle([&] { return m_container->read(completedHistoryProvider(first)).hasValue(); });
    const auto *history = &m_container->notifier(completedHistoryProvider(first));

    anchor.clear();
    anchor.setDay(kDay);
    const auto again = *m_container->read(completedAnchorProvider);
    EXPECT_EQ(again, first);
    EXPECT_EQ(&m_container->notifier(completedHistoryProvider(again)), history);
    EXPECT_EQ(m_service.queries.size(), 1u);
    // The anchor is the day's last millisecond: tasks completed that day are in the history.
    EXPECT_EQ(m_container->read(completedHistoryProvider(again)).value().size(), 10u);
    anchor.setDay(kDay.addDays(-1));
    EXPECT_NE(*m_container->read(completedAnchorProvider), first);
}

TEST_F(CompletedTasksTest, AScopedListPagesUntilANewTaskAndLeavesThePagedScopesWhenDisposed)
{
    // The collection's first page holds all of p1's recent tasks; the scope needs older ones.
    m_service.tasks = tasksOn(kDay, 45, "c", "p1") + tasksOn(kDay.addDays(-1), 10, "d", "p2") +
                      tasksOn(kDay.addDays(-2), 60, "e", "p1");
    auto subscription = m_container->watch(completedTasksProvider);
    loadedCollection();
    const auto scope = CompletedScope::project(QStringLiteral("p1"));
    auto scoped = std::make_optional(m_container->watch(scopedCompletedProvider(scope)));
    EXPECT_TRUE(m_container->read(scopedCompletedProvider(scope)).value().empty());
    EXPECT_TRUE(m_container->read(pagedCompletedScopesProvider).empty());

    m_service.queries.clear();
    runToEnd(m_container->notifier(scopedCompletedProvider(scope)).loadMore());
    EXPECT_TRUE(m_container->read(pagedCompletedScopesProvider).contains(scope));
    // Offset 0 holds c*+5 of e* (all known but e*); one page brings a task the collection lacks.
    ASSERT_EQ(m_service.queries.size(), 1u);
    EXPECT_EQ(m_service.queries.front().value(QStringLiteral("project_id")), QStringLiteral("p1"));
    EXPECT_EQ(m_container->read(scopedCompletedProvider(scope)).value().size(), 50u);

    scoped.reset();
    settle([&] { return !m_container->read(pagedCompletedScopesProvider).contains(scope); });
    EXPECT_FALSE(m_container->exists(scopedCompletedProvider(scope)));
    EXPECT_FALSE(m_container->read(pagedCompletedScopesProvider).contains(scope));
    EXPECT_TRUE(collection().mirrors().empty());
}

TEST_F(CompletedTasksTest, MirrorsFollowTheCollectionsEdits)
{
    m_service.tasks = tasksOn(kDay, 5, "a", "p1") + tasksOn(kDay.addDays(-2), 5, "b", "p1");
    auto subscription = m_container->watch(completedTasksProvider);
    loadedCollection();
    auto anchorWatch = m_container->watch(completedAnchorProvider);
    m_container->notifier(completedAnchorProvider).setDay(kDay.addDays(-1));
    const auto anchor = *m_container->read(completedAnchorProvider);
    auto historyWatch = m_container->watch(completedHistoryProvider(anchor));
    settle([&] { return m_container->read(completedHistoryProvider(anchor)).hasValue(); });
    const auto scope = CompletedScope::project(QStringLiteral("p1"));
    auto scopedWatch = m_container->watch(scopedCompletedProvider(scope));
    ASSERT_EQ(collection().mirrors().size(), 2u);

    Task done;
    done.id = QStringLiteral("new");
    done.completedAt = DateTime::utc(2026, 5, 19, 12);
    collection().upsert(done);
    const auto readAll = [&] {
        return std::vector<QStringList>{idsOf(m_container->read(completedTasksProvider).value()),
                                        idsOf(m_container->read(completedHistoryProvider(anchor)).value()),
                                        idsOf(m_container->read(scopedCompletedProvider(scope)).value())};
    };
    // Newer than the history's tasks, so it goes in front; between the collection's two days; the
    // empty scoped list takes it.
    EXPECT_EQ(readAll()[0].indexOf(QStringLiteral("new")), 5);
    EXPECT_EQ(readAll()[1].indexOf(QStringLiteral("new")), 0);
    EXPECT_EQ(readAll()[2], QStringList{QStringLiteral("new")});

    EXPECT_EQ(collection().findById(QStringLiteral("b0"))->id, QStringLiteral("b0"));
    collection().removeById(QStringLiteral("b0"));
    EXPECT_FALSE(collection().findById(QStringLiteral("b0")));
    collection().removeById(QStringLiteral("new"));
    for (const auto &ids : readAll())
        EXPECT_FALSE(ids.contains(QStringLiteral("new")));
}

Json rowOf(const char *id, QDate completed, Json extra = Json::object())
{
    Json row = CompletedService::row({id, completed, {}});
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

Task openTask(const char *id, Json extra = Json::object())
{
    Json row = rowOf(id, kDay, std::move(extra));
    row.erase("completed_at");
    return TaskJsonCodec::forZone().readTask(row);
}

TEST_F(CompletedTasksTest, ScopeListsDropLocallyReopenedTasksAndAddOlderScopedOnes)
{
    // "back" was reopened locally: it is open in the task list but still in the completed collection.
    const std::vector<Task> open = {openTask("back", {{"project_id", "p1"}}), openTask("inboxBack")};
    DecodedList<Task> openList;
    for (const auto &task : open)
        openList.push_back(std::make_shared<const Task>(task));
    makeContainer({tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(openList))});
    m_service.onlyPage = Json::array({rowOf("p1new", kDay, {{"project_id", "p1"}}),
                                      rowOf("back", kDay, {{"project_id", "p1"}}), rowOf("inbox1", kDay),
                                      rowOf("inboxBack", kDay), rowOf("area", kDay, {{"area_id", "a1"}}),
                                      rowOf("dated", kDay, {{"due_date", "2026-05-20"}})});
    m_service.tasks = tasksOn(kDay.addDays(-9), 3, "p1old", "p1");
    auto subscription = m_container->watch(completedTasksProvider);
    loadedCollection();

    auto project = m_container->watch(completedProjectTasksProvider(QStringLiteral("p1")));
    runToEnd(m_container->notifier(scopedCompletedProvider(CompletedScope::project(QStringLiteral("p1"))))
                 .loadMore());
    const auto somedayScope = m_container->read(somedayCompletedScopeProvider);

    struct Case {
        const char *name;
        std::function<TaskListSelection()> read;
        QStringList ids;
    };
    const std::vector<Case> cases = {
        {"project with older scoped pages",
         [&] { return m_container->read(completedProjectTasksProvider(QStringLiteral("p1"))); },
         {"p1new", "p1old0", "p1old1", "p1old2"}},
        {"inbox", [&] { return m_container->read(completedInboxTasksProvider); }, {"inbox1", "dated"}},
        {"someday predicate",
         [&] { return ProviderTestRead::ofScope(*m_container, somedayScope); },
         {"p1new", "inbox1", "area"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ids;
        const auto selection = c.read();
        for (const auto &task : selection.tasks)
            ids << task->id;
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(CompletedTasksTest, AreaAndBoardColumnListsSelectTheirPartOfTheCompletedTasks)
{
    // "back" was reopened locally; section "s-gone" no longer belongs to the project.
    DecodedList<Task> openList{std::make_shared<const Task>(openTask("back", {{"area_id", "a1"}}))};
    const auto sections = projectSectionIdsProvider.overrideWith(
        [](Ref &, const QString &) { return ProjectSectionIds{{QStringLiteral("s1")}}; });
    auto build = [&](bool shown) {
        makeContainer({tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(openList)), sections,
                       showCompletedByViewProvider.overrideWithValue(std::map<QString, bool>{{"project_p1", shown}})});
        m_service.onlyPage = Json::array({
            rowOf("inArea", kDay, {{"area_id", "a1"}}),
            rowOf("back", kDay, {{"area_id", "a1"}}),
            rowOf("inProjectOfArea", kDay, {{"area_id", "a2"}, {"project_id", "p1"}, {"section_id", "s1"}}),
            rowOf("loose", kDay.addDays(-1), {{"project_id", "p1"}}),
            rowOf("goneSection", kDay.addDays(-2), {{"project_id", "p1"}, {"section_id", "s-gone"}}),
            rowOf("subProject", kDay, {{"project_id", "p1-sub"}}),
        });
        loadedCollection();
    };
    const auto ids = [](const TaskListSelection &selection) {
        QStringList out;
        for (const auto &task : selection.tasks)
            out << task->id;
        return out;
    };
    const BoardColumnKey sectioned{QStringLiteral("p1"), QStringLiteral("s1")};
    const BoardColumnKey unsectioned{QStringLiteral("p1"), std::nullopt};

    build(true);
    EXPECT_EQ(ids(m_container->read(completedAreaTasksProvider(QStringLiteral("a1")))), QStringList{"inArea"});
    EXPECT_EQ(ids(m_container->read(completedProjectTasksProvider(QStringLiteral("p1")))),
              (QStringList{"inProjectOfArea", "loose", "goneSection"}));
    EXPECT_EQ(ids(m_container->read(boardColumnCompletedTasksProvider(sectioned))), QStringList{"inProjectOfArea"});
    EXPECT_EQ(ids(m_container->read(boardColumnCompletedTasksProvider(unsectioned))),
              (QStringList{"loose", "goneSection"}));

    build(false);
    EXPECT_TRUE(m_container->read(boardColumnCompletedTasksProvider(sectioned)).tasks.empty());
    EXPECT_TRUE(m_container->read(boardColumnCompletedTasksProvider(unsectioned)).tasks.empty());
}

TEST_F(CompletedTasksTest, CompletedTodayListsSubtasksOnlyWhenTheirParentIsNotShown)
{
    const auto parent = std::make_shared<const Task>(openTask("parent", {{"due_date", "2026-05-20"}}));
    makeContainer({todayTasksProvider.overrideWithValue(TaskListSelection{{parent}})}, {QStringLiteral("gone")});
    m_service.onlyPage = Json::array({
        rowOf("dueSub", kDay, {{"parent_id", "parent"}, {"due_date", "2026-05-20"}}),
        rowOf("plainSub", kDay, {{"parent_id", "parent"}}),
        rowOf("orphanSub", kDay, {{"parent_id", "elsewhere"}}),
        rowOf("archived", kDay, {{"project_id", "gone"}}),
        rowOf("yesterday", kDay.addDays(-1)),
        rowOf("top", kDay),
    });
    auto today = m_container->watch(completedTodayTasksProvider);
    settle([&] { return m_container->read(completedTodayTasksProvider).hasValue(); });
    QStringList ids;
    const auto done = m_container->read(completedTodayTasksProvider);
    for (const auto &task : done.value().tasks)
        ids << task->id;
    EXPECT_EQ(ids, (QStringList{"dueSub", "orphanSub", "top"}));
}

TEST_F(CompletedTasksTest, DayScreensGroupCompletedTasksWhenTheirSwitchIsOn)
{
    struct Case {
        const char *name;
        std::map<QString, bool> switches;
        Json page;
        std::map<QDate, int> days;
    };
    const Json doneToday = Json::array({rowOf("t", kDay)});
    const std::vector<Case> cases = {
        {"switch off", {{"today", false}}, doneToday, {}},
        {"switch missing", {}, doneToday, {}},
        {"nothing done today", {{"today", true}}, Json::array({rowOf("old", kDay.addDays(-1))}), {}},
        {"done today", {{"today", true}}, doneToday, {{kDay, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeContainer({showCompletedByViewProvider.overrideWithValue(c.switches),
                       todayTasksProvider.overrideWithValue(TaskListSelection{})});
        m_service.onlyPage = c.page;
        auto watch = m_container->watch(dayScreenCompletedByDateProvider(QStringLiteral("today")));
        settle([&] { return m_container->read(completedTasksProvider).hasValue(); });
        std::map<QDate, int> days;
        const auto byDay = m_container->read(dayScreenCompletedByDateProvider(QStringLiteral("today")));
        for (const auto &[day, list] : byDay)
            days[day] = int(list.tasks.size());
        EXPECT_EQ(days, c.days);
    }
    EXPECT_THROW(m_container->read(dayScreenCompletedByDateProvider(QStringLiteral("inbox"))),
                 std::invalid_argument);
    const std::map<QString, QVariant> preferences = {{"show_completed_today", true},
                                                     {"show_completed_tomorrow", QStringLiteral("yes")},
                                                     {"sort_today", false}};
    EXPECT_EQ(showCompletedByView(preferences), (std::map<QString, bool>{{"today", true}}));
}

TEST_F(CompletedTasksTest, AFilterScopeAsksForCompletedTasksOfTheSavedFilter)
{
    auto seen = std::make_shared<std::optional<FilterCriteria>>();
    makeContainer({filterPredicateCompilerProvider.overrideWithValue([seen](const FilterCriteria &criteria) {
        *seen = criteria;
        return CompletedTaskFilter([](const Task &task) { return task.projectId == QStringLiteral("p1"); });
    })});
    FilterCriteria criteria;
    criteria.projectIds = {QStringLiteral("p1")};
    const auto scope = m_container->read(filterCompletedScopeProvider(criteria));
    ASSERT_TRUE(seen->has_value());
    EXPECT_EQ((*seen)->completionStatus, CompletionStatus::completed);
    EXPECT_EQ((*seen)->projectIds, criteria.projectIds);
    EXPECT_FALSE(scope.pagedScope());
    EXPECT_TRUE(scope.contains(openTask("x", {{"project_id", "p1"}})));
    EXPECT_FALSE(scope.contains(openTask("y")));
}

// The held-back day is the day in the application's zone, the zone the Completed screen groups by
// and anchors in: two completions of one UTC day fall on two days at UTC+14.
TEST(CompletedOrderTest, VisiblePartReadsDaysInTheApplicationsZone)
{
    const auto task = [](const char *id, DateTime at) {
        Task t;
        t.id = QString::fromLatin1(id);
        t.completedAt = at;
        return std::make_shared<const Task>(t);
    };
    const CompletedList list = {task("late", DateTime::utc(2026, 5, 19, 12)),
                                task("early", DateTime::utc(2026, 5, 19, 8))};
    setTaskDayTimeZone({true, QStringLiteral("Pacific/Kiritimati")});
    const QStringList visible = idsOf(visibleCompletedPart(list, true));
    setTaskDayTimeZone({});
    EXPECT_EQ(visible, QStringList{"late"});
}

TEST(CompletedOrderTest, VisiblePartHoldsBackTheOldestDayOnlyWhileMorePagesExist)
{
    const auto task = [](const char *id, std::optional<DateTime> at) {
        Task t;
        t.id = QString::fromLatin1(id);
        t.completedAt = at;
        return std::make_shared<const Task>(t);
    };
    const CompletedList list = {task("new", DateTime::utc(2026, 5, 20, 12)), task("none", std::nullopt),
                                task("old", DateTime::utc(2026, 5, 18, 12))};
    EXPECT_EQ(idsOf(visibleCompletedPart(list, true)), (QStringList{"new", "none"}));
    EXPECT_EQ(idsOf(visibleCompletedPart(list, false)), (QStringList{"new", "none", "old"}));
    EXPECT_EQ(idsOf(visibleCompletedPart({task("none", std::nullopt)}, true)), QStringList{"none"});

    auto sorted = std::vector<Task>{*list[2], *list[1], *list[0]};
    std::ranges::sort(sorted, completedOrder);
    EXPECT_EQ(sorted.front().id, QStringLiteral("new"));
    EXPECT_EQ(sorted.back().id, QStringLiteral("none"));
}

} // namespace
} // namespace quellory::testing
