/*
 * Checks the navigation destination table and the rules read from it: active state, sidebar
 * visibility, badges, drop targets, the go-to palette's rows and selection, and what a tap does.
 * Many tests walk a table of cases in one loop and name the failing case in the message. The
 * palette tests take the order from visibleViewOrder, build a palette for a location, and then
 * read its rows or move its selection. The tap test swaps navigation for lambdas that log their
 * calls, so the expected effects are plain string lists.
 */
#include "app/palette/go_to_view_palette.h"
#include "app/palette/nav_destinations.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using enum NavDestinationId;

// Keeps the order and any duplicates of the ids, so comparing two label lists also compares the
// sequence, and a mismatch prints readable names.
QStringList labels(const std::vector<NavDestinationId> &ids)
{
    QStringList out;
    for (const auto id : ids)
        out.append(destinationLabel(id));
    return out;
}

TEST(NavDestinations, TableFollowsDeclarationOrderWithOwnRoutes)
{
    const auto all = navDestinations();
    // A fatal check, because the loop and the lookups after it assume a complete table.
    ASSERT_EQ(all.size(), 20u);
    // Ties each row to its enumerator's numeric value: the values must run from 0 to 19 without
    // gaps and in table order. Moving an enumerator without moving its row fails here.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(all[i].id), i);
    EXPECT_EQ(destinationShortLabel(organizations), u"Orgs"_qs);
    // The label differs from the enumerator's name, so neither can be derived from the other.
    EXPECT_EQ(destinationLabel(graph), u"Connections"_qs);
    EXPECT_EQ(destinationRoute(next7Days), u"/tasks/next7days"_qs);
    // No route means this destination cannot be opened by going to a path; the tap test at the end
    // shows it using a seam of its own.
    EXPECT_EQ(destinationRoute(scratchPad), std::nullopt);
    EXPECT_EQ(destinationIcon(calendar), 0xF051Fu);
    EXPECT_EQ(destinationSelectedIcon(today), 0xE6D9u);
}

