#include "app/pages/page_table.h"

#include "app/palette/nav_destinations.h"
#include "app/router/app_routes.h"
#include "platform/router/router.h"

#include <QHash>

namespace quellory {

namespace {

// The index of the signed-in shell in the application's route table (appRouteTable).
constexpr int signedInShellIndex = 1;

// The archived-items pages share one screen; only the kinds whose data this window holds are drawn.
PageView viewOfScreen(const QString &screen, const QString &location)
{
    if (screen == u"ArchivedItemsPage") {
        if (location == u"/settings/archived-projects")
            return PageView::archivedProjects;
        if (location == u"/settings/archived-goals")
            return PageView::archivedGoals;
        if (location == u"/settings/archived-people")
            return PageView::archivedPeople;
        if (location == u"/settings/archived-organizations")
            return PageView::archivedOrganizations;
        if (location == u"/settings/archived-habits")
            return PageView::archivedHabits;
        return location == u"/settings/archived-notes" ? PageView::archivedNotes : PageView::placeholder;
    }
    static const QHash<QString, PageView> views{
        {QStringLiteral("SplashScreen"), PageView::splash},
        {QStringLiteral("SignInScreen"), PageView::login},
        {QStringLiteral("RegisterScreen"), PageView::registration},
        {QStringLiteral("TodayScreen"), PageView::today},
        {QStringLiteral("TomorrowScreen"), PageView::tomorrow},
        {QStringLiteral("Next7DaysScreen"), PageView::next7Days},
        {QStringLiteral("SavedFilterScreen"), PageView::savedFilter},
        {QStringLiteral("TagsScreen"), PageView::tags},
        {QStringLiteral("TagDetailScreen"), PageView::tag},
        {QStringLiteral("OnboardingScreen"), PageView::welcome},
        {QStringLiteral("WelcomeReplayScreen"), PageView::welcomeReplay},
        {QStringLiteral("NotFoundPage"), PageView::notFound},
        {QStringLiteral("FavoritesScreen"), PageView::favorites},
        {QStringLiteral("BottomBarSettingsPage"), PageView::bottomBarSettings},
        {QStringLiteral("QuickAddSettingsPage"), PageView::quickAddSettings},
        {QStringLiteral("TrashPage"), PageView::trash},
        {QStringLiteral("HelpCenterPage"), PageView::helpCenter},
        {QStringLiteral("HelpGuidePage"), PageView::helpGuide},
        {QStringLiteral("SettingsScreen"), PageView::settingsHome},
        {QStringLiteral("SidebarSettingsPage"), PageView::sidebarSettings},
        {QStringLiteral("InboxScreen"), PageView::inbox},
        {QStringLiteral("SomedayScreen"), PageView::someday},
        {QStringLiteral("CompletedScreen"), PageView::completed},
        {QStringLiteral("NotePage"), PageView::note},
        {QStringLiteral("ProjectScreen"), PageView::project},
        {QStringLiteral("AreaScreen"), PageView::area},
        {QStringLiteral("TaskDetailScreen"), PageView::taskDetail},
        {QStringLiteral("NotesListScreen"), PageView::notes},
        {QStringLiteral("ScratchPadPage"), PageView::scratchPad},
        {QStringLiteral("ProfileScreen"), PageView::profile},
        {QStringLiteral("SessionsScreen"), PageView::profileSessions},
        {QStringLiteral("ActionPermissionsScreen"), PageView::actionPermissions},
        {QStringLiteral("GoalsScreen"), PageView::goals},
        {QStringLiteral("PeopleListScreen"), PageView::people},
        {QStringLiteral("HabitsScreen"), PageView::habits},
        {QStringLiteral("HabitDetailScreen"), PageView::habitDetail},
        {QStringLiteral("GoalDetailScreen"), PageView::goalDetail},
        {QStringLiteral("JournalScreen"), PageView::journal},
        {QStringLiteral("MeetingNotesScreen"), PageView::meetingNotes},
        {QStringLiteral("KnowledgeScreen"), PageView::knowledge},
        {QStringLiteral("MemoriesScreen"), PageView::memories},
        {QStringLiteral("MemoriesManageScreen"), PageView::memoriesManage},
        {QStringLiteral("StatisticsScreen"), PageView::statistics},
        {QStringLiteral("ConnectionsGraphScreen"), PageView::connectionsGraph},
        {QStringLiteral("PersonDetailScreen"), PageView::person},
        {QStringLiteral("OrganizationListScreen"), PageView::organizations},
        {QStringLiteral("OrganizationDetailScreen"), PageView::organization},
        {QStringLiteral("ImportScreen"), PageView::importSource},
    };
    return views.value(screen, PageView::placeholder);
}

QString wordsOf(QString name)
{
    for (const QString &suffix : {QStringLiteral("Screen"), QStringLiteral("Page")}) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            name.chop(suffix.size());
    }
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool wordStart = i > 0 && name.at(i).isUpper()
                               && (name.at(i - 1).isLower() || (i + 1 < name.size() && name.at(i + 1).isLower()));
        if (wordStart)
            words.append(u' ');
        words.append(name.at(i));
    }
    return words;
}

} // namespace

