#include "app/router/app_routes.h"

#include "app/feature_modules.h"
#include "platform/router/screen_routes.h"

namespace quellory {

namespace {

QVariantMap noteArguments(const RouterState &state)
{
    QVariantMap arguments{{QStringLiteral("noteId"), state.pathParameters.value(QStringLiteral("id"))}};
    if (auto mention = state.queryParameter(QStringLiteral("mention")))
        arguments.insert(QStringLiteral("mention"), *mention);
    if (auto mentionName = state.queryParameter(QStringLiteral("mentionName")))
        arguments.insert(QStringLiteral("mentionName"), *mentionName);
    return arguments;
}

Page shellPage(const RouterState &state, const char *frame)
{
    return Page{
        PageKind::instant, state.pageKey, std::nullopt, ScreenSpec{QString::fromLatin1(frame), {}}, {}};
}

std::vector<Route> signedOutRoutes()
{
    std::vector<Route> routes{
        standardRoute(QStringLiteral("/"), QStringLiteral("SplashScreen")),
        standardRoute(QStringLiteral("/login"), QStringLiteral("SignInScreen")),
        standardRoute(QStringLiteral("/register"), QStringLiteral("RegisterScreen")),
        standardRoute(QStringLiteral("/onboarding"), QStringLiteral("OnboardingScreen"))};
    for (Route &route : appFeatures().signedOutRoutes())
        routes.push_back(std::move(route));
    return routes;
}

// The feature modules' screens, then those the application still names itself.
std::vector<Route> signedInRoutes(std::function<void()> onChat)
{
    const auto instant = [](const char *pattern, const char *screen, RouteArguments arguments = {}) {
        return instantRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), std::move(arguments));
    };
    const auto riseIn = [](const char *pattern, const char *screen, RouteArguments arguments = {}) {
        return riseInRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), std::move(arguments));
    };
    const auto settings = [](const char *pattern, const char *screen, RouteArguments arguments = {}) {
        return settingsRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), std::move(arguments));
    };
    const auto archived = [&](const char *pattern, const char *kind) {
        return settings(pattern, "ArchivedItemsPage",
                        fixedArgument(QStringLiteral("itemKind"), QString::fromLatin1(kind)));
    };
    const QString today = QStringLiteral("/tasks/today");

    // Order matters: fixed paths stand before the parameterised ones they would also match.
    std::vector<Route> routes = appFeatures().routes();
    for (Route &route : std::vector<Route>{
             redirectRoute(QStringLiteral("/home"), today),
             instant("/notes", "NotesListScreen"),
             riseIn("/notes/:id", "NotePage", noteArguments),
             instant("/journal", "JournalScreen"),
             instant("/meeting-notes", "MeetingNotesScreen"),
             riseIn("/scratch", "ScratchPadPage"),
             redirectRoute(QStringLiteral("/chat"), today, std::move(onChat)),
             settings("/settings", "SettingsScreen"),
             settings("/settings/action-permissions", "ActionPermissionsScreen"),
             settings("/settings/sidebar", "SidebarSettingsPage"),
             settings("/settings/bottom-bar", "BottomBarSettingsPage"),
             settings("/settings/quick-add", "QuickAddSettingsPage"),
             settings("/settings/welcome", "WelcomeReplayScreen"),
             archived("/settings/archived-projects", "projects"),
             archived("/settings/archived-people", "people"),
             archived("/settings/archived-organizations", "organizations"),
             archived("/settings/archived-goals", "goals"),
             archived("/settings/archived-habits", "habits"),
             archived("/settings/archived-notes", "notes"),
             settings("/settings/trash", "TrashPage"),
             settings("/settings/help", "HelpCenterPage"),
             settings("/settings/help/:slug", "HelpGuidePage",
                      pathParameterAs(QStringLiteral("slug"), QStringLiteral("slug"))),
             instant("/profile", "ProfileScreen"),
             instant("/profile/sessions", "SessionsScreen"),
         })
        routes.push_back(std::move(route));
    return routes;
}

} // namespace

RouteTable appRouteTable(std::function<void()> onChat)
{
    RouteTable table;
    table.shells.push_back(ShellRoute{
        QString::fromLatin1(signedOutShellKey),
        [](const RouterState &state) { return shellPage(state, "WindowFrame"); }, signedOutRoutes()});
    table.shells.push_back(ShellRoute{QString::fromLatin1(signedInShellKey),
                                      [](const RouterState &state) { return shellPage(state, "AppShell"); },
                                      signedInRoutes(std::move(onChat))});
    return table;
}

Page notFoundPage(const RouterState &state)
{
    return Page{
        PageKind::standard, state.pageKey, std::nullopt, ScreenSpec{QStringLiteral("NotFoundPage"), {}}, {}};
}

} // namespace quellory
