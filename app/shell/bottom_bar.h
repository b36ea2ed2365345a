#pragma once

// The compact window's bottom bar: two to five destinations from the stored order, which slot is
// selected or highlighted, the assistant slot's badge, and the edit mode's move and remove rules.

#include "core/types/enums.h"
#include "features/preferences/public/bottom_bar_config.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

// Rocking of a slot in edit mode: the content turns by (t × 2 − 1) × 0.025 radians.
inline constexpr double kBottomBarRockRadians = 0.025;
inline constexpr int kBottomBarRockMs = 220;
inline constexpr int kBottomBarDragHoldMs = 120;

// The stored member names as an order: unknown names are skipped; fewer than 2 destinations (or no
// stored list) give the default order; more than 5 are cut to the first 5.
std::vector<NavDestinationId> bottomBarOrder(const std::optional<QStringList> &storedNames);
QStringList bottomBarOrderNames(const std::vector<NavDestinationId> &order);

struct BottomBarSlotEntry {
    NavDestinationId destination;
    // The index in the stored order; none for a slot padded in from the default order.
    std::optional<int> position;

    bool operator==(const BottomBarSlotEntry &) const = default;
};

// The order less the unavailable destinations, padded from the default order (skipping destinations
// present or unavailable) up to 2 slots.
std::vector<BottomBarSlotEntry> visibleBottomBarSlots(const std::vector<NavDestinationId> &order,
                                                      const std::vector<NavDestinationId> &unavailable = {});

struct BottomNavSlot {
    NavDestinationId destination;
    std::optional<int> position;
    bool canRemove = false; // the stored order holds more than 2
    bool oddIndex = false;  // starts its rocking half-way
    bool selected = false;
    bool highlighted = false;
    int badgeCount = 0; // shown above 0
    bool editMode = false;

    bool operator==(const BottomNavSlot &) const = default;
};

struct BottomBarInputs {
    std::vector<NavDestinationId> order;
    QString location;
    bool editMode = false;
    bool aiPanelOpen = false;
    // Pending knowledge changes; none while loading or failed.
    std::optional<int> pendingKnowledgeChanges;
    // Destinations that cannot be opened now (the journal while the daily note is off).
    std::vector<NavDestinationId> unavailable;
};

// The first slot whose destination is active at the location, if any.
std::optional<int> bottomBarSelectedIndex(const std::vector<BottomBarSlotEntry> &slotList,
                                          const QString &location);
std::vector<BottomNavSlot> bottomNavSlots(const BottomBarInputs &inputs);

// A slot with a position accepts another destination of the stored order.
bool bottomBarSlotAcceptsDrop(const BottomNavSlot &target, NavDestinationId dragged,
                              const std::vector<NavDestinationId> &order);
} // namespace quellory
