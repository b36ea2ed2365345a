/*
 * Builds one constant table of destinations on first use and answers the navigation questions from
 * it. Label, route, icon and path lookups go through navDestinationInfo, which uses the enum value
 * as the row number, so the order of the rows is part of the contract. Location matching starts
 * from a row's active paths, while opening a destination uses its route, and the two can differ.
 * The remaining functions are stateless switches and filters that turn an id, counts or a date
 * into a sidebar item, badge or drop target. Taps are carried out through callbacks supplied by
 * the caller.
 */
#include "app/palette/nav_destinations.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

using enum NavDestinationId;

NavDestinationInfo destination(NavDestinationId id, const char *label, const char *shortLabel,
                               std::optional<QString> route, QStringList activePaths, char32_t icon,
                               char32_t selectedIcon, bool mirrors = false)
{
    return {id,
            QString::fromUtf8(label),
            QString::fromUtf8(shortLabel),
            std::move(route),
            std::move(activePaths),
            icon,
            selectedIcon,
            mirrors};
}

// A destination whose only path is its own route.
NavDestinationInfo routed(NavDestinationId id, const char *label, const char *shortLabel, const char *route,
                          char32_t icon, char32_t selectedIcon, bool mirrors = false)
{
    // The same string serves as the route to open and as the single path that marks the
    // destination active, so the two cannot drift apart for rows built here.
    const auto path = QString::fromLatin1(route);
    return destination(id, label, shortLabel, path, {path}, icon, selectedIcon, mirrors);
}

std::vector<NavDestinationInfo> buildTable()
{
    // Row n must describe the enumerator with value n, because navDestinationInfo indexes by that
    // value; a row inserted or moved without the same change in the enum would give other ids the
    // wrong label and route. Today is also active at "/home". Scratch pad has a path but no route,
    // so it can be current yet is not opened by route; AI chat has neither.
    std::vector<NavDestinationInfo> table{
        destination(today, "Today", "Today", QStringLiteral("/tasks/today"),
                    {QStringLiteral("/tasks/today"), QStringLiteral("/home")}, 0xF4BC, 0xE6D9),
        routed(inbox, "Inbox", "Inbox", "/tasks/inbox", 0xF126, 0xE33A),
        routed(tomorrow, "Tomorrow", "Tomorrow", "/tasks/tomorrow", 0xEE8D, 0xE09B, true),
        routed(next7Days, "Next 7 Days", "Next 7", "/tasks/next7days", 0xEFA5, 0xE1B6),
        routed(someday, "Someday", "Someday", "/tasks/someday", 0xF134, 0xE34A),
        routed(completed, "Completed", "Completed", "/tasks/completed", 0xE15A, 0xE159),
        routed(calendar, "Calendar", "Calendar", "/calendar", 0xF051F, 0xF06BB),
        routed(goals, "Goals", "Goals", "/goals", 0xF07B, 0xE28E),
        routed(habits, "Habits", "Habits", "/habits", 0xEEDD, 0xE0EE),
        routed(notes, "Notes", "Notes", "/notes", 0xEE93, 0xE0A2),
        routed(people, "People", "People", "/people", 0xE488, 0xE486),
        routed(organizations, "Organizations", "Orgs", "/organizations", 0xEF0B, 0xE11B),
        routed(graph, "Connections", "Connections", "/graph", 0xF0664, 0xF056E),
        destination(scratchPad, "Scratch Pad", "Scratch", std::nullopt, {QStringLiteral("/scratch")}, 0xF3E8,
                    0xE605),
        destination(aiChat, "AI Chat", "AI Chat", std::nullopt, {}, 0xEEA9, 0xE0B7),
        routed(statistics, "Statistics", "Stats", "/statistics", 0xF132, 0xE347),
        routed(memories, "Looking Back", "Memories", "/memories", 0xF102, 0xE314),
        routed(settings, "Settings", "Settings", "/settings", 0xF36E, 0xE57F),
        routed(journal, "Journal", "Journal", "/journal", 0xEEAF, 0xE0BF),
        routed(meetingNotes, "Meeting Notes", "Meetings", "/meeting-notes", 0xF0DB, 0xE2EE),
    };
    return table;
}

