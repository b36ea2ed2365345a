#include "platform/router/navigator.h"

#include "platform/router/router.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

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
    const Navigator navigator([weak] { return weak.data(); });

    navigator.goer()(QStringLiteral("/tasks/today"));
    navigator.pusher()(QStringLiteral("/settings"));
    navigator.openItem(QStringLiteral("note"), QStringLiteral("a/b"));
    EXPECT_EQ(history(*router), (QStringList{"/tasks/today", "/settings", "/notes/a%2Fb"}));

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

} // namespace
} // namespace quellory
