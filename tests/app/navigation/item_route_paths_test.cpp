// Every place that builds an item's location from its id: whatever the id holds, the location
// must reach that item's own screen with the id intact, never another page or a climbed path.
#include "features/filters/public/filter_editor_surface.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/sidebar/public/resolved_favorites.h"
#include "features/tasks/public/task_row_controller.h"
#include "platform/router/route_location.h"

#include "test_router.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

// One path builder with the screen and argument its paths must resolve to. Different builders may
// share a screen, as the saved filter and filter editor rows do.
struct ItemRoute {
    const char *name;
    // A std::function holds plain functions and lambdas alike, so the favourite rows can fix the
    // FavoriteType and still take just an id.
    std::function<QString(const QString &)> path;
    QString screen;
    QString argument;
};

TEST(ItemRoutePathTest, HostileIdsReachTheItemScreenWithTheIdIntact)
{
    const ItemRoute routes[] = {
        {"area", areaRoutePath, "AreaScreen", "areaId"},
        {"project", projectRoutePath, "ProjectScreen", "projectId"},
        {"saved filter", savedFilterRoutePath, "SavedFilterScreen", "filterId"},
        {"filter editor", filterRoutePath, "SavedFilterScreen", "filterId"},
        {"task", taskRoutePath, "TaskDetailScreen", "taskId"},
        {"favourite person", [](const QString &id) { return favoriteRoutePath(FavoriteType::person, id); },
         "PersonDetailScreen", "personId"},
        {"favourite organisation",
         [](const QString &id) { return favoriteRoutePath(FavoriteType::organization, id); },
         "OrganizationDetailScreen", "organizationId"},
        {"favourite task", [](const QString &id) { return favoriteRoutePath(FavoriteType::task, id); },
         "TaskDetailScreen", "taskId"},
        {"favourite note", [](const QString &id) { return favoriteRoutePath(FavoriteType::note, id); },
         "NotePage", "noteId"},
    };
    // The slashes and dots could climb or split the path, ? and # could cut it short, and today
    // and inbox are also names of fixed views under /tasks. plain-id_7 is the ordinary case. All 7
    // ids run through all 9 builders, 63 pairs in total.
    const QString ids[] = {
        QStringLiteral("../settings"), QStringLiteral("a/b"), QStringLiteral("today"),
        QStringLiteral("inbox"),       QStringLiteral("x?y=1#z"), QStringLiteral(".."),
        QStringLiteral("plain-id_7"),
    };
    for (const ItemRoute &route : routes) {
        for (const QString &id : ids) {
            SCOPED_TRACE(std::string(route.name) + " " + id.toStdString());
            // A new router for each pair, so a go that led nowhere cannot pass on the page left by
            // the pair before.
            auto router = testing::makeAppRouter(QStringLiteral("/tasks/inbox"));
            router->go(route.path(id));
            EXPECT_EQ(router->current().page.screen.name, route.screen) << route.path(id).toStdString();
            // Compared with the raw id, so encoding that is not undone, or is applied twice, fails
            // here.
            EXPECT_EQ(router->current().page.screen.arguments.value(route.argument).toString(), id);
        }
    }
}

TEST(ItemRoutePathTest, OnlyIdsNamedLikeAFixedSiblingGetTheirFirstCharacterEncoded)
{
    // The fixed names that share the parent path. An id must equal one of them in full to be
    // changed, so today2 is left as it is.
    const QStringList views{QStringLiteral("today")};
    // %74 is the percent code for t: the text no longer equals the fixed name, but it decodes to
    // the same id.
    EXPECT_EQ(itemRoutePath(u"/tasks", u"today", views), QStringLiteral("/tasks/%74oday"));
    EXPECT_EQ(itemRoutePath(u"/tasks", u"today2", views), QStringLiteral("/tasks/today2"));
    // No sibling list is passed for areas, so today needs no change there, while the slash in a/b
    // is still encoded.
    EXPECT_EQ(itemRoutePath(u"/areas", u"today"), QStringLiteral("/areas/today"));
    EXPECT_EQ(itemRoutePath(u"/areas", u"a/b"), QStringLiteral("/areas/a%2Fb"));
}

} // namespace
} // namespace quellory
