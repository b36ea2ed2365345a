/*
 * Runs a RootApp against fakes and a virtual clock and checks what it passes on to its services.
 * The fixture owns the services, hands them over as plain pointers, and fills the seams with
 * lambdas that mostly append a line to one shared log. A test pushes an event in at the edge, such
 * as a lifecycle state, a tray handler, a shortcut or a new auth state, moves the scheduler if the
 * reaction is deferred, and then compares the log or the fakes. Because exact log lists are
 * compared, many tests clear the log after the setup steps. The last test needs no root and checks
 * how notification action ids are split.
 */
#include "app/root/root_app.h"

#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/root/notification_handler.h"
#include "app/root/root_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/hotkeys/hotkey_preset.h"
#include "app/desktop/tray/quick_capture_tray.h"
#include "app/desktop/tray/tray_service.h"
#include "core/sync/service/sync_service.h"
#include "tests/app/desktop/hotkeys/hotkey_fakes.h"
#include "tests/app/desktop/tray/fake_tray_host.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <chrono>

// Has to stand in the global namespace, next to QString, because GoogleTest finds PrintTo through
// argument-dependent lookup. With it a failed comparison shows readable quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::FakeHotkeyGrabber;
using testing::FakeMainWindow;
using testing::FakeTray;

// Opens up setState through set(), so a test can move the session from one state to another
// without a real login.
class FakeAuth final : public AuthStateNotifier {
public:
    // A root started without signIn() therefore sees a signed-out session.
    AuthState build(Ref &) override { return AuthState::signedOut(); }
    void set(AuthState state) { setState(std::move(state)); }
};

// Feeds the overridden badge count in the fixture. Setting it stands for a change in the number of
// due tasks, and its start value is the 4 in the expected line "badge 4".
const StateProvider<int> dueToday(QStringLiteral("dueToday"), [](Ref &) { return 4; });

// Gives a completer whose future is ready from the start, so a quit step that waits on it goes
// straight on.
Completer<> completed()
{
    Completer<> done;
    done.complete();
    return done;
}

// Wires one RootApp to fakes that the tests can reach directly. Tests that need a different wiring
// take services(), change the copy and build the root themselves.
class RootAppTest : public ::testing::Test {
protected:
    RootAppTest()
    {
        // Done in the constructor, so the capture service is already initialised when any root
        // attaches its actions to it.
        quickCapture.initialize(HotkeyPreset{}, true, HotkeyPreset{});
    }

    // Builds a new bundle on each call, so a change made to one does not leak into the next. The
    // pointers and the captured this refer to the fixture, which has to outlive every root built
    // from the bundle.
    RootAppServices services()
    {
        RootAppServices result;
        result.scheduler = &scheduler;
        result.providers = &providers;
        result.quit = &quit;
        result.quickCapture = &quickCapture;
        result.scope = &scope;
        RootAppSeams &seams = result.seams;
        // The line is captured by value, since the returned callback runs long after this function
        // has returned.
        auto record = [this](QString line) { return [this, line] { log << line; }; };
        // The future is taken from usageUpload at the moment of the call. A test that wants the
        // flush to hang replaces the completer before the flush is asked for.
        seams.flushUsageEvents = [this] {
            log << QStringLiteral("flush usage");
            return usageUpload.future();
        };
        seams.hideScratchPad = record(QStringLiteral("hide scratch pad"));
        seams.realtimePause = record(QStringLiteral("realtime pause"));
        seams.realtimeResume = record(QStringLiteral("realtime resume"));
        // The co_return makes this lambda a coroutine. It never suspends, so its line is in the
        // log before the caller gets the task back.
        seams.flushEditorAutosavers = [this]() -> QCoro::Task<> {
            log << QStringLiteral("flush editors");
            co_return;
        };
        seams.refreshAuthUser = record(QStringLiteral("refresh user"));
        seams.setBadge = [this](int count) { log << QStringLiteral("badge %1").arg(count); };
        seams.showInfoToast = [this](const QString &text) { log << QStringLiteral("toast ") + text; };
        seams.setCloseHidesWindow = [this](bool hides) { closeHides = hides; };
        // The shortcut tests expect "composer p1", and the p1 comes from this path: the root turns
        // the open project into the default project of the new task.
        seams.currentLocation = [] { return QStringLiteral("/projects/p1"); };
        seams.openQuickAddComposer = [this](const QuickAddDefaults &defaults) {
            log << QStringLiteral("composer ") + defaults.projectId.value_or(QString());
        };
        // The hub is shared between the bundles, so a second root built in the same test receives
        // links from the same source.
        result.deepLinks = deepLinks;
        seams.dispatchDeepLink = [this](const AppLink &link) {
            log << QStringLiteral("link task ") + link.taskId;
        };
        return result;
    }

