/*
 * Checks how the onboarding flag, kept both in the local store and in the service's
 * "sidebar_config", becomes one state of a flag and the user it is known for. A test signs in,
 * subscribes through follow(), lets queued work or virtual time run and then reads state(). Held,
 * failing and refused answers show what the state is while the two sides cannot be compared. The
 * last test does the same for the starter checklist, whose actions are saved in the same document.
 */
#include "features/preferences/public/onboarding_controller.h"
#include "features/preferences/public/starter_checklist.h"
#include "tests/features/preferences/preferences_fixture.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class OnboardingControllerTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }
    OnboardingState state() { return container->read(onboardingControllerProvider); }
    const QString localKey = QStringLiteral("onboarding_completed_U");
    std::optional<ProviderSubscription<OnboardingState>> watch;
    // The callback is empty because the tests read state() themselves; what counts is that the
    // provider is being listened to while the scheduler runs.
    void follow() { watch.emplace(container->listen(onboardingControllerProvider, [](auto, const auto &) {})); }
    void TearDown() override { watch.reset(); }
};

TEST_F(OnboardingControllerTest, TheLocalAndServerFlagsAreReconciledSoThatACompletedOneWins)
{
    // An empty optional means the key is not there at all, which differs from a stored false: only
    // a stored value gives a state before the document arrives.
    struct Case {
        const char *name;
        std::optional<bool> local;
        std::optional<bool> server;
        bool completed;
        std::optional<bool> localAfter;
        bool serverAfter;
    };
    // The outcome is true when either side is true. In "completed elsewhere since" the local false
    // is overwritten with true, and in "completed while offline" the service receives the true it
    // lacked.
    const std::vector<Case> cases{
        {"fresh user on a fresh device", std::nullopt, std::nullopt, false, false, false},
        {"second device after the first", std::nullopt, true, true, true, true},
        {"completed while offline", true, std::nullopt, true, true, true},
        {"completed elsewhere since", false, true, true, true, true},
        {"a stored false stays", false, false, false, false, false},
    };
    for (const Case &c : cases) {
        // The subscription belongs to the previous case's container and has to end before that
        // container is replaced.
        watch.reset();
        // The new store must exist before makeContainer(), which hands the current pointer to the
        // override; a store swapped in later would not reach the container.
        store = std::make_shared<PreferenceStore>();
        if (c.local)
            runToEnd(store->setValue(localKey, *c.local));
        serverDocument = Json::object();
        if (c.server)
            serverDocument["sidebar_config"] = Json{{"onboarding_completed", *c.server}};
        container = makeContainer({});
        signIn(QStringLiteral("U"));
        follow();
        // A local flag names the user immediately, without the service. Without one the state is
        // false for no user, which tells "not known yet" apart from "not completed".
        if (c.local)
            EXPECT_EQ(state(), (OnboardingState{*c.local, QStringLiteral("U")})) << c.name; // at once
        else
            EXPECT_EQ(state(), (OnboardingState{false, std::nullopt})) << c.name;
        settle();
        EXPECT_EQ(state(), (OnboardingState{c.completed, QStringLiteral("U")})) << c.name;
        EXPECT_EQ(store->getBool(localKey), c.localAfter) << c.name;
        // A missing section or flag counts as false here, so the fresh user's case holds whether
        // or not a false is sent to the service.
        const bool serverAfter = serverDocument.contains("sidebar_config") &&
                                 serverDocument["sidebar_config"].value("onboarding_completed", false);
        EXPECT_EQ(serverAfter, c.serverAfter) << c.name;
    }
}

TEST_F(OnboardingControllerTest, AfterThreeSecondsWithoutADocumentTheUserCountsAsOnboardedUntilItArrives)
{
    transport->once(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(Json::object()).held());
    signIn(QStringLiteral("U"));
    follow();
    // The two advances add up to exactly 3000 ms, which pins the limit: nothing is decided at 2999
    // ms.
    scheduler.advance(std::chrono::milliseconds(2999));
    EXPECT_EQ(state(), (OnboardingState{false, std::nullopt}));
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(state(), (OnboardingState{true, QStringLiteral("U")}));
    // The document comes without the flag: the welcome shows after all.
    transport->releaseAll();
    settle();
    EXPECT_EQ(state(), (OnboardingState{false, QStringLiteral("U")}));
}

TEST_F(OnboardingControllerTest, AFailedDocumentCountsAsOnboardedAtOnceAndCompletionIsKeptWhenTheServiceRefuses)
{
    transport->once(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(Json::object(), 503));
    signIn(QStringLiteral("U"));
    follow();
    settle();
    EXPECT_EQ(state(), (OnboardingState{true, QStringLiteral("U")}));
    EXPECT_TRUE(log.contains(QStringLiteral("OnboardingController: reconcile failed: ")));

    refusePuts = true;
    // The refused PUT does not come out of complete() as an exception. The local flag is stored
    // all the same and the failure is only logged.
    auto done = container->notifier(onboardingControllerProvider).complete();
    settle();
    runToEnd(std::move(done));
    EXPECT_EQ(store->getBool(localKey), true);
    EXPECT_TRUE(log.contains(QStringLiteral("OnboardingController: server sync failed: ")));

    // Signed out: not known for anybody.
    signOut();
    // U's stored true does not show through after sign-out, because the state names no user.
    EXPECT_EQ(state(), (OnboardingState{false, std::nullopt}));
}

TEST_F(OnboardingControllerTest, AStarterChecklistWhoseActionsAreRefusedCreatesNoTask)
{
    signIn(QStringLiteral("U"));
    settle();
    refusePuts = true;
    // Unlike complete(), create() passes the refusal on as an exception. The count of zero POSTs
    // shows that the actions are saved before any task is created.
    auto created = container->notifier(starterChecklistControllerProvider).create();
    settle();
    EXPECT_THROW(runToEnd(std::move(created)), std::exception);
    EXPECT_EQ(transport->requestCount(HttpMethod::post, QStringLiteral("/tasks")), 0u);
    EXPECT_TRUE(log.contains(QStringLiteral("StarterChecklist: server sync failed: ")));

    // Recorded actions reach the checklist map once the document holds them; other words are left out.
    refusePuts = false;
    // Set directly in the document, behind the provider's back, so the refetch below is needed
    // before the checklist can see it. "create_area" is kept and "dance" is dropped.
    serverDocument["sidebar_config"] = Json{{"starter_actions", {{"a", "create_area"}, {"b", "dance"}}}};
    auto fresh = container->notifier(serverPreferencesProvider).refetch();
    settle();
    runToEnd(std::move(fresh));
    EXPECT_EQ(container->read(starterChecklistProvider),
              (std::map<QString, QString>{{QStringLiteral("a"), QStringLiteral("create_area")}}));
}

} // namespace
} // namespace quellory
