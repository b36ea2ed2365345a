/*
 * Holds the bottom bar's inputs and offers the computed slots to the view as a list of maps. Each
 * setter stores one input and calls rebuild(), which recomputes all slots and signals the change.
 * Drops and removals do not alter the order here: they emit orderChangeRequested with the new
 * names, and the bar changes once setStoredOrder() is called with them.
 */
#include "app/shell/bottom_bar_model.h"

#include "app/palette/nav_destinations.h"

#include <QVariantMap>

namespace quellory {

BottomBarModel::BottomBarModel(QObject *parent) : QObject(parent)
{
    // Starting from the default order gives the view a filled bar before any stored order arrives.
    m_inputs.order = defaultBottomBarOrder();
    rebuild();
}

QVariantList BottomBarModel::slotItems() const
{
    QVariantList items;
    for (const auto &slot : m_slots) {
        const auto &info = navDestinationInfo(slot.destination);
        // The view finds these values by their text keys, so a renamed key must change there too.
        // The destination travels as its enum name, the form acceptsDrop() parses back.
        items.append(QVariantMap{
            {QStringLiteral("destination"), enumName(slot.destination)},
            {QStringLiteral("label"), info.label},
            {QStringLiteral("shortLabel"), info.shortLabel},
            {QStringLiteral("icon"), static_cast<uint>(info.icon)},
            {QStringLiteral("selectedIcon"), static_cast<uint>(info.selectedIcon)},
            {QStringLiteral("highlighted"), slot.highlighted},
            {QStringLiteral("selected"), slot.selected},
            {QStringLiteral("badgeCount"), slot.badgeCount},
            {QStringLiteral("canRemove"), slot.canRemove},
            {QStringLiteral("hasPosition"), slot.position.has_value()},
            {QStringLiteral("oddIndex"), slot.oddIndex},
            {QStringLiteral("editMode"), slot.editMode},
        });
    }
    return items;
}

void BottomBarModel::setStoredOrder(const std::optional<QStringList> &names)
{
    m_inputs.order = bottomBarOrder(names);
    rebuild();
}

void BottomBarModel::setEditMode(bool on)
{
    m_inputs.editMode = on;
    rebuild();
}

void BottomBarModel::setLocation(const QString &location)
{
    m_inputs.location = location;
    rebuild();
}

void BottomBarModel::setAiPanelOpen(bool open)
{
    m_inputs.aiPanelOpen = open;
    rebuild();
}

void BottomBarModel::setPendingKnowledgeChanges(std::optional<int> count)
{
    // None is kept as none, and bottomNavSlots() turns it into a badge count of 0.
    m_inputs.pendingKnowledgeChanges = count;
    rebuild();
}

// The pointer refers into m_slots, which rebuild() replaces, so it must not be kept across a
// setter call. An index out of range, negative included, gives null.
const BottomNavSlot *BottomBarModel::slotAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return nullptr;
    return &m_slots[static_cast<std::size_t>(index)];
}

bool BottomBarModel::acceptsDrop(int slotIndex, const QString &draggedDestination) const
{
    const auto *target = slotAt(slotIndex);
    const auto dragged = enumFromName<NavDestinationId>(draggedDestination);
    // The null and empty checks come first, because the last call dereferences both values.
    return m_inputs.editMode && target && dragged &&
           bottomBarSlotAcceptsDrop(*target, *dragged, m_inputs.order);
}

void BottomBarModel::dropOnSlot(int slotIndex, const QString &draggedDestination)
{
    if (!acceptsDrop(slotIndex, draggedDestination))
        return;
    const auto dragged = enumFromName<NavDestinationId>(draggedDestination);
    // acceptsDrop() has already established that the name parses, the slot exists and it has a
    // position, so these dereferences hold. No request goes out when the move yields no new order.
    if (const auto moved = movedInBottomBarOrder(m_inputs.order, *dragged, *slotAt(slotIndex)->position))
        emit orderChangeRequested(bottomBarOrderNames(*moved));
}

void BottomBarModel::removeSlot(int slotIndex)
{
    const auto *slot = slotAt(slotIndex);
    // A padded slot is not part of the stored order, so there is nothing to remove for it.
    if (!m_inputs.editMode || !slot || !slot->position)
        return;
    if (const auto removed = removedFromBottomBarOrder(m_inputs.order, slot->destination))
        emit orderChangeRequested(bottomBarOrderNames(*removed));
}

void BottomBarModel::tapSlot(int slotIndex)
{
    const auto *slot = slotAt(slotIndex);
    // Taps do not navigate in edit mode, where slots are being moved or removed.
    if (!m_inputs.editMode && slot)
        emit destinationTapped(slot->destination);
}

void BottomBarModel::rebuild()
{
    m_slots = bottomNavSlots(m_inputs);
    // Emitted on every rebuild, even when the slots come out the same as before.
    emit slotItemsChanged();
}

} // namespace quellory
