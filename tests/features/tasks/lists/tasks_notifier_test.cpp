/*
 * Runs tasksProvider over a cache in two set-ups. The first fixture swaps the session's fetch for
 * a coroutine that counts its calls, so throttling, single flight and offline behaviour can be
 * read from one counter. The second keeps the real catch-up fetch and puts the gate in the
 * service's pages instead, so a download can be stopped part-way and resumed in a rebuilt
 * container. App time moves only when a test advances the scheduler, while the fetch's 10 ms delay
 * and the settle() waits let real events run.
 */
#include "core/store/catchup/collection_session.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "platform/log/log.h"
#include "tests/core/store/collections/collection_test_support.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::runToEnd;

// Timestamps and version are fixed, so two rows for one id are identical and rows differ by id and
// title alone.
Json taskRow(const std::string &id)
{
    return Json{{"id", id},
                {"title", id},
                {"created_at", "2024-01-02T03:04:05.000Z"},
                {"updated_at", "2024-01-02T03:04:05.000Z"},
                {"version", 1}};
}

// tasksProvider over a real cache, with a scripted catch-up fetch that counts its calls.
class TasksNotifierTest : public testing::CollectionTest {
protected:
    // Members initialise in declaration order, so the clock override is in force before the
    // container is built. fetch() only captures this; the rows, counter and failure flag behind it
    // are initialised later and read when a fetch runs.
    TasksNotifierTest()
        : m_clock(m_scheduler.clock()),
          m_container(m_scheduler, {collectionReadContextProvider.overrideWithValue(context()),
                                    taskCollectionSessionProvider.overrideWithValue(fetch())})
    {
    }
    // Disposed in the destructor body, while m_rows, m_fetches and m_fail still exist. Member
    // destruction alone would take those away before the container whose fetch uses them.
    ~TasksNotifierTest() override { m_container.dispose(); }

    CollectionFetch fetch()
    {
        // The lambda only forwards to a static coroutine. The coroutine's frame then holds its own
        // copy of the pointer and does not depend on the closure being alive after a suspension.
        return [this] { return answer(this); };
    }
    static QCoro::Task<std::vector<Json>> answer(TasksNotifierTest *self)
    {
        // Counted before the first suspension and before any throw, so the counter gives fetches
        // started, failed ones included.
        ++self->m_fetches;
        // Slow enough that a second call arrives while the first one runs.
        co_await QCoro::sleepFor(10ms);
        // Read after the delay: what counts is the flag and the rows as they stand when the fetch
        // ends, not when it began.
        if (self->m_fail)
            throw std::runtime_error("service down");
        co_return self->m_rows;
    }

    // Gives an empty list both for a state without a value and for a loaded list with no tasks, so
    // the tests wait for a definite id.
    QStringList shown()
    {
        QStringList ids;
        const auto state = m_container.read(tasksProvider);
        if (state.hasValue()) {
            for (const auto &task : state.value())
                ids << task->id;
        }
        return ids;
    }

    AppClock::Override m_clock;
    ProviderContainer m_container;
    std::vector<Json> m_rows{taskRow("a")};
    int m_fetches = 0;
    bool m_fail = false;
};

TEST_F(TasksNotifierTest, RefreshIsThrottledAndSingleFlight)
{
    auto watching = m_container.watch(tasksProvider);
    ASSERT_TRUE(settle([&] { return shown() == QStringList{"a"}; }));
    TasksNotifier &tasks = m_container.notifier(tasksProvider);
    // The counts below are relative to this, so it does not matter how many fetches the first load
    // took.
    const int loads = m_fetches;

    m_rows = {taskRow("a"), taskRow("b")};
    auto first = tasks.refresh();
    auto second = tasks.refresh();
    EXPECT_TRUE(tasks.refreshing());
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(m_fetches, loads + 1) << "a call while one runs returns at once";
    EXPECT_EQ(shown(), (QStringList{"a", "b"}));
    EXPECT_FALSE(tasks.refreshing());
    ASSERT_TRUE(tasks.lastRefreshedAt());

    // Still inside the window: 29 s after the refresh is less than 30 s.
    m_scheduler.advance(29s);
    runToEnd(tasks.refresh());
    EXPECT_EQ(m_fetches, loads + 1) << "within 30 s of the last list";

    // 29 s + 2 s = 31 s since the last list, so the throttle lets this call through and the
    // scripted failure is reached.
    m_scheduler.advance(2s);
    const QStringList before = shown();
    m_fail = true;
    LogCapture log;
    runToEnd(tasks.refresh());
    EXPECT_EQ(m_fetches, loads + 2);
    EXPECT_TRUE(log.contains("[TasksNotifier] Refresh failed: "));
    EXPECT_FALSE(tasks.refreshing());
    EXPECT_EQ(shown(), before) << "a failure keeps the list";

    m_fail = false;
    m_status = ConnectivityStatus::offline;
    // A fetch counts itself before it does anything else, so the unchanged counter shows that none
    // was started.
    runToEnd(tasks.refresh());
    EXPECT_EQ(m_fetches, loads + 2) << "offline asks nothing";
}

