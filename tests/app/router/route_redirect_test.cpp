/*
 * Hands hand-made inputs to the redirect decision and compares the target, where an empty result
 * means the location stands. The layers are covered in the order they decide: sign-in status, then
 * onboarding for the current user, then the feature guards. The large table exercises the first
 * two through a shared input builder, the next test adds guards that read a provider container,
 * and the last runs a guard list alone. Reading lazily is part of what is checked, so inputs
 * count, throw or log when they are read.
 */
#include "app/router/route_redirect.h"

#include "app/feature_modules.h"
#include "features/preferences/public/bool_preference.h"
#include "features/tasks/public/habits_today.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// What is known about onboarding. With unread the inputs keep their default record; otherUser is a
// completed record that belongs to u2, which must count as unread for u1: on "/" it stays, where
// done moves on to "/tasks/today".
enum class Onboarding { unread, otherUser, notDone, done };

// One row of the decision table. An empty expected value means no redirect.
struct RedirectCase {
    AuthStatus status;
    bool deviceSignedIn;
    Onboarding onboarding;
    QString location;
    std::optional<QString> expected;
};

// Builds the inputs for one row. The user id is set only for a signed-in status, so the onboarding
// record has an owner to be compared with. The counter is held by pointer and must outlive the
// returned inputs.
RedirectInputs inputsFor(const RedirectCase &c, int *deviceReads)
{
    RedirectInputs inputs;
    inputs.status = c.status;
    if (c.status == AuthStatus::authenticated)
        inputs.userId = QStringLiteral("u1");
    switch (c.onboarding) {
    case Onboarding::unread:
        break;
    case Onboarding::otherUser:
        inputs.onboarding = {true, QStringLiteral("u2")};
        break;
    case Onboarding::notDone:
        inputs.onboarding = {false, QStringLiteral("u1")};
        break;
    case Onboarding::done:
        inputs.onboarding = {true, QStringLiteral("u1")};
        break;
    }
    // The row is copied into the callback, so only the counter has to stay alive. Counting the
    // calls shows whether the device flag was read at all, which the returned target alone cannot
    // tell.
    inputs.deviceHasSignedIn = [c, deviceReads] {
        ++*deviceReads;
        return c.deviceSignedIn;
    };
    return inputs;
}

TEST(RouteRedirectTest, AuthAndOnboardingDecideInOrder)
{
    using enum AuthStatus;
    using enum Onboarding;
    const std::optional<QString> stay;
    const QString root = "/", login = "/login", reg = "/register", onb = "/onboarding",
                  today = "/tasks/today";
    // Rows sharing a status differ in one input at a time, so a failing row points at the rule
    // that broke. For example, signed out at "/" leads to "/login" on a device that has signed in
    // before and to "/register" on one that has not.
    const RedirectCase cases[] = {
        // Unknown: only "/" stays, whatever else holds.
        {unknown, true, done, "/", stay},
        {unknown, true, done, "/tasks/today", root},
        {unknown, false, unread, "/login", root},
        // Signed out.
        {unauthenticated, true, done, "/login", stay},
        {unauthenticated, false, done, "/register", stay},
        {unauthenticated, true, unread, "/tasks/today", login},
        {unauthenticated, false, unread, "/tasks/today", reg},
        {unauthenticated, true, unread, "/", login},
        {unauthenticated, false, unread, "/", reg},
        {unauthenticated, true, done, "/onboarding", login},
        {unauthenticated, false, done, "/nowhere", reg},
        // Signed in, onboarding not read for this user.
        {authenticated, false, unread, "/login", root},
        {authenticated, false, unread, "/register", root},
        {authenticated, false, unread, "/", stay},
        {authenticated, false, unread, "/tasks/today", stay},
        {authenticated, false, unread, "/onboarding", stay},
        {authenticated, false, unread, "/home", today},
        {authenticated, false, otherUser, "/", stay},
        {authenticated, false, otherUser, "/login", root},
        // Signed in, onboarding not done.
        {authenticated, false, notDone, "/tasks/today", onb},
        {authenticated, false, notDone, "/", onb},
        {authenticated, false, notDone, "/login", onb},
        {authenticated, false, notDone, "/home", onb},
        {authenticated, false, notDone, "/onboarding", stay},
        // Signed in, onboarding done.
        {authenticated, false, done, "/onboarding", today},
        {authenticated, false, done, "/login", today},
        {authenticated, false, done, "/register", today},
        {authenticated, false, done, "/", today},
        {authenticated, false, done, "/home", today},
        {authenticated, false, done, "/tasks", today},
        {authenticated, false, done, "/tasks/today", stay},
        {authenticated, false, done, "/tasks/abc", stay},
        {authenticated, false, done, "/nowhere", stay},
    };
    for (const RedirectCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(int(c.status))
                         .arg(c.deviceSignedIn)
                         .arg(int(c.onboarding))
                         .arg(c.location)
                         .toStdString());
        int deviceReads = 0;
        EXPECT_EQ(routeRedirect(inputsFor(c, &deviceReads), c.location), c.expected);
        // The device flag matters only for choosing between "/login" and "/register", so no other
        // status may read it.
        if (c.status != unauthenticated) {
            EXPECT_EQ(deviceReads, 0);
        }
    }
}