const std::vector<NavDestinationInfo> &table()
{
    // Built on the first call and kept unchanged afterwards, which is why callers may hold spans
    // and references into it without copying rows.
    static const auto rows = buildTable();
    return rows;
}

bool isOnOrBelow(const QString &location, const QString &path)
{
    // Requiring a "/" right after the path keeps siblings with a common prefix apart: for
    // "/notes", the location "/notes/42" matches because the character at index 6 is "/", while
    // "/notesx" does not. The comparison is case-sensitive.
    return location == path || (location.startsWith(path) && location.size() > path.size() &&
                                location.at(path.size()) == QLatin1Char('/'));
}

} // namespace

std::span<const NavDestinationInfo> navDestinations()
{
    return table();
}

const NavDestinationInfo &navDestinationInfo(NavDestinationId id)
{
    // The table is in declaration order.
    return table().at(static_cast<std::size_t>(id));
}

QString destinationLabel(NavDestinationId id)
{
    return navDestinationInfo(id).label;
}

QString destinationShortLabel(NavDestinationId id)
{
    return navDestinationInfo(id).shortLabel;
}

std::optional<QString> destinationRoute(NavDestinationId id)
{
    return navDestinationInfo(id).route;
}

char32_t destinationIcon(NavDestinationId id)
{
    return navDestinationInfo(id).icon;
}

char32_t destinationSelectedIcon(NavDestinationId id)
{
    return navDestinationInfo(id).selectedIcon;
}

QStringList navDestinationRoutes(NavDestinationId id)
{
    return navDestinationInfo(id).activePaths;
}

bool isDestinationActive(NavDestinationId id, const QString &location)
{
    // A destination with an empty path list is inactive everywhere, since any_of over nothing is
    // false.
    const auto &paths = navDestinationInfo(id).activePaths;
    return std::any_of(paths.begin(), paths.end(),
                       [&](const QString &path) { return isOnOrBelow(location, path); });
}

std::optional<NavDestinationId> currentDestination(std::span<const NavDestinationId> destinations,
                                                   const QString &location)
{
    // No path in the table lies below another one, so a location matches at most one destination,
    // and the order of the span would matter only once paths overlap. An empty span gives none.
    const auto found = std::find_if(destinations.begin(), destinations.end(),
                                    [&](NavDestinationId id) { return isDestinationActive(id, location); });
    if (found == destinations.end())
        return std::nullopt;
    return *found;
}

std::vector<NavDestinationId> visibleViewOrder()
{
    // This sequence is independent of the table's: inbox comes before today here but after it
    // there. It must not be used to index the table.
    return {inbox, today,   tomorrow,     next7Days, calendar,      goals, habits,   someday,   completed,
            notes, journal, meetingNotes, people,    organizations, graph, memories, statistics};
}

bool defaultSidebarItemVisible(SidebarItem item)
{
    // Written as a list of exceptions, so an item added to the enum starts out visible unless it
    // is named here.
    return item != SidebarItem::notes && item != SidebarItem::statistics && item != SidebarItem::meetingNotes;
}

std::optional<SidebarItem> sidebarItemForDestination(NavDestinationId id)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // destination that has not been given a decision here.
    switch (id) {
    case tomorrow:
        return SidebarItem::tomorrow;
    case next7Days:
        return SidebarItem::next7Days;
    case someday:
        return SidebarItem::someday;
    case completed:
        return SidebarItem::completed;
    case calendar:
        return SidebarItem::calendar;
    case goals:
        return SidebarItem::goals;
    case habits:
        return SidebarItem::habits;
    case notes:
        return SidebarItem::notes;
    case people:
        return SidebarItem::people;
    case organizations:
        return SidebarItem::organizations;
    case graph:
        return SidebarItem::graph;
    case statistics:
        return SidebarItem::statistics;
    case memories:
        return SidebarItem::memories;
    case journal:
        return SidebarItem::journal;
    case meetingNotes:
        return SidebarItem::meetingNotes;
    case today:
    case inbox:
    case scratchPad:
    case aiChat:
    case settings:
        return std::nullopt;
    }
    // Reached only by a value that matches no enumerator listed above; it keeps every path
    // returning a value.
    return std::nullopt;
}

