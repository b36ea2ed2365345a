/*
 * Drives HeadlessSync in virtual time against a scripted stand-alone session and against a real
 * sync service over fakes. A timed run turns first to the service of its own engine, then to the
 * wake port of another engine, and last to a stand-alone sync. The fake session writes its steps
 * to a journal that outlives it, so tests compare the order of calls as well as the outcome and
 * the log. Tests move time by advancing a scheduler, while settle() only runs queued events and
 * microtasks.
 */
#include "bridge_test_windows.h"
#include "core/sync/bridge/headless_sync.h"
#include "core/sync/bridge/main_window_sync_bridge.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using namespace quellory::testing;
using Journal = std::shared_ptr<QStringList>;

// What the fake stand-alone set-up does; every step it takes goes to the journal.
struct StandaloneScript {
    bool signedIn = true;
    ConnectivityStatus connectivity = ConnectivityStatus::online;
    std::optional<FeedPull> pull;
    Duration pullTime{0};
    // Compared with the journal name of a step, which is written before the throw, so the failing
    // step itself still appears in the journal.
    QString failAt; // "open", "pull" or "dispose"
    bool generationMovesDuringPull = false;
    std::vector<Duration> replayWaits; // contention waits the replay asks for
    // With 2, the first and second pull report more pages and the third does not, so a sync that
    // reads on makes three pulls.
    int pullsStoppedAtTheirPageLimit = 0; // the first pulls answer that the feed has more pages
};

FeedPull landed(QStringList types, std::set<QString> refetch = {})
{
    FeedPull pull;
    pull.caughtUp = true;
    pull.typesLanded = std::move(types);
    pull.namesToRefetch = std::move(refetch);
    return pull;
}

// Plays session, outbox and feed in one object, so that calls to all three land in one journal in
// the order they came. The overrides that write to it hand over to static coroutines with by-value
// parameters: these live in the coroutine frame, so a name or callback survives the call that
// passed it. The object itself is reached through a raw pointer and must outlive the tasks it has
// started.
class FakeStandalone final : public StandaloneSyncSession, public SyncOutbox, public SyncFeed {
public:
    FakeStandalone(Scheduler &scheduler, StandaloneScript script, Journal journal)
        : m_scheduler(scheduler), m_script(std::move(script)), m_journal(std::move(journal))
    {
    }

    QCoro::Task<> open() override { return step(this, QStringLiteral("open")); }
    QCoro::Task<bool> isSignedIn() override { co_return m_script.signedIn; }
    ConnectivityStatus connectivity() const override { return m_script.connectivity; }
    QCoro::Task<> prepareCache() override { return step(this, QStringLiteral("prepare")); }
    quint64 cacheGeneration() const override { return m_generation; }
    SyncOutbox &outbox() override { return *this; }
    SyncFeed &feed() override { return *this; }
    QCoro::Task<> dispose() override { return step(this, QStringLiteral("dispose")); }

    QCoro::Task<> replay(ReplayWait wait) override { return replayWith(this, std::move(wait)); }
    std::map<QString, QString> pendingAreaMoves() const override { return {}; }

    QCoro::Task<std::optional<FeedPull>> pull(std::map<QString, QString>,
                                              std::function<bool()> isCurrent) override
    {
        return pullAfter(this, std::move(isCurrent));
    }
    // The entry shows which generation the caller held: "save at 7" after a pull that moved the
    // generation to 8 means that it was read before the pull.
    QCoro::Task<> saveCursor(FeedPull, quint64 generation) override
    {
        return step(this, QStringLiteral("save at ") + QString::number(generation));
    }
    QCoro::Task<> clearLegacyCursor() override { co_return; }

private:
    static QCoro::Task<> step(FakeStandalone *self, QString name)
    {
        self->m_journal->append(name);
        if (self->m_script.failAt == name)
            throw std::runtime_error("boom");
        co_return;
    }
    static QCoro::Task<> replayWith(FakeStandalone *self, ReplayWait wait)
    {
        co_await step(self, QString::fromLatin1("replay"));
        // Each wait asks the caller for leave. The answer false ends the replay without an error,
        // so the sync can still go on to the pull.
        for (const Duration delay : self->m_script.replayWaits) {
            const bool goOn = co_await wait(delay);
            self->m_journal->append(goOn ? QString::fromLatin1("waited") : QString::fromLatin1("gave up"));
            if (!goOn)
                break;
        }
    }
    static QCoro::Task<std::optional<FeedPull>> pullAfter(FakeStandalone *self,
                                                          std::function<bool()> isCurrent)
    {
        co_await step(self, QString::fromLatin1("pull"));
        if (self->m_script.generationMovesDuringPull)
            ++self->m_generation;
        // The sleep comes before the isCurrent() call, so a deadline that passes during the pull
        // shows up as "stale".
        co_await self->m_scheduler.sleep(self->m_script.pullTime);
        self->m_journal->append(isCurrent() ? QString::fromLatin1("current") : QString::fromLatin1("stale"));
        auto pull = self->m_script.pull;
        if (pull)
            pull->morePages = self->m_pulls++ < self->m_script.pullsStoppedAtTheirPageLimit;
        co_return pull;
    }