    // When a root already exists, the new one is constructed first, then the assignment destroys
    // the old one, and only then does start() run. The two are never started at the same time
    // here.
    RootApp &startRoot()
    {
        root = std::make_unique<RootApp>(services());
        root->start();
        return *root;
    }

    // Works before or after the root is started, because the state is set in the container and not
    // in the root. The cast holds because the container's override creates a FakeAuth.
    void signIn()
    {
        User user;
        user.id = QStringLiteral("u1");
        static_cast<FakeAuth &>(providers.notifier(authStateProvider))
            .set(AuthState::signedIn(std::make_shared<const User>(user), QStringLiteral("access"),
                                     QStringLiteral("refresh"), 1));
    }

    void pressCreateTaskHotkey() { quickCapture.createTaskKeyDown(); }

    // Declared first because the members below are built with a reference to it. Time stands still
    // until a test advances it.
    VirtualScheduler scheduler;
    // The auth state and the badge count are replaced. The count watches dueToday, so setting that
    // provider reaches the root as a badge change.
    ProviderContainer providers{
        scheduler,
        {authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
         appBadgeCountProvider.overrideWith([](Ref &ref) { return ref.watch(dueToday); })}};
    SessionScopeHost scope{scheduler, [] {}};
    // The fakes are shared with quickCapture, which lets a test both trigger them and read what
    // was done to them.
    std::shared_ptr<FakeHotkeyGrabber> grabber = std::make_shared<FakeHotkeyGrabber>();
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    std::shared_ptr<FakeMainWindow> window = std::make_shared<FakeMainWindow>();
    QuickCaptureService quickCapture{std::make_shared<HotkeyService>(grabber), tray, window};
    QStringList exits;
    // The exit callback only adds to the list, so a finished quit run leaves the test process
    // alive and can be counted.
    QuitCoordinator quit{scheduler, {}, ApplicationExit{[this](AppExitType) { exits << QStringLiteral("exit"); }, {}}};
    QStringList log;
    // The usage upload the flush seam hands out; done unless a test holds it.
    Completer<> usageUpload = completed();
    std::shared_ptr<DeepLinkHub> deepLinks = std::make_shared<DeepLinkHub>();
    // Empty until the seam is called. Comparing it with false therefore also fails when the root
    // never reported a value.
    std::optional<bool> closeHides;
    // Declared last so that it is destroyed first, while the scheduler, container and coordinator
    // it points to still exist.
    std::unique_ptr<RootApp> root;
};

// Checks the registration against rootQuitStepLabels() and also pins the count and both ends, so a
// change to that list alone does not pass unnoticed.
TEST_F(RootAppTest, QuitStepsAreRegisteredInOrderAndRemovedOnDispose)
{
    startRoot();
    QStringList labels;
    for (const QuitStep &step : quit.steps())
        labels << step.label;
    EXPECT_EQ(labels, rootQuitStepLabels());
    EXPECT_EQ(labels.size(), 7);
    EXPECT_EQ(labels.first(), QStringLiteral("stop reminders"));
    EXPECT_EQ(labels.last(), QStringLiteral("dispose quick capture"));

    root->dispose();
    EXPECT_TRUE(quit.steps().empty());
    // The handler can still be called after disposal, for instance by a click already on its way,
    // and must then start no quit run.
    tray->handlers.quit();
    scheduler.runUntilIdle();
    EXPECT_FALSE(quit.hasRun()) << "the callbacks must not reach a disposed root";
}

