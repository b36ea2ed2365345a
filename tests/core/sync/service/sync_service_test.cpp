/*
 * Runs whole sync cycles of a SyncService over in-memory fakes in virtual time and checks the
 * order of the steps, the polling and spacing, and what is kept after a failure or a stop. The
 * outbox, feed, refresher and reminder fakes append to one shared journal as their steps run, so a
 * test reads a cycle's order from one list and counts cycles by its "pull" entries. Harness owns
 * the scheduler, the fakes and the service. Many tests first let one run end and clear the
 * journal, since a plain request soon after a run waits until 10 s have passed.
 */
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"

#include "platform/http/fake_transport.h"
#include "platform/http/http_error.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "tests/core/sync/fake_connectivity_probe.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::FakeProbe;
using Names = std::set<QString>;

// Every step the fakes take, in order: "replay", "pull", "refresh tasks,notes", "save", ...
using Journal = std::shared_ptr<QStringList>;

// Replays nothing; it journals the step and then asks the service for each queued contention wait.
class FakeOutbox final : public SyncOutbox {
public:
    explicit FakeOutbox(Journal journal) : m_journal(std::move(journal)) {}
    // Contention waits the next replay asks for, one after another.
    std::vector<Duration> waits;
    // What the service answered to each wait, in order. A refusal is recorded too and is then the
    // last answer of that replay.
    std::vector<bool> waitAnswers;

    QCoro::Task<> replay(ReplayWait wait) override { return run(this, std::move(wait)); }
    std::map<QString, QString> pendingAreaMoves() const override { return {}; }

private:
    // The wait callback is moved into the coroutine's own frame, so it outlives the caller's
    // argument across each suspension. The fake is held by plain pointer and must outlive the
    // replay.
    static QCoro::Task<> run(FakeOutbox *self, ReplayWait wait)
    {
        self->m_journal->append(QStringLiteral("replay"));
        // Taking the list empties it, so contention hits one replay and a follow-up cycle replays
        // without waiting.
        const auto waits = std::exchange(self->waits, {});
        for (const auto delay : waits) {
            const bool goOn = co_await wait(delay);
            self->waitAnswers.push_back(goOn);
            if (!goOn)
                break;
        }
    }
    Journal m_journal;
};

class FakeFeed final : public SyncFeed {
public:
    // The scheduler is kept by reference and must outlive the feed.
    FakeFeed(Scheduler &scheduler, Journal journal) : m_scheduler(scheduler), m_journal(std::move(journal)) {}
    // Answers for the next pulls; the default answer when none is queued.
    std::deque<FeedPull> answers;
    // Caught up unless a test changes it, so an ordinary cycle asks for no follow-up.
    FeedPull defaultAnswer = caughtUp();
    // Zero makes the pull finish without sleeping; a longer time leaves a cycle in flight for a
    // test to interrupt.
    Duration pullTime{0};
    bool failNextPull = false;
    // One entry per saved cursor, so its size also counts the saves.
    std::vector<quint64> savedWithGeneration;

    static FeedPull caughtUp()
    {
        FeedPull pull;
        pull.caughtUp = true;
        return pull;
    }

    // The area moves and the callback are ignored: a pull here runs its full time even when the
    // service was stopped meanwhile, which leaves it to the service to drop the stale result.
    QCoro::Task<std::optional<FeedPull>> pull(std::map<QString, QString>, std::function<bool()>) override
    {
        return run(this);
    }
    QCoro::Task<> saveCursor(FeedPull, quint64 cacheGeneration) override
    {
        m_journal->append(QStringLiteral("save"));
        savedWithGeneration.push_back(cacheGeneration);
        co_return;
    }
    QCoro::Task<> clearLegacyCursor() override { co_return; }

private:
    static QCoro::Task<std::optional<FeedPull>> run(FakeFeed *self)
    {
        self->m_journal->append(QStringLiteral("pull"));
        // The answer is fixed before the sleep, so changing the default or the queue while a pull
        // runs affects the next pull, not this one.
        std::optional<FeedPull> answer = self->defaultAnswer;
        if (!self->answers.empty()) {
            answer = self->answers.front();
            self->answers.pop_front();
        }
        // Cleared before the sleep, so exactly one pull fails even if another starts while this
        // one is still waiting.
        const bool fail = std::exchange(self->failNextPull, false);
        if (self->pullTime > 0s)
            co_await self->m_scheduler.sleep(self->pullTime);
        // The failure comes after the journal entry and the pull time, so a failed pull still
        // counts as a cycle in Harness::cycles().
        if (fail)
            throw HttpError(HttpErrorKind::connectionError, QStringLiteral("no route"));
        co_return answer;
    }
    Scheduler &m_scheduler;
    Journal m_journal;
};

