// The main window's root view over the stand-in service: the session's usage events and the link
// clicks reach the service before a quit lets the application go, and notification actions handled
// in the background find the window's endpoint.
#include "tests/app/wiring/stand_in_window.h"

#include "app/app_shortcuts.h"
#include "app/desktop/quit/quit_coordinator.h"
#include "app/root/root_app.h"
#include "core/api/api_error.h"
#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/items/lookups/item_lookups.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::StandInWindow;
using testing::waitUntil;

QCoro::Task<> quitRun(QuitCoordinator *quit)
{
    co_await quit->run();
}

class RootViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.shellServices.quit = &quit;
        ASSERT_TRUE(app.boot());
        app.context->window()->requestActivate();
        ASSERT_TRUE(waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
        ASSERT_TRUE(app.signIn());
    }

    SystemScheduler scheduler;
    bool exited = false;
    QuitCoordinator quit{scheduler, {}, ApplicationExit{[this](AppExitType) { exited = true; }, {}}};
    StandInWindow app;
};

// Ctrl+Q is the desktop's quit key: it runs the quit sequence to the end, even from a text field.
TEST_F(RootViewWindowTest, CtrlQQuitsTheApplication)
{
    app.press(Qt::Key_K, Qt::ControlModifier); // quick find's field has the focus
    ASSERT_TRUE(waitUntil([&] { return isEditingText(app.context->window()->activeFocusItem()); }));
    app.press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return exited; })) << "the quit sequence did not end in an exit";
}

TEST_F(RootViewWindowTest, QuitSendsTheSessionsEndAndThePendingClicksBeforeItFinishes)
{
    ProviderContainer &providers = app.context->providers();
    const auto clicks = providers.read(interactionsLoggerProvider);
    ASSERT_TRUE(clicks);
    logLinkClick(*clicks, QStringLiteral("link-1"));
    EXPECT_TRUE(app.service.usage().eventTypes().isEmpty()) << "nothing is sent before its batch is due";

    QCoro::waitFor(quitRun(&quit));
    // No waiting here: the quit run itself waited for both uploads.
    EXPECT_EQ(app.service.usage().eventTypes(),
              (QStringList{QStringLiteral("session_started"), QStringLiteral("session_ended")}));
    EXPECT_EQ(app.service.usage().clickedLinks(), QStringList{QStringLiteral("link-1")});
    ASSERT_FALSE(app.service.usage().eventUploads.empty());
    EXPECT_EQ(app.service.usage().eventUploads.front().userId, app.adaId);
}

QCoro::Task<> signOutOf(ProviderContainer *providers)
{
    co_await providers->notifier(authStateProvider).signOut();
}

// What was queued for the user who signs out is dropped with their loggers, and their session gets
// no end event: nothing of it reaches the service, not even when the window quits afterwards.
TEST_F(RootViewWindowTest, SignOutDropsWhatWasQueuedWithoutEndingTheSession)
{
    ProviderContainer &providers = app.context->providers();
    const auto analytics = providers.read(analyticsLoggerProvider);
    ASSERT_TRUE(analytics);
    EXPECT_TRUE(analytics->sessionOpen());
    trackFeatureUsed(*analytics, QStringLiteral("reminder_offer_shown"));
    logLinkClick(*providers.read(interactionsLoggerProvider), QStringLiteral("link-1"));

    QCoro::waitFor(signOutOf(&providers));
    ASSERT_TRUE(waitUntil([&] { return app.shownItem(QStringLiteral("loginPage")) != nullptr; }));
    EXPECT_TRUE(analytics->isDisposed());
    QCoro::waitFor(quitRun(&quit));
    EXPECT_TRUE(app.service.usage().eventUploads.empty()) << app.service.usage().eventTypes().join(u',').toStdString();
    EXPECT_TRUE(app.service.usage().clickUploads.empty());
}

