/*
 * Checks the route table on its own, without session or feature redirects: which screen,
 * arguments, page kind and shell each location leads to. A table of cases is sent through one
 * router, and a shared helper compares the resulting entry with each row. Further tests cover
 * redirecting and unknown paths, ids with reserved characters, and the strict reading of the day
 * in a habit link.
 */
#include "app/router/app_routes.h"
#include "features/habits/habits_module.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using Args = QVariantMap;

// One location and what it must lead to. The arguments are compared as a whole map, so an extra
// argument fails the row just like a missing one.
struct RouteCase {
    QString location;
    QString screen;
    Args arguments;
    PageKind kind;
    QString shell; // empty: outside both shells
    bool coveringScope = false;
};

// Counts the visits to the chat route, whose callback is the table's only effect outside the
// router.
class AppRoutesTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so the router must not outlive it. In these tests the
    // router is a local variable of the test body.
    Router::Options options()
    {
        Router::Options options;
        options.table = appRouteTable([this] { ++chatVisits; });
        options.errorBuilder = notFoundPage;
        return options;
    }
    // Uses go() for each row, so a row does not depend on the pages opened before it.
    void expectRoutes(Router &router, const std::vector<RouteCase> &cases)
    {
        for (const RouteCase &c : cases) {
            SCOPED_TRACE(c.location.toStdString());
            router.go(c.location);
            // Taken anew after each navigation, since the reference belongs to the entry that is
            // current at that moment.
            const RouterEntry &entry = router.current();
            EXPECT_EQ(entry.page.screen.name, c.screen);
            EXPECT_EQ(entry.page.screen.arguments, c.arguments);
            EXPECT_EQ(entry.page.kind, c.kind);
            EXPECT_EQ(entry.page.key, entry.state.pageKey);
            EXPECT_EQ(entry.page.wrappers.contains(QString::fromLatin1(coveringPageScopeWrapper)),
                      c.coveringScope);
            // Pages outside both shells come from the error builder. They have no shell index and
            // no name, which is what lets observers tell them from real routes.
            if (c.shell.isEmpty()) {
                EXPECT_EQ(entry.shellIndex, -1);
                EXPECT_EQ(entry.page.name, std::nullopt);
                continue;
            }
            // The assertion guards the dereferences below. On failure it leaves this helper, so
            // the remaining rows are not checked.
            ASSERT_TRUE(entry.shellPage);
            EXPECT_EQ(entry.shellPage->screen.name, c.shell);
            // The shell around a page appears without animation, even when the page inside it
            // rises in.
            EXPECT_EQ(entry.shellPage->kind, PageKind::instant);
            EXPECT_EQ(entry.shellPage->name, std::nullopt);
            // The page carries the pattern as its name, for example "/tasks/:id" for "/tasks/abc",
            // while the shell page stays unnamed so that it is not taken for a screen.
            EXPECT_EQ(entry.page.name, entry.state.fullPath);
        }
    }

    int chatVisits = 0;
};

// Short names that keep the rows of the tables below readable.
const QString frame = QStringLiteral("WindowFrame");
const QString shell = QStringLiteral("AppShell");
constexpr auto instant = PageKind::instant;
constexpr auto riseIn = PageKind::riseIn;
constexpr auto standard = PageKind::standard;