// The quit step "send telemetry" waits for the usage upload, at most the coordinator's step limit,
// before the next step runs.
TEST_F(RootAppTest, QuitWaitsForTheUsageUploadWithinItsStepLimit)
{
    // Each round has its own coordinator and root, so the second round runs only the steps its own
    // root registered.
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the upload ends" : "the upload hangs");
        // Replaces the completed upload with an open one before the run, so the flush step has
        // something to wait for.
        usageUpload = Completer<>();
        QuitCoordinator coordinator{scheduler, {}, ApplicationExit{[](AppExitType) {}, {}}};
        RootAppServices withQuit = services();
        withQuit.quit = &coordinator;
        // Declared after the coordinator it points to, and so destroyed before it at the end of
        // the round.
        RootApp quitting(std::move(withQuit));
        quitting.start();
        log.clear();
        const SharedFuture<> running = coordinator.run();
        scheduler.advance(1500ms);
        EXPECT_TRUE(log.contains(QStringLiteral("flush usage")));
        EXPECT_FALSE(log.contains(QStringLiteral("hide scratch pad"))) << "still sending";
        // In the hanging round 1500 ms have passed already, so advancing by stepLimit minus 1500
        // ms lands exactly on the limit. This counts on the earlier steps taking no virtual time.
        if (answered)
            usageUpload.complete();
        else
            scheduler.advance(QuitCoordinator::stepLimit - 1500ms);
        // Only microtasks run here and no time passes, so the next step has to follow at once
        // after the upload ends or the limit is reached.
        scheduler.runMicrotasks();
        EXPECT_TRUE(log.contains(QStringLiteral("hide scratch pad")));
        // Lets the remaining steps finish, since the future becomes ready only when the whole run
        // is over.
        scheduler.runUntilIdle();
        EXPECT_TRUE(running.isReady());
        if (!answered)
            usageUpload.complete(); // the upload the quit stopped waiting for ends late
    }
}

// Two roots overlap on the same coordinator and tray. The late disposal of the first may take away
// only what still belongs to it.
TEST_F(RootAppTest, NewRootAfterRestartKeepsItsStepsWhenTheOldOneIsDisposedLate)
{
    startRoot();
    auto next = std::make_unique<RootApp>(services());
    next->start();
    // The old root goes after the new one has started, which is the order that startRoot() never
    // produces. Seven steps must remain: neither none nor the lists of both roots together.
    root.reset();
    EXPECT_EQ(quit.steps().size(), 7u) << "the old root's removal left the newer list alone";
    tray->handlers.quit();
    scheduler.runUntilIdle();
    EXPECT_TRUE(quit.hasRun()) << "the new root's tray callbacks survive the old root's disposal";
}