    Scheduler &m_scheduler;
    StandaloneScript m_script;
    Journal m_journal;
    quint64 m_generation = 7;
    int m_pulls = 0;
};

// A headless sync in an engine whose sync service may not be started, with its own port registry.
struct Engine : StartedSyncService {
    NamedPortRegistry ports{scheduler};
    Journal journal = std::make_shared<QStringList>();
    StandaloneScript script;
    LogCapture log;
    // Has to stay the last member: options() uses the service, the scheduler and the ports, and
    // members are initialised in the order of their declaration.
    HeadlessSync headless{options()};

    HeadlessSyncOptions options()
    {
        HeadlessSyncOptions o;
        o.scheduler = &scheduler;
        o.host = std::make_shared<SyncServiceHost>(service);
        o.ports = &ports;
        // Builds the session when the factory is called, so it picks up a script that the test set
        // after creating the engine. It captures this, so an Engine must stay where it was
        // created.
        o.standalone = [this] { return std::make_unique<FakeStandalone>(scheduler, script, journal); };
        return o;
    }
    bool logged(const char *line) const { return log.contains(QString::fromLatin1(line)); }
};

TEST(HeadlessSyncTest, RunningServiceGetsOneForcedSyncEvenWhenPaused)
{
    Engine e;
    e.start();
    e.service.pause();
    const int before = e.outbox->replays;
    SharedFuture<bool> answered(e.headless.onPushSync());
    settle(e.scheduler);
    ASSERT_TRUE(answered.isReady());
    EXPECT_TRUE(answered.value());
    EXPECT_EQ(e.outbox->replays, before + 1);
    EXPECT_TRUE(e.journal->isEmpty()) << "no stand-alone sync";
}

TEST(HeadlessSyncTest, PushesWhileWaitingForTheServiceShareOneRun)
{
    Engine e;
    SharedFuture<bool> first(e.headless.onPushSync());
    // Joins the run that the first push began: the one sync that follows the start answers both.
    SharedFuture<bool> second(e.headless.onPushSync());
    e.scheduler.advance(10s);
    EXPECT_FALSE(first.isReady());
    e.start(); // sign-in completed
    settle(e.scheduler);
    ASSERT_TRUE(first.isReady() && second.isReady());
    EXPECT_TRUE(first.value() && second.value());
    EXPECT_EQ(e.outbox->replays, 1) << "one forced sync for both pushes (the start itself syncs no outbox)";
    EXPECT_FALSE(e.logged("[HeadlessSync] the app did not start in time"));
}