std::vector<NavDestinationId> shownViewOrder(std::span<const NavDestinationId> viewOrder,
                                             const SidebarItemVisibility &isSidebarItemVisible)
{
    std::vector<NavDestinationId> shown;
    for (const auto id : viewOrder) {
        const auto item = sidebarItemForDestination(id);
        // A destination without a sidebar item is kept before the predicate is asked. For the
        // others the predicate is called, so it must hold a function whenever the order contains a
        // view that can be hidden. Duplicates in the input stay duplicates.
        if (!item || isSidebarItemVisible(*item))
            shown.push_back(id);
    }
    return shown;
}

std::optional<NavBadgeCount> navBadgeCount(NavDestinationId id, const NavCounts &counts)
{
    // Decides on the count alone: today with 3 due and 5 overdue gives {3, 5}, and a zero or
    // negative count gives no badge whatever the overdue number is.
    const auto badge = [](int count, int overdue) -> std::optional<NavBadgeCount> {
        if (count < 1)
            return std::nullopt;
        return NavBadgeCount{count, overdue};
    };
    switch (id) {
    case today:
        return badge(counts.today, counts.overdue);
    case inbox:
        return badge(counts.inbox, 0);
    case tomorrow:
        return badge(counts.tomorrow, 0);
    case next7Days:
        return badge(counts.next7Days, 0);
    case notes:
        return badge(counts.notes, 0);
    case people:
        return badge(counts.people, 0);
    // The other destinations show no badge, including those that could be hidden or shown in the
    // sidebar.
    default:
        return std::nullopt;
    }
}

QString navBadgeAccessibilityText(const NavBadgeCount &badge)
{
    auto text = QString::number(badge.count) + QStringLiteral(" item");
    // Everything except exactly 1 takes the plural, so 0 reads "0 items". The numbers are written
    // without digit grouping, as in "1200 items".
    if (badge.count != 1)
        text += QLatin1Char('s');
    if (badge.overdue > 0)
        text += QStringLiteral(", ") + QString::number(badge.overdue) + QStringLiteral(" overdue");
    return text;
}

std::optional<NavDropTarget> navDropTarget(NavDestinationId id, const QDate &todayAnchor)
{
    switch (id) {
    case inbox:
        return NavDropTarget{NavDropTarget::Kind::inbox, std::nullopt};
    case today:
        return NavDropTarget{NavDropTarget::Kind::date, todayAnchor};
    case tomorrow:
        // Both dates derive from the one anchor passed in, so today and tomorrow stay a day apart
        // even if the clock passes midnight during a drag. addDays crosses month ends: an anchor
        // of 31 January gives 1 February.
        return NavDropTarget{NavDropTarget::Kind::date, todayAnchor.addDays(1)};
    default:
        return std::nullopt;
    }
}

void toggleScratchPadFromShell(const NavTapSeams &seams)
{
    // Compares the whole location, so a location below "/scratch" takes the toggle branch although
    // isDestinationActive counts it as scratch pad. The callback for the branch taken must be set,
    // as it is called unchecked.
    if (seams.currentLocation() == QLatin1String("/scratch"))
        seams.pop();
    else
        seams.toggleScratchPadVisibility();
}

void openNavDestination(const NavTapSeams &seams, NavDestinationId id)
{
    // The two actions are handled before the route lookup because their rows have no route;
    // falling through would do nothing.
    if (id == scratchPad) {
        toggleScratchPadFromShell(seams);
        return;
    }
    if (id == aiChat) {
        seams.toggleAiPanelIfEnabled();
        return;
    }
    const auto route = destinationRoute(id);
    // The check is for the exact route, not for being active. From "/notes/42", choosing Notes
    // still goes to "/notes", and from "/home", choosing Today goes to "/tasks/today"; only a
    // location equal to the route is left alone.
    if (route && seams.currentLocation() != *route)
        seams.go(*route);
}

} // namespace quellory