// A destination is active on one of its own paths or on a path that continues it after a slash.
// "/tasks/today/abc" therefore counts, while "/tasks/todayish" merely shares the leading text and
// "/tasks" is a parent. Today owns two paths, and the scratch pad is active on "/scratch" even
// though it has no route.
TEST(NavDestinations, ActiveOnOwnPathsAndBelowThem)
{
    const struct {
        NavDestinationId id;
        const char *location;
        bool active;
    } cases[] = {
        {today, "/tasks/today", true},
        {today, "/home", true},
        {today, "/tasks/today/abc", true},
        {today, "/tasks/todayish", false},
        {today, "/tasks", false},
        {goals, "/goals/g1", true},
        {settings, "/settings/knowledge", true},
        {scratchPad, "/scratch", true},
        {aiChat, "/chat", false},
        {aiChat, "", false},
        {inbox, "/tasks/today", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isDestinationActive(c.id, QString::fromLatin1(c.location)), c.active)
            << destinationLabel(c.id).toStdString() << " at " << c.location;
}

// The default predicate hides Notes, Meeting Notes and Statistics, which the palette still lists
// from the same order.
TEST(NavDestinations, ShownOrderFollowsSidebarVisibility)
{
    const auto order = visibleViewOrder();
    EXPECT_EQ(labels(shownViewOrder(order, defaultSidebarItemVisible)),
              (QStringList{u"Inbox"_qs, u"Today"_qs, u"Tomorrow"_qs, u"Next 7 Days"_qs, u"Calendar"_qs,
                           u"Goals"_qs, u"Habits"_qs, u"Someday"_qs, u"Completed"_qs, u"Journal"_qs,
                           u"People"_qs, u"Organizations"_qs, u"Connections"_qs, u"Looking Back"_qs}));
    // Inbox and Today stay even when the predicate refuses everything, so the sidebar cannot end
    // up empty.
    EXPECT_EQ(shownViewOrder(order, [](SidebarItem) { return false; }), (std::vector{inbox, today}));
}

// The first number is the destination's own count and decides whether there is a badge at all:
// Today with 0 due and 5 overdue shows none. Overdue is carried by Today and not by Inbox, where 4
// overdue still gives {2, 0}. Calendar ignores the counts.
TEST(NavDestinations, BadgesNeedACountOfOne)
{
    const struct {
        NavDestinationId id;
        NavCounts counts;
        std::optional<NavBadgeCount> badge;
    } cases[] = {
        {today, {.today = 0, .overdue = 5}, std::nullopt},
        {today, {.today = 3, .overdue = 5}, NavBadgeCount{3, 5}},
        {inbox, {.overdue = 4, .inbox = 2}, NavBadgeCount{2, 0}},
        {tomorrow, {.tomorrow = 1}, NavBadgeCount{1, 0}},
        {next7Days, {.next7Days = 0}, std::nullopt},
        {notes, {.notes = 7}, NavBadgeCount{7, 0}},
        {people, {.people = 2}, NavBadgeCount{2, 0}},
        {calendar, {.today = 9, .inbox = 9}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(navBadgeCount(c.id, c.counts), c.badge) << destinationLabel(c.id).toStdString();
    EXPECT_EQ(navBadgeAccessibilityText({3, 5}), u"3 items, 5 overdue"_qs);
    // One item takes the singular, and a zero overdue count drops that part of the text.
    EXPECT_EQ(navBadgeAccessibilityText({1, 0}), u"1 item"_qs);
}

TEST(NavDestinations, OnlyInboxTodayAndTomorrowTakeDrops)
{
    // The last day of a year makes "tomorrow" cross both a month and a year, which adding one to
    // the day number would get wrong.
    const QDate anchor(2026, 12, 31);
    EXPECT_EQ(navDropTarget(inbox, anchor), (NavDropTarget{NavDropTarget::Kind::inbox, std::nullopt}));
    EXPECT_EQ(navDropTarget(today, anchor), (NavDropTarget{NavDropTarget::Kind::date, anchor}));
    EXPECT_EQ(navDropTarget(tomorrow, anchor), (NavDropTarget{NavDropTarget::Kind::date, QDate(2027, 1, 1)}));
    EXPECT_EQ(navDropTarget(someday, anchor), std::nullopt);
}

TEST(GoToViewPalette, ListsTheViewsThenSettings)
{
    const auto order = visibleViewOrder();
    const GoToViewPalette palette(u"/tasks/today"_qs, order);
    QStringList rows;
    for (const auto &row : palette.rows())
        rows.append(row.label);
    // Settings comes after the views. Scratch Pad and AI Chat have no row, which leaves 18 of the
    // 20 destinations.
    EXPECT_EQ(rows, (QStringList{u"Inbox"_qs, u"Today"_qs, u"Tomorrow"_qs, u"Next 7 Days"_qs, u"Calendar"_qs,
                                 u"Goals"_qs, u"Habits"_qs, u"Someday"_qs, u"Completed"_qs, u"Notes"_qs,
                                 u"Journal"_qs, u"Meeting Notes"_qs, u"People"_qs, u"Organizations"_qs,
                                 u"Connections"_qs, u"Looking Back"_qs, u"Statistics"_qs, u"Settings"_qs}));
    EXPECT_EQ(palette.rows().at(15).description, u"Notes & moments from this day in past years"_qs);
}

// Covers the destinations without a palette row too, since labels and descriptions are looked up
// by id and not by row.
TEST(GoToViewPalette, EveryDestinationHasItsLabelAndDescription)
{
    const struct {
        NavDestinationId id;
        const char *label;
        const char *description;
    } table[] = {
        {today, "Today", "Tasks due today"},
        {inbox, "Inbox", "Unorganized tasks"},
        {tomorrow, "Tomorrow", "Tasks due tomorrow"},
        {next7Days, "Next 7 Days", "Tasks due in the next 7 days"},
        {someday, "Someday", "Tasks without due dates"},
        {completed, "Completed", "Completed tasks"},
        {calendar, "Calendar", "Calendar view"},
        {goals, "Goals", "Track your goals"},
        {habits, "Habits", "Build daily habits"},
        {notes, "Notes", "Notes & documents"},
        {people, "People", "Contacts & mentions"},
        {organizations, "Organizations", "Companies & groups"},
        {graph, "Connections", "Relationship visualization"},
        {scratchPad, "Scratch Pad", "Quick notes to file later"},
        {aiChat, "AI Chat", "AI assistant"},
        {statistics, "Statistics", "Analytics, growth & achievements"},
        {memories, "Looking Back", "Notes & moments from this day in past years"},
        {settings, "Settings", "App preferences"},
        {journal, "Journal", "Every daily note, newest first"},
        {meetingNotes, "Meeting Notes", "Notes written for a meeting"},
    };
    for (const auto &row : table) {
        // Adds the label to the message of both checks below, which otherwise would not say which
        // row failed.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(destinationLabel(row.id), QString::fromUtf8(row.label));
        EXPECT_EQ(goToViewDescription(row.id), QString::fromUtf8(row.description));
    }
}

// The selected row has to exist for the arrows to work, so it falls back to 0; the current row is
// optional and stays empty when no listed view matches. "/scratch" belongs to a destination, but
// one without a row, so it behaves like an unknown path.
TEST(GoToViewPalette, StartsOnTheCurrentView)
{
    const auto order = visibleViewOrder();
    const struct {
        const char *location;
        int selected;
        std::optional<int> current;
    } cases[] = {
        {"/tasks/today", 1, 1},
        {"/home", 1, 1},
        {"/notes/n1", 9, 9},
        {"/settings/knowledge", 17, 17},
        {"/favorites", 0, std::nullopt},
        {"/scratch", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        const GoToViewPalette palette(QString::fromLatin1(c.location), order);
        EXPECT_EQ(palette.selectedIndex(), c.selected) << c.location;
        EXPECT_EQ(palette.currentIndex(), c.current) << c.location;
    }
}

TEST(GoToViewPalette, ArrowsWrapAndReturnGoesToTheRoute)
{
    const auto order = visibleViewOrder();
    GoToViewPalette palette(u"/favorites"_qs, order);
    // Nothing matches "/favorites", so the selection starts on row 0 and one step back wraps to
    // the last row, Settings. Choosing does not move the selection, so the next step continues
    // from there.
    palette.selectPrevious();
    EXPECT_EQ(palette.choose(), u"/settings"_qs);
    palette.selectNext();
    EXPECT_EQ(palette.choose(), u"/tasks/inbox"_qs);
    palette.selectNext();
    EXPECT_EQ(palette.choose(), u"/tasks/today"_qs);
}

TEST(GoToViewPalette, ShorterListMovesSelectionToTheLastRow)
{
    const auto order = visibleViewOrder();
    GoToViewPalette palette(u"/statistics"_qs, order);
    ASSERT_EQ(palette.selectedIndex(), 16);
    const std::vector<NavDestinationId> fewer{inbox, today};
    // Two views plus Settings make three rows, so the old selection of 16 is pulled back to 2.
    palette.setViewOrder(fewer);
    EXPECT_EQ(palette.selectedIndex(), 2);
    EXPECT_EQ(palette.choose(), u"/settings"_qs);
}

TEST(GoToViewPalette, CentringOffsetIsClamped)
{
    EXPECT_DOUBLE_EQ(goToViewRowHeight(1.0), 64.0);
    // Scaling the whole row would give 96, so part of the height stays fixed.
    EXPECT_DOUBLE_EQ(goToViewRowHeight(1.5), 82.0);
    const struct {
        int row;
        // The offset is the row's middle minus half the view, held between 0 and the maximum. Row
        // 1 gives 64 + 32 - 150 = -54, so 0; row 5 gives 202; row 17 gives 970, so 700.
        double expected;
    } cases[] = {{0, 0.0}, {1, 0.0}, {5, 5 * 64 + 32 - 150.0}, {17, 700.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(goToViewCentredOffset(c.row, 64.0, 300.0, 700.0), c.expected) << c.row;
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// A tap does nothing when the location equals the route exactly. Being active is not enough:
// "/calendar/day" and "/home" still navigate to the destination's own route. The scratch pad
// toggles, popping when it is already open.
TEST(OpenNavDestination, TapsGoOnceToggleOrLeaveTheScratchPage)
{
    using enum NavDestinationId;
    const struct {
        NavDestinationId id;
        const char *location;
        QStringList calls;
    } cases[] = {
        {calendar, "/tasks/today", {u"go /calendar"_qs}},
        {calendar, "/calendar", {}},
        {calendar, "/calendar/day", {u"go /calendar"_qs}},
        {today, "/home", {u"go /tasks/today"_qs}},
        {scratchPad, "/scratch", {u"pop"_qs}},
        {scratchPad, "/notes", {u"scratch"_qs}},
        {aiChat, "/notes", {u"ai"_qs}},
    };
    for (const auto &c : cases) {
        QStringList calls;
        // The seams are filled by position, and the last three lambdas have the same shape, so
        // swapping them would still compile. They refer to this iteration's locals and must not
        // outlive it.
        const NavTapSeams seams{[&] { return QString::fromLatin1(c.location); },
                                [&](const QString &to) { calls.append(u"go "_qs + to); },
                                [&] { calls.append(u"pop"_qs); }, [&] { calls.append(u"scratch"_qs); },
                                [&] { calls.append(u"ai"_qs); }};
        openNavDestination(seams, c.id);
        EXPECT_EQ(calls, c.calls) << destinationLabel(c.id).toStdString() << " at " << c.location;
    }
}

} // namespace
} // namespace quellory
