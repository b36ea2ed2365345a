/*
 * Checks the functions behind the sidebar and drawer: grouping destinations, building labels,
 * reordering areas after a drop, matching a favorite to the current location and composing the
 * account header. Each takes plain values and returns a result to compare, and the tests share no
 * state.
 */
#include "app/shell/sidebar_layout.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using enum NavDestinationId;

TEST(SidebarLayout, TaskViewsSitAboveTheDividerTheRestUnderViews)
{
    const std::vector<NavDestinationId> shown{inbox, today,      tomorrow, calendar,
                                              goals, scratchPad, aiChat,   settings};
    // Both groups keep the order of the input list.
    const auto groups = sidebarDestinationGroups(shown);
    EXPECT_EQ(groups.top, (std::vector<NavDestinationId>{inbox, today, tomorrow}));
    EXPECT_EQ(groups.views, (std::vector<NavDestinationId>{calendar, goals, scratchPad, aiChat, settings}));
}

TEST(SidebarLayout, NavEntryLabelNamesTheSelectionAndTheCount)
{
    // Parts are joined with commas in the order label, selection, count. An empty count text is
    // dropped together with its comma.
    const struct {
        const char *label;
        bool selected;
        const char *countText;
        const char *expected;
    } cases[] = {
        {"Today", true, "5 items, 2 overdue", "Today, Selected, 5 items, 2 overdue"},
        {"Inbox", false, "1 item", "Inbox, 1 item"},
        {"Tomorrow", true, "", "Tomorrow, Selected"},
        {"Someday", false, "", "Someday"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(navEntryLabel(QString::fromUtf8(c.label), c.selected, QString::fromUtf8(c.countText)),
                  QString::fromUtf8(c.expected));
}

TEST(SidebarLayout, AreaDropReorders)
{
    const QStringList areas{"a", "b", "c"};
    struct Case {
        const char *dragged;
        int slot;
        std::optional<QStringList> expected;
    };
    // A slot is a gap in the list as it stands before the dragged item is taken out. Moving a to
    // slot 2 removes it first, which shifts the gap to index 1 and gives b, a, c. An empty result
    // means there is nothing to reorder, which also covers a name that is not in the list.
    const Case cases[] = {
        {"a", 3, QStringList{"b", "c", "a"}},
        {"a", 2, QStringList{"b", "a", "c"}},
        {"c", 0, QStringList{"c", "a", "b"}},
        {"b", 1, std::nullopt}, // directly above itself
        {"b", 2, std::nullopt}, // directly below itself
        {"x", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " -> " + std::to_string(c.slot));
        EXPECT_EQ(reorderAreasByDrop(areas, QString::fromLatin1(c.dragged), c.slot), c.expected);
    }
}

TEST(SidebarLayout, HotkeyLabelsNameTheKeysTheDesktopWay)
{
    using enum HotkeyModifier;
    EXPECT_EQ(hotkeyLabel({{control, shift}, QStringLiteral("K")}), QStringLiteral("Ctrl+Shift+K"));
    EXPECT_EQ(hotkeyLabel({{meta, shift}, QStringLiteral("S")}), QStringLiteral("Super+Shift+S"));
    // Modifiers come out in the order given, not sorted into a fixed one.
    EXPECT_EQ(hotkeyLabel({{alt, capsLock, control, fn}, QStringLiteral("K")}),
              QStringLiteral("Alt+CapsLock+Ctrl+Fn+K"));
    EXPECT_EQ(hotkeyLabel({{}, QStringLiteral("F5")}), QStringLiteral("F5"));
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

TEST(SidebarLayout, FavoriteRowsAreActiveBelowTheirRouteOnlyInTheSidebar)
{
    struct Case {
        NavSurface surface;
        const char *location;
        bool active;
    };
    // The sidebar accepts the route itself or a path below it, matched on whole segments: a bare
    // prefix test would wrongly accept p10 for p1. The drawer accepts only the exact route.
    const Case cases[] = {
        {NavSurface::sidebar, "/projects/p1", true},
        {NavSurface::sidebar, "/projects/p1/tasks/t1", true},
        {NavSurface::sidebar, "/projects/p10", false},
        {NavSurface::drawer, "/projects/p1", true},
        {NavSurface::drawer, "/projects/p1/tasks/t1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(
            isFavoriteActive(c.surface, QStringLiteral("/projects/p1"), QString::fromLatin1(c.location)),
            c.active);
    }
}

TEST(SidebarLayout, AccountHeaderShowsTheEmailOnceOrTwice)
{
    struct Case {
        bool signedIn;
        const char *name;
        const char *email;
        AccountHeaderText expected;
    };
    // The initial is the upper-cased first letter of the main line. An empty name gives way to the
    // email, and the second line is left out when it would repeat the first.
    const Case cases[] = {
        {true, "ada", "ada@example.com", {"A", "ada", QStringLiteral("ada@example.com")}},
        {true, "a@b.c", "a@b.c", {"A", "a@b.c", std::nullopt}},
        {true, "", "zed@example.com", {"Z", "zed@example.com", std::nullopt}}, // not twice
        {false, "", "", {"S", "Signed out", std::nullopt}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(accountHeaderText(c.signedIn, QString::fromLatin1(c.name), QString::fromLatin1(c.email)),
                  c.expected);
    }
}

} // namespace
} // namespace quellory