TEST_F(TasksNotifierTest, ASilentRefreshDuringARefreshFetchesNothing)
{
    auto watching = m_container.watch(tasksProvider);
    ASSERT_TRUE(settle([&] { return shown() == QStringList{"a"}; }));
    TasksNotifier &tasks = m_container.notifier(tasksProvider);
    // Takes the list out of the 30 s window. Otherwise refresh() would return at once and the
    // silent refresh would have nothing running to meet.
    m_scheduler.advance(31s);
    const int loads = m_fetches;

    auto refreshing = tasks.refresh();
    EXPECT_FALSE(runToEnd(tasks.silentRefresh())) << "the running refresh brings the list";
    runToEnd(std::move(refreshing));
    EXPECT_EQ(m_fetches, loads + 1);
    // The clock has not moved since the refresh ended, so the 30 s throttle of refresh() does not
    // hold back a silent one.
    EXPECT_TRUE(runToEnd(tasks.silentRefresh())) << "after it, a silent refresh runs again";
    EXPECT_EQ(m_fetches, loads + 2);
}

TEST_F(TasksNotifierTest, SetTasksKeepsAnEqualListAndStampsIt)
{
    auto watching = m_container.watch(tasksProvider);
    ASSERT_TRUE(settle([&] { return shown() == QStringList{"a"}; }));
    TasksNotifier &tasks = m_container.notifier(tasksProvider);
    // Listening starts after the first list is in, so the counter sees only what setTasks causes.
    int notified = 0;
    auto listening = m_container.listen(tasksProvider, [&](const auto &, const auto &) { ++notified; });

    // A copy in a new shared pointer: the list counts as equal by the tasks' contents, not by
    // their addresses.
    Task copy = *m_container.read(tasksProvider).value().front();
    tasks.setTasks({std::make_shared<const Task>(copy)});
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(tasks.lastRefreshedAt(), AppClock::now());

    copy.title = QStringLiteral("changed");
    tasks.setTasks({std::make_shared<const Task>(copy)});
    EXPECT_EQ(notified, 1);
}

// tasksProvider over the real catch-up session of a cache, with a budget of two requests a run, and
// a service that answers its pages of one task each only as far as the test lets it.
class TasksFirstDownloadTest : public testing::CollectionTest {
protected:
    // With one task a page and two requests a run, the whole download needs three runs: 2 + 2 + 1.
    static constexpr int kPages = 5;

    // The container is made in the body, when m_open and m_opened, declared after it, are already
    // initialised for the fetch that reads them.
    TasksFirstDownloadTest() : m_clock(m_scheduler.clock()) { m_container = makeContainer(); }
    ~TasksFirstDownloadTest() override { m_container->dispose(); }

