/*
 * Drives a navigator and the router behind it through go, push, back and item moves, checking the
 * whole history after each one. The navigator holds no router of its own but asks a callable for
 * it, so the router can vanish between moves. The second test puts a guard on one page and keeps
 * the callback the guard receives, which lets it finish a move later, twice, or not at all. Guards
 * act on moves made directly on the router too, not just through the navigator.
 */
#include "platform/router/navigator.h"

#include "platform/router/router.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

// Every page is built from the state alone: the matched pattern serves as both page name and
// screen name, so no real screens are needed.
Route page(QString pattern)
{
    return Route{
        std::move(pattern),
        [](const RouterState &state) {
            return Page{PageKind::instant, state.pageKey, state.fullPath, ScreenSpec{state.fullPath, {}}, {}};
        },
        {}};
}

std::unique_ptr<Router> sampleRouter()
{
    Router::Options options;
    for (const char *pattern : {"/", "/tasks/today", "/settings", "/notes/:id", "/people/:id"})
        options.table.routes.push_back(page(QString::fromLatin1(pattern)));
    return std::make_unique<Router>(std::move(options));
}

// Lists the full locations from the bottom of the stack to the top, query included, so the last
// one is the page shown.
QStringList history(const Router &router)
{
    QStringList locations;
    for (const RouterEntry &entry : router.stack())
        locations << entry.state.uri;
    return locations;
}

TEST(NavigatorTest, MovesOnTheRouterItFindsAndBackFallsBackWhenNothingIsUnder)
{
    auto router = sampleRouter();
    const QPointer<Router> weak(router.get());
    // The QPointer turns null when the router is destroyed, so the lookup then yields null instead
    // of a dangling pointer. Capturing the raw pointer would break the last part of this test.
    const Navigator navigator([weak] { return weak.data(); });

    navigator.goer()(QStringLiteral("/tasks/today"));
    navigator.pusher()(QStringLiteral("/settings"));
    navigator.openItem(QStringLiteral("note"), QStringLiteral("a/b"));
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings", "/notes/a%2Fb"}));

    // backer only builds the move; the second pair of parentheses runs it. A page lies underneath,
    // so this pops the note and the fallback is not used.
    navigator.backer(QStringLiteral("/settings"))();
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings"}));
    navigator.back(QStringLiteral("/"));
    navigator.back(QStringLiteral("/settings")); // nothing under Today: the fallback replaces it
    EXPECT_EQ(history(*router), (QStringList{"/settings"}));

    navigator.openItem(QStringLiteral("spaceship"), QStringLiteral("x"));
    EXPECT_EQ(history(*router), (QStringList{"/settings", "/"})) << "an unknown kind opens the root";
    navigator.goerTo(QStringLiteral("/tasks/today"))();
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today"}));

    // Once the router is gone every move does nothing.
    router.reset();
    EXPECT_EQ(navigator.router(), nullptr);
    navigator.go(QStringLiteral("/settings"));
    navigator.push(QStringLiteral("/settings"));
    navigator.back(QStringLiteral("/"));
    EXPECT_EQ(Navigator().router(), nullptr);
    Navigator().go(QStringLiteral("/settings"));
}

// A guarded page is left only when its guard lets it go, and only while it is still the page shown.
TEST(NavigatorTest, AGuardedPageIsLeftByGoPushOrPopOnlyWhenItsGuardLetsItGo)
{
    auto router = sampleRouter();
    const QPointer<Router> weak(router.get());
    const Navigator navigator([weak] { return weak.data(); });
    navigator.go(QStringLiteral("/tasks/today"));
    navigator.push(QStringLiteral("/people/p1?from=list"));

    auto owner = std::make_unique<QObject>();
    std::function<void()> pending;
    int asked = 0;
    // The guard is registered for the path without a query, yet it also holds the page pushed as
    // /people/p1?from=list.
    navigator.guardLeaving(QStringLiteral("/people/p1"), owner.get(), [&](std::function<void()> leave) {
        ++asked;
        pending = std::move(leave);
    });

    struct Move {
        const char *name;
        std::function<void()> run;
        QStringList after;
    };
    // Each row gives the history once the guard has agreed. A push keeps the guarded page
    // underneath, while a go drops it. The pop returns true although it is still waiting for the
    // guard.
    const std::vector<Move> moves{
        {"pop", [&] { EXPECT_TRUE(router->pop()); }, {"/tasks/today"}},
        {"push",
         [&] { router->push(QStringLiteral("/settings")); },
         {"/tasks/today", "/people/p1?from=list", "/settings"}},
        {"go", [&] { router->go(QStringLiteral("/settings")); }, {"/settings"}},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.name);
        router->go(QStringLiteral("/tasks/today"));
        pending = nullptr;
        router->push(QStringLiteral("/people/p1?from=list"));
        // Counted after the setup moves, because on the first pass the guarded page is already on
        // top and those moves may ask the guard themselves.
        const int before = asked;
        move.run();
        EXPECT_EQ(asked, before + 1);
        EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/people/p1?from=list"}))
            << "waits for the guard";
        ASSERT_TRUE(pending);
        pending();
        EXPECT_EQ(history(*router), move.after);
    }

    // A leave that comes once the guarded page is no longer shown does nothing.
    router->go(QStringLiteral("/tasks/today"));
    router->push(QStringLiteral("/people/p1"));
    router->pop();
    // The same leave is run twice. The first call pops /people/p1; the second comes when /settings
    // is on top and must not pop that.
    const std::function<void()> stale = pending;
    pending();
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today"}));
    router->push(QStringLiteral("/settings"));
    stale();
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings"}))
        << "not the guarded page any more";

    // Other pages, and the page once its owner is gone, are left at once.
    router->push(QStringLiteral("/people/p2"));
    router->pop();
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings"}));
    owner.reset();
    router->push(QStringLiteral("/people/p1"));
    // The guard lasts only as long as its owner, so the pop below must go through with the count
    // unchanged.
    const int before = asked;
    router->pop();
    EXPECT_EQ(asked, before);
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings"}));
}

} // namespace
} // namespace quellory
