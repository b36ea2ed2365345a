/*
 * Sends reorders through one queue per lane and turns a drop position into a list move.
 * dropMoveFor works out the move and moveListItem carries it out on the ids, while sendInLane
 * passes a send to its lane's queue. The small coroutines in detail adapt tasks to the result
 * types that callers await.
 */
#include "features/organisation/public/optimistic_reorder.h"

#include "core/store/serial_task_queue.h"

#include <algorithm>

namespace quellory {

ReorderLanes::ReorderLanes() = default;
ReorderLanes::~ReorderLanes() = default;

QCoro::Task<> ReorderLanes::run(const QString &lane, std::function<QCoro::Task<>()> send)
{
    // operator[] adds an empty pointer for a new lane; the queue made then also serves that lane's
    // later sends.
    auto &queue = m_lanes[lane];
    if (!queue)
        queue = std::make_shared<SerialTaskQueue>(QStringLiteral("Reorder ") + lane);
    return queue->run(std::move(send));
}

const Provider<std::shared_ptr<ReorderLanes>> reorderLanesProvider(
    QStringLiteral("reorderLanesProvider"), [](Ref &) { return std::make_shared<ReorderLanes>(); },
    KeepAlive::yes);

namespace detail {

QCoro::Task<> noReorderStep()
{
    co_return;
}

QCoro::Task<> refreshAfterReorder(std::function<QCoro::Task<bool>()> silentRefresh)
{
    QCoro::Task<bool> refreshing = silentRefresh();
    co_await std::move(refreshing);
}

QCoro::Task<> sendInLane(std::shared_ptr<ReorderLanes> lanes, QString lane, std::function<QCoro::Task<>()> send)
{
    // The queue is kept alive by the lanes object, held here until the send has run.
    QCoro::Task<> running = lanes->run(lane, std::move(send));
    co_await std::move(running);
}

QCoro::Task<bool> sentReorder(std::function<QCoro::Task<>()> send)
{
    QCoro::Task<> sending = send();
    co_await std::move(sending);
    co_return true;
}

QCoro::Task<bool> keptReorder()
{
    co_return true;
}

QCoro::Task<> finishReorder(QCoro::Task<bool> running)
{
    co_await std::move(running);
}

} // namespace detail

std::optional<ListMove> dropMoveFor(const QStringList &ids, const QString &draggedId, int slot)
{
    const int from = int(ids.indexOf(draggedId));
    if (from < 0 || slot == from || slot == from + 1)
        return std::nullopt;
    // Slots are counted with the dragged item still in the list, so taking it out shifts later
    // slots down by one: in A B C D, B dropped at slot 3 gives {1, 2}, which makes A C B D.
    return ListMove{from, from < slot ? slot - 1 : slot};
}

QStringList moveListItem(QStringList ids, const ListMove &move)
{
    if (move.from < 0 || move.from >= ids.size())
        return ids;
    const QString item = ids.takeAt(move.from);
    ids.insert(std::clamp(move.to, 0, int(ids.size())), item);
    return ids;
}

} // namespace quellory