// The window's lifecycle reaches the signed-in session's sync service, and after a sign-out and a
// new sign-in the new session's service (the old one went with its session).
TEST_F(RootViewWindowTest, TheLifecycleReachesTheSessionsSyncService)
{
    ProviderContainer &providers = app.context->providers();
    std::shared_ptr<SyncService> previous;
    for (const bool afterSignOut : {false, true}) {
        SCOPED_TRACE(afterSignOut ? "after sign-out" : "first session");
        if (afterSignOut) {
            QCoro::waitFor(signOutOf(&providers));
            // The sign-out's new session scope comes with a sync service of its own.
            ASSERT_TRUE(waitUntil([&] { return providers.read(syncServiceProvider) != previous; }));
            ASSERT_TRUE(app.signIn());
        }
        const auto sync = providers.read(syncServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return sync->isStarted(); }));
        RootApp *root = app.context->rootApp();
        ASSERT_TRUE(root);
        root->didChangeAppLifecycleState(RootLifecycleState::paused);
        EXPECT_TRUE(sync->isBackgrounded()) << "pausing reaches the sync service";
        root->didChangeAppLifecycleState(RootLifecycleState::resumed);
        EXPECT_FALSE(sync->isBackgrounded()) << "resuming reaches it too";
        previous = sync;
    }
}

// A service read that fails once with "service unavailable" and then answers how often it ran.
int flakyReads = 0;
QCoro::Task<int> flakyRead()
{
    if (++flakyReads == 1) {
        ApiError unavailable(QStringLiteral("down"));
        unavailable.statusCode = 503;
        throw unavailable;
    }
    co_return flakyReads;
}
const FutureProvider<int> flakyReadProvider("flakyReadProvider", [](Ref &) { return flakyRead(); });

// A failed service read is tried again on the window's retry rule (2 s after a 503), in the first
// session and in the one that follows a sign-out.
TEST_F(RootViewWindowTest, AFailedServiceReadIsTriedAgainBeforeAndAfterASignOut)
{
    ProviderContainer &providers = app.context->providers();
    for (const bool afterSignOut : {false, true}) {
        SCOPED_TRACE(afterSignOut ? "after sign-out" : "first session");
        if (afterSignOut) {
            QCoro::waitFor(signOutOf(&providers));
            ASSERT_TRUE(waitUntil([&] { return app.shownItem(QStringLiteral("loginPage")) != nullptr; }));
        }
        flakyReads = 0;
        const auto watch = providers.listen(flakyReadProvider, [](const auto &, const auto &) {});
        ASSERT_TRUE(waitUntil([&] { return providers.read(flakyReadProvider).hasError(); }));
        ASSERT_TRUE(waitUntil([&] { return providers.read(flakyReadProvider).hasValue(); }, std::chrono::seconds(5)));
        EXPECT_EQ(providers.read(flakyReadProvider).value(), 2);
    }
}

QCoro::Task<> recordCall(NamedPortEndpoint endpoint, QCborArray values, NamedPortRegistry *ports,
                        std::optional<bool> *answer)
{
    *answer = co_await endpoint.call(std::move(values), *ports);
}

// The window registers the notification-action endpoint; until notifications can act in it, every
// message is answered false at once (never after the 2 s wait), so the background side acts itself.
TEST_F(RootViewWindowTest, NotificationActionsAreTakenOnlyWhenWellFormed)
{
    const NamedPortEndpoint endpoint = NamedPortEndpoint::notificationActions();
    ASSERT_TRUE(app.ports.lookUp(endpoint.name)) << "the running window registered the endpoint";
    const struct {
        QCborArray values;
        bool taken;
    } messages[] = {
        {{7, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}, true},
        {{7, QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1"), QStringLiteral("extra")}, false},
        {{QStringLiteral("7"), QStringLiteral("COMPLETE_TASK"), QStringLiteral("t1")}, false},
    };
    for (const auto &message : messages) {
        std::optional<bool> answer;
        QElapsedTimer waited;
        waited.start();
        const auto call = recordCall(endpoint, message.values, &app.ports, &answer);
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, message.taken) << "the window's notification actions take well-formed responses only";
        EXPECT_LT(waited.elapsed(), 1500) << "answered, not timed out";
    }
}

} // namespace
} // namespace quellory
