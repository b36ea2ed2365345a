#pragma once

// The one way a cached collection takes a new manual order: the list shows the new order at once, the
// whole order of the container is sent, the collection is refreshed quietly after success, and the
// previous list comes back on failure. A write kept in the outbox keeps the new order.
//
// Sends of one lane (one container: the areas, the projects of one area, the saved filters, ...) go one
// after another, so a quick second reorder can never be stored before the first.

#include "core/sync/outbox/optimistic_runners.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class SerialTaskQueue;

// The reorder sends of one container, one lane per key.
class ReorderLanes {
public:
    ReorderLanes();
    ~ReorderLanes();
    ReorderLanes(const ReorderLanes &) = delete;
    ReorderLanes &operator=(const ReorderLanes &) = delete;

    // Runs `send` after every earlier send of the same lane has finished; answers its outcome.
    QCoro::Task<> run(const QString &lane, std::function<QCoro::Task<>()> send);

private:
    QHash<QString, std::shared_ptr<SerialTaskQueue>> m_lanes;
};

// Kept while the container lives, so every reorder of a lane meets the same queue.
extern const Provider<std::shared_ptr<ReorderLanes>> reorderLanesProvider;

template <typename Item> struct ReorderSteps {
    // The collection's quiet refetch, run after a successful send (its own failure is not raised).
    std::function<QCoro::Task<bool>()> silentRefresh;
    // Sends the new order; completes when the service has answered.
    std::function<QCoro::Task<>()> send;
    std::vector<Item> items;
    std::function<QString(const Item &)> idOf;
    QStringList orderedIds;
    std::function<void(std::vector<Item>)> setItems;
    // Optional: the item to show at an index (callers set its sort order there).
    std::function<Item(const Item &, int)> renumber;
    // Optional: the sends of one lane run one after another.
    std::shared_ptr<ReorderLanes> lanes;
    QString lane;
};

// `items` in the order of `orderedIds`: each id at position i gives its item (a later item with the
// same id stands for it), renumbered to i when `renumber` is given; ids without an item are skipped and
// leave a gap in the numbering; the items not named follow in their order, not renumbered.
template <typename Item>
std::vector<Item> reorderedItems(const std::vector<Item> &items, const QStringList &orderedIds,
                                 const std::function<QString(const Item &)> &idOf,
                                 const std::function<Item(const Item &, int)> &renumber = {})
{
    QHash<QString, const Item *> byId;
    for (const Item &item : items)
        byId.insert(idOf(item), &item);
    const QSet<QString> listed(orderedIds.begin(), orderedIds.end());
    std::vector<Item> reordered;
    reordered.reserve(items.size());
    for (int i = 0; i < orderedIds.size(); ++i) {
        const auto found = byId.constFind(orderedIds[i]);
        if (found == byId.constEnd())
            continue;
        reordered.push_back(renumber ? renumber(**found, i) : **found);
    }
    for (const Item &item : items) {
        if (!listed.contains(idOf(item)))
            reordered.push_back(item);
    }
    return reordered;
}

namespace detail {

QCoro::Task<> noReorderStep();
QCoro::Task<> refreshAfterReorder(std::function<QCoro::Task<bool>()> silentRefresh);
QCoro::Task<> sendInLane(std::shared_ptr<ReorderLanes> lanes, QString lane, std::function<QCoro::Task<>()> send);
QCoro::Task<> finishReorder(QCoro::Task<bool> running);
QCoro::Task<bool> sentReorder(std::function<QCoro::Task<>()> send);
QCoro::Task<bool> keptReorder();

} // namespace detail

// Completes when the send and the quiet refetch after it have finished; fails with the send's failure
// after the exact previous list has been put back. Shows no message.
template <typename Item> QCoro::Task<> optimisticReorder(ReorderSteps<Item> steps)
{
    std::vector<Item> reordered = reorderedItems<Item>(steps.items, steps.orderedIds, steps.idOf, steps.renumber);
    std::function<QCoro::Task<>()> send = steps.send;
    if (steps.lanes)
        send = [lanes = steps.lanes, lane = steps.lane, inner = steps.send] {
            return detail::sendInLane(lanes, lane, inner);
        };
    OptimisticCreateSteps<bool> run;
    run.apply = [setItems = steps.setItems, reordered = std::move(reordered)] { setItems(reordered); };
    run.send = [send] { return detail::sentReorder(send); };
    run.commit = [refresh = steps.silentRefresh](bool) {
        return refresh ? detail::refreshAfterReorder(refresh) : detail::noReorderStep();
    };
    run.keepQueued = detail::keptReorder;
    run.rollback = [setItems = steps.setItems, previous = steps.items] { setItems(previous); };
    return detail::finishReorder(runOptimisticCreate<bool>(std::move(run)));
}

// A drop on gap `slot` of a list (gap s lies above item s; gap n below the last): the move (from, to),
// or none when the item is not in the list or the gap touches it.
struct ListMove {
    int from = 0;
    int to = 0;
    bool operator==(const ListMove &) const = default;
};
std::optional<ListMove> dropMoveFor(const QStringList &ids, const QString &draggedId, int slot);
// A copy of `ids` with the item at `from` taken out and put at `to`.
QStringList moveListItem(QStringList ids, const ListMove &move);

} // namespace quellory
