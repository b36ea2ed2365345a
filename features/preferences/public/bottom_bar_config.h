#pragma once

// The destinations of the compact window's bottom bar, two to five, in the user's order. Kept per
// user in a scoped local key and in the preferences document ("bottombar_order" inside
// "sidebar_config"), so it follows the account. A change shows at once; a refused save takes it back
// silently (unless a later change replaced it, or another user signed in meanwhile).

#include "core/types/enums.h"
#include "features/preferences/public/change_rollback.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

using BottomBarOrder = std::vector<NavDestinationId>;

inline constexpr int kBottomBarMinSlots = 2;
inline constexpr int kBottomBarMaxSlots = 5;

// Today, inbox, notes, settings.
const BottomBarOrder &defaultBottomBarOrder();
// A parsed order is accepted with at least 2 destinations and cut to its first 5.
std::optional<BottomBarOrder> acceptedBottomBarOrder(std::optional<BottomBarOrder> parsed);

// Pure order changes; none when the change does nothing.
std::optional<BottomBarOrder> toggledBottomBarOrder(BottomBarOrder order, NavDestinationId destination);
std::optional<BottomBarOrder> removedFromBottomBarOrder(BottomBarOrder order, NavDestinationId destination);
std::optional<BottomBarOrder> movedInBottomBarOrder(BottomBarOrder order, NavDestinationId destination, int index);
// The list-drag rule: the entry lands at newIndex − 1 when it moves down.
std::optional<BottomBarOrder> reorderedBottomBarOrder(BottomBarOrder order, int oldIndex, int newIndex);
std::optional<BottomBarOrder> withAssistantSlot(BottomBarOrder order);

struct BottomBarSlots {
    BottomBarOrder shown;
    BottomBarOrder padding; // the slots filled in from the default order, not configured
    bool operator==(const BottomBarSlots &) const = default;
};
// The configured destinations that are available, padded from the default order up to 2.
BottomBarSlots bottomBarSlots(const BottomBarOrder &order, const std::vector<NavDestinationId> &unavailable);

class BottomBarConfigNotifier final : public Notifier<BottomBarOrder> {
public:
    BottomBarOrder build(Ref &ref) override;

    // Shows, caches and syncs `order` as given; a refused sync takes it back. Never raises.
    QCoro::Task<> save(BottomBarOrder order);
    QCoro::Task<> toggle(NavDestinationId destination);
    QCoro::Task<> remove(NavDestinationId destination);
    QCoro::Task<> move(NavDestinationId destination, int index);
    QCoro::Task<> reorder(int oldIndex, int newIndex);
    QCoro::Task<> reset();
    QCoro::Task<> addAssistantSlot();

private:
    static QCoro::Task<> syncFromServer(BottomBarConfigNotifier *self, ProviderAliveToken alive);
    QCoro::Task<> saveIfChanged(std::optional<BottomBarOrder> order);

    std::optional<QString> m_scope;
    PreferenceChanges m_changes;
};

// Kept alive; rebuilt when the signed-in user changes.
extern const NotifierProvider<BottomBarConfigNotifier> bottomBarConfigProvider;

// The destinations that cannot be opened now: the journal while the daily note is switched off.
extern const Provider<std::vector<NavDestinationId>> unavailableDestinationsProvider;
// The bar's slots for the configured order and the unavailable destinations, and which of them
// were padded in from the default order.
extern const Provider<BottomBarOrder> visibleBottomBarSlotsProvider;
extern const Provider<BottomBarOrder> paddedBottomBarSlotsProvider;

} // namespace quellory