TEST_F(RootAppTest, HiddenTimerFollowsTheLifecycleTable)
{
    // Needed because the timer's end has no logged effect while nobody is signed in, and the table
    // detects it by a usage flush.
    signIn();
    startRoot();
    struct Case {
        const char *name;
        std::vector<RootLifecycleState> states;
        // Total time from the first state on, including the second spent after each state.
        Duration waited;
        bool deepBackground;
    };
    const std::vector<Case> cases{
        {"paused, hidden, resumed within 15 min", {RootLifecycleState::paused, RootLifecycleState::hidden,
                                                   RootLifecycleState::resumed}, 900s, false},
        {"hidden for 15 min", {RootLifecycleState::hidden}, 900s, true},
        {"hidden for 14 min", {RootLifecycleState::hidden}, 899s, false},
        {"hidden twice keeps the first timer", {RootLifecycleState::hidden, RootLifecycleState::hidden}, 900s, true},
        {"hidden then inactive", {RootLifecycleState::hidden, RootLifecycleState::inactive}, 900s, false},
        {"hidden then detached", {RootLifecycleState::hidden, RootLifecycleState::detached}, 900s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ends a timer left over from the previous row, such as the one at 899 s, and clearing the
        // log afterwards drops what the resume wrote.
        root->didChangeAppLifecycleState(RootLifecycleState::resumed);
        log.clear();
        for (RootLifecycleState state : c.states) {
            root->didChangeAppLifecycleState(state);
            scheduler.advance(1s);
        }
        // Counted after the states were sent, because pausing flushes usage as well. Only a flush
        // caused by the waiting raises the number.
        const qsizetype before = log.count(QStringLiteral("flush usage"));
        // Takes off the seconds already spent. For the row hidden twice, 2 s have passed and 898 s
        // follow, which ends at 900 s. A timer restarted by the second state would end at 901 s
        // and miss the check.
        scheduler.advance(c.waited - std::chrono::seconds(c.states.size()));
        EXPECT_EQ(log.count(QStringLiteral("flush usage")) > before, c.deepBackground) << log.join(u',').toStdString();
        // Says something only for rows that expect the deep background: there the timer must have
        // run out and no longer count as active.
        EXPECT_FALSE(root->hiddenTimerActive() && c.deepBackground);
    }
}

TEST_F(RootAppTest, LifecycleReachesTheTaskViewsAndPausingFlushes)
{
    startRoot();
    root->didChangeAppLifecycleState(RootLifecycleState::paused);
    EXPECT_EQ(providers.read(appLifecycleStateProvider), AppLifecycleState::paused);
    // The exact list fixes the order: editors are saved before usage is flushed, and the realtime
    // connection is paused last.
    EXPECT_EQ(log, (QStringList{QStringLiteral("flush editors"), QStringLiteral("flush usage"),
                                QStringLiteral("realtime pause")}));
    root->didChangeAppLifecycleState(RootLifecycleState::hidden);
    EXPECT_EQ(providers.read(appLifecycleStateProvider), AppLifecycleState::hidden);
}

// The lifecycle reaches the session's sync service while a user is signed in, and a signed-out
// root view lets it go: pausing then reaches nothing.
TEST_F(RootAppTest, LifecycleReachesTheSessionsSyncServiceOnlyWhileSignedIn)
{
    const auto sync = std::make_shared<SyncService>(scheduler);
    sync->attach({});
    RootAppServices withSync = services();
    // The seam hands out a service at any time, so whether it is reached depends only on what the
    // root does with the session state.
    withSync.sessionSync = [sync] { return sync; };
    root = std::make_unique<RootApp>(std::move(withSync));
    root->start();
    root->didChangeAppLifecycleState(RootLifecycleState::paused);
    EXPECT_FALSE(sync->isBackgrounded()) << "signed out: no session's service yet";

    signIn();
    // The same state is sent a second time on purpose. The root must pass it on again, since the
    // service was not reached the first time.
    root->didChangeAppLifecycleState(RootLifecycleState::paused);
    EXPECT_TRUE(sync->isBackgrounded());
    root->didChangeAppLifecycleState(RootLifecycleState::resumed);
    // Pausing shows at once, but the return to the foreground is only checked after the queued
    // microtasks have run.
    scheduler.runMicrotasks();
    EXPECT_FALSE(sync->isBackgrounded());
    root->didChangeAppLifecycleState(RootLifecycleState::hidden);
    scheduler.advance(900s);
    EXPECT_TRUE(sync->isInDeepBackground());
    root->didChangeAppLifecycleState(RootLifecycleState::resumed);
    scheduler.runMicrotasks();
    EXPECT_FALSE(sync->isInDeepBackground());

    static_cast<FakeAuth &>(providers.notifier(authStateProvider)).set(AuthState::signedOut());
    root->didChangeAppLifecycleState(RootLifecycleState::paused);
    EXPECT_FALSE(sync->isBackgrounded()) << "a signed-out root view no longer holds the session's service";
}

TEST_F(RootAppTest, HiddenForFifteenMinutesWhileSignedOutDoesNothingElse)
{
    startRoot();
    root->didChangeAppLifecycleState(RootLifecycleState::hidden);
    // Cleared after the state change, so that only what the end of the timer causes would show up.
    log.clear();
    scheduler.advance(900s);
    EXPECT_FALSE(root->hiddenTimerActive());
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
}

TEST_F(RootAppTest, QuickAddOpensOnlyWhenSignedInAndAfterTheFrame)
{
    startRoot();
    pressCreateTaskHotkey();
    pressCreateTaskHotkey();
    // Gives a wrongly scheduled composer time to appear before the checks below.
    scheduler.advance(1s);
    EXPECT_EQ(providers.read(quickAddTaskTriggerProvider), 0);
    EXPECT_FALSE(log.contains(QStringLiteral("composer p1")));

    signIn();
    pressCreateTaskHotkey();
    EXPECT_FALSE(log.contains(QStringLiteral("composer p1"))) << "the composer waits for the frame";
    scheduler.advance(1ms);
    // Exactly one composer: the two presses made while signed out were dropped, not kept until the
    // sign-in.
    EXPECT_EQ(log.count(QStringLiteral("composer p1")), 1);
}

TEST_F(RootAppTest, FirstFrameSetsTheBadgeAndShowsTheRestartNoticeOnce)
{
    // The notice is left in the scope before any root exists, and the microtasks let the restart
    // settle, so the root started next has to find it there.
    scope.currentScope().callRestart(QStringLiteral("You were signed out."));
    scheduler.runMicrotasks();
    startRoot();
    const QString taskId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    deepLinks->receive(QUrl(QStringLiteral("quellory://tasks/") + taskId));
    EXPECT_TRUE(log.isEmpty()) << "links wait for the first frame";
    root->runFirstFrameSteps();
    // The repeated call must add nothing, which the list below proves by holding each line once.
    root->runFirstFrameSteps();
    // The badge is 0 although the count is 4, because nobody is signed in. The waiting link is
    // dispatched before the notice is shown.
    EXPECT_EQ(log, (QStringList{QStringLiteral("badge 0"), QStringLiteral("link task ") + taskId,
                                QStringLiteral("toast You were signed out.")}));

    // A root view built again in the same scope does not show it again; its links still arrive.
    log.clear();
    startRoot();
    root->runFirstFrameSteps();
    // The first-frame steps have run by now, so this link is dispatched directly instead of being
    // held.
    deepLinks->receive(QUrl(QStringLiteral("quellory://tasks/") + taskId));
    EXPECT_EQ(log, (QStringList{QStringLiteral("badge 0"), QStringLiteral("link task ") + taskId}));
}

TEST_F(RootAppTest, BadgeFollowsItsCountOnlyWhileSignedIn)
{
    startRoot();
    providers.notifier(dueToday).set(5);
    EXPECT_TRUE(log.filter(QStringLiteral("badge")).isEmpty());

    signIn();
    EXPECT_EQ(log, QStringList{QStringLiteral("refresh user")}) << "sign-in updates the tooltip, not the badge";
    log.clear();
    providers.notifier(dueToday).set(6);
    EXPECT_EQ(log, QStringList{QStringLiteral("badge 6")});

    static_cast<FakeAuth &>(providers.notifier(authStateProvider)).set(AuthState::signedOut());
    // Drops whatever the sign-out itself wrote, so the check covers only the later change of the
    // count.
    log.clear();
    providers.notifier(dueToday).set(7);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RootAppTest, TraySwitchDecidesWhatClosingTheWindowDoes)
{
    startRoot();
    // Without a tray icon a hidden window could not be brought back, so closing must stop hiding
    // it together with the icon's removal.
    providers.notifier(systemTrayEnabledProvider).set(false);
    EXPECT_EQ(closeHides, false);
    EXPECT_FALSE(tray->shown);

    providers.notifier(systemTrayEnabledProvider).set(true);
    EXPECT_EQ(closeHides, true);
    EXPECT_TRUE(tray->shown);
}

TEST_F(RootAppTest, TrayQuitItemRunsTheQuitSteps)
{
    startRoot();
    tray->handlers.quit();
    scheduler.runUntilIdle();
    EXPECT_TRUE(quit.hasRun());
    // One entry, so the tray item led to a single exit at the end of the run.
    EXPECT_EQ(exits, QStringList{QStringLiteral("exit")});
}

TEST_F(RootAppTest, TrayShowItemBringsTheWindowBackAndRefreshesTheBadge)
{
    // Signing in before the start keeps the sign-in reaction out of this test.
    signIn();
    startRoot();
    window->visible = window->focused = false;
    log.clear();
    tray->handlers.showApp();
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(window->focused);
    // The number is the current count read again on showing, since dueToday was not changed here.
    EXPECT_EQ(log, QStringList{QStringLiteral("badge 4")});

    // Signed out the window still comes back; the badge is left alone.
    static_cast<FakeAuth &>(providers.notifier(authStateProvider)).set(AuthState::signedOut());
    window->visible = false;
    log.clear();
    tray->handlers.showApp();
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
}

TEST_F(RootAppTest, ScratchPadShortcutTogglesTheWindowOnlyWhenSignedIn)
{
    auto withScratchPad = services();
    // services() leaves this seam empty, and an empty seam means the action is not offered. It has
    // to be set before the root is built.
    withScratchPad.seams.showScratchPad = [this] { log << QStringLiteral("scratch pad shown"); };
    root = std::make_unique<RootApp>(std::move(withScratchPad));
    root->start();
    ASSERT_TRUE(tray->scratchPadAvailable);
    log.clear();
    quickCapture.scratchPadKeyDown();
    EXPECT_TRUE(log.isEmpty()) << "signed out: nothing happens";
    EXPECT_FALSE(window->visible);

    signIn();
    log.clear();
    quickCapture.scratchPadKeyDown();
    EXPECT_TRUE(window->visible && window->focused);
    EXPECT_EQ(log, QStringList{QStringLiteral("scratch pad shown")});
    // A counter and not a flag, so every request can be told from the one before. Hiding the
    // window below leaves it at 1.
    EXPECT_EQ(providers.read(scratchPadFocusRequestProvider), 1);

    // In front and focused: the same shortcut puts the window away.
    quickCapture.scratchPadKeyDown();
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(providers.read(scratchPadFocusRequestProvider), 1);
}

// Without a scratch pad or a composer in the window, their tray items grey out and their shortcuts
// are not held: nothing would happen on them.
TEST_F(RootAppTest, ActionsTheWindowCannotRunLeaveTheirSlotsEmpty)
{
    auto bare = services();
    // Only the composer needs emptying, because services() does not fill the scratch pad seam to
    // begin with.
    bare.seams.openQuickAddComposer = {};
    // Rules out the signed-out state as the reason for the empty slots.
    signIn();
    root = std::make_unique<RootApp>(std::move(bare));
    root->start();
    EXPECT_FALSE(quickCapture.actions().onScratchPad);
    EXPECT_FALSE(quickCapture.actions().onQuickAddTask);
    EXPECT_FALSE(quickCapture.actions().onCreateTaskHotkey);
    EXPECT_TRUE(quickCapture.actions().onShowApp);
    EXPECT_TRUE(quickCapture.actions().onQuit);
    EXPECT_FALSE(tray->scratchPadAvailable);
    EXPECT_FALSE(tray->quickAddAvailable);
    // Neither shortcut is registered, so other applications keep the use of those keys.
    EXPECT_EQ(quickCapture.hotkeys().status(), (HotkeyRegistrationStatus{false, false}));
}

// The setting is on, but the icon's image cannot be shown: closing the window must quit, or
// nothing would lead back to the application.
TEST_F(RootAppTest, TraySwitchHidesOnCloseOnlyWhileAnIconShows)
{
    // A real TrayService sits on a fake host here, because the result depends on whether an icon
    // could really be put up.
    auto host = std::make_shared<testing::FakeTrayHost>();
    TrayService trayService(host);
    // The adapter wants a shared pointer, but the service lives on the stack. The empty deleter
    // keeps the pointer from destroying it.
    QuickCaptureService withTray{std::make_shared<HotkeyService>(grabber),
                                 std::make_shared<TrayServiceForQuickCapture>(
                                     std::shared_ptr<TrayService>(&trayService, [](TrayService *) {})),
                                 window};
    withTray.initialize(HotkeyPreset{}, false, HotkeyPreset{});
    auto wired = services();
    wired.quickCapture = &withTray;
    wired.tray = &trayService;
    root = std::make_unique<RootApp>(std::move(wired));
    root->start();

    providers.notifier(systemTrayEnabledProvider).set(false);
    EXPECT_EQ(closeHides, false);
    providers.notifier(systemTrayEnabledProvider).set(true);
    EXPECT_EQ(closeHides, true);
    EXPECT_TRUE(host->iconShown);
    EXPECT_FALSE(host->isEnabled(QStringLiteral("scratch_pad")));

    // Switched off first, so that switching on again has to load an icon and meets the failing
    // paths.
    providers.notifier(systemTrayEnabledProvider).set(false);
    for (const TrayIconStatus status :
         {TrayIconStatus::synced, TrayIconStatus::syncing, TrayIconStatus::offline, TrayIconStatus::error}) {
        // Both forms of the path are blocked for each listed status, so the result does not depend
        // on which one the service picks.
        host->failingIconPaths.insert(trayIconAssetPath(status));
        host->failingIconPaths.insert(trayIconAssetPath(status, true));
    }
    providers.notifier(systemTrayEnabledProvider).set(true);
    EXPECT_EQ(closeHides, false);
    EXPECT_FALSE(trayService.hasTray());
    // The root belongs to the fixture and would outlive the local services it points to, so it has
    // to go before they do.
    root.reset();
}

// The root view holds the notification-action endpoint from its start to its disposal; the
// action callback is read from the container at each message.
TEST_F(RootAppTest, NotificationActionsReachTheBoundCallbackWhileTheRootLives)
{
    NamedPortRegistry ports{scheduler};
    std::vector<NotificationResponse> taken;
    // A container of its own, because the callback override has to be given at construction. It
    // needs the auth override as well, since the root reads that state.
    ProviderContainer bound{scheduler,
                            {authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
                             notificationActionCallbackProvider.overrideWithValue(NotificationActionCallback(
                                 [&taken](const NotificationResponse &response) { taken.push_back(response); }))}};
    RootAppServices withPorts = services();
    withPorts.ports = &ports;
    withPorts.providers = &bound;
    // Also shows that a root starts and disposes without a quit coordinator.
    withPorts.quit = nullptr;
    RootApp running(std::move(withPorts));
    running.start();
    const NamedPortEndpoint endpoint = NamedPortEndpoint::notificationActions();
    const QCborArray response{7, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")};
    // The call reports whether somebody took the message: true while the root holds the name,
    // false once it is disposed. The third element of the array arrives as the payload.
    EXPECT_TRUE(testing::runToEnd(endpoint.call(response, ports)));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].payload, QStringLiteral("t1"));

    running.dispose();
    EXPECT_FALSE(ports.lookUp(endpoint.name));
    EXPECT_FALSE(testing::runToEnd(endpoint.call(response, ports)));
    EXPECT_EQ(taken.size(), 1u);
}

