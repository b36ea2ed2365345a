/*
 * Checks where the router provided by the container ends up as the session, the onboarding and the
 * feature switches change. The provider's inputs are overridden with plain state providers, so a
 * test changes one value and reads the router's location, screen and stack. Redirects are expected
 * at once, without running any events. Opening the assistant panel is the exception and waits for
 * the real Qt event loop, which runFrames() turns for a short while.
 */
#include "app/router/app_router_provider.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/bool_preference.h"
#include "features/tasks/public/habits_today.h"
#include "platform/async/scheduler.h"

#include "test_user.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The auth state without the session machinery: starts unknown, set by the test.
class FakeAuth final : public AuthStateNotifier {
public:
    // While the session is unknown the router stays on the splash screen at "/".
    AuthState build(Ref &) override { return AuthState::initial(); }
    void set(AuthState state) { setState(std::move(state)); }
};

const StateProvider<OnboardingState> onboardingSource(QStringLiteral("onboardingSource"),
                                                      [](Ref &) { return OnboardingState{}; });
// The defaults describe a new device with both features on, so a test sets only what it wants to
// differ.
const StateProvider<bool> deviceSource(QStringLiteral("deviceSource"), [](Ref &) { return false; });
const StateProvider<bool> habitsSource(QStringLiteral("habitsSource"), [](Ref &) { return true; });
const StateProvider<bool> assistantSource(QStringLiteral("assistantSource"), [](Ref &) { return true; });

// Records a name for each pushed page. A page without a name of its own is written down under the
// substitute that notAScreenRouteName gives.
struct NameRecorder : RouterObserver {
    QStringList names;
    void didPush(const Page &page, const Page *) override { names << notAScreenRouteName(page.name); }
};

// Holds the container with its overridden inputs. A derived fixture passes another start location,
// because that override is fixed when the container is built.
class AppRouterProviderTest : public ::testing::Test {
protected:
    explicit AppRouterProviderTest(QString initialLocation = {})
        : container(
              scheduler,
              {authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
               routerOnboardingStateProvider.overrideWith(
                   [](Ref &ref) { return ref.watch(onboardingSource); }),
               routerDeviceHasSignedInProvider.overrideWith([](Ref &ref) { return ref.watch(deviceSource); }),
               habitsAvailableProvider.overrideWith([](Ref &ref) { return ref.watch(habitsSource); }),
               aiAssistantAvailableProvider.overrideWith([](Ref &ref) { return ref.watch(assistantSource); }),
               routerObserversProvider.overrideWithValue({recorder}),
               routerInitialLocationProvider.overrideWithValue(initialLocation)})
    {
    }

    Router &router() { return *container.read(appRouterProvider); }
    void setAuth(AuthState state)
    {
        static_cast<FakeAuth &>(container.notifier(authStateProvider)).set(state);
    }
    void setOnboarding(OnboardingState state) { container.notifier(onboardingSource).set(state); }
    // Turns the real event loop for 50 ms, because the work put off until after the frame does not
    // run on the virtual scheduler. It always takes the full time, so a test can also use it to
    // show that nothing happens.
    void runFrames()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50)
            QCoreApplication::processEvents();
    }
    QString screen() { return router().current().page.screen.name; }

    // The scheduler and the recorder have to be declared before the container, whose construction
    // uses both.
    VirtualScheduler scheduler;
    std::shared_ptr<NameRecorder> recorder = std::make_shared<NameRecorder>();
    ProviderContainer container;
};

TEST_F(AppRouterProviderTest, RefreshFollowsTheSessionAndTheOnboarding)
{
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    EXPECT_EQ(screen(), QStringLiteral("SplashScreen"));

    // The rows build on each other: each change starts from the state the previous row left, so
    // they cannot be reordered or run alone.
    const struct {
        QString step;
        std::function<void()> change;
        QString location;
    } steps[] = {
        {"signed out on a new device", [&] { setAuth(AuthState::signedOut()); }, "/register"},
        {"signed in, onboarding unread", [&] { setAuth(testing::signedInAs("u1")); }, "/"},
        {"onboarding read for another user",
         [&] {
             // A finished onboarding counts only for the user it was read for. With u1 signed in,
             // the record of u2 is treated as not read yet.
             setOnboarding({true, "u2"});
         },
         "/"},
        {"onboarding not done",
         [&] {
             // Now the record belongs to u1 and says not done, which leads to the onboarding
             // instead of the splash screen.
             setOnboarding({false, "u1"});
         },
         "/onboarding"},
        {"onboarding completed",
         [&] {
             // Only a finished record for the signed-in user opens the application itself.
             setOnboarding({true, "u1"});
         },
         "/tasks/today"},
        {"a token refresh keeps the page", [&] { setAuth(testing::signedInAs("u1")); }, "/tasks/today"},
        {"signed out after a sign-in",
         [&] {
             // Set before the sign-out, because it decides the target: a device that has had a
             // sign-in goes to "/login", a new one to "/register".
             container.notifier(deviceSource).set(true);
             setAuth(AuthState::signedOut());
         },
         "/login"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step.toStdString());
        step.change();
        EXPECT_EQ(router().location(), step.location);
        // A redirect replaces the page instead of adding one, so no way leads back to the page
        // before it.
        EXPECT_EQ(router().stack().size(), 1u);
    }
}

