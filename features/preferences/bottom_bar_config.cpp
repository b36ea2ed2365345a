/*
 * Keeps the user's order of bottom bar destinations and works out which slots are shown. The free
 * functions are pure edits that return no value when an edit is refused; the notifier feeds them
 * its state and passes accepted results to save(). save() shows the new order, stores it locally,
 * then patches the server, and takes the order back if the patch is refused. build() starts from
 * the local copy and syncFromServer() replaces it later. The slot providers combine the order with
 * the unavailable destinations, without changing the saved order.
 */
#include "features/preferences/public/bottom_bar_config.h"

#include "features/preferences/public/bool_preference.h"
#include "features/preferences/enum_name_list.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"

#include <algorithm>

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("BottomBarConfig");
const QString kPrefix = QStringLiteral("bottom_bar_cfg_");
const QString kItem = QStringLiteral("enabled_order");
constexpr auto kServerKey = "bottombar_order";

bool holds(const BottomBarOrder &order, NavDestinationId destination)
{
    return std::find(order.begin(), order.end(), destination) != order.end();
}

int size(const BottomBarOrder &order)
{
    return static_cast<int>(order.size());
}

} // namespace

const BottomBarOrder &defaultBottomBarOrder()
{
    static const BottomBarOrder order{NavDestinationId::today, NavDestinationId::inbox, NavDestinationId::notes,
                                      NavDestinationId::settings};
    return order;
}

// A list that is too short is refused as a whole, while one that is too long keeps its first
// kBottomBarMaxSlots entries. Parsing has already dropped unknown words and repeats, so the length
// counts distinct known destinations.
std::optional<BottomBarOrder> acceptedBottomBarOrder(std::optional<BottomBarOrder> parsed)
{
    if (!parsed || size(*parsed) < kBottomBarMinSlots)
        return std::nullopt;
    if (size(*parsed) > kBottomBarMaxSlots)
        parsed->resize(kBottomBarMaxSlots);
    return parsed;
}

// Switching off goes through the removal rule, so a bar at its minimum refuses it; switching on
// appends at the end and is refused when the bar is full.
std::optional<BottomBarOrder> toggledBottomBarOrder(BottomBarOrder order, NavDestinationId destination)
{
    if (holds(order, destination))
        return removedFromBottomBarOrder(std::move(order), destination);
    if (size(order) >= kBottomBarMaxSlots)
        return std::nullopt;
    order.push_back(destination);
    return order;
}

std::optional<BottomBarOrder> removedFromBottomBarOrder(BottomBarOrder order, NavDestinationId destination)
{
    if (!holds(order, destination) || size(order) <= kBottomBarMinSlots)
        return std::nullopt;
    std::erase(order, destination);
    return order;
}

// The index is a position in the list once the destination has been taken out. In [A, B, C, D],
// moving A to 2 gives [B, C, A, D]; a negative index means the front and one past the end means
// the back.
std::optional<BottomBarOrder> movedInBottomBarOrder(BottomBarOrder order, NavDestinationId destination, int index)
{
    if (!holds(order, destination))
        return std::nullopt;
    std::erase(order, destination);
    order.insert(order.begin() + std::clamp(index, 0, size(order)), destination);
    return order;
}

std::optional<BottomBarOrder> reorderedBottomBarOrder(BottomBarOrder order, int oldIndex, int newIndex)
{
    if (oldIndex == newIndex || oldIndex < 0 || oldIndex >= size(order))
        return std::nullopt;
    const NavDestinationId moved = order[static_cast<std::size_t>(oldIndex)];
    order.erase(order.begin() + oldIndex);
    // newIndex counts positions before the removal, so a move towards the back loses one. In [A,
    // B, C, D], 0 to 2 targets 1 and gives [B, A, C, D], while 3 to 1 keeps 1 and gives [A, D, B,
    // C].
    const int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
    order.insert(order.begin() + std::clamp(target, 0, size(order)), moved);
    return order;
}

std::optional<BottomBarOrder> withAssistantSlot(BottomBarOrder order)
{
    if (holds(order, NavDestinationId::aiChat) || size(order) >= kBottomBarMaxSlots)
        return std::nullopt;
    // Without a settings entry find() returns end(), and the assistant is then appended.
    const auto settings = std::find(order.begin(), order.end(), NavDestinationId::settings);
    order.insert(settings, NavDestinationId::aiChat);
    return order;
}

// Drops unavailable destinations, then fills up from the default order to the minimum. Were the
// minimum 3, [journal, today, inbox] without journal would leave today and inbox; both are skipped
// as fills, so notes is added to shown and also listed in padding. The result can stay below the
// minimum if the defaults run out.
BottomBarSlots bottomBarSlots(const BottomBarOrder &order, const std::vector<NavDestinationId> &unavailable)
{
    const auto available = [&unavailable](NavDestinationId id) { return !holds(unavailable, id); };
    BottomBarSlots result;
    std::copy_if(order.begin(), order.end(), std::back_inserter(result.shown), available);
    for (NavDestinationId fill : defaultBottomBarOrder()) {
        if (size(result.shown) >= kBottomBarMinSlots)
            break;
        if (!available(fill) || holds(result.shown, fill))
            continue;
        result.shown.push_back(fill);
        result.padding.push_back(fill);
    }
    return result;
}