// Writable switches that stand behind the two availability providers. The overrides watch them, so
// setting a switch changes what the guards see without rebuilding the container.
const StateProvider<bool> habitsSwitch(QStringLiteral("habitsSwitch"), [](Ref &) { return true; });
const StateProvider<bool> assistantSwitch(QStringLiteral("assistantSwitch"), [](Ref &) { return true; });

// The feature modules' guards read the switches from the window's container.
TEST(RouteRedirectTest, FeatureGuardsApplyOnlyToSignedInUsersPastTheGates)
{
    VirtualScheduler scheduler;
    ProviderContainer container(
        scheduler,
        {habitsAvailableProvider.overrideWith([](Ref &ref) { return ref.watch(habitsSwitch); }),
         aiAssistantAvailableProvider.overrideWith([](Ref &ref) { return ref.watch(assistantSwitch); })});
    // "/habitsx" stays with the switch off because a prefix ends at a whole path segment.
    // "/settings/knowledge/x" stays with both off because that guard matches its path exactly,
    // whereas "/habits/abc" falls under the guard of "/habits".
    const struct {
        QString location;
        bool habitsOn;
        bool assistantOn;
        std::optional<QString> expected;
    } cases[] = {
        {"/habits", false, true, QStringLiteral("/settings")},
        {"/habits/abc", false, true, QStringLiteral("/settings")},
        {"/habits/abc", true, false, std::nullopt},
        {"/habitsx", false, false, std::nullopt},
        {"/settings/knowledge", true, false, QStringLiteral("/settings")},
        {"/settings/action-permissions", true, false, QStringLiteral("/settings")},
        {"/settings/knowledge", true, true, std::nullopt},
        {"/settings/knowledge/x", false, false, std::nullopt},
        {"/settings", false, false, std::nullopt},
        {"/tasks/today", false, false, std::nullopt},
    };
    RedirectInputs inputs;
    inputs.status = AuthStatus::authenticated;
    inputs.userId = QStringLiteral("u1");
    inputs.onboarding = {true, QStringLiteral("u1")};
    // The guards are taken once, before any switch is set, so they have to read the container at
    // the moment of each check for the loop's changes to count.
    inputs.guards = appFeatures().guards(container);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        container.notifier(habitsSwitch).set(c.habitsOn);
        container.notifier(assistantSwitch).set(c.assistantOn);
        EXPECT_EQ(routeRedirect(inputs, c.location), c.expected);
    }

    // The onboarding gate comes first: a guarded page still leads to the onboarding.
    inputs.onboarding.completed = false;
    // The last row left the habits switch off, so the guard alone would answer "/settings";
    // getting "/onboarding" proves which gate came first.
    EXPECT_EQ(routeRedirect(inputs, u"/habits"), QStringLiteral("/onboarding"));
    // Signed out, the sign-in gate decides and no guard is consulted.
    inputs.status = AuthStatus::unauthenticated;
    // Both providers throw when built, so a guard that read its switch here could not quietly give
    // an answer.
    ProviderContainer throwing(
        scheduler,
        {habitsAvailableProvider.overrideWith([](Ref &) -> bool { throw std::logic_error("read"); }),
         aiAssistantAvailableProvider.overrideWith([](Ref &) -> bool { throw std::logic_error("read"); })});
    inputs.guards = appFeatures().guards(throwing);
    // The device callback was left at its default, and the expected target is the one for a device
    // without an earlier sign-in.
    EXPECT_EQ(routeRedirect(inputs, u"/habits"), QStringLiteral("/register"));
}

TEST(RouteGuardTest, ThePredicateIsReadOnlyWhenItsRowAppliesAndTheFirstRefusalWins)
{
    QStringList reads;
    // Makes a predicate that logs its name before answering. The name and answer are captured by
    // value because the inner lambda outlives this call; the log is shared by reference and must
    // outlive the guards.
    const auto predicate = [&reads](QString name, bool allowed) {
        return [&reads, name, allowed] {
            reads << name;
            return allowed;
        };
    };
    // The flag in the second column asks for an exact match; without it the row also covers
    // everything below its path. At "/a/b/c" row a allows, the exact row b is skipped unread, and
    // row c refuses, giving "/to-c" with the log a, c.
    const std::vector<RouteGuard> guards = {
        {"/a", false, predicate("a", true), "/to-a"},
        {"/a/b", true, predicate("b", false), "/to-b"},
        {"/a/b", false, predicate("c", false), "/to-c"},
    };
    const struct {
        QString location;
        std::optional<QString> expected;
        QStringList reads;
    } cases[] = {
        {"/a", std::nullopt, {"a"}},
        {"/a/b", QStringLiteral("/to-b"), {"a", "b"}},
        {"/a/b/c", QStringLiteral("/to-c"), {"a", "c"}},
        {"/ab", std::nullopt, {}},
        {"/x", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // The predicates share one log, so it starts empty for each location.
        reads.clear();
        EXPECT_EQ(checkRouteGuards(guards, c.location), c.expected);
        EXPECT_EQ(reads, c.reads);
    }
}

} // namespace
} // namespace quellory
