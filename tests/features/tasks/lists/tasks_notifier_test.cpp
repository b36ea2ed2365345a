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
    TasksNotifierTest()
        : m_clock(m_scheduler.clock()),
          m_container(m_scheduler, {collectionReadContextProvider.overrideWithValue(context()),
                                    taskCollectionSessionProvider.overrideWithValue(fetch())})
    {
    }
    ~TasksNotifierTest() override { m_container.dispose(); }

    CollectionFetch fetch()
    {
        return [this] { return answer(this); };
    }
    static QCoro::Task<std::vector<Json>> answer(TasksNotifierTest *self)
    {
        ++self->m_fetches;
        // Slow enough that a second call arrives while the first one runs.
        co_await QCoro::sleepFor(10ms);
        if (self->m_fail)
            throw std::runtime_error("service down");
        co_return self->m_rows;
    }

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

    m_scheduler.advance(29s);
    runToEnd(tasks.refresh());
    EXPECT_EQ(m_fetches, loads + 1) << "within 30 s of the last list";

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
    runToEnd(tasks.refresh());
    EXPECT_EQ(m_fetches, loads + 2) << "offline asks nothing";
}

TEST_F(TasksNotifierTest, ASilentRefreshDuringARefreshFetchesNothing)
{
    auto watching = m_container.watch(tasksProvider);
    ASSERT_TRUE(settle([&] { return shown() == QStringList{"a"}; }));
    TasksNotifier &tasks = m_container.notifier(tasksProvider);
    m_scheduler.advance(31s);
    const int loads = m_fetches;

    auto refreshing = tasks.refresh();
    EXPECT_FALSE(runToEnd(tasks.silentRefresh())) << "the running refresh brings the list";
    runToEnd(std::move(refreshing));
    EXPECT_EQ(m_fetches, loads + 1);
    EXPECT_TRUE(runToEnd(tasks.silentRefresh())) << "after it, a silent refresh runs again";
    EXPECT_EQ(m_fetches, loads + 2);
}

TEST_F(TasksNotifierTest, SetTasksKeepsAnEqualListAndStampsIt)
{
    auto watching = m_container.watch(tasksProvider);
    ASSERT_TRUE(settle([&] { return shown() == QStringList{"a"}; }));
    TasksNotifier &tasks = m_container.notifier(tasksProvider);
    int notified = 0;
    auto listening = m_container.listen(tasksProvider, [&](const auto &, const auto &) { ++notified; });

    Task copy = *m_container.read(tasksProvider).value().front();
    tasks.setTasks({std::make_shared<const Task>(copy)});
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(tasks.lastRefreshedAt(), AppClock::now());

    copy.title = QStringLiteral("changed");
    tasks.setTasks({std::make_shared<const Task>(copy)});
    EXPECT_EQ(notified, 1);
}

} // namespace
} // namespace quellory