PageSpec pageForScreen(const QString &screen, const QString &location, int shellIndex)
{
    return PageSpec{viewOfScreen(screen, location), shellIndex == signedInShellIndex, pageTitle(screen, location)};
}

bool routeHasScreen(const QString &location)
{
    // The route table is fixed for the life of the program; asked from the GUI thread only.
    static QHash<QString, bool> answers;
    if (const auto known = answers.constFind(location); known != answers.cend())
        return *known;
    Router::Options options;
    options.table = appRouteTable({});
    options.initialLocation = location;
    const Router router(std::move(options));
    const RouterEntry &entry = router.current();
    const bool built = viewOfScreen(entry.page.screen.name, entry.state.matchedLocation) != PageView::placeholder;
    answers.insert(location, built);
    return built;
}

QString pageViewName(PageView view)
{
    switch (view) {
    case PageView::splash:
        return QStringLiteral("splash");
    case PageView::login:
        return QStringLiteral("login");
    case PageView::registration:
        return QStringLiteral("register");
    case PageView::today:
        return QStringLiteral("today");
    case PageView::tomorrow:
        return QStringLiteral("tomorrow");
    case PageView::next7Days:
        return QStringLiteral("next7days");
    case PageView::savedFilter:
        return QStringLiteral("savedFilter");
    case PageView::tags:
        return QStringLiteral("tags");
    case PageView::tag:
        return QStringLiteral("tag");
    case PageView::welcome:
        return QStringLiteral("welcome");
    case PageView::welcomeReplay:
        return QStringLiteral("welcomeReplay");
    case PageView::notFound:
        return QStringLiteral("notFound");
    case PageView::favorites:
        return QStringLiteral("favorites");
    case PageView::bottomBarSettings:
        return QStringLiteral("bottomBarSettings");
    case PageView::quickAddSettings:
        return QStringLiteral("quickAddSettings");
    case PageView::trash:
        return QStringLiteral("trash");
    case PageView::archivedProjects:
        return QStringLiteral("archivedProjects");
    case PageView::archivedNotes:
        return QStringLiteral("archivedNotes");
    case PageView::archivedGoals:
        return QStringLiteral("archivedGoals");
    case PageView::goals:
        return QStringLiteral("goals");
    case PageView::helpCenter:
        return QStringLiteral("helpCenter");
    case PageView::helpGuide:
        return QStringLiteral("helpGuide");
    case PageView::settingsHome:
        return QStringLiteral("settingsHome");
    case PageView::sidebarSettings:
        return QStringLiteral("sidebarSettings");
    case PageView::inbox:
        return QStringLiteral("inbox");
    case PageView::someday:
        return QStringLiteral("someday");
    case PageView::completed:
        return QStringLiteral("completed");
    case PageView::note:
        return QStringLiteral("note");
    case PageView::project:
        return QStringLiteral("project");
    case PageView::area:
        return QStringLiteral("area");
    case PageView::taskDetail:
        return QStringLiteral("taskDetail");
    case PageView::notes:
        return QStringLiteral("notes");
    case PageView::scratchPad:
        return QStringLiteral("scratchPad");
    case PageView::profile:
        return QStringLiteral("profile");
    case PageView::profileSessions:
        return QStringLiteral("profileSessions");
    case PageView::actionPermissions:
        return QStringLiteral("actionPermissions");
    case PageView::people:
        return QStringLiteral("people");
    case PageView::archivedPeople:
        return QStringLiteral("archivedPeople");
    case PageView::archivedOrganizations:
        return QStringLiteral("archivedOrganizations");
    case PageView::habits:
        return QStringLiteral("habits");
    case PageView::habitDetail:
        return QStringLiteral("habitDetail");
    case PageView::archivedHabits:
        return QStringLiteral("archivedHabits");
    case PageView::goalDetail:
        return QStringLiteral("goalDetail");
    case PageView::journal:
        return QStringLiteral("journal");
    case PageView::meetingNotes:
        return QStringLiteral("meetingNotes");
    case PageView::knowledge:
        return QStringLiteral("knowledge");
    case PageView::memories:
        return QStringLiteral("memories");
    case PageView::memoriesManage:
        return QStringLiteral("memoriesManage");
    case PageView::statistics:
        return QStringLiteral("statistics");
    case PageView::connectionsGraph:
        return QStringLiteral("connectionsGraph");
    case PageView::person:
        return QStringLiteral("person");
    case PageView::organizations:
        return QStringLiteral("organizations");
    case PageView::organization:
        return QStringLiteral("organization");
    case PageView::importSource:
        return QStringLiteral("import");
    case PageView::placeholder:
        break;
    }
    return QStringLiteral("placeholder");
}

QString pageTitle(const QString &screen, const QString &location)
{
    for (const NavDestinationInfo &destination : navDestinations()) {
        if (destination.route && navDestinationRoutes(destination.id).contains(location))
            return destination.label;
    }
    return wordsOf(screen);
}

} // namespace quellory