// The id is cut at its first bar and the rest is the payload, even if it holds more bars:
// "SNOOZE_15_MIN|t1|extra" gives "t1|extra". A payload inside the id wins over the separate one,
// which counts only when the id has no bar. An empty action or payload gives no action at all, so
// "SNOOZE_30_MIN|" does not fall back to the separate "t1".
TEST(NotificationHandlerTest, SplitActionIdTable)
{
    struct Case {
        QString actionId;
        std::optional<QString> payload;
        std::optional<NotificationAction> expected;
    };
    const std::vector<Case> cases{
        {QStringLiteral("COMPLETE_TASK|t1"), std::nullopt, NotificationAction{QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}},
        {QStringLiteral("SNOOZE_15_MIN|t1|extra"), QStringLiteral("ignored"),
         NotificationAction{QStringLiteral("SNOOZE_15_MIN"), QStringLiteral("t1|extra")}},
        {QStringLiteral("SNOOZE_30_MIN|"), QStringLiteral("t1"), std::nullopt},
        {QStringLiteral("|t1"), std::nullopt, std::nullopt},
        {QStringLiteral("SNOOZE_1_HOUR"), QStringLiteral("t2"), NotificationAction{QStringLiteral("SNOOZE_1_HOUR"), QStringLiteral("t2")}},
        {QStringLiteral("SNOOZE_1_HOUR"), std::nullopt, std::nullopt},
        {QStringLiteral("SNOOZE_1_HOUR"), QString(), std::nullopt},
        {QString(), QStringLiteral("t3"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actionId.toStdString());
        EXPECT_EQ(NotificationHandler::splitActionId(QStringLiteral("n1"), c.actionId, c.payload), c.expected);
    }
}

} // namespace
} // namespace quellory