BottomBarOrder BottomBarConfigNotifier::build(Ref &ref)
{
    // Watching makes a change of user rebuild the notifier. The scope is kept so that save() can
    // tell whether the same user is still current.
    m_scope = PreferenceScope::resolve(ref, true);
    // Out of build(); started from a microtask, so a window that closes first leaves no frame behind.
    ref.scheduler().microtask([this, alive = ref.aliveToken()] {
        if (alive.isAlive())
            detach(syncFromServer(this, alive), QStringLiteral("BottomBarConfig.sync"));
    });
    return acceptedBottomBarOrder(readEnumNameList<NavDestinationId>(ref, kItem, kLabel, kPrefix))
        .value_or(defaultBottomBarOrder());
}

QCoro::Task<> BottomBarConfigNotifier::syncFromServer(BottomBarConfigNotifier *self, ProviderAliveToken alive)
{
    const auto config = co_await fetchSidebarConfigDocument(self->ref(), kLabel);
    // The alive test comes first, because self may be gone after the suspension and is used
    // further down.
    if (!alive.isAlive() || !config || !config->contains(kServerKey))
        co_return;
    const auto order = acceptedBottomBarOrder(parseEnumNameList<NavDestinationId>((*config)[kServerKey]));
    if (!order)
        co_return; // a missing or too short copy never replaces the local one
    self->setState(*order);
    co_await writeEnumNameList(self->ref(), kItem, kLabel, kPrefix, *order);
}

QCoro::Task<> BottomBarConfigNotifier::save(BottomBarOrder order)
{
    Ref own = ref();
    const auto alive = own.aliveToken();
    // The previous order, the change number and the scope are taken before the state changes; the
    // roll-back below needs all three as they were at the start.
    const BottomBarOrder previous = state();
    const std::uint64_t change = m_changes.begin({kItem});
    const std::optional<QString> scope = m_scope;
    setState(order);
    co_await writeEnumNameList(own, kItem, kLabel, kPrefix, order);
    if (!alive.isAlive())
        co_return;
    Json entries = Json::object();
    entries[kServerKey] = enumNameListJson(order);
    const bool saved = co_await patchSidebarConfigDocument(own, std::move(entries), kLabel);
    // A change of user during the request ends the roll-back here, so one user's previous order
    // isn't written under another user's key.
    if (saved || !alive.isAlive() || PreferenceScope::resolve(own, false) != scope)
        co_return;
    if (!m_changes.takesBack(change, kItem, state(), order))
        co_return;
    setState(previous);
    // The local copy already holds the refused order, so taking back the state alone would bring
    // that order back at the next build.
    co_await writeEnumNameList(own, kItem, kLabel, kPrefix, previous);
}

// An edit that returned no value ends here: no state change, no local write and no request.
QCoro::Task<> BottomBarConfigNotifier::saveIfChanged(std::optional<BottomBarOrder> order)
{
    if (order)
        co_await save(std::move(*order));
}

QCoro::Task<> BottomBarConfigNotifier::toggle(NavDestinationId destination)
{
    co_await saveIfChanged(toggledBottomBarOrder(state(), destination));
}

QCoro::Task<> BottomBarConfigNotifier::remove(NavDestinationId destination)
{
    co_await saveIfChanged(removedFromBottomBarOrder(state(), destination));
}

QCoro::Task<> BottomBarConfigNotifier::move(NavDestinationId destination, int index)
{
    co_await saveIfChanged(movedInBottomBarOrder(state(), destination, index));
}

QCoro::Task<> BottomBarConfigNotifier::reorder(int oldIndex, int newIndex)
{
    co_await saveIfChanged(reorderedBottomBarOrder(state(), oldIndex, newIndex));
}

QCoro::Task<> BottomBarConfigNotifier::reset()
{
    co_await save(defaultBottomBarOrder());
}

QCoro::Task<> BottomBarConfigNotifier::addAssistantSlot()
{
    co_await saveIfChanged(withAssistantSlot(state()));
}

const NotifierProvider<BottomBarConfigNotifier> bottomBarConfigProvider(QStringLiteral("bottomBarConfigProvider"),
                                                                        KeepAlive::yes);

const Provider<std::vector<NavDestinationId>> unavailableDestinationsProvider(
    QStringLiteral("unavailableDestinationsProvider"), [](Ref &ref) {
        std::vector<NavDestinationId> unavailable;
        if (!ref.watch(dailyNoteEnabledProvider))
            unavailable.push_back(NavDestinationId::journal);
        return unavailable;
    });

namespace {

// Watches both inputs, so a new order or a changed daily note switch recomputes the shown and the
// padding lists from the same rule.
BottomBarSlots watchedSlots(Ref &ref)
{
    return bottomBarSlots(ref.watch(bottomBarConfigProvider), ref.watch(unavailableDestinationsProvider));
}

} // namespace

const Provider<BottomBarOrder> visibleBottomBarSlotsProvider(QStringLiteral("visibleBottomBarSlotsProvider"),
                                                             [](Ref &ref) { return watchedSlots(ref).shown; });
const Provider<BottomBarOrder> paddedBottomBarSlotsProvider(QStringLiteral("paddedBottomBarSlotsProvider"),
                                                            [](Ref &ref) { return watchedSlots(ref).padding; });

} // namespace quellory
