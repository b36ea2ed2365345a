// Today's memory with its stale and forced reloads, the daily-note bar's rule, and the Today sections
// model's refresh steps.
#include "tests/features/tasks/daysections/day_sections_fixtures.h"
#include "core/api/api_error.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

struct MemoryProbe {
    int fetches = 0;
    std::optional<Memory> answer;
    bool fail = false;

    static QCoro::Task<std::optional<Memory>> fetch(MemoryProbe *probe)
    {
        ++probe->fetches;
        if (probe->fail)
            throw std::runtime_error("service down");
        co_return probe->answer;
    }

    Override binding()
    {
        return fetchTodayMemoryProvider.overrideWithValue([this] { return fetch(this); });
    }
};

QCoro::Task<bool> readyTrue()
{
    co_return true;
}

Memory fixtureMemory()
{
    Memory memory;
    memory.id = QStringLiteral("m1");
    memory.localDate = QStringLiteral("2023-03-06");
    memory.headline = QStringLiteral("A year ago you finished the garden plan");
    return memory;
}

// Steps over one container: wait, then ask for a reload; the fetch count after each.
struct MemoryStep {
    const char *name;
    Duration wait;
    bool force;
    int fetchesAfter;
};

void runSteps(MemoryProbe &probe, std::initializer_list<MemoryStep> steps, bool hideFirst = false)
{
    DaySectionsFixture fixture({probe.binding()});
    auto watch = fixture.container.listen(todayMemoryProvider, [](const auto &, const auto &) {});
    fixture.scheduler.runMicrotasks();
    ASSERT_EQ(probe.fetches, 1);
    if (hideFirst)
        fixture.container.notifier(todayMemoryProvider).markHidden();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        fixture.scheduler.advance(step.wait);
        fixture.container.notifier(todayMemoryProvider).reload(step.force);
        fixture.scheduler.runMicrotasks();
        EXPECT_EQ(probe.fetches, step.fetchesAfter);
    }
}

TEST(TodayMemoryTest, WithoutAMemoryItReloadsAfterTenMinutesOncePerDayOrWhenForced)
{
    MemoryProbe probe;
    runSteps(probe, {
                        {"fetched under 10 minutes ago", std::chrono::minutes(9), false, 1},
                        {"10 minutes old, day not checked yet", std::chrono::minutes(1), false, 2},
                        {"10 minutes old, same day as the last check", std::chrono::minutes(10), false, 2},
                        {"forced", Duration::zero(), true, 3},
                    });
}

TEST(TodayMemoryTest, AFailureReloadsEveryTenMinutesWhateverTheDay)
{
    MemoryProbe probe;
    probe.fail = true;
    runSteps(probe, {
                        {"too recent", std::chrono::minutes(5), false, 1},
                        {"10 minutes old", std::chrono::minutes(5), false, 2},
                        {"again 10 minutes later", std::chrono::minutes(10), false, 3},
                    });
}

TEST(TodayMemoryTest, AMemoryOrAHiddenOneIsNeverReloaded)
{
    MemoryProbe shown;
    shown.answer = fixtureMemory();
    runSteps(shown, {{"forced with a memory", std::chrono::hours(1), true, 1}});
    MemoryProbe hidden;
    runSteps(hidden, {{"forced after hiding", std::chrono::hours(1), true, 1}}, true);
}

TEST(TodayMemoryTest, TheSwitchOffFetchesNothingAndTurningItOnFetches)
{
    MemoryProbe probe;
    probe.answer = fixtureMemory();
    DaySectionsFixture fixture({probe.binding(), memoryEnabledProvider.overrideWithValue(false)});
    TodaySectionsModel sections(fixture.container);
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(probe.fetches, 0);
    EXPECT_FALSE(sections.memoryShown());
    fixture.container.notifier(memoryEnabledProvider).set(true);
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(probe.fetches, 1);
    EXPECT_TRUE(sections.memoryShown());
    EXPECT_EQ(sections.memoryHeadline(), fixtureMemory().headline);
}