TEST_F(AppRouterProviderTest, FeatureSwitchesCloseTheirPagesAtTheNextNavigation)
{
    setOnboarding({true, "u1"});
    setAuth(testing::signedInAs("u1"));
    // Pushed on top of the start page, which gives the stack of two checked below.
    router().push(QStringLiteral("/habits/h1"));
    EXPECT_EQ(screen(), QStringLiteral("HabitDetailScreen"));

    // Changing the switch does not move the user off an open page by itself. The page is judged
    // again at the next navigation or refresh.
    container.notifier(habitsSource).set(false);
    EXPECT_EQ(screen(), QStringLiteral("HabitDetailScreen"));
    EXPECT_EQ(router().stack().size(), 2u);

    setAuth(testing::signedInAs("u1")); // any refresh re-checks the open page
    EXPECT_EQ(router().location(), QStringLiteral("/settings"));
    // The redirect drops the page below as well, not just the closed one.
    EXPECT_EQ(router().stack().size(), 1u);

    container.notifier(assistantSource).set(false);
    // A new navigation is checked straight away, so the closed page is never reached.
    router().push(QStringLiteral("/settings/knowledge"));
    EXPECT_EQ(router().location(), QStringLiteral("/settings"));
    EXPECT_EQ(router().current().page.screen.name, QStringLiteral("SettingsScreen"));
}

TEST_F(AppRouterProviderTest, ChatOpensTheAssistantPanelAfterTheFrameOnlyWhileItIsOn)
{
    setOnboarding({true, "u1"});
    setAuth(testing::signedInAs("u1"));

    // With the assistant off the address still leads to the today page, but no panel is asked for,
    // even after the frames have run.
    container.notifier(assistantSource).set(false);
    router().go(QStringLiteral("/chat"));
    runFrames();
    EXPECT_EQ(router().location(), QStringLiteral("/tasks/today"));
    EXPECT_FALSE(container.read(pendingAiPanelOpenProvider));

    container.notifier(assistantSource).set(true);
    router().go(QStringLiteral("/chat"));
    EXPECT_EQ(router().location(), QStringLiteral("/tasks/today"));
    // Still false directly after the navigation: the request is made after the frame, not while
    // the router is redirecting.
    EXPECT_FALSE(container.read(pendingAiPanelOpenProvider));
    runFrames();
    EXPECT_TRUE(container.read(pendingAiPanelOpenProvider));
}

TEST_F(AppRouterProviderTest, ObserversRecordRoutedPagesByPatternAndTheRestAsNotAScreen)
{
    setOnboarding({true, "u1"});
    setAuth(testing::signedInAs("u1"));
    // Drops the pages recorded on the way to the start page.
    recorder->names.clear();
    router().push(QStringLiteral("/tasks/t1"));
    router().push(QStringLiteral("/nowhere"));
    // The first name is the route's pattern, so the id t1 does not reach the observer. The unknown
    // path has no pattern and gets the substitute name.
    EXPECT_EQ(recorder->names, (QStringList{"/tasks/:id", "quellory.not-a-screen"}));
    EXPECT_EQ(router().current().page.screen.name, QStringLiteral("NotFoundPage"));
}

TEST_F(AppRouterProviderTest, DisposedRouterNoLongerRedirects)
{
    // Keeps the router alive beyond its container, as a view still holding it would.
    auto kept = container.read(appRouterProvider);
    container.dispose();
    kept->go(QStringLiteral("/tasks/today"));
    // The session is still unknown here, so a working redirect would have led to "/".
    EXPECT_EQ(kept->location(), QStringLiteral("/tasks/today"));
}

class StartedElsewhereTest : public AppRouterProviderTest {
protected:
    StartedElsewhereTest() : AppRouterProviderTest(QStringLiteral("/tasks/inbox")) {}
};

TEST_F(StartedElsewhereTest, TheInitialLocationPassesThroughTheRedirect)
{
    // The wanted page is not shown while the session is unknown.
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    setOnboarding({true, "u1"});
    setAuth(testing::signedInAs("u1"));
    // After the sign-in the user lands on the today page. The start location is not remembered
    // across the redirect.
    EXPECT_EQ(router().location(), QStringLiteral("/tasks/today"));
}

} // namespace
} // namespace quellory