class FakeRefresher final : public ChangedTypesRefresher {
public:
    explicit FakeRefresher(Journal journal) : m_journal(std::move(journal)) {}
    // False reports a failed refresh, after which the service must keep its cursor and the
    // requested names.
    bool answer = true;
    std::vector<Names> refreshed;
    int backoffClears = 0;
    // Per-kind refreshes from the cache wait here until the test releases them.
    std::deque<Completer<>> kindGates;
    QStringList kindRefreshes;

    QCoro::Task<bool> refreshChangedTypes(FeedPull, Names names) override
    {
        // The names come from a sorted set, so the journal text does not depend on the order in
        // which they were requested. An empty set gives "refresh " with its trailing space.
        QStringList list(names.begin(), names.end());
        m_journal->append(QStringLiteral("refresh ") + list.join(QLatin1Char(',')));
        refreshed.push_back(std::move(names));
        co_return answer;
    }
    QCoro::Task<> refreshFromCache(QString kind) override
    {
        kindRefreshes.append(kind);
        // Each call gets a gate of its own, in call order: front() belongs to the earliest refresh
        // and back() to the latest. The deque keeps earlier gates in place as new ones are added.
        kindGates.emplace_back();
        auto gate = kindGates.back().future();
        co_await gate;
    }
    void clearRetryBackoff() override { ++backoffClears; }

private:
    Journal m_journal;
};

class FakeCache final : public SyncCacheState {
public:
    // A fixed, recognisable value, so a test can tell that the generation given to saveCursor came
    // from the cache.
    quint64 generation() const override { return 7; }
    void setSyncedKinds(bool vouched, const QStringList &kinds) override
    {
        // Calls that withdraw the vouching are kept as well, so tests can check both the number
        // and the order of calls.
        calls.push_back({vouched, kinds});
    }
    void armFirstSyncGate() override { ++gatesArmed; }
    std::vector<std::pair<bool, QStringList>> calls;
    int gatesArmed = 0;
};

class FakeReminders final : public SyncReminders {
public:
    explicit FakeReminders(Journal journal) : m_journal(std::move(journal)) {}
    QCoro::Task<> rescheduleTaskReminders() override
    {
        return note(m_journal, QStringLiteral("task reminders"));
    }
    QCoro::Task<> showOverdueAlerts() override { return note(m_journal, QStringLiteral("overdue alerts")); }
    QCoro::Task<> rescheduleEventRemindersNow() override
    {
        return note(m_journal, QStringLiteral("event reminders now"));
    }
    // Journaled without "now", which lets a test tell a queued reschedule from an immediate one.
    QCoro::Task<> queueEventReminderReschedule() override
    {
        return note(m_journal, QStringLiteral("event reminders"));
    }
    void prepareCatchUp() override { m_journal->append(QStringLiteral("prepare catch-up")); }
    QCoro::Task<> refreshCurrentDay() override { return note(m_journal, QStringLiteral("current day")); }

private:
    // The journal is taken by value, so the coroutine frame shares ownership of it. The step
    // finishes without suspending and takes no virtual time.
    static QCoro::Task<> note(Journal journal, QString step)
    {
        journal->append(step);
        co_return;
    }
    Journal m_journal;
};

// A started service over fakes, in virtual time; the origin is the moment of attach.
struct Harness {
    // Declared first and so destroyed last: the connectivity service, the feed and the sync
    // service below are all built on this scheduler.
    VirtualScheduler scheduler;
    Journal journal = std::make_shared<QStringList>();
    std::shared_ptr<FakeProbe> probe = std::make_shared<FakeProbe>();
    std::shared_ptr<ConnectivityService> connectivity =
        std::make_shared<ConnectivityService>(probe, scheduler);
    std::shared_ptr<FakeOutbox> outbox = std::make_shared<FakeOutbox>(journal);
    std::shared_ptr<FakeFeed> feed = std::make_shared<FakeFeed>(scheduler, journal);
    std::shared_ptr<FakeRefresher> refresher = std::make_shared<FakeRefresher>(journal);
    std::shared_ptr<FakeCache> cache = std::make_shared<FakeCache>();
    std::shared_ptr<FakeReminders> reminders = std::make_shared<FakeReminders>(journal);
    Stream<QString> changedKinds;
    // Read through a callback rather than copied into the context, so flipping it takes effect on
    // a service that is already attached.
    bool signedIn = true;
    std::shared_ptr<SyncService> service = std::make_shared<SyncService>(scheduler);
    LogCapture log;

