/*
 * Computes the bottom bar's contents as plain functions without stored state. Stored names become
 * an order, the order becomes visible slots, and bottomNavSlots() adds selection, highlight, badge
 * and edit flags for display. A slot's index in the bar and its position in the stored order are
 * separate values, because slots padded in from the default order have no position.
 */
#include "app/shell/bottom_bar.h"

#include "app/palette/nav_destinations.h"

#include <algorithm>

namespace quellory {

std::vector<NavDestinationId> bottomBarOrder(const std::optional<QStringList> &storedNames)
{
    std::vector<NavDestinationId> order;
    for (const QString &name : storedNames.value_or(QStringList{})) {
        // Unknown names drop out before the order is judged: three stored names with two unknown
        // leave one destination, too few, so the default order is used.
        if (const auto id = enumFromName<NavDestinationId>(name))
            order.push_back(*id);
    }
    return acceptedBottomBarOrder(std::move(order)).value_or(defaultBottomBarOrder());
}

QStringList bottomBarOrderNames(const std::vector<NavDestinationId> &order)
{
    QStringList names;
    for (const auto id : order)
        names.append(enumName(id));
    return names;
}

std::vector<BottomBarSlotEntry> visibleBottomBarSlots(const std::vector<NavDestinationId> &order)
{
    std::vector<BottomBarSlotEntry> slotList;
    for (std::size_t i = 0; i < order.size(); ++i)
        slotList.push_back({order[i], static_cast<int>(i)});
    for (const auto id : defaultBottomBarOrder()) {
        if (slotList.size() >= static_cast<std::size_t>(kBottomBarMinSlots))
            break;
        // With only A stored, the bar gets A at position 0 and then the first default destination
        // other than A, with no position.
        if (std::ranges::find(order, id) == order.end())
            slotList.push_back({id, std::nullopt});
    }
    return slotList;
}

std::optional<int> bottomBarSelectedIndex(const std::vector<BottomBarSlotEntry> &slotList,
                                          const QString &location)
{
    for (std::size_t i = 0; i < slotList.size(); ++i) {
        if (isDestinationActive(slotList[i].destination, location))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<BottomNavSlot> bottomNavSlots(const BottomBarInputs &in)
{
    const auto entries = visibleBottomBarSlots(in.order);
    const auto selectedIndex = bottomBarSelectedIndex(entries, in.location);
    std::vector<BottomNavSlot> slotList;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        BottomNavSlot slot{.destination = entries[i].destination, .position = entries[i].position};
        // Counts the stored order, not the visible slots: three stored destinations allow a
        // removal, two do not.
        slot.canRemove = in.order.size() > static_cast<std::size_t>(kBottomBarMinSlots);
        slot.oddIndex = i % 2 == 1;
        slot.editMode = in.editMode;
        // Edit mode shows no slot as selected, whatever the location.
        slot.selected = !in.editMode && selectedIndex == static_cast<int>(i);
        if (slot.destination == NavDestinationId::aiChat) {
            // The assistant slot lights up with its panel, not with the location, so its
            // highlighted and selected flags can differ.
            slot.highlighted = in.aiPanelOpen && !in.editMode;
            slot.badgeCount = in.pendingKnowledgeChanges.value_or(0);
        } else {
            slot.highlighted = slot.selected;
        }
        slotList.push_back(slot);
    }
    return slotList;
}

bool bottomBarSlotAcceptsDrop(const BottomNavSlot &target, NavDestinationId dragged,
                              const std::vector<NavDestinationId> &order)
{
    // A padded slot has no place in the stored order to move to, and a destination outside that
    // order cannot be moved within it.
    return target.position.has_value() && dragged != target.destination &&
           std::ranges::find(order, dragged) != order.end();
}

} // namespace quellory
