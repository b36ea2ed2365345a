#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/refresh/habit_reminder_read.h"
#include "platform/log/log.h"
#include "tests/core/store/collections/collection_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::runToEnd;

Json habitRow(const std::string &id, const std::string &title)
{
    return Json{{"id", id},
                {"user_id", "u1"},
                {"title", title},
                {"created_at", "2024-01-01T00:00:00Z"},
                {"updated_at", "2024-01-01T00:00:00Z"}};
}

class HabitReminderReadTest : public testing::CollectionTest {
protected:
    HabitReminderReadTest()
        : m_container(m_scheduler, {collectionReadContextProvider.overrideWithValue(context()),
                                    apiClientProvider.overrideWithValue(m_client)})
    {
    }
    ~HabitReminderReadTest() override { m_container.dispose(); }

    std::optional<QStringList> read(ReminderRefreshCause cause)
    {
        const auto habits = runToEnd(readHabitsForReminders(&m_container, cause));
        if (!habits)
            return std::nullopt;
        QStringList titles;
        for (const auto &habit : *habits)
            titles << habit->title;
        return titles;
    }
    std::size_t habitRequests() const { return m_transport->requestCount(HttpMethod::get, "/habits"); }
    void serveHabits(const char *title)
    {
        m_transport->on(HttpMethod::get, "/habits",
                        FakeTransport::Answer::json(Json::array({habitRow("h1", title)})));
    }

    ProviderContainer m_container;
};

TEST_F(HabitReminderReadTest, WithoutAListOnScreenTheCauseAndTheDayDecideWhetherToAsk)
{
    using enum ReminderRefreshCause;
    const struct {
        const char *what;
        ReminderRefreshCause cause;
        bool fetchedYesterday;
        bool offline;
        std::optional<QStringList> expected;
        std::size_t requests;
    } cases[] = {
        {"current day, fetched today: the cache", currentDay, false, false, QStringList{"Cached"}, 0},
        {"current day, first read after midnight: the service", currentDay, true, false,
         QStringList{"Served"}, 1},
        {"loaded, fetched today: the cache", loaded, false, false, QStringList{"Cached"}, 0},
        {"loaded, fetched yesterday: the cache-first read", loaded, true, false, QStringList{"Served"}, 1},
        {"loaded offline, fetched yesterday: the stale cache", loaded, true, true, QStringList{"Cached"}, 0},
        {"fresh always asks", fresh, false, false, QStringList{"Served"}, 1},
        {"fresh offline: nothing", fresh, false, true, std::nullopt, 0},
    };
    for (const auto &c : cases) {
        m_status = ConnectivityStatus::online;
        store("habit", {habitRow("h1", "Cached")});
        if (c.fetchedYesterday)
            m_scheduler.advance(24h);
        m_status = c.offline ? ConnectivityStatus::offline : ConnectivityStatus::online;
        serveHabits("Served");
        const std::size_t before = habitRequests();
        EXPECT_EQ(read(c.cause), c.expected) << c.what;
        EXPECT_EQ(habitRequests() - before, c.requests) << c.what;
    }
}

TEST_F(HabitReminderReadTest, AListOnScreenIsUsedAndItsRunningRefreshJoined)
{
    store("habit", {habitRow("h1", "Cached")});
    auto watching = m_container.watch(habitsProvider);
    EXPECT_TRUE(settle([&] { return m_container.read(habitsProvider).hasValue(); }));
    m_scheduler.advance(24h);
    EXPECT_EQ(read(ReminderRefreshCause::loaded), QStringList{"Cached"}) << "loaded takes the list shown";
    EXPECT_EQ(habitRequests(), 0u);

    m_transport->on(HttpMethod::get, "/habits",
                    FakeTransport::Answer::json(Json::array({habitRow("h1", "Refreshed")})).held());
    HabitsNotifier &habits = m_container.notifier(habitsProvider);
    auto running = habits.silentRefresh();
    auto reading = readHabitsForReminders(&m_container, ReminderRefreshCause::fresh);
    m_transport->releaseAll();
    const auto joined = runToEnd(std::move(reading));
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->front()->title, "Refreshed");
    EXPECT_TRUE(runToEnd(std::move(running)));
    EXPECT_EQ(habitRequests(), 1u) << "the read waited for the running refresh";

    m_transport->on(HttpMethod::get, "/habits", FakeTransport::Answer::json(Json{{"error", "down"}}, 503));
    EXPECT_EQ(read(ReminderRefreshCause::fresh), std::nullopt) << "a failed refresh leaves the reminders be";
}

TEST_F(HabitReminderReadTest, AFailureIsLoggedAndReadsAsNothing)
{
    ProviderContainer unwired(m_scheduler);
    LogCapture log;
    EXPECT_FALSE(runToEnd(readHabitsForReminders(&unwired, ReminderRefreshCause::loaded)).has_value());
    EXPECT_TRUE(log.contains("[Sync] habit reminder reschedule read failed: "));
    unwired.dispose();
}

} // namespace
} // namespace quellory