TEST_F(AppRoutesTest, EveryPatternBuildsItsScreenWithItsArguments)
{
    Router router(options());
    // Fixed paths win over patterns: "/tasks/today" opens its own screen and "/tasks/abc" the task
    // with that id. Query values arrive decoded, so "Ada%20L" becomes "Ada L", and an absent one
    // leaves no key in the map. A date in the path is passed on as text, even the impossible
    // "2025-13-99". A day in a habit link is parsed first, so "2025-02-30" is left out and the
    // habit opens without it.
    const std::vector<RouteCase> cases = {
        {"/", "SplashScreen", {}, standard, frame},
        {"/login", "SignInScreen", {}, standard, frame},
        {"/register", "RegisterScreen", {}, standard, frame},
        {"/onboarding", "OnboardingScreen", {}, standard, frame},
        {"/tasks/today", "TodayScreen", {}, instant, shell},
        {"/tasks/inbox", "InboxScreen", {}, instant, shell},
        {"/tasks/tomorrow", "TomorrowScreen", {}, instant, shell},
        {"/tasks/next7days", "Next7DaysScreen", {}, instant, shell},
        {"/tasks/someday", "SomedayScreen", {}, instant, shell},
        {"/tasks/completed", "CompletedScreen", {}, instant, shell},
        {"/tasks/abc", "TaskDetailScreen", {{"taskId", "abc"}}, riseIn, shell},
        {"/dates/2025-13-99", "DayScreen", {{"dateText", "2025-13-99"}}, riseIn, shell},
        {"/notes", "NotesListScreen", {}, instant, shell},
        {"/notes/n1", "NotePage", {{"noteId", "n1"}}, riseIn, shell},
        {"/notes/n1?mention=Ada", "NotePage", {{"noteId", "n1"}, {"mention", "Ada"}}, riseIn, shell},
        {"/notes/n1?mention=Ada&mentionName=Ada%20L",
         "NotePage",
         {{"noteId", "n1"}, {"mention", "Ada"}, {"mentionName", "Ada L"}},
         riseIn,
         shell},
        {"/journal", "JournalScreen", {}, instant, shell},
        {"/meeting-notes", "MeetingNotesScreen", {}, instant, shell},
        {"/scratch", "ScratchPadPage", {}, riseIn, shell},
        {"/people", "PeopleListScreen", {}, instant, shell},
        {"/people/p1", "PersonDetailScreen", {{"personId", "p1"}}, riseIn, shell},
        {"/organizations", "OrganizationListScreen", {}, instant, shell},
        {"/organizations/o1", "OrganizationDetailScreen", {{"organizationId", "o1"}}, riseIn, shell},
        {"/projects/pr1", "ProjectScreen", {{"projectId", "pr1"}}, riseIn, shell},
        {"/areas/a1", "AreaScreen", {{"areaId", "a1"}}, riseIn, shell},
        {"/tags", "TagsScreen", {}, instant, shell},
        {"/tags/t1", "TagDetailScreen", {{"tagId", "t1"}}, riseIn, shell},
        {"/filters/f1", "SavedFilterScreen", {{"filterId", "f1"}}, instant, shell},
        {"/calendar", "CalendarScreen", {}, instant, shell},
        {"/goals", "GoalsScreen", {}, instant, shell},
        {"/goals/g1", "GoalDetailScreen", {{"goalId", "g1"}}, riseIn, shell},
        {"/habits", "HabitsScreen", {}, instant, shell},
        {"/habits/abc", "HabitDetailScreen", {{"habitId", "abc"}}, riseIn, shell},
        {"/habits/abc?day=2025-02-28",
         "HabitDetailScreen",
         {{"habitId", "abc"}, {"day", QDate(2025, 2, 28)}},
         riseIn,
         shell},
        {"/habits/abc?day=2025-02-30", "HabitDetailScreen", {{"habitId", "abc"}}, riseIn, shell},
        {"/favorites", "FavoritesScreen", {}, instant, shell},
        {"/graph", "ConnectionsGraphScreen", {}, instant, shell},
        {"/memories/manage", "MemoriesManageScreen", {}, instant, shell},
        {"/memories", "MemoriesScreen", {}, instant, shell},
        {"/settings", "SettingsScreen", {}, instant, shell, true},
        {"/settings/action-permissions", "ActionPermissionsScreen", {}, instant, shell, true},
        {"/settings/sidebar", "SidebarSettingsPage", {}, instant, shell, true},
        {"/settings/bottom-bar", "BottomBarSettingsPage", {}, instant, shell, true},
        {"/settings/quick-add", "QuickAddSettingsPage", {}, instant, shell, true},
        {"/settings/welcome", "WelcomeReplayScreen", {}, instant, shell, true},
        {"/settings/archived-projects",
         "ArchivedItemsPage",
         {{"itemKind", "projects"}},
         instant,
         shell,
         true},
        {"/settings/archived-people", "ArchivedItemsPage", {{"itemKind", "people"}}, instant, shell, true},
        {"/settings/archived-organizations",
         "ArchivedItemsPage",
         {{"itemKind", "organizations"}},
         instant,
         shell,
         true},
        {"/settings/archived-goals", "ArchivedItemsPage", {{"itemKind", "goals"}}, instant, shell, true},
        {"/settings/archived-habits", "ArchivedItemsPage", {{"itemKind", "habits"}}, instant, shell, true},
        {"/settings/archived-notes", "ArchivedItemsPage", {{"itemKind", "notes"}}, instant, shell, true},
        {"/settings/trash", "TrashPage", {}, instant, shell, true},
        {"/settings/knowledge", "KnowledgeScreen", {}, instant, shell, true},
        {"/settings/import/ticktick", "ImportScreen", {{"source", "TickTick"}}, instant, shell, true},
        {"/settings/import/todoist", "ImportScreen", {{"source", "Todoist"}}, instant, shell, true},
        {"/settings/import/markdown", "ImportScreen", {{"source", "Markdown"}}, instant, shell, true},
        {"/settings/help", "HelpCenterPage", {}, instant, shell, true},
        {"/settings/help/tasks", "HelpGuidePage", {{"slug", "tasks"}}, instant, shell, true},
        {"/statistics", "StatisticsScreen", {}, instant, shell},
        {"/analytics/yearly", "YearInReviewScreen", {}, instant, shell},
        {"/profile", "ProfileScreen", {}, instant, shell},
        {"/profile/sessions", "SessionsScreen", {}, instant, shell},
    };
    expectRoutes(router, cases);
    // None of the rows above may trigger the chat callback by the way.
    EXPECT_EQ(chatVisits, 0);
}