    Harness()
    {
        // The connectivity service is initialised before any test attaches, so the sync service
        // never meets one that has not started.
        testing::runToEnd(connectivity->init());
        scheduler.runMicrotasks();
    }
    SyncContext context()
    {
        SyncContext c;
        c.connectivity = connectivity;
        // The callbacks capture this harness, which must therefore stay at its address for as long
        // as the service can call them.
        c.isSignedIn = [this] { return signedIn; };
        c.outbox = outbox;
        c.feed = feed;
        c.cache = cache;
        c.refresher = refresher;
        c.reminders = reminders;
        c.listenChangedKinds = [this](std::function<void(const QString &)> onKind) {
            return changedKinds.listen(std::move(onKind));
        };
        return c;
    }
    // Attaching does not start a cycle by itself; tests request one. It may be called again after
    // stop() to open a new session over the same fakes.
    void attach()
    {
        service->attach(context());
        scheduler.runMicrotasks();
    }
    // A started service whose first run has ended.
    void attachAndSettle()
    {
        attach();
        // No run came before this one, so it starts at once and, with a zero pull time, ends at
        // virtual time zero. Later polls and spacing in the tests are reckoned from there.
        service->requestSync();
        scheduler.runMicrotasks();
        // Only the journal is cleared. Saved cursors, cache calls and back-off clears still hold
        // the entries of this first run, so tests that count those must clear them or allow for
        // one.
        journal->clear();
    }
    // Counts entries equal to "pull". A cycle that stopped during its replay, or was skipped
    // offline, is not counted, but one whose pull failed is.
    int cycles() const { return int(journal->count(QStringLiteral("pull"))); }
    int replays() const { return int(journal->count(QStringLiteral("replay"))); }
    void goOffline()
    {
        probe->report(ConnectivityResult::none);
        scheduler.runMicrotasks();
    }
    void goOnline()
    {
        probe->report(ConnectivityResult::wifi);
        scheduler.runMicrotasks();
    }
};

TEST(SyncServiceTest, CycleReplaysThenPullsThenRefreshesThenSavesTheCursor)
{
    Harness h;
    h.attach();
    std::vector<bool> syncing;
    auto subscription = h.service->syncingChanges().listen([&](bool value) { syncing.push_back(value); });
    FeedPull pull = FakeFeed::caughtUp();
    // Two names changed but one is to be refetched, so the journal below shows "refresh habits"
    // without tasks. The landed type reaches the log line alone.
    pull.namesToRefetch = {QStringLiteral("habits")};
    pull.changedNames = {QStringLiteral("habits"), QStringLiteral("tasks")};
    pull.typesLanded = {QStringLiteral("task")};
    h.feed->answers.push_back(pull);

    auto done = h.service->requestSync();
    h.scheduler.runMicrotasks();

    EXPECT_TRUE(done.isReady());
    // The cursor is saved after the refresh, so a failed refresh can still hold it back; the event
    // reminders follow the save.
    EXPECT_EQ(*h.journal,
              (QStringList{QStringLiteral("replay"), QStringLiteral("pull"), QStringLiteral("refresh habits"),
                           QStringLiteral("save"), QStringLiteral("event reminders")}));
    EXPECT_EQ(h.feed->savedWithGeneration, std::vector<quint64>{7});
    ASSERT_EQ(h.cache->calls.size(), 1u);
    EXPECT_TRUE(h.cache->calls[0].first);
    EXPECT_EQ(h.cache->calls[0].second, SyncService::syncedKinds());
    // Pins the number of synced kinds, so adding or dropping one fails here until the number is
    // changed on purpose.
    EXPECT_EQ(SyncService::syncedKinds().size(), 14);
    EXPECT_EQ(h.service->completedCycles(), 1);
    EXPECT_EQ(syncing, (std::vector<bool>{true, false}));
    EXPECT_TRUE(h.service->isConnected());
    EXPECT_EQ(h.refresher->backoffClears, 1) << "regaining the connection clears the group back-off";
    // Both times are 0 ms because virtual time stands still while microtasks run.
    EXPECT_TRUE(h.log.contains(QStringLiteral("[Sync] catch-up: feed 0ms, refresh 0ms; rows landed for task; "
                                              "refetched habits")));
}

