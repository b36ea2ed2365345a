#pragma once

// Which destination rows the wide sidebar and the compact drawer show and where, the area drop
// reordering, and the hotkey label of the sidebar's scratch-pad button.

#include "core/model/screen_state.h"
#include "core/types/enums.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

struct SidebarDestinationGroups {
    // Above the divider: Inbox, Today, Tomorrow and Next 7 Days, as shown.
    std::vector<NavDestinationId> top;
    // The "Views" section: every other shown destination, as shown.
    std::vector<NavDestinationId> views;

    bool operator==(const SidebarDestinationGroups &) const = default;
};

SidebarDestinationGroups sidebarDestinationGroups(const std::vector<NavDestinationId> &shownOrder);

// The area order after dropping `dragged` on drop slot `slot` (slot i sits above the i-th area, the
// last below all); none when the area is unknown or the drop leaves it where it is.
std::optional<QStringList> reorderAreasByDrop(const QStringList &areaIds, const QString &dragged, int slot);

// How full a project's ring is drawn from its completed and total task counts: empty without tasks,
// full only when none remain, otherwise completed / total but never more than two thirds, so a ring
// that looks full always means done.
double projectRingFraction(int completed, int total);

// The spoken labels of the tree rows: "<name>, Area[, Selected][, <n> projects]" and
// "<name>[, Selected][, <n> task(s)]".
QString areaRowLabel(const QString &name, bool selected, int projectCount);
QString projectRowLabel(const QString &name, bool selected, int taskCount);
// A navigation entry's: "<label>[, Selected][, <count text>]" ("Today, Selected, 5 items, 2 overdue");
// `countText` is empty when the entry shows no count.
QString navEntryLabel(const QString &label, bool selected, const QString &countText);

// A favourite's row is active in the wide sidebar at its route or below it, in the drawer only at
// its route exactly.
enum class NavSurface { sidebar, drawer };
bool isFavoriteActive(NavSurface surface, const QString &favoriteRoute, const QString &location);

// The drawer's account card: the title is the display name, else the e-mail, else "Signed out";
// the initial is its first character upper-cased ("?" when empty); the e-mail line is left out
// without a user or when it repeats the title.
struct AccountHeaderText {
    QString initial;
    QString title;
    std::optional<QString> email;

    bool operator==(const AccountHeaderText &) const = default;
};

AccountHeaderText accountHeaderText(bool signedIn, const QString &displayName, const QString &email);

struct HotkeyBinding {
    std::vector<HotkeyModifier> modifiers; // in the binding's own order
    QString key;
};

// The modifiers' names, then the key, joined by "+": "Ctrl+Shift+K".
QString hotkeyLabel(const HotkeyBinding &binding);

} // namespace quellory
