#pragma once

// The bottom bar's view model: the slots QML draws, edit mode, and the order changes it asks the
// stored bottom-bar configuration to save.

#include "app/shell/bottom_bar.h"

#include <QObject>
#include <QVariantList>

namespace quellory {

class BottomBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList slotItems READ slotItems NOTIFY slotItemsChanged)
    Q_PROPERTY(bool editMode READ editMode WRITE setEditMode NOTIFY slotItemsChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY slotItemsChanged)
    Q_PROPERTY(bool aiPanelOpen READ aiPanelOpen WRITE setAiPanelOpen NOTIFY slotItemsChanged)

public:
    explicit BottomBarModel(QObject *parent = nullptr);

    // Each slot as a map: destination (member name), label, shortLabel, icon, selectedIcon,
    // highlighted, selected, badgeCount, canRemove, hasPosition, oddIndex, editMode.
    QVariantList slotItems() const;
    const std::vector<BottomNavSlot> &slotValues() const { return m_slots; }

    // The stored order as member names (read through bottomBarOrder).
    void setStoredOrder(const std::optional<QStringList> &names);
    void setUnavailable(std::vector<NavDestinationId> unavailable);
    bool editMode() const { return m_inputs.editMode; }
    void setEditMode(bool on);
    QString location() const { return m_inputs.location; }
    void setLocation(const QString &location);
    bool aiPanelOpen() const { return m_inputs.aiPanelOpen; }
    void setAiPanelOpen(bool open);
    // None while the knowledge-change statistics load or failed.
    void setPendingKnowledgeChanges(std::optional<int> count);

    // Whether the slot takes the dragged destination (its hover highlight shows then).
    Q_INVOKABLE bool acceptsDrop(int slotIndex, const QString &draggedDestination) const;
    // Edit-mode drops and remove badges; a refused change emits nothing.
    Q_INVOKABLE void dropOnSlot(int slotIndex, const QString &draggedDestination);
    Q_INVOKABLE void removeSlot(int slotIndex);
    // A tap outside edit mode; in edit mode it does nothing.
    Q_INVOKABLE void tapSlot(int slotIndex);

signals:
    void slotItemsChanged();
    // The new order for the stored configuration to save.
    void orderChangeRequested(const QStringList &order);
    void destinationTapped(NavDestinationId destination);

private:
    void rebuild();
    const BottomNavSlot *slotAt(int index) const;

    BottomBarInputs m_inputs;
    std::vector<BottomNavSlot> m_slots;
};

} // namespace quellory