TEST(SyncServiceTest, CycleOutcomesForTheCursorAndSyncedKinds)
{
    struct Case {
        const char *name;
        bool caughtUp;
        bool refreshSucceeds;
        bool expectSaved;
        bool expectVouched;
        QStringList expectKinds;
    };
    // A partial pull still saves its cursor and vouches, but with an empty list of kinds. A failed
    // refresh saves nothing and withdraws the vouching, even though the pull had caught up.
    const Case cases[] = {
        {"caught up", true, true, true, true, SyncService::syncedKinds()},
        {"more pages left", false, true, true, true, {}},
        {"refresh failed", true, false, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.attach();
        h.feed->defaultAnswer.caughtUp = c.caughtUp;
        h.refresher->answer = c.refreshSucceeds;
        // Starts the cycle by itself and leaves a requested name behind, so the checks below can
        // see whether a failed refresh keeps it.
        h.service->onRealtimeInvalidation({QStringLiteral("tasks")});
        h.scheduler.runMicrotasks();

        EXPECT_EQ(h.feed->savedWithGeneration.size(), c.expectSaved ? 1u : 0u);
        ASSERT_EQ(h.cache->calls.size(), 1u);
        EXPECT_EQ(h.cache->calls[0].first, c.expectVouched);
        EXPECT_EQ(h.cache->calls[0].second, c.expectKinds);
        EXPECT_EQ(h.service->completedCycles(), c.expectSaved ? 1 : 0);
        // A name is dropped once its refresh succeeded; after a failure it stays requested for the
        // next cycle.
        const Names expectRequested = c.refreshSucceeds ? Names{} : Names{QStringLiteral("tasks")};
        EXPECT_EQ(h.service->requestedTypes(), expectRequested);
        const auto held = h.log.lines().filter(QStringLiteral("holding the cursor for the next cycle"));
        EXPECT_EQ(held.size(), c.refreshSucceeds ? 0 : 1);
    }
}

TEST(SyncServiceTest, RealtimeInvalidationsRunTheSameCycle)
{
    Harness h;
    h.attachAndSettle();
    // Exactly the 10 s spacing after the settling run, so the invalidation below runs at once
    // instead of arming a timer.
    h.scheduler.advance(10s);
    h.service->onRealtimeInvalidation({QStringLiteral("habits"), QStringLiteral("notes")});
    h.scheduler.runMicrotasks();
    ASSERT_EQ(h.cycles(), 1);
    EXPECT_EQ(h.replays(), 1);
    // The pull caught up, so it already brought the notes row by row.
    EXPECT_EQ(h.refresher->refreshed.back(), Names{QStringLiteral("habits")});

    // Without catching up, the pull cannot be relied on to have brought the notes, so the name
    // must now go to the refresher.
    h.feed->defaultAnswer.caughtUp = false;
    h.scheduler.advance(10s);
    h.service->onRealtimeInvalidation({QStringLiteral("notes")});
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.refresher->refreshed.back(), Names{QStringLiteral("notes")});
}

TEST(SyncServiceTest, RealtimeInvalidationOfEverythingRunsTheResumeCatchUp)
{
    Harness h;
    h.attachAndSettle();
    h.scheduler.advance(10s);
    // An empty set means that everything may have changed. It brings the full resume sequence:
    // preparation comes before the replay, and the reminders, current day and overdue alerts come
    // after the cursor is saved. No single name is refetched, hence "refresh " with nothing after
    // it.
    h.service->onRealtimeInvalidation({});
    h.scheduler.runMicrotasks();
    EXPECT_EQ(*h.journal,
              (QStringList{QStringLiteral("prepare catch-up"), QStringLiteral("replay"),
                           QStringLiteral("pull"), QStringLiteral("refresh "), QStringLiteral("save"),
                           QStringLiteral("event reminders"), QStringLiteral("task reminders"),
                           QStringLiteral("current day"), QStringLiteral("overdue alerts")}));
}

TEST(SyncServiceTest, PollsEvery30sSlowsWhenUnfocusedAndSpeedsUpOnFocus)
{
    Harness h;
    h.attachAndSettle();
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(30s));
    h.scheduler.advance(60s);
    EXPECT_EQ(h.cycles(), 2) << "polls at 30 s and 60 s";

    h.service->onMainWindowInactive();
    // Losing focus does not slow the poll at once: the service turns idle after 300 s, so it is
    // still active at 299 s and idle one second later.
    h.scheduler.advance(299s);
    EXPECT_FALSE(h.service->isIdle());
    h.scheduler.advance(1s);
    EXPECT_TRUE(h.service->isIdle());
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(300s));
    h.journal->clear();
    h.scheduler.advance(600s);
    EXPECT_EQ(h.cycles(), 2) << "polls every 300 s";

    // A secondary window's focus brings the 30 s poll back and syncs at once.
    h.scheduler.advance(20s);
    // The last slow poll ran 20 s ago, which is past the 10 s spacing, so the sync brought by the
    // focus runs without waiting.
    h.journal->clear();
    h.service->onWindowFocusChanged(QStringLiteral("w2"), true);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.cycles(), 1);
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(30s));
    // The fast poll is already in force again: the second cycle comes 30 s after the focus, not
    // 300 s.
    h.scheduler.advance(30s);
    EXPECT_EQ(h.cycles(), 2);
}

