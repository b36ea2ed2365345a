#pragma once

// The route → page table of the main window: which view draws each screen the router names, and
// whether it sits inside the signed-in shell's frame.
#include <QString>

namespace quellory {

enum class PageView {
    splash,       // "/": the window before the session is known
    login,        // "/login"
    registration, // "/register"
    today,        // "/tasks/today"
    tomorrow,     // "/tasks/tomorrow"
    next7Days,    // "/tasks/next7days"
    savedFilter,  // "/filters/:id", "/filters/unsaved"
    tags,         // "/tags"
    tag,          // "/tags/:id"
    welcome,      // "/onboarding": the welcome a new user meets
    welcomeReplay, // "/settings/welcome": the same surface with Done
    notFound,     // the router's error page, outside both shells
    favorites,    // "/favorites"
    settingsHome, // "/settings"
    sidebarSettings, // "/settings/sidebar"
    bottomBarSettings, // "/settings/bottom-bar"
    quickAddSettings,  // "/settings/quick-add"
    trash,        // "/settings/trash"
    archivedProjects, // "/settings/archived-projects"
    helpCenter,   // "/settings/help"
    helpGuide,    // "/settings/help/:slug"
    inbox,        // "/tasks/inbox"
    someday,      // "/tasks/someday"
    completed,    // "/tasks/completed"
    note,         // "/notes/:id"
    project,      // "/projects/:id"
    area,         // "/areas/:id"
    taskDetail,   // "/tasks/:id"
    notes,        // "/notes"
    scratchPad,   // "/scratch"
    profile,      // "/profile"
    profileSessions, // "/profile/sessions"
    archivedNotes, // "/settings/archived-notes"
    actionPermissions, // "/settings/action-permissions"
    goals,        // "/goals"
    archivedGoals, // "/settings/archived-goals"
    people,       // "/people"
    archivedPeople, // "/settings/archived-people"
    archivedOrganizations, // "/settings/archived-organizations"
    habits,       // "/habits"
    habitDetail,  // "/habits/:id"
    archivedHabits, // "/settings/archived-habits"
    goalDetail,   // "/goals/:id"
    journal,      // "/journal"
    meetingNotes, // "/meeting-notes"
    knowledge,    // "/settings/knowledge"
    memories,     // "/memories"
    memoriesManage, // "/memories/manage"
    statistics,   // "/statistics"
    connectionsGraph, // "/graph"
    person,       // "/people/:id"
    organizations, // "/organizations"
    organization, // "/organizations/:id"
    importSource, // "/settings/import/ticktick", "/settings/import/todoist", "/settings/import/markdown"
    placeholder,  // every other screen: its title on an empty page
};

struct PageSpec {
    PageView view = PageView::placeholder;
    // Inside ShellFrame (the signed-in shell's pages) or bare (splash, sign-in, onboarding, errors).
    bool inShell = false;
    QString title;
};

// `screen` is the router's screen name, `location` the page's path, `shellIndex` the index of the
// shell route it was built in (-1: none).
PageSpec pageForScreen(const QString &screen, const QString &location, int shellIndex);

// Whether `location` leads, through the application's route table, to a screen this window draws
// rather than the placeholder. Navigation rows ask it so that they never lead to an empty page;
// the screens themselves are named in one table beside pageForScreen.
bool routeHasScreen(const QString &location);

// The view's name as Main.qml switches on it: "splash", "login", "register", "today", "tomorrow",
// "next7days", "tags", "tag", "favorites", "settingsHome", "sidebarSettings", "bottomBarSettings",
// "quickAddSettings", "trash", "archivedProjects", "helpCenter", "helpGuide", "welcome",
// "welcomeReplay", "notFound", "inbox", "someday", "completed", "note", "project", "area",
// "taskDetail", "notes", "scratchPad", "profile", "profileSessions", "archivedNotes", "actionPermissions",
// "goals", "archivedGoals", "people", "archivedPeople", "archivedOrganizations", "habits", "habitDetail",
// "archivedHabits", "goalDetail", "journal", "meetingNotes", "knowledge", "memories", "statistics",
// "person", "organizations", "organization", "placeholder".
// "connectionsGraph", "placeholder".
// "placeholder".
// "memoriesManage", "placeholder".
QString pageViewName(PageView view);

// What a page shows as its title: the navigation destination's label when the location is one,
// else the screen's name in words ("NotesListScreen" → "Notes List").
QString pageTitle(const QString &screen, const QString &location);

} // namespace quellory
