#include "app/router/app_routes.h"

#include <QRegularExpression>

namespace quellory {

namespace {

using Arguments = std::function<QVariantMap(const RouterState &)>;

enum class Wrap { none, coveringScope };

Route screenRoute(QString pattern, QString screen, PageKind kind, Wrap wrap = Wrap::none,
                  Arguments arguments = {})
{
    auto build = [screen, kind, wrap, arguments](const RouterState &state) {
        Page page;
        page.kind = kind;
        page.key = state.pageKey;
        page.name = state.fullPath;
        page.screen = ScreenSpec{screen, arguments ? arguments(state) : QVariantMap()};
        if (wrap == Wrap::coveringScope)
            page.wrappers.append(QString::fromLatin1(coveringPageScopeWrapper));
        return page;
    };
    return Route{std::move(pattern), build, {}};
}

Route redirectRoute(QString pattern, QString target, std::function<void()> effect = {})
{
    auto redirect = [target, effect](const RouterState &) -> std::optional<QString> {
        if (effect)
            effect();
        return target;
    };
    return Route{std::move(pattern), {}, redirect};
}

// The path parameter "id" handed on under `name`.
Arguments idAs(QString name)
{
    return [name](const RouterState &state) {
        return QVariantMap{{name, state.pathParameters.value(QStringLiteral("id"))}};
    };
}

Arguments fixed(QString name, QString value)
{
    return [name, value](const RouterState &) { return QVariantMap{{name, value}}; };
}

QVariantMap noteArguments(const RouterState &state)
{
    QVariantMap arguments{{QStringLiteral("noteId"), state.pathParameters.value(QStringLiteral("id"))}};
    if (auto mention = state.queryParameter(QStringLiteral("mention")))
        arguments.insert(QStringLiteral("mention"), *mention);
    if (auto mentionName = state.queryParameter(QStringLiteral("mentionName")))
        arguments.insert(QStringLiteral("mentionName"), *mentionName);
    return arguments;
}

QVariantMap habitArguments(const RouterState &state)
{
    QVariantMap arguments{{QStringLiteral("habitId"), state.pathParameters.value(QStringLiteral("id"))}};
    if (auto day = parseHabitDay(state.queryParameter(QStringLiteral("day"))))
        arguments.insert(QStringLiteral("day"), *day);
    return arguments;
}

Page shellPage(const RouterState &state, const char *frame)
{
    return Page{
        PageKind::instant, state.pageKey, std::nullopt, ScreenSpec{QString::fromLatin1(frame), {}}, {}};
}

std::vector<Route> signedOutRoutes()
{
    const auto standard = [](const char *pattern, const char *screen) {
        return screenRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), PageKind::standard);
    };
    return {standard("/", "SplashScreen"), standard("/login", "SignInScreen"),
            standard("/register", "RegisterScreen"), standard("/onboarding", "OnboardingScreen")};
}

std::vector<Route> signedInRoutes(std::function<void()> onChat)
{
    const auto instant = [](const char *pattern, const char *screen, Arguments arguments = {}) {
        return screenRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), PageKind::instant,
                           Wrap::none, std::move(arguments));
    };
    const auto riseIn = [](const char *pattern, const char *screen, Arguments arguments = {}) {
        return screenRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), PageKind::riseIn,
                           Wrap::none, std::move(arguments));
    };
    const auto settings = [](const char *pattern, const char *screen, Arguments arguments = {}) {
        return screenRoute(QString::fromLatin1(pattern), QString::fromLatin1(screen), PageKind::instant,
                           Wrap::coveringScope, std::move(arguments));
    };
    const auto archived = [&](const char *pattern, const char *kind) {
        return settings(pattern, "ArchivedItemsPage",
                        fixed(QStringLiteral("itemKind"), QString::fromLatin1(kind)));
    };
    const auto importFrom = [&](const char *pattern, const char *source) {
        return settings(pattern, "ImportScreen",
                        fixed(QStringLiteral("source"), QString::fromLatin1(source)));
    };
    const QString today = QStringLiteral("/tasks/today");

    // Order matters: fixed paths stand before the parameterised ones they would also match.
    return {
        redirectRoute(QStringLiteral("/home"), today),
        redirectRoute(QStringLiteral("/tasks"), today),
        instant("/tasks/today", "TodayScreen"),
        instant("/tasks/inbox", "InboxScreen"),
        instant("/tasks/tomorrow", "TomorrowScreen"),
        instant("/tasks/next7days", "Next7DaysScreen"),
        instant("/tasks/someday", "SomedayScreen"),
        instant("/tasks/completed", "CompletedScreen"),
        riseIn("/tasks/:id", "TaskDetailScreen", idAs(QStringLiteral("taskId"))),
        riseIn("/dates/:date", "DayScreen",
               [](const RouterState &state) {
                   return QVariantMap{
                       {QStringLiteral("dateText"), state.pathParameters.value(QStringLiteral("date"))}};
               }),
        instant("/notes", "NotesListScreen"),
        riseIn("/notes/:id", "NotePage", noteArguments),
        instant("/journal", "JournalScreen"),
        instant("/meeting-notes", "MeetingNotesScreen"),
        riseIn("/scratch", "ScratchPadPage"),
        instant("/people", "PeopleListScreen"),
        riseIn("/people/:id", "PersonDetailScreen", idAs(QStringLiteral("personId"))),
        instant("/organizations", "OrganizationListScreen"),
        riseIn("/organizations/:id", "OrganizationDetailScreen", idAs(QStringLiteral("organizationId"))),
        riseIn("/projects/:id", "ProjectScreen", idAs(QStringLiteral("projectId"))),
        riseIn("/areas/:id", "AreaScreen", idAs(QStringLiteral("areaId"))),
        instant("/tags", "TagsScreen"),
        riseIn("/tags/:id", "TagDetailScreen", idAs(QStringLiteral("tagId"))),
        instant("/filters/:id", "SavedFilterScreen", idAs(QStringLiteral("filterId"))),
        instant("/calendar", "CalendarScreen"),
        instant("/goals", "GoalsScreen"),
        riseIn("/goals/:id", "GoalDetailScreen", idAs(QStringLiteral("goalId"))),
        instant("/habits", "HabitsScreen"),
        riseIn("/habits/:id", "HabitDetailScreen", habitArguments),
        instant("/favorites", "FavoritesScreen"),
        instant("/graph", "ConnectionsGraphScreen"),
        instant("/memories/manage", "MemoriesManageScreen"),
        instant("/memories", "MemoriesScreen"),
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
        settings("/settings/knowledge", "KnowledgeScreen"),
        importFrom("/settings/import/ticktick", "TickTick"),
        importFrom("/settings/import/todoist", "Todoist"),
        importFrom("/settings/import/markdown", "Markdown"),
        settings("/settings/help", "HelpCenterPage"),
        settings("/settings/help/:slug", "HelpGuidePage",
                 [](const RouterState &state) {
                     return QVariantMap{
                         {QStringLiteral("slug"), state.pathParameters.value(QStringLiteral("slug"))}};
                 }),
        instant("/statistics", "StatisticsScreen"),
        instant("/analytics/yearly", "YearInReviewScreen"),
        instant("/profile", "ProfileScreen"),
        instant("/profile/sessions", "SessionsScreen"),
    };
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

std::optional<QDate> parseHabitDay(const std::optional<QString> &text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})\\z"));
    if (!text)
        return std::nullopt;
    const auto match = shape.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace quellory