TEST(SyncServiceTest, FocusedSecondaryWindowKeepsTheServiceActive)
{
    Harness h;
    h.attachAndSettle();
    h.service->onWindowFocusChanged(QStringLiteral("w2"), true);
    h.service->onMainWindowInactive();
    // Twice the idle delay passes, yet the focused window w2 keeps the service active. The delay
    // is counted from the moment w2 loses focus, so 300 s more are needed.
    h.scheduler.advance(600s);
    EXPECT_FALSE(h.service->isIdle());
    h.service->onWindowFocusChanged(QStringLiteral("w2"), false);
    h.scheduler.advance(300s);
    EXPECT_TRUE(h.service->isIdle());
    // Resuming the main window leaves idle without an extra request.
    testing::runToEnd(h.service->onResume());
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(30s));
}

TEST(SyncServiceTest, DeepBackgroundSlowsPollingAndResumeCatchesUpOnce)
{
    Harness h;
    h.attachAndSettle();
    h.service->enterDeepBackground();
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(300s));
    h.scheduler.advance(300s);
    h.journal->clear();

    // Sharing the future lets the test hold on to the resume while it moves time, and see later
    // that it completed.
    SharedFuture<> resumed(h.service->onResume());
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.service->pollInterval(), std::optional<Duration>(30s));
    EXPECT_EQ(h.cycles(), 0) << "the poll at 300 s ran moments ago: the catch-up waits its turn";
    h.scheduler.advance(10s);
    EXPECT_TRUE(resumed.isReady());
    EXPECT_EQ(h.cycles(), 1);
    // The postponed catch-up ran its closing steps once.
    EXPECT_EQ(h.journal->count(QStringLiteral("current day")), 1);
}

TEST(SyncServiceTest, PausedOrStoppedServiceDoesNotSync)
{
    for (const bool stopInsteadOfPause : {false, true}) {
        SCOPED_TRACE(stopInsteadOfPause ? "stopped" : "paused");
        Harness h;
        h.attachAndSettle();
        if (stopInsteadOfPause)
            h.service->stop();
        else
            h.service->pause();
        EXPECT_FALSE(h.service->pollInterval());
        auto request = h.service->requestSync();
        // A request that will not run still completes, so a caller awaiting it does not hang.
        EXPECT_TRUE(request.isReady());
        h.service->onRealtimeInvalidation({QStringLiteral("tasks")});
        // An hour would hold 120 polls at the usual 30 s, so a poll timer left running would show
        // up here.
        h.scheduler.advance(3600s);
        EXPECT_EQ(h.cycles(), 0);
    }
}

TEST(SyncServiceTest, ForcedSyncRunsWhilePaused)
{
    Harness h;
    h.attachAndSettle();
    h.service->pause();
    testing::runToEnd(h.service->syncNowForced());
    EXPECT_EQ(h.cycles(), 1);
    h.service->requestSync();
    h.scheduler.advance(60s);
    EXPECT_EQ(h.cycles(), 1) << "only the forced run goes through";
}

TEST(SyncServiceTest, OfflineSkipsTheCycleAndComingBackOnlineSyncs)
{
    Harness h;
    h.attachAndSettle();
    // Drops the call made by the settling run, so the last entry below comes from the offline
    // poll.
    h.cache->calls.clear();
    h.goOffline();
    // The poll falls due at 30 s and finds no connection. It withdraws the vouching for the cached
    // kinds instead of leaving the earlier one standing.
    h.scheduler.advance(30s);
    EXPECT_EQ(h.replays(), 0) << "no replay, no pull while offline";
    ASSERT_FALSE(h.cache->calls.empty());
    EXPECT_FALSE(h.cache->calls.back().first);
    EXPECT_FALSE(h.service->isConnected());

    h.scheduler.advance(5s);
    h.goOnline();
    // The skipped poll at 30 s counts as a run for the spacing. Going online at 35 s therefore
    // waits until 40 s, well before the next poll at 60 s.
    h.scheduler.advance(5s);
    EXPECT_EQ(h.cycles(), 1) << "coming back online syncs 10 s after the last poll, before the next";
    // The first of the two came with the settling run.
    EXPECT_EQ(h.refresher->backoffClears, 2) << "the reconnection clears the group back-off again";
}

TEST(SyncServiceTest, SignedOutOrNetworkFailureLeavesTheRequestedNames)
{
    Harness h;
    h.attachAndSettle();
    h.scheduler.advance(10s);
    h.feed->failNextPull = true;
    h.service->onRealtimeInvalidation({QStringLiteral("habits")});
    h.scheduler.runMicrotasks();
    EXPECT_TRUE(h.log.contains(QStringLiteral("[SyncService] Network error during sync: ")));
    // The name outlives the failed pull and the signed-out polls below, and is refetched once the
    // user is signed in again.
    EXPECT_EQ(h.service->requestedTypes(), Names{QStringLiteral("habits")});
    EXPECT_FALSE(h.service->isSyncing());
    EXPECT_FALSE(h.service->isConnected());

    h.signedIn = false;
    h.scheduler.advance(30s);
    EXPECT_EQ(h.cycles(), 1) << "no cycle without a signed-in user";
    h.signedIn = true;
    h.scheduler.advance(30s);
    EXPECT_EQ(h.refresher->refreshed.back(), Names{QStringLiteral("habits")});
}