TEST(TodaySectionsModelTest, PullRefreshForcesTheMemoryReload)
{
    MemoryProbe probe;
    DaySectionsFixture fixture({probe.binding()});
    TodaySectionsModel sections(fixture.container);
    fixture.scheduler.runMicrotasks();
    ASSERT_EQ(probe.fetches, 1);
    sections.pullRefresh();
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(probe.fetches, 2) << "a fresh empty answer is fetched again when pulled";
    probe.answer = fixtureMemory();
    sections.pullRefresh();
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(sections.memoryShown());
}

TEST(TodaySectionsModelTest, DailyNoteBarNeedsAStreakOrTheOfferAndNoSidePanel)
{
    struct Case {
        int streak;
        bool offer;
        bool openInPanel;
        bool shown;
        const char *streakText;
    };
    const Case cases[] = {
        {0, false, false, false, ""},
        {1, false, false, false, ""},
        {2, false, false, true, "2 days in a row"},
        {0, true, false, true, ""},
        {5, true, true, false, "5 days in a row"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.streak << " " << c.offer << " " << c.openInPanel);
        DaySectionsFixture fixture({journalStreakProvider.overrideWithValue(c.streak),
                                    dailyNoteReminderOfferVisibleProvider.overrideWithValue(c.offer)});
        TodaySectionsModel sections(fixture.container);
        sections.setTasksOpenInPanel(c.openInPanel);
        EXPECT_EQ(sections.dailyNoteShown(), c.shown);
        EXPECT_EQ(sections.streakText(), c.streakText);
    }
}

TEST(TodaySectionsModelTest, OpeningRefreshesHabits)
{
    int refreshes = 0;
    DaySectionsFixture fixture(
        {habitListRefresherProvider.overrideWithValue(HabitListRefresher{[] { return false; },
                                                                         [&refreshes]() -> QCoro::Task<bool> {
                                                                             ++refreshes;
                                                                             return readyTrue();
                                                                         }})});
    TodaySectionsModel sections(fixture.container);
    sections.refreshOnOpen();
    sections.refreshOnOpen();
    EXPECT_EQ(refreshes, 1);
}

} // namespace
// The service's "today" memory over a scripted transport: the reply's "memory", none without one,
// and only server failures reported.
TEST(TodayMemoryFetchTest, ReadsTheReplysMemoryAndReportsOnlyServerFailures)
{
    const Json memory = Json::parse(R"({"id":"m1","local_date":"2026-12-19","tier":"one_year_ago","headline":"H",
        "body":"B","tone":"warm","hero":{"entity_type":"note","entity_id":"n","title":"T","snippet":"S",
        "occurred_at":"2025-12-19T07:05:00Z"}})");
    struct Case {
        const char *name;
        FakeTransport::Answer answer;
        std::optional<QString> memoryId;
        bool fails;
        bool reported;
    };
    const std::vector<Case> cases{
        {"a memory", FakeTransport::Answer::json(Json{{"memory", memory}}), QStringLiteral("m1"), false, false},
        {"null", FakeTransport::Answer::json(Json{{"memory", nullptr}}), std::nullopt, false, false},
        {"no member", FakeTransport::Answer::json(Json::object()), std::nullopt, false, false},
        {"a server failure", FakeTransport::Answer::json(Json{{"message", "down"}}, 503), std::nullopt, true, true},
        {"a client failure", FakeTransport::Answer::json(Json{{"message", "no"}}, 404), std::nullopt, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<FakeTransport>();
        transport->on(HttpMethod::get, QStringLiteral("/memories/today"), c.answer);
        auto client = std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
        int reported = 0;
        try {
            const std::optional<Memory> answer =
                runToEnd(fetchTodayMemory(client, [&](std::exception_ptr) { ++reported; }));
            EXPECT_FALSE(c.fails);
            EXPECT_EQ(answer ? std::optional<QString>(answer->id) : std::nullopt, c.memoryId);
        } catch (const ApiError &) {
            EXPECT_TRUE(c.fails);
        }
        EXPECT_EQ(reported, c.reported ? 1 : 0);
    }
}

} // namespace quellory::testing
