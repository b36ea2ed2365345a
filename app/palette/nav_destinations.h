#pragma once

// The twenty top-level places of the application: what every navigation surface (sidebar, drawer,
// bottom bar, "Go to…" palette) shows for each, which locations count as being there, which of them
// are shown, their count badges and drop targets.

#include "core/types/enums.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quellory {

struct NavDestinationInfo {
    NavDestinationId id;
    QString label;
    QString shortLabel;
    // None for the destinations that are actions (scratch pad, assistant).
    std::optional<QString> route;
    // The paths at which the destination is the current one (empty: never).
    QStringList activePaths;
    char32_t icon;
    char32_t selectedIcon;
    // The icon is mirrored in right-to-left text.
    bool mirrorsInRightToLeft = false;
};

// Every destination in declaration order.
std::span<const NavDestinationInfo> navDestinations();
const NavDestinationInfo &navDestinationInfo(NavDestinationId id);

QString destinationLabel(NavDestinationId id);
QString destinationShortLabel(NavDestinationId id);
std::optional<QString> destinationRoute(NavDestinationId id);
char32_t destinationIcon(NavDestinationId id);
char32_t destinationSelectedIcon(NavDestinationId id);
// The paths of each destination at which it is current.
QStringList navDestinationRoutes(NavDestinationId id);

// The location equals one of the destination's paths, or continues one of them after a "/".
bool isDestinationActive(NavDestinationId id, const QString &location);
// The first of `destinations` (in their order) active at `location`, if any.
std::optional<NavDestinationId> currentDestination(std::span<const NavDestinationId> destinations,
                                                   const QString &location);

// The fixed order of the views a user may hide or show (never scratch pad, assistant or settings).
std::vector<NavDestinationId> visibleViewOrder();

// Whether the sidebar item of a destination is visible; answers the default for an item without a
// stored value (see defaultSidebarItemVisible).
using SidebarItemVisibility = std::function<bool(SidebarItem)>;
bool defaultSidebarItemVisible(SidebarItem item);
// The sidebar item of the same name, if the destination has one.
std::optional<SidebarItem> sidebarItemForDestination(NavDestinationId id);
// Today, inbox, scratch pad, assistant and settings always stay; the others only while their sidebar
// item is visible. Keeps the order of `viewOrder`.
std::vector<NavDestinationId> shownViewOrder(std::span<const NavDestinationId> viewOrder,
                                             const SidebarItemVisibility &isSidebarItemVisible);

// The counts the badges read.
struct NavCounts {
    int today = 0;
    int overdue = 0;
    int inbox = 0;
    int tomorrow = 0;
    int next7Days = 0;
    int notes = 0;
    int people = 0;

    bool operator==(const NavCounts &) const = default;
};

struct NavBadgeCount {
    int count = 0;
    // 0 for destinations without an overdue notion.
    int overdue = 0;

    bool operator==(const NavBadgeCount &) const = default;
};

// None below a count of 1 (today's badge ignores overdue tasks when nothing is due today).
std::optional<NavBadgeCount> navBadgeCount(NavDestinationId id, const NavCounts &counts);
// "3 items, 5 overdue", "1 item": what the badge adds to its row's accessibility label.
QString navBadgeAccessibilityText(const NavBadgeCount &badge);

struct NavDropTarget {
    enum class Kind { inbox, date };
    Kind kind;
    // The day a dropped task is scheduled on (date targets only).
    std::optional<QDate> date;

    bool operator==(const NavDropTarget &) const = default;
};

// Inbox takes the task into the Inbox, today and tomorrow schedule it on the anchor day or the next;
// no other destination accepts a drop.
std::optional<NavDropTarget> navDropTarget(NavDestinationId id, const QDate &todayAnchor);

// What a tap on a bottom-bar slot needs of the window.
struct NavTapSeams {
    std::function<QString()> currentLocation;
    std::function<void(const QString &location)> go;
    std::function<void()> pop;
    // Flips whether the shell shows the scratch-pad view.
    std::function<void()> toggleScratchPadVisibility;
    std::function<void()> toggleAiPanelIfEnabled;
};

// On the scratch page itself, leaves it; otherwise shows or hides the shell's scratch-pad view.
void toggleScratchPadFromShell(const NavTapSeams &seams);
// Scratch pad and assistant toggle their views; any other destination goes to its route unless the
// location already is that route.
void openNavDestination(const NavTapSeams &seams, NavDestinationId id);

} // namespace quellory
