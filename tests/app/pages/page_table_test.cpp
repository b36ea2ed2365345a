// The route → page table over the application's own route table: which view draws each screen and
// whether it sits in the signed-in shell.
#include "app/pages/page_table.h"

#include "app/router/app_routes.h"
#include "app/router/route_redirect.h"
#include "platform/router/router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Walks one router through the locations in turn and hands what the route table resolved to
// pageForScreen. Both tables are therefore under test: a wrong view can come from a route that
// matched the wrong screen as well as from the page lookup.
TEST(PageTableTest, EveryRouteGetsItsViewAndShellPlacement)
{
    Router::Options options;
    // No error builder is set, yet an unmatched location still has to give an entry that leads to
    // the placeholder, as the last case expects.
    options.table = appRouteTable({});
    Router router(std::move(options));

    // Fixed paths stand beside routes that take an id in the same place: /tasks/inbox must give
    // the inbox and not a task detail for an id "inbox", while /tasks/t1 must give the detail.
    const struct {
        const char *location;
        // The view as the root page switches on it.
        const char *view;
        // The same welcome differs here by route: /onboarding fills the window on its own, its
        // replay under /settings sits in the shell.
        bool inShell;
        // Titles are not unique. The four archived lists share "Archived Items" and differ by
        // view, while the two import sources share both view and title.
        const char *title;
    } cases[] = {
        {"/", "splash", false, "Splash"},
        {"/login", "login", false, "Sign In"},
        {"/register", "register", false, "Register"},
        {"/onboarding", "welcome", false, "Onboarding"},
        {"/settings/welcome", "welcomeReplay", true, "Welcome Replay"},
        {"/tasks/today", "today", true, "Today"},
        {"/tasks/inbox", "inbox", true, "Inbox"},
        {"/tasks/tomorrow", "tomorrow", true, "Tomorrow"},
        {"/tasks/next7days", "next7days", true, "Next 7 Days"},
        {"/scratch", "scratchPad", true, "Scratch Pad"},
        {"/tags", "tags", true, "Tags"},
        {"/statistics", "statistics", true, "Statistics"},
        {"/tasks/someday", "someday", true, "Someday"},
        {"/tasks/completed", "completed", true, "Completed"},
        {"/notes", "notes", true, "Notes"},
        {"/notes/n1", "note", true, "Note"},
        {"/tasks/t1", "taskDetail", true, "Task Detail"},
        {"/settings", "settingsHome", true, "Settings"},
        {"/settings/sidebar", "sidebarSettings", true, "Sidebar Settings"},
        {"/settings/bottom-bar", "bottomBarSettings", true, "Bottom Bar Settings"},
        {"/settings/quick-add", "quickAddSettings", true, "Quick Add Settings"},
        {"/settings/trash", "trash", true, "Trash"},
        {"/settings/archived-projects", "archivedProjects", true, "Archived Items"},
        {"/settings/archived-notes", "archivedNotes", true, "Archived Items"},
        {"/settings/archived-people", "archivedPeople", true, "Archived Items"},
        {"/settings/archived-goals", "archivedGoals", true, "Archived Items"},
        {"/goals", "goals", true, "Goals"},
        {"/goals/g1", "goalDetail", true, "Goal Detail"},
        {"/settings/help", "helpCenter", true, "Help Center"},
        {"/settings/help/mcp-server", "helpGuide", true, "Help Guide"},
        {"/profile", "profile", true, "Profile"},
        {"/profile/sessions", "profileSessions", true, "Sessions"},
        {"/favorites", "favorites", true, "Favorites"},
        {"/areas/a1", "area", true, "Area"},
        {"/people/p1", "person", true, "Person Detail"},
        {"/organizations", "organizations", true, "Organizations"},
        {"/organizations/o1", "organization", true, "Organization Detail"},
        {"/settings/import/markdown", "import", true, "Import"},
        {"/settings/import/ticktick", "import", true, "Import"},
        {"/dates/2026-03-05", "datePage", true, "Day"},
        {"/calendar", "calendar", true, "Calendar"},
        // The error page is outside both shells.
        {"/no/such/place", "placeholder", false, "Not Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        router.go(QString::fromLatin1(c.location));
        // Bound by reference, so it is good only until the next go() moves the router on.
        const RouterEntry &entry = router.current();
        const PageSpec page =
            pageForScreen(entry.page.screen.name, entry.state.matchedLocation, entry.shellIndex);
        // Converted so that the comparison with a const char * goes by content and gtest prints
        // both sides as text when a case fails.
        EXPECT_EQ(page.view.toStdString(), c.view);
        EXPECT_EQ(page.inShell, c.inShell);
        EXPECT_EQ(page.title.toStdString(), c.title);
    }
}

// The page compiled ahead of a signed-in window's first screen is the one its home location shows; the
// screens the window draws itself and unknown places have no feature page.
TEST(PageTableTest, ALocationLeadsToItsFeaturePagesFile)
{
    // The home location is pinned first, because the file checked next is looked up from it.
    EXPECT_EQ(signedInHomeLocation(), QStringLiteral("/tasks/today"));
    const QUrl home = featurePageSourceAt(signedInHomeLocation());
    // Just the end of the path is compared, which leaves open the prefix under which the QML
    // module is found.
    EXPECT_TRUE(home.path().endsWith(QStringLiteral("/Quellory/Tasks/Today/DayScreenRoute.qml")))
        << home.toString().toStdString();
    EXPECT_EQ(featurePageSourceAt(QStringLiteral("/tasks/inbox")), home)
        << "the day and place screens share a page";
    // Guards against a lookup that gives one page for everything, which the two checks above would
    // let through.
    EXPECT_NE(featurePageSourceAt(QStringLiteral("/notes")), home);
    // One is a real route and the other matches nothing, yet both give an empty URL and no error.
    // A caller has to test for that before it loads the page.
    for (const char *drawnByTheWindow : {"/", "/no/such/place"})
        EXPECT_TRUE(featurePageSourceAt(QString::fromLatin1(drawnByTheWindow)).isEmpty()) << drawnByTheWindow;
}

} // namespace
} // namespace quellory