    // The window's providers over the cache as it now is.
    std::unique_ptr<ProviderContainer> makeContainer()
    {
        CollectionSessionOptions options;
        options.cache = m_cache.get();
        options.kind = QStringLiteral("task");
        options.endpoint = QStringLiteral("/sync/collections/tasks");
        options.clock = &m_scheduler.clock();
        options.requestBudget = 2;
        options.fetch = [this](QString, QueryParameters query, RequestContext) {
            return answer(this, query);
        };
        options.fromJson = [](const Json &) {};
        return std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{collectionReadContextProvider.overrideWithValue(context()),
                                  taskCollectionSessionProvider.overrideWithValue(
                                      CollectionFetch(collectionRowsFetch(std::move(options))))});
    }

    // Page n (1-based) holds task "tn" at revision n.
    static QCoro::Task<Json> answer(TasksFirstDownloadTest *self, QueryParameters query)
    {
        int since = 0;
        for (const auto &[name, value] : query)
            if (name == QLatin1String("since"))
                since = value.toInt();
        // With m_open at 3, requests since 0, 1 and 2 get pages 1 to 3 and a request since 3
        // waits. The condition is tested again after each wake-up, because openPages() may not
        // have opened enough, and each wait takes the future of the current completer.
        while (since >= self->m_open) {
            const SharedFuture<> opened = self->m_opened.future();
            co_await opened;
        }
        // The cursor is the page number, so since 2 gives t3 with next_cursor "3" and has_more
        // true; since 4 gives t5 with has_more false.
        const int n = since + 1;
        Json row = taskRow("t" + std::to_string(n));
        Json entry{{"revision", std::to_string(n)}, {"id", row["id"]}, {"version", 1}, {"data", row}};
        co_return Json{{"next_cursor", std::to_string(n)},
                       {"has_more", n < kPages},
                       {"prune_horizon", "0"},
                       {"entries", Json::array({entry})}};
    }

    void openPages(int pages)
    {
        // The new limit and a fresh completer are in place before the old one completes. A woken
        // request then sees the new limit, and if it has to wait again it waits on a future that
        // is still open.
        m_open = pages;
        std::exchange(m_opened, Completer<>()).complete();
    }

    std::size_t cachedTasks()
    {
        return m_cache->rowsNow(QStringLiteral("task")).value_or(std::vector<CachedRow>{}).size();
    }

    bool loading() { return m_container->read(tasksProvider).isLoading(); }
    QStringList shown()
    {
        QStringList ids;
        const auto state = m_container->read(tasksProvider);
        if (state.hasValue()) {
            for (const auto &task : state.value())
                ids << task->id;
        }
        // Sorted so that comparisons do not depend on the list's order; with one-digit numbers the
        // text order is also the page order.
        ids.sort();
        return ids;
    }

    // The window closed and opened again over the same store, connected or not.
    void reopen(ConnectivityStatus status)
    {
        // The old container stops first, then its writes reach the store, and only then is the
        // store reopened. The status is set before the new container, so its first load already
        // meets it. m_open is left alone: pages opened earlier stay open.
        m_container->dispose();
        runToEnd(m_cache->pendingWrites());
        restart();
        m_status = status;
        m_container = makeContainer();
    }

    AppClock::Override m_clock;
    std::unique_ptr<ProviderContainer> m_container;
    int m_open = 0;
    Completer<> m_opened;
};

// While the first download comes in, over more runs than one, and again after a restart in the
// middle of it, the list is loading rather than showing the part that is in; at its end it shows
// every task. Offline, the part that is stored is shown rather than nothing.
TEST_F(TasksFirstDownloadTest, TheListLoadsUntilTheWholeFirstDownloadIsIn)
{
    {
        auto watching = m_container->watch(tasksProvider);
        // The third page lies beyond the first run's two requests, so three stored tasks prove
        // that a second run began; it then waits for page four.
        openPages(3);
        ASSERT_TRUE(settle([&] { return cachedTasks() == 3; }));
        // The condition is never true, so this just lets events run for 50 ms, time in which a
        // partial list could wrongly appear.
        settle([] { return false; }, 50ms);
        EXPECT_TRUE(loading()) << "past the first run's budget, the next run is under way";
        EXPECT_TRUE(shown().isEmpty());
    }
    reopen(ConnectivityStatus::offline);
    {
        auto watching = m_container->watch(tasksProvider);
        ASSERT_TRUE(settle([&] { return !loading(); }));
        EXPECT_EQ(shown(), (QStringList{"t1", "t2", "t3"}));
    }
    reopen(ConnectivityStatus::online);
    {
        auto watching = m_container->watch(tasksProvider);
        settle([] { return false; }, 50ms);
        EXPECT_TRUE(loading()) << "a restart finds three tasks of five stored, and goes on loading";
        openPages(kPages);
        ASSERT_TRUE(settle([&] { return !loading(); }));
        EXPECT_EQ(shown(), (QStringList{"t1", "t2", "t3", "t4", "t5"}));
    }
}

} // namespace
} // namespace quellory
