// Today's memory with its stale and forced reloads, the daily-note bar's rule, and the Today sections
// model's refresh steps.
#include "core/api/api_error.h"
#include "core/time/app_clock.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/features/tasks/daysections/day_sections_fixtures.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

struct MemoryProbe {
    int fetches = 0;
    // Empty by default, which stands for a service that answers without a memory.
    std::optional<Memory> answer;
    // Wins over the answer; the fetch is counted all the same.
    bool fail = false;

    // Given the probe as a parameter so that the coroutine frame holds the pointer itself. Answer
    // and failure are read when the fetch runs, so a test may change them between two reloads.
    static QCoro::Task<std::optional<Memory>> fetch(MemoryProbe *probe)
    {
        ++probe->fetches;
        if (probe->fail)
            throw std::runtime_error("service down");
        co_return probe->answer;
    }

    // Keeps a pointer to the probe, which must therefore be declared before the fixture.
    Override binding()
    {
        return fetchTodayMemoryProvider.overrideWithValue([this] { return fetch(this); });
    }
};

// Completes without waiting, for a refresher whose refresh is over as soon as it is asked for.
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
    // Counted from the step before, not from the first fetch.
    Duration wait;
    bool force;
    // The total so far, including the first fetch made by the subscription.
    int fetchesAfter;
};

// Returns void because the ASSERT inside needs it; a failed one leaves only this helper, and the
// calling test goes on. The subscription starts the first fetch and keeps the provider alive
// through the steps.
void runSteps(MemoryProbe &probe, std::initializer_list<MemoryStep> steps, bool hideFirst = false)
{
    DaySectionsFixture fixture({probe.binding()});
    auto watch = fixture.container.listen(todayMemoryProvider, [](const auto &, const auto &) {});
    fixture.scheduler.runMicrotasks();
    ASSERT_EQ(probe.fetches, 1);
    // Hidden only after the first fetch has finished, so the steps meet a memory state that is
    // already settled.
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
    // The waits add up to 9, 10 and 20 minutes. At exactly 10 the answer is stale and the day's
    // one extra look is made. At 20 it is stale again, but that look is used up, so the count
    // stays at 2 until the forced reload, which needs no wait.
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
    // Reloads at 10 and at 20 minutes. Without a memory but with a good answer, the one at 20
    // would be left out, so a failure does not use up the day's extra look.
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
    // An hour and the force flag together would reload an empty answer; having the memory stops
    // both.
    runSteps(shown, {{"forced with a memory", std::chrono::hours(1), true, 1}});
    MemoryProbe hidden;
    // This probe has no memory to give, so a forced reload would normally fetch again, and it is
    // the hiding alone that prevents it.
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
    // No reload is asked for here: the memory follows the switch, and turning it on starts the
    // fetch by itself.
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
    // No virtual time has passed since the first fetch, so an ordinary reload would be refused as
    // too recent.
    sections.pullRefresh();
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(probe.fetches, 2) << "a fresh empty answer is fetched again when pulled";
    // The second answer was empty too, so a third pull still fetches and now finds the memory.
    probe.answer = fixtureMemory();
    sections.pullRefresh();
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(sections.memoryShown());
}

