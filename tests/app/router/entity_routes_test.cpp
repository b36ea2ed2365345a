/*
 * Turns entity kinds and ids into page paths, first comparing the strings alone and then sending
 * the paths through a router built on the app's own route table. The strict lookup and its
 * fall-back-to-root variant run over the same rows, so they cannot drift apart. The second test
 * carries one id through encoding, navigation and decoding, so the id handed to the page must
 * equal the id that went in.
 */
#include "app/router/app_routes.h"
#include "platform/router/entity_routes.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(EntityRoutesTest, KindsMapToTheirPagesExactly)
{
    // An empty path means there is no page to open: kinds match case-sensitively, so "Task" has
    // none, and neither does a known kind with an empty id.
    const struct {
        QString kind;
        QString id;
        std::optional<QString> path;
    } cases[] = {
        {"task", "t1", QStringLiteral("/tasks/t1")},
        {"note", "n1", QStringLiteral("/notes/n1")},
        {"person", "p1", QStringLiteral("/people/p1")},
        {"organization", "o1", QStringLiteral("/organizations/o1")},
        {"project", "pr1", QStringLiteral("/projects/pr1")},
        {"area", "a1", QStringLiteral("/areas/a1")},
        {"goal", "g1", QStringLiteral("/goals/g1")},
        {"habit", "h1", QStringLiteral("/habits/h1")},
        {"tag", "tg1", QStringLiteral("/tags/tg1")},
        {"Task", "t1", std::nullopt},
        {"event", "e1", std::nullopt},
        {"task", "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.id).toStdString());
        EXPECT_EQ(entityRoutePath(c.kind, c.id), c.path);
        EXPECT_EQ(entityRoutePathOrRoot(c.kind, c.id), c.path.value_or(QStringLiteral("/")));
    }
}

// Ids come from payloads and links: none may reach another route, add a query or climb the path.
TEST(EntityRoutesTest, HostileIdsAreEncodedAndOpenTheirOwnItem)
{
    Router::Options options;
    options.table = appRouteTable({});
    options.errorBuilder = notFoundPage;
    Router router(std::move(options));
    const struct {
        QString id;
        QString path;
    } cases[] = {
        {"today", "/tasks/today"},
        {"a/b", "/tasks/a%2Fb"},
        {"../settings", "/tasks/%2E%2E%2Fsettings"},
        {"..", "/tasks/%2E%2E"},
        {"x?mention=1", "/tasks/x%3Fmention%3D1"},
        {"x#frag", "/tasks/x%23frag"},
        {"a%2Fb", "/tasks/a%252Fb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const auto path = entityRoutePath(QStringLiteral("task"), c.id);
        // Stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, c.path);
        router.go(*path);
        if (c.id == u"today") {
            // The one id that names a fixed view: it is a safe id, and the fixed view wins.
            EXPECT_EQ(router.current().page.screen.name, QStringLiteral("TodayScreen"));
            continue;
        }
        EXPECT_EQ(router.current().page.screen.name, QStringLiteral("TaskDetailScreen"));
        // The id must be decoded exactly once: "a%2Fb" travels as "a%252Fb" and comes back as
        // "a%2Fb", while a second decoding would give "a/b".
        EXPECT_EQ(router.current().page.screen.arguments, (QVariantMap{{"taskId", c.id}}));
        EXPECT_TRUE(router.current().state.queryParameters.isEmpty());
    }
}

} // namespace
} // namespace quellory