TEST(SyncServiceTest, HeldBackRowsBringAFollowUpCycleAfter2s)
{
    Harness h;
    h.attachAndSettle();
    h.scheduler.advance(10s);
    FeedPull held = FakeFeed::caughtUp();
    // The pull reached the end of the feed but held some rows back, so the service must look again
    // soon. The 2 s follow-up does not wait for the 10 s spacing; the second pull gets the default
    // answer.
    held.heldBack = true;
    h.feed->answers.push_back(held);
    h.service->requestSync();
    h.scheduler.runMicrotasks();
    h.scheduler.advance(1999ms);
    EXPECT_EQ(h.cycles(), 1);
    h.scheduler.advance(1ms);
    EXPECT_EQ(h.cycles(), 2);
}

// A pull that stopped at its page limit saves its cursor and the next cycle goes on from there, a
// moment later rather than in the same turn of the event loop, until the feed is read to its end;
// only the pull that reached the end vouches for the synced kinds. A cycle whose refresh failed
// holds the cursor and leaves the rest to the usual triggers.
TEST(SyncServiceTest, PullStoppedAtItsPageLimitBringsTheNextCycleUntilCaughtUp)
{
    using Vouching = std::vector<std::pair<bool, QStringList>>;
    struct Case {
        const char *name;
        bool refreshSucceeds;
        int expectCycles;
        Vouching expectVouching;
    };
    // With two partial answers queued, the third pull gets the caught-up default: three cycles,
    // three saves, and the full list of kinds vouched for on the last alone. With a failed
    // refresh, the first cycle neither saves nor goes on.
    const Case cases[] = {
        {"refreshed", true, 3, {{true, {}}, {true, {}}, {true, SyncService::syncedKinds()}}},
        {"refresh failed", false, 1, {{false, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.attachAndSettle();
        // The settling run vouched and saved too; without these two clears it would add one to
        // each count below.
        h.cache->calls.clear();
        h.feed->savedWithGeneration.clear();
        h.scheduler.advance(10s);
        h.refresher->answer = c.refreshSucceeds;
        FeedPull partial;
        partial.morePages = true;
        h.feed->answers = {partial, partial};
        h.service->requestSync();
        h.scheduler.runMicrotasks();
        EXPECT_EQ(h.cycles(), 1) << "the next cycle waits for a later turn";
        // Two delays are enough for the two follow-up cycles; the third shows that the chain ends
        // after catching up.
        for (int i = 0; i < 3; ++i)
            h.scheduler.advance(SyncService::catchUpResumeDelay);
        EXPECT_EQ(h.cycles(), c.expectCycles);
        EXPECT_EQ(int(h.feed->savedWithGeneration.size()), c.refreshSucceeds ? c.expectCycles : 0);
        EXPECT_EQ(h.cache->calls, c.expectVouching);
        const auto goesOn =
            h.log.lines().filter(QStringLiteral("the next pull goes on from the saved cursor"));
        // One line for each partial pull; the pull that reached the end does not log it.
        EXPECT_EQ(goesOn.size(), c.refreshSucceeds ? 2 : 0);
    }
}

// A catch-up that would go on belongs to the session it started in: stopped while its pull runs or
// between two of its cycles, it brings no cycle into the session attached next.
TEST(SyncServiceTest, StopEndsACatchUpThatWouldGoOn)
{
    // The pull takes 1 s, so 500 ms falls in its middle, and 1005 ms falls 5 ms after the first
    // cycle, before the resume delay has run out.
    const std::pair<const char *, Duration> cases[] = {{"during the pull", 500ms},
                                                       {"between the cycles", 1005ms}};
    for (const auto &[name, stopAfter] : cases) {
        SCOPED_TRACE(name);
        Harness h;
        h.attachAndSettle();
        h.scheduler.advance(10s);
        FeedPull partial;
        partial.morePages = true;
        h.feed->answers = {partial, partial};
        h.feed->pullTime = 1s;
        h.service->requestSync();
        h.scheduler.advance(stopAfter);
        h.service->stop();
        h.attach();
        // Long enough for the old pull to end and a leftover resume to fire, yet short of the 30 s
        // poll, so a second cycle could come from the stopped session alone.
        h.scheduler.advance(5s);
        EXPECT_EQ(h.cycles(), 1);
    }
}

TEST(SyncServiceTest, StopDuringACycleMakesItsLaterStepsStale)
{
    Harness h;
    h.attachAndSettle();
    h.scheduler.advance(10s);
    h.feed->pullTime = 5s;
    h.service->onRealtimeInvalidation({QStringLiteral("tasks")});
    h.scheduler.runMicrotasks();
    EXPECT_TRUE(h.service->isSyncing());
    h.service->stop();
    EXPECT_FALSE(h.service->isSyncing()) << "stop clears syncing, not the stale cycle";
    // Lets the stopped session's pull return its answer. The service must notice that the session
    // is over and neither refresh nor save.
    h.scheduler.advance(5s);
    EXPECT_EQ(h.journal->filter(QStringLiteral("refresh")).size(), 0);
    EXPECT_EQ(h.feed->savedWithGeneration.size(), 1u) << "only the settle run saved";
    EXPECT_FALSE(h.service->isConnected());

    h.feed->pullTime = 0s;
    h.attach();
    h.service->requestSync();
    h.scheduler.runMicrotasks();
    // The first of the two is the pull of the stopped cycle, which was journaled when it began.
    EXPECT_EQ(h.cycles(), 2) << "the next session starts clean";
}

// A long retry-after from a busy outbox must not hold every later sync behind one cycle.
TEST(SyncServiceTest, ContentionWaitsAreCappedAt30sPerCycle)
{
    struct Case {
        const char *name;
        std::vector<Duration> waits;
        std::vector<bool> answers;
        Duration cycleTime;
        bool pulled;
    };
    // The cap is on the sum of the waits, and 30 s exactly is still allowed: 10 + 20 passes. With
    // 20, 20 and 1, the second wait would make 40 s, so it is refused at 20 s and the third is
    // never asked for. A refused wait costs no time, as the 31 s case shows.
    const Case cases[] = {
        {"short waits", {1s, 5s}, {true, true}, 6s, true},
        {"waits up to the cap", {10s, 20s}, {true, true}, 30s, true},
        {"one wait past the cap", {31s}, {false}, 0s, false},
        {"the cap runs out", {20s, 20s, 1s}, {true, false}, 20s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.attachAndSettle();
        h.scheduler.advance(10s);
        h.outbox->waits = c.waits;
        const TimePoint start = h.scheduler.now();
        h.service->onRealtimeInvalidation({QStringLiteral("tasks")});
        // Steps of 1 s match the whole-second waits, so the measured cycle time is exact.
        while (h.service->isSyncing())
            h.scheduler.advance(1s);
        EXPECT_EQ(h.outbox->waitAnswers, c.answers);
        EXPECT_EQ(h.scheduler.now() - start, c.cycleTime);
        // A poll that falls due during the waits may bring a second cycle, so only the steps
        // before the next "replay" are read. Without one, indexOf gives -1 and mid then takes the
        // whole list.
        const auto firstCycle = h.journal->mid(0, h.journal->indexOf(QStringLiteral("replay"), 1));
        EXPECT_EQ(firstCycle.contains(QStringLiteral("pull")), c.pulled);
        const bool stopped = h.log.contains(QStringLiteral("stopping the cycle"));
        EXPECT_EQ(stopped, !c.pulled);
        // A cycle stopped by the cap keeps the requested names, just as a failed refresh does.
        const Names expectRequested = c.pulled ? Names{} : Names{QStringLiteral("tasks")};
        EXPECT_EQ(h.service->requestedTypes(), expectRequested);
    }
}

TEST(SyncServiceTest, LocalChangesRefreshEachKindWithOneExtraPassAtMost)
{
    Harness h;
    h.attach();
    // The first request starts a pass that waits at its gate; the other two fold into a single
    // later pass. The note has a pass of its own and does not wait for the task.
    for (int i = 0; i < 3; ++i)
        h.changedKinds.add(QStringLiteral("task"));
    h.changedKinds.add(QStringLiteral("note"));
    EXPECT_EQ(h.refresher->kindRefreshes, (QStringList{QStringLiteral("task"), QStringLiteral("note")}));

    h.refresher->kindGates.front().complete();
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.refresher->kindRefreshes.count(QStringLiteral("task")), 2)
        << "one pass for the later requests";
    // The first gate is already completed, and a completer must not be completed twice.
    for (auto &gate : h.refresher->kindGates)
        if (!gate.isCompleted())
            gate.complete();
    h.scheduler.runMicrotasks();
    // The extra pass had no new request during it, so it is not followed by another.
    EXPECT_EQ(h.refresher->kindRefreshes.count(QStringLiteral("task")), 2);

    h.changedKinds.add(QStringLiteral("task"));
    EXPECT_EQ(h.refresher->kindRefreshes.count(QStringLiteral("task")), 3) << "a finished kind starts afresh";
    h.refresher->kindGates.back().complete();
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The service under test is the one the provider builds; the harness lends its fakes and its
// scheduler through the context.
TEST(SyncServiceProvidersTest, StatusFollowsTheServiceAndDisposalStopsIt)
{
    Harness h;
    // Held outside the block, so the service can still be examined after the container is gone.
    std::shared_ptr<SyncService> service;
    {
        ProviderContainer container(h.scheduler);
        service = container.read(syncServiceProvider);
        std::vector<SyncStatus> seen;
        auto subscription =
            container.listen(syncStatusProvider, [&](const std::optional<SyncStatus> &,
                                                     const SyncStatus &next) { seen.push_back(next); });
        EXPECT_EQ(container.read(syncStatusProvider), SyncStatus{});
        service->attach(h.context());
        h.feed->pullTime = 1s;
        service->requestSync();
        h.scheduler.advance(1s);
        // The completed count rises while syncing is still true, so a listener sees the finished
        // cycle before the status turns quiet.
        EXPECT_EQ(seen, (std::vector<SyncStatus>{{true, 0}, {true, 1}, {false, 1}}));
        EXPECT_TRUE(service->isStarted());
    }
    // This reference keeps the object alive, so it is the container's disposal that stopped it,
    // not its destruction.
    EXPECT_FALSE(service->isStarted());
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

TEST(SyncServiceTest, FollowsSignInAndSignOut)
{
    Harness h;
    const auto context = [&h] { return h.context(); };
    h.service->followSignIn(true, context);
    h.scheduler.runMicrotasks();
    EXPECT_TRUE(h.service->isStarted());
    EXPECT_TRUE(h.service->started().isReady());
    EXPECT_EQ(h.cycles(), 1) << "signing in syncs at once";
    EXPECT_EQ(h.cache->gatesArmed, 1);

    h.service->followSignIn(false, context);
    EXPECT_FALSE(h.service->isStarted());
    EXPECT_FALSE(h.service->started().isReady()) << "a later start is awaited afresh";
    // Four poll intervals pass without a cycle, so signing out also ended the polling.
    h.scheduler.advance(120s);
    EXPECT_EQ(h.cycles(), 1);

    h.service->followSignIn(true, context);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.cycles(), 2) << "a new session is not spaced from the old one";
}

TEST(SyncServiceTest, TwoRequests3sApartAfterARunShareOneRunAt6s)
{
    Harness h;
    h.attachAndSettle();
    h.scheduler.advance(4s);
    // The settling run ended at 0 s. This request comes at 4 s and is set for 10 s; the one at 7 s
    // joins it without moving the time, so nothing runs at 9.999 s and one run serves both at 10
    // s.
    auto first = h.service->requestSync();
    h.scheduler.advance(3s);
    auto second = h.service->requestSync();
    h.scheduler.advance(2999ms);
    EXPECT_EQ(h.cycles(), 0);
    h.scheduler.advance(1ms);
    EXPECT_EQ(h.cycles(), 1);
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
}

// The realtime client's invalidations, gathered over 300 ms, start the same spaced cycle.
TEST(SyncServiceTest, RealtimeStreamInvalidationsReachTheCycle)
{
    Harness h;
    h.attachAndSettle();
    auto transport = std::make_shared<FakeTransport>();
    transport->on(HttpMethod::get, QStringLiteral("/realtime/events"), FakeTransport::Answer::stream());
    RealtimeClient realtime{h.scheduler, h.connectivity, [] { return 0.5; }};
    realtime.start(
        {std::make_shared<HttpClient>(transport), QStringLiteral("this-device"), {}, h.service, {}});
    // Gets past the spacing after the settling run, so that the 300 ms gathering is the only wait
    // left to measure.
    h.scheduler.advance(10s);
    ASSERT_FALSE(transport->streams().empty());
    // Builds one server-sent event: a data line closed by the blank line that ends the event.
    const auto event = [&](const char *entity, const char *device) {
        transport->streams().back()->append(QByteArray(R"(data: {"type":"sync_invalidate","entities":[")") +
                                            entity + R"("],"device":")" + device + "\"}\n\n");
        h.scheduler.runMicrotasks();
    };
    h.journal->clear();
    event("habits", "other-device");
    event("goals", "other-device");
    // This event names the client's own device, so its entity is left out of the refresh checked
    // below.
    event("links", "this-device");
    h.scheduler.advance(299ms);
    EXPECT_EQ(h.cycles(), 0);
    h.scheduler.advance(1ms);
    ASSERT_EQ(h.cycles(), 1);
    // Two events became one cycle with both names, in the sorted order of the set.
    EXPECT_EQ(h.refresher->refreshed.back(), (Names{QStringLiteral("goals"), QStringLiteral("habits")}));
    realtime.stop();
    h.scheduler.runUntilIdle(60s);
}

} // namespace
} // namespace quellory