// Today's note card: it takes space while the note loads and once there is a note, never on a
// failure, without a note or with daily notes off, and not while tasks open in the side panel. Its
// subtitle is the streak from 2 days, else when a note with text was last edited.
TEST(TodaySectionsModelTest, TheNoteCardShowsALoadingOrPresentNoteWithItsStreakOrLastEdit)
{
    using Phase = TodayNoteSource::Phase;
    struct Case {
        const char *what;
        Phase phase;
        const char *content;
        int streak;
        bool openInPanel;
        bool shown;
        const char *subtitle;
        bool hasText;
    };
    // Some rows keep a subtitle although the card is hidden: with daily notes off a streak of 3
    // still reads "3 days in a row", so what the card says and whether it takes space are decided
    // separately. "only spaces" counts as no text, so a streak of 1 leaves its subtitle empty,
    // while the same streak with real text falls back to the last edit.
    const Case cases[] = {
        {"daily notes off", Phase::off, nullptr, 3, false, false, "3 days in a row", false},
        {"loading", Phase::loading, nullptr, 0, false, true, "", false},
        {"failed", Phase::failed, nullptr, 0, false, false, "", false},
        {"no note", Phase::none, nullptr, 0, false, false, "", false},
        {"an empty note, streak 0", Phase::note, "", 0, false, true, "", false},
        {"only spaces", Phase::note, "  \n ", 1, false, true, "", false},
        {"text, streak 1", Phase::note, "Slept well", 1, false, true, "Last edited just now", true},
        {"streak 5 without text", Phase::note, "", 5, false, true, "5 days in a row", false},
        {"streak 5 with text", Phase::note, "Slept well", 5, false, true, "5 days in a row", true},
        {"tasks open in the panel", Phase::note, "Slept well", 0, true, false, "Last edited just now", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TodayNoteSource source{c.phase, std::nullopt};
        // The other phases carry no note, and their content is null, so it must not be read for
        // them.
        if (c.phase == Phase::note) {
            Note note;
            note.id = QStringLiteral("d1");
            note.content = QString::fromUtf8(c.content);
            // Edited at the current time, which is what gives the "just now" in the expected
            // subtitles.
            note.updatedAt = AppClock::now();
            source.note = note;
        }
        DaySectionsFixture fixture({journalStreakProvider.overrideWithValue(c.streak),
                                    todayNoteSourceProvider.overrideWithValue(source)});
        TodaySectionsModel sections(fixture.container);
        sections.setTasksOpenInPanel(c.openInPanel);
        EXPECT_EQ(sections.dailyNoteShown(), c.shown);
        TodayNoteCardModel &card = *sections.noteCard();
        EXPECT_EQ(card.subtitle(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(card.hasText(), c.hasText);
        // An empty note is still a note: this depends on the phase, hasText() on the content.
        EXPECT_EQ(card.hasNote(), c.phase == Phase::note);
        // The invitation to write matters only for a note without text, and the compact card has a
        // shorter one.
        if (c.phase == Phase::note && !c.hasText) {
            EXPECT_EQ(card.emptyText(), QStringLiteral("Start today's note"));
            card.setCompact(true);
            EXPECT_EQ(card.emptyText(), QStringLiteral("Start writing")) << "the compact card";
        }
    }
}

// The offer needs its visibility and the notes feature's actions; its buttons run those actions
// with the reminder time the card shows.
TEST(TodaySectionsModelTest, TheReminderOfferRunsTheBoundAnswers)
{
    // The actions refer to this list, so it is declared before the fixtures that hold them.
    QStringList answers;
    // In order: the time to offer, then what runs on accepting, on declining and when the offer is
    // displayed.
    ReminderOfferActions actions{[] { return QStringLiteral("8:30 AM"); },
                                 [&answers](QString time) { answers << QStringLiteral("accept ") + time; },
                                 [&answers] { answers << QStringLiteral("decline"); },
                                 [&answers] { answers << QStringLiteral("shown"); }};
    {
        // The offer is marked visible here as well, so only the missing actions can keep it away.
        DaySectionsFixture unbound({dailyNoteReminderOfferVisibleProvider.overrideWithValue(true)});
        TodaySectionsModel sections(unbound.container);
        EXPECT_FALSE(sections.noteCard()->offerShown()) << "no actions, no offer";
    }
    DaySectionsFixture fixture({dailyNoteReminderOfferVisibleProvider.overrideWithValue(true),
                                reminderOfferActionsProvider.overrideWithValue(actions)});
    TodaySectionsModel sections(fixture.container);
    TodayNoteCardModel &card = *sections.noteCard();
    ASSERT_TRUE(card.offerShown());
    EXPECT_EQ(card.offerText(),
              QStringLiteral("Get a reminder at 8:30 AM. You can change the time in Settings."));
    card.offerDisplayed();
    card.acceptOffer();
    card.declineOffer();
    // The accepted time is the one in the offer's text, and each button runs its own action once,
    // in the order used.
    EXPECT_EQ(answers, (QStringList{"shown", "accept 8:30 AM", "decline"}));
}

TEST(TodaySectionsModelTest, OpeningRefreshesHabits)
{
    // Only the first open counts. The refresher says that nothing is running, so the second open
    // is refused because no virtual time has passed since the last refresh.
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
    // A null member and a missing one both mean no memory and are no failure. Both error replies
    // reach the caller as exceptions, but only the 503 is passed to the reporter; the 404 is
    // thrown without a report.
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
        // Either way out is checked: coming back normally must not happen in a failing case, and
        // an ApiError must not happen in the others. An exception of another type is not caught
        // and fails the test.
        try {
            const std::optional<Memory> answer =
                runToEnd(fetchTodayMemory(client, [&](std::exception_ptr) { ++reported; }));
            EXPECT_FALSE(c.fails);
            EXPECT_EQ(answer ? std::optional<QString>(answer->id) : std::nullopt, c.memoryId);
        } catch (const ApiError &) {
            EXPECT_TRUE(c.fails);
        }
        // After the try block, so that it is checked for replies that succeed and for those that
        // throw.
        EXPECT_EQ(reported, c.reported ? 1 : 0);
    }
}

} // namespace quellory::testing