TEST_F(AppRoutesTest, RedirectRoutesAndUnknownPathsLand)
{
    Router router(options());
    // The first three rows are redirects and end on the today screen. The rest show that a path
    // must match as a whole, with its case: a longer word such as "/habitsx", an extra segment,
    // ".." and an empty segment are all unknown, and none is tidied up into a known path.
    const std::vector<RouteCase> cases = {
        {"/home", "TodayScreen", {}, instant, shell},
        {"/tasks", "TodayScreen", {}, instant, shell},
        {"/chat", "TodayScreen", {}, instant, shell},
        {"/nowhere", "NotFoundPage", {}, standard, {}},
        {"/tasks/today/x", "NotFoundPage", {}, standard, {}},
        {"/Tasks/today", "NotFoundPage", {}, standard, {}},
        {"/habitsx", "NotFoundPage", {}, standard, {}},
        {"/settings/knowledge/x", "NotFoundPage", {}, standard, {}},
        {"/tasks/..", "NotFoundPage", {}, standard, {}},
        {"/tasks//x", "NotFoundPage", {}, standard, {}},
    };
    expectRoutes(router, cases);
    // One row visits "/chat", and its callback must run once for that visit, not again when the
    // redirect lands.
    EXPECT_EQ(chatVisits, 1);
    // An unknown path stays the router's location as it was given, although the page shown is the
    // error page.
    EXPECT_EQ(router.location(), QStringLiteral("/tasks//x"));
}

TEST_F(AppRoutesTest, EncodedIdsReachTheScreenWholeAndNeverAnotherRoute)
{
    Router router(options());
    // Put into a path unencoded, the first four would change its meaning: an extra segment, a
    // query, a fragment or a step up. The last one is a word that is a fixed route elsewhere.
    const QString ids[] = {QStringLiteral("a/b"), QStringLiteral("x?day=2025-02-28"), QStringLiteral("x#y"),
                           QStringLiteral(".."), QStringLiteral("today")};
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto location = buildLocation(u"/habits/:id", {{QStringLiteral("id"), id}});
        // The builder can return nothing, so this is checked before the value is used.
        ASSERT_TRUE(location);
        router.push(*location);
        EXPECT_EQ(router.current().page.screen.name, QStringLiteral("HabitDetailScreen"));
        // The whole map is compared. For "x?day=2025-02-28" this proves that the text stayed part
        // of the id and did not turn into a separate day argument.
        EXPECT_EQ(router.current().page.screen.arguments, (Args{{"habitId", id}}));
    }
}

TEST(HabitDayTest, OnlyRealDatesInTheExactShapeAreRead)
{
    // The text must be four, two and two plain digits with dashes, and name a day that exists. So
    // 29 February is read for 2024 but not for 2025. "2025-2-28", a trailing line break, a time
    // part and digits of another script are refused, although some of them could be understood as
    // a date.
    const struct {
        // An absent value and a null text are separate rows, and both must give no day.
        std::optional<QString> text;
        std::optional<QDate> day;
    } cases[] = {
        {QStringLiteral("2025-02-28"), QDate(2025, 2, 28)},
        {QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {QStringLiteral("2025-02-29"), std::nullopt},
        {QStringLiteral("2025-02-30"), std::nullopt},
        {QStringLiteral("2025-2-28"), std::nullopt},
        {QStringLiteral("2025-02-28\n"), std::nullopt},
        {QStringLiteral("2025-02-28T00:00"), std::nullopt},
        {QStringLiteral("٢٠٢٥-02-28"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // Gives the absent value a visible label in the failure output.
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<absent>")).toStdString());
        EXPECT_EQ(parseHabitDay(c.text), c.day);
    }
}

} // namespace
} // namespace quellory
