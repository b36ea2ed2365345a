/*
 * Keeps optimistic changes that share a key in order and repairs the visible state when one fails.
 * Entering a lane applies the change and chains its ticket behind the lane's previous tail; the
 * runner templates wait for that predecessor, send, and end with finish, which lets the next
 * ticket go. Keyed lanes live in one process-wide map until their last ticket leaves. The map and
 * the lanes are used without a lock, so calls have to come from one thread.
 */
#include "core/sync/outbox/optimistic_runners.h"

#include "platform/log/log.h"

#include <algorithm>
#include <map>

namespace quellory {

namespace {

std::map<QString, std::shared_ptr<OptimisticLane>> &lanes()
{
    static std::map<QString, std::shared_ptr<OptimisticLane>> map;
    return map;
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &failure) {
        return failure.toString();
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void removeLaneIfEmpty(const std::optional<QString> &key, const std::shared_ptr<OptimisticLane> &lane)
{
    if (!key || !lane->tickets.empty())
        return;
    // The pointer comparison keeps a holder of an older lane from erasing a newer one opened under
    // the same key.
    const auto found = lanes().find(*key);
    if (found != lanes().end() && found->second == lane)
        lanes().erase(found);
}

} // namespace

OptimisticFailure classifyOptimisticFailure(const std::exception_ptr &error)
{
    // Tested first, so an error that counts as queued offline is never treated as a conflict or
    // rolled back.
    if (ApiError::isOfflineQueued(error))
        return OptimisticFailure::OfflineQueued;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &failure) {
        // Ranks above the status code: a 409 whose response is unreadable becomes Unreadable, not
        // Conflict.
        if (failure.isUnreadableResponse)
            return OptimisticFailure::Unreadable;
        if (failure.statusCode == 409)
            return OptimisticFailure::Conflict;
    } catch (...) {
    }
    return OptimisticFailure::Other;
}

bool hasOptimisticLane(const QString &key)
{
    return lanes().contains(key);
}

namespace optimistic {

std::pair<std::shared_ptr<OptimisticLane>, std::shared_ptr<OptimisticTicket>>
enterLane(const std::optional<QString> &key, std::function<void()> apply, std::function<void()> rollback)
{
    std::shared_ptr<OptimisticLane> lane;
    if (key) {
        auto &slot = lanes()[*key];
        if (!slot)
            slot = std::make_shared<OptimisticLane>();
        lane = slot;
    } else {
        lane = std::make_shared<OptimisticLane>();
    }
    // Runs before a ticket exists, so a throwing apply leaves no ticket to undo, only a possibly
    // empty lane.
    try {
        apply();
    } catch (...) {
        removeLaneIfEmpty(key, lane);
        throw;
    }
    auto ticket = std::make_shared<OptimisticTicket>();
    ticket->apply = std::move(apply);
    ticket->rollback = std::move(rollback);
    // Read the old tail before replacing it. The first ticket gets the ready future and sends at
    // once; the second gets the first one's done.
    ticket->predecessor = lane->tail;
    lane->tail = ticket->done.future();
    lane->tickets.push_back(ticket);
    return {lane, ticket};
}

bool isLast(const OptimisticLane &lane, const OptimisticTicket &ticket)
{
    return !lane.tickets.empty() && lane.tickets.back().get() == &ticket;
}

void logCallbackFailure(const std::exception_ptr &error)
{
    logLine(QStringLiteral("[runOptimisticUpdate] Optimistic callback failed: ") + errorText(error));
}

void guarded(const std::function<void()> &callback)
{
    try {
        if (callback)
            callback();
    } catch (...) {
        logCallbackFailure(std::current_exception());
    }
}

void reapplyOthers(const OptimisticLane &lane, const OptimisticTicket &ticket)
{
    // Iterates over a copy because a callback may enter or finish a change and so alter the lane's
    // vector.
    const auto tickets = lane.tickets;
    for (const auto &other : tickets) {
        if (other.get() != &ticket)
            guarded(other->apply);
    }
}

static void rollBackOthers(const OptimisticLane &lane, const OptimisticTicket &ticket)
{
    const auto tickets = lane.tickets;
    // Newest first, so each rollback meets the state its own apply left behind.
    for (auto other = tickets.rbegin(); other != tickets.rend(); ++other) {
        if (other->get() != &ticket)
            guarded((*other)->rollback);
    }
}

QCoro::Task<> runHeldAdoption(std::function<QCoro::Task<>()> adoption)
{
    std::exception_ptr failure;
    try {
        co_await adoption();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[runOptimisticUpdate] Held adoption failed: ") + errorText(failure));
}

QCoro::Task<> revert(std::shared_ptr<OptimisticLane> lane, std::shared_ptr<OptimisticTicket> ticket)
{
    // With A failing while B and C wait, the order is undo C, B, A, then apply B, C.
    rollBackOthers(*lane, *ticket);
    guarded(ticket->rollback);
    reapplyOthers(*lane, *ticket);
    // While later changes wait, the held answer stays in the lane for one of them to settle.
    if (!isLast(*lane, *ticket) || !lane->heldAdoption)
        co_return;
    // Emptied before the await, so the adoption cannot be started twice while this coroutine is
    // suspended.
    auto adoption = std::exchange(lane->heldAdoption, nullptr);
    co_await runHeldAdoption(std::move(adoption));
    // Changes that entered during the await may have been overwritten by the adoption, so they go
    // back on.
    reapplyOthers(*lane, *ticket);
}

void undoOthers(OptimisticLane &lane, const OptimisticTicket &ticket)
{
    lane.heldAdoption = nullptr;
    rollBackOthers(lane, ticket);
}

void dropOthers(OptimisticLane &lane, const OptimisticTicket &ticket)
{
    // Dropped tickets stay in the lane; when its turn comes, each returns without sending and is
    // removed by finish.
    for (const auto &other : lane.tickets) {
        if (other.get() != &ticket)
            other->dropped = true;
    }
}

void finish(const std::optional<QString> &key, std::shared_ptr<OptimisticLane> lane,
            std::shared_ptr<OptimisticTicket> ticket)
{
    // The ticket leaves the lane before done completes, so a resumed successor no longer counts it
    // among the others.
    auto &tickets = lane->tickets;
    tickets.erase(std::remove(tickets.begin(), tickets.end(), ticket), tickets.end());
    removeLaneIfEmpty(key, lane);
    // The next change of the lane may send now.
    ticket->done.complete();
}

void logConflictRefetchFailed(const std::exception_ptr &error)
{
    logLine(QStringLiteral("[runOptimisticUpdate] Conflict refetch failed: ") + errorText(error));
}

} // namespace optimistic

} // namespace quellory
