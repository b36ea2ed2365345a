// The route → page table over the application's own route table: which view draws each screen and
// whether it sits in the signed-in shell.
#include "app/pages/page_table.h"

#include "app/router/app_routes.h"
#include "platform/router/router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(PageTableTest, EveryRouteGetsItsViewAndShellPlacement)
{
    Router::Options options;
    options.table = appRouteTable({});
    Router router(std::move(options));

    const struct {
        const char *location;
        PageView view;
        bool inShell;
        const char *title;
    } cases[] = {
        {"/", PageView::splash, false, "Splash"},
        {"/login", PageView::login, false, "Sign In"},
        {"/register", PageView::registration, false, "Register"},
        {"/onboarding", PageView::welcome, false, "Onboarding"},
        {"/settings/welcome", PageView::welcomeReplay, true, "Welcome Replay"},
        {"/tasks/today", PageView::today, true, "Today"},
        {"/tasks/inbox", PageView::inbox, true, "Inbox"},
        {"/tasks/someday", PageView::someday, true, "Someday"},
        {"/tasks/completed", PageView::completed, true, "Completed"},
        {"/notes", PageView::notes, true, "Notes"},
        {"/notes/n1", PageView::note, true, "Note"},
        {"/tasks/t1", PageView::taskDetail, true, "Task Detail"},
        {"/settings", PageView::settingsHome, true, "Settings"},
        {"/settings/sidebar", PageView::sidebarSettings, true, "Sidebar Settings"},
        {"/settings/bottom-bar", PageView::bottomBarSettings, true, "Bottom Bar Settings"},
        {"/settings/quick-add", PageView::quickAddSettings, true, "Quick Add Settings"},
        {"/settings/trash", PageView::trash, true, "Trash"},
        {"/settings/archived-projects", PageView::archivedProjects, true, "Archived Items"},
        {"/settings/archived-notes", PageView::archivedNotes, true, "Archived Items"},
        {"/settings/archived-people", PageView::archivedPeople, true, "Archived Items"},
        {"/settings/archived-goals", PageView::archivedGoals, true, "Archived Items"},
        {"/goals", PageView::goals, true, "Goals"},
        {"/goals/g1", PageView::goalDetail, true, "Goal Detail"},
        {"/settings/help", PageView::helpCenter, true, "Help Center"},
        {"/settings/help/mcp-server", PageView::helpGuide, true, "Help Guide"},
        {"/profile", PageView::profile, true, "Profile"},
        {"/profile/sessions", PageView::profileSessions, true, "Sessions"},
        {"/favorites", PageView::favorites, true, "Favorites"},
        {"/areas/a1", PageView::area, true, "Area"},
        {"/people/p1", PageView::person, true, "Person Detail"},
        {"/organizations", PageView::organizations, true, "Organizations"},
        {"/organizations/o1", PageView::organization, true, "Organization Detail"},
        {"/settings/import/markdown", PageView::importSource, true, "Import"},
        {"/settings/import/ticktick", PageView::importSource, true, "Import"},
        // The error page is outside both shells.
        {"/no/such/place", PageView::placeholder, false, "Not Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        router.go(QString::fromLatin1(c.location));
        const RouterEntry &entry = router.current();
        const PageSpec page = pageForScreen(entry.page.screen.name, entry.state.matchedLocation, entry.shellIndex);
        EXPECT_EQ(page.view, c.view);
        EXPECT_EQ(page.inShell, c.inShell);
        EXPECT_EQ(page.title.toStdString(), c.title);
    }
}

TEST(PageTableTest, ViewNamesAreWhatTheRootPageSwitchesOn)
{
    const std::pair<PageView, const char *> names[] = {
        {PageView::splash, "splash"},   {PageView::login, "login"},
        {PageView::registration, "register"}, {PageView::today, "today"},
        {PageView::welcome, "welcome"},   {PageView::welcomeReplay, "welcomeReplay"},
        {PageView::favorites, "favorites"},     {PageView::tomorrow, "tomorrow"},
        {PageView::next7Days, "next7days"},     {PageView::bottomBarSettings, "bottomBarSettings"},
        {PageView::quickAddSettings, "quickAddSettings"}, {PageView::trash, "trash"},
        {PageView::archivedProjects, "archivedProjects"}, {PageView::archivedNotes, "archivedNotes"},
        {PageView::helpCenter, "helpCenter"},
        {PageView::helpGuide, "helpGuide"},     {PageView::settingsHome, "settingsHome"},
        {PageView::sidebarSettings, "sidebarSettings"}, {PageView::placeholder, "placeholder"},
        {PageView::inbox, "inbox"},             {PageView::someday, "someday"},
        {PageView::completed, "completed"},
        {PageView::note, "note"},               {PageView::area, "area"},
        {PageView::taskDetail, "taskDetail"},   {PageView::notes, "notes"},
        {PageView::scratchPad, "scratchPad"},   {PageView::profile, "profile"},
        {PageView::profileSessions, "profileSessions"},
        {PageView::goals, "goals"},             {PageView::archivedGoals, "archivedGoals"},
        {PageView::goalDetail, "goalDetail"},
        {PageView::person, "person"},           {PageView::organizations, "organizations"},
        {PageView::organization, "organization"},
        {PageView::importSource, "import"},
    };
    for (const auto &[view, name] : names)
        EXPECT_EQ(pageViewName(view).toStdString(), name);
}

} // namespace
} // namespace quellory