// After the wait for the sync service runs out, the wake port and then the stand-alone sync are tried.
TEST(HeadlessSyncTest, ServiceThatNeverStartsFallsBackToTheWakePortThenTheStandaloneSync)
{
    enum class Port { none, otherEngineRegistered, silent };
    struct Case {
        const char *name;
        Port port;
        int otherEngineSyncs;
        QStringList standaloneSteps;
        Duration runTime;
    };
    const QStringList fullRun{"open", "prepare", "replay", "pull", "current", "save at 7", "dispose"};
    // Without a port, or with one that answers, the run is over as soon as the 25 s wait ends. A
    // port that stays silent adds 2 s of waiting for its answer, so the stand-alone steps come at
    // 27 s.
    const std::vector<Case> cases{
        {"no engine has the port", Port::none, 0, fullRun, 25s},
        {"another engine is woken", Port::otherEngineRegistered, 1, {}, 25s},
        {"the port never answers", Port::silent, 0, fullRun, 27s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.script.pull = landed({"tasks"});
        // The main engine: a started service with the wake port, sharing the port registry.
        StartedSyncService other;
        std::optional<SyncWakeRegistration> wakePort;
        ReceivePort silentPort;
        if (c.port == Port::otherEngineRegistered) {
            other.start();
            wakePort.emplace(other.service, e.ports);
        } else if (c.port == Port::silent) {
            // The name is mapped, so a port can be found, but its handler drops each message and
            // nothing answers.
            silentPort = e.ports.openPort([](const QCborValue &) {});
            e.ports.mapName(NamedPortEndpoint::syncWake().name, silentPort.sendHandle());
        }
        const int otherBefore = other.outbox->replays;

        SharedFuture<HeadlessSyncOutcome> run = e.headless.run(25s);
        // Up to one millisecond before the expected end the journal must stay empty; the last
        // millisecond then brings the whole fallback, since the scripted pull takes no time. For
        // the silent port these points are 26.999 s and 27 s.
        e.scheduler.advance(c.runTime - 1ms);
        settle(other.scheduler);
        EXPECT_TRUE(e.journal->isEmpty()) << "nothing before the time-outs";
        e.scheduler.advance(1ms);
        // The two engines have separate schedulers. The woken one has to run first; only then can
        // this engine take in its answer and finish the run.
        settle(other.scheduler);
        settle(e.scheduler);
        EXPECT_TRUE(run.isReady());
        EXPECT_TRUE(e.logged("[HeadlessSync] the app did not start in time; no session?"));
        EXPECT_EQ(other.outbox->replays - otherBefore, c.otherEngineSyncs);
        EXPECT_EQ(*e.journal, c.standaloneSteps);
        EXPECT_EQ(e.logged("[HeadlessSync] landed tasks"), !c.standaloneSteps.isEmpty());

        e.start(); // lets the wait for the start end
        settle(e.scheduler);
    }
}

TEST(HeadlessSyncTest, StandaloneSyncSavesTheCursorOnlyWhenEverythingLanded)
{
    struct Case {
        const char *name;
        StandaloneScript script;
        QStringList steps;
        QStringList logLines; // the "[HeadlessSync]" lines
        QString notSynced = {}; // the outcome's reason; empty: synced
    };
    auto script = [](auto change) {
        StandaloneScript s;
        s.pull = landed({"tasks", "notes"});
        change(s);
        return s;
    };
    const QStringList pulled{"open", "prepare", "replay", "pull", "current"};
    // Each list ends with dispose, even when open or the pull threw. A save follows only a pull
    // that has an answer and nothing to refetch, and unknown connectivity does not stop the sync
    // as offline does. A missing pull or a held collection still gives a synced outcome, with no
    // reason.
    const std::vector<Case> cases{
        {"everything landed",
         script([](auto &) {}),
         pulled + QStringList{"save at 7", "dispose"},
         {"[HeadlessSync] landed tasks,notes"}},
        {"a collection to refetch",
         script([](auto &s) {
             s.pull = landed({"tasks"}, {"areas", "habits"});
         }),
         pulled + QStringList{"dispose"},
         {"[HeadlessSync] landed tasks, held for areas,habits"}},
        {"nothing pulled", script([](auto &s) { s.pull.reset(); }), pulled + QStringList{"dispose"}, {}},
        {"signed out",
         script([](auto &s) { s.signedIn = false; }),
         {"open", "dispose"},
         {},
         "nobody is signed in"},
        {"offline",
         script([](auto &s) { s.connectivity = ConnectivityStatus::offline; }),
         {"open", "dispose"},
         {},
         "offline"},
        {"connectivity unknown",
         script([](auto &s) { s.connectivity = ConnectivityStatus::unknown; }),
         pulled + QStringList{"save at 7", "dispose"},
         {"[HeadlessSync] landed tasks,notes"}},
        {"set-up fails",
         script([](auto &s) { s.failAt = "open"; }),
         {"open", "dispose"},
         {"[HeadlessSync] failed: boom"},
         "boom"},
        {"pull fails",
         script([](auto &s) { s.failAt = "pull"; }),
         {"open", "prepare", "replay", "pull", "dispose"},
         {"[HeadlessSync] failed: boom"},
         "boom"},
        {"store reset during the pull",
         script([](auto &s) { s.generationMovesDuringPull = true; }),
         {"open", "prepare", "replay", "pull", "stale", "save at 7", "dispose"},
         {"[HeadlessSync] landed tasks,notes"}},
        {"contention waits end at the deadline",
         script([](auto &s) {
             // The waits end at 10 s and 20 s; a third would end at 30 s, past the 25 s deadline,
             // and is refused. The replay then stops, yet pull and save still follow.
             s.replayWaits = {10s, 10s, 10s};
         }),
         {"open", "prepare", "replay", "waited", "waited", "gave up", "pull", "current", "save at 7",
          "dispose"},
         {"[HeadlessSync] landed tasks,notes"}},
        {"a feed longer than one pull is read to its end",
         script([](auto &s) { s.pullsStoppedAtTheirPageLimit = 2; }),
         pulled + QStringList{"save at 7", "pull", "current", "save at 7", "pull", "current", "save at 7",
                              "dispose"},
         {"[HeadlessSync] landed tasks,notes", "[HeadlessSync] landed tasks,notes",
          "[HeadlessSync] landed tasks,notes"}},
        {"more pages behind a collection to refetch wait for the next sync",
         script([](auto &s) {
             s.pull = landed({"tasks"}, {"areas"});
             s.pullsStoppedAtTheirPageLimit = 3;
         }),
         pulled + QStringList{"dispose"},
         {"[HeadlessSync] landed tasks, held for areas"}},
        {"more pages after the deadline wait for the next sync",
         script([](auto &s) {
             // The pulls end at 9 s, 18 s and 27 s. The third begins before the deadline and runs
             // to its end, where it is stale but still leads to a save. No fourth begins, though
             // the script would report more pages for five pulls.
             s.pullsStoppedAtTheirPageLimit = 5;
             s.pullTime = 9s; // the third pull ends past the 25 s deadline
         }),
         pulled + QStringList{"save at 7", "pull", "current", "save at 7", "pull", "stale", "save at 7",
                              "dispose"},
         {"[HeadlessSync] landed tasks,notes", "[HeadlessSync] landed tasks,notes",
          "[HeadlessSync] landed tasks,notes"}},
        {"dispose fails",
         script([](auto &s) { s.failAt = "dispose"; }),
         pulled + QStringList{"save at 7", "dispose"},
         {"[HeadlessSync] landed tasks,notes", "[HeadlessSync] dispose failed: boom"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.script = c.script;
        // Called directly, so the wait for the service and the wake port play no part. The
        // deadline is a point in time, not a length; the 30 s below also cover the slowest case,
        // which ends at 27 s.
        SharedFuture<HeadlessSyncOutcome> done(e.headless.standaloneSync(e.scheduler.now() + 25s));
        e.scheduler.advance(30s);
        ASSERT_TRUE(done.isReady());
        // A failing dispose is only logged and leaves the outcome as synced, while a failing open
        // or pull becomes the reason, with the text of its exception.
        EXPECT_EQ(done.value().notSyncedReason(), c.notSynced);
        EXPECT_EQ(*e.journal, c.steps);
        const QStringList lines = e.log.lines().filter(QStringLiteral("[HeadlessSync]"));
        EXPECT_EQ(lines, c.logLines);
    }
}

// An outbox whose replay fails or takes a while: the cycle of the running service.
class ScriptedOutbox final : public SyncOutbox {
public:
    ScriptedOutbox(Scheduler &scheduler, Duration replayTime, bool fails)
        : m_scheduler(scheduler), m_replayTime(replayTime), m_fails(fails)
    {
    }
    int replays = 0;
    QCoro::Task<> replay(ReplayWait) override { return replayAfter(this); }
    std::map<QString, QString> pendingAreaMoves() const override { return {}; }

private:
    static QCoro::Task<> replayAfter(ScriptedOutbox *self)
    {
        // Counted before the sleep, so a replay that throws or outlasts the budget of the run
        // counts as well.
        ++self->replays;
        co_await self->m_scheduler.sleep(self->m_replayTime);
        if (self->m_fails)
            throw std::runtime_error("replay refused");
    }
    Scheduler &m_scheduler;
    Duration m_replayTime;
    bool m_fails;
};

// The running service as "sync now" finds it: how the run ends is what the command line reports.
TEST(HeadlessSyncTest, RunOverTheRunningServiceSaysWhyNothingWasSynced)
{
    struct Case {
        const char *name;
        bool offline;
        Duration replayTime;
        bool replayFails;
        QString notSynced;
        int replays;
    };
    // An offline run does not reach the outbox. With a 40 s replay the cycle has begun and is
    // counted, but the run answers at its 25 s budget without waiting for the end.
    const std::vector<Case> cases{
        {"synced", false, 1s, false, "", 1},
        {"offline", true, 1s, false, "offline", 0},
        {"the cycle fails", false, 1s, true, "replay refused", 1},
        {"past the budget", false, 40s, false, "still running after 25 s", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartedSyncService running;
        runToEnd(running.connectivity->init());
        auto outbox = std::make_shared<ScriptedOutbox>(running.scheduler, c.replayTime, c.replayFails);
        SyncContext context;
        context.connectivity = running.connectivity;
        context.outbox = outbox;
        running.service.attach(context);
        // A full minute outlasts even the 40 s replay, so that cycle is over when the run asks for
        // its own.
        running.scheduler.advance(1min); // the start's own cycle
        settle(running.scheduler);
        if (c.offline) {
            running.probe->report(ConnectivityResult::none);
            settle(running.scheduler);
        }
        const int before = outbox->replays;
        HeadlessSyncOptions options;
        NamedPortRegistry ports{running.scheduler};
        options.scheduler = &running.scheduler;
        options.host = std::make_shared<SyncServiceHost>(running.service);
        options.ports = &ports;
        HeadlessSync headless(std::move(options));
        // Created after the start's own cycle, which fails in the same way in the failing case, so
        // that the line looked for below comes from the run.
        LogCapture log;

        SharedFuture<HeadlessSyncOutcome> run = headless.run(25s);
        running.scheduler.advance(26s);
        settle(running.scheduler);
        ASSERT_TRUE(run.isReady());
        EXPECT_EQ(run.value().notSyncedReason(), c.notSynced);
        EXPECT_EQ(outbox->replays - before, c.replays);
        EXPECT_EQ(log.contains(QStringLiteral("[HeadlessSync] failed: replay refused")), c.replayFails);
        // No poll starts again; the replays still sleeping end.
        running.service.stop();
        // About 14 s of the 40 s replay are left. It holds a raw pointer to the outbox, so it has
        // to end before the locals of this case go.
        running.scheduler.advance(1min);
        settle(running.scheduler);
    }
}

// Nobody signed in: the run does not wait for a start that cannot come.
class SignedOutHost final : public HeadlessSyncHost {
public:
    bool isStarted() const override { return false; }
    SharedFuture<> started() const override { return m_never.future(); }
    QCoro::Task<> syncNowForced() override { co_return; }
    // The future from started() is never completed, so this answer is what lets a run skip the
    // wait instead of using up its budget on it.
    bool mayStart() const override { return false; }

private:
    Completer<> m_never;
};

TEST(HeadlessSyncTest, SignedOutRunAnswersAtOnceThatNobodyIsSignedIn)
{
    Engine e;
    e.script.signedIn = false;
    // The options still refer to e, so the session uses its script and journal; only the host is
    // replaced.
    HeadlessSyncOptions options = e.options();
    options.host = std::make_shared<SignedOutHost>();
    HeadlessSync headless(std::move(options));
    SharedFuture<HeadlessSyncOutcome> run = headless.run(25s);
    settle(e.scheduler);
    ASSERT_TRUE(run.isReady()) << "no 25 s wait for a sign-in";
    EXPECT_EQ(run.value().notSyncedReason(), QStringLiteral("nobody is signed in"));
    EXPECT_FALSE(e.logged("[HeadlessSync] the app did not start in time"));
    EXPECT_EQ(*e.journal, (QStringList{"open", "dispose"}));
}

TEST(HeadlessSyncTest, StandalonePullPastTheBudgetIsLeftRunningAndItsRowsGoStale)
{
    Engine e;
    e.script.pull = landed({"tasks"});
    e.script.pullTime = 40s;
    SharedFuture<HeadlessSyncOutcome> run = e.headless.run(25s);
    e.scheduler.advance(25s); // no service: the stand-alone sync starts with a budget of its own
    // The pull began at 25 s and would end at 65 s. The budget of the stand-alone sync ends at 50
    // s, and the run must answer exactly then.
    e.scheduler.advance(25s - 1ms);
    EXPECT_FALSE(run.isReady());
    e.scheduler.advance(1ms);
    EXPECT_TRUE(run.isReady());
    EXPECT_TRUE(e.logged("[HeadlessSync] out of time; still running, cursor held"));
    EXPECT_EQ(run.value().notSyncedReason(), QStringLiteral("still running after 25 s"));
    EXPECT_FALSE(e.journal->contains(QStringLiteral("dispose")));

    // Moves from 50 s to 90 s, past the end of the pull at 65 s. The sync left running still takes
    // its remaining steps, dispose included, although the run has long answered.
    e.scheduler.advance(40s);
    EXPECT_EQ(*e.journal,
              (QStringList{"open", "prepare", "replay", "pull", "stale", "save at 7", "dispose"}));
    e.start();
    settle(e.scheduler);
}

} // namespace
} // namespace quellory
