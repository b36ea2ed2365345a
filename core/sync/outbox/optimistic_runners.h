#pragma once

// The two runners every optimistic mutation goes through: the change shows at once, is sent, and is
// kept, committed, adopted from the service or rolled back depending on the answer. Changes that share
// an operation key are sent one after another in the order they were applied.

#include "core/api/api_error.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

template <typename T> struct OptimisticCreateSteps {
    std::function<void()> apply;
    std::function<QCoro::Task<>(T)> commit;
    std::function<QCoro::Task<T>()> send;
    std::function<QCoro::Task<T>()> keepQueued;
    std::function<void()> rollback;
    std::function<QCoro::Task<T>()> onUnreadable; // optional
};

// `Copy` is the service's current copy of the item, which a version conflict adopts.
template <typename T, typename Copy = T> struct OptimisticUpdateSteps {
    std::function<QCoro::Task<>(Copy)> adopt;
    std::function<void()> apply;
    std::function<QCoro::Task<>(T)> commit;
    std::function<QCoro::Task<T>()> send;
    std::function<QCoro::Task<std::optional<T>>()> keepQueued;
    std::function<QCoro::Task<Copy>()> refetch;
    std::function<void()> rollback;
    std::function<QCoro::Task<std::optional<T>>()> onUnreadable; // optional
    std::function<std::optional<bool>()> shouldSend;             // optional
    std::optional<QString> operationKey;
};

// How a failed send is treated.
enum class OptimisticFailure { OfflineQueued, Unreadable, Conflict, Other };
OptimisticFailure classifyOptimisticFailure(const std::exception_ptr &error);

struct OptimisticTicket {
    std::function<void()> apply;
    std::function<void()> rollback;
    SharedFuture<> predecessor;
    Completer<> done;
    bool dropped = false;
};

struct OptimisticLane {
    std::vector<std::shared_ptr<OptimisticTicket>> tickets;
    SharedFuture<> tail = SharedFuture<>::ready();
    // Stores a service answer later, once no later change would be overwritten by it.
    std::function<QCoro::Task<>()> heldAdoption;
};

namespace optimistic {

// Runs apply and appends a ticket to the lane of `key` (a private lane without one). A failing apply
// is passed on and leaves no empty lane behind.
std::pair<std::shared_ptr<OptimisticLane>, std::shared_ptr<OptimisticTicket>>
enterLane(const std::optional<QString> &key, std::function<void()> apply, std::function<void()> rollback);
bool isLast(const OptimisticLane &lane, const OptimisticTicket &ticket);
// Runs the apply of every other ticket, oldest first; failures are logged.
void reapplyOthers(const OptimisticLane &lane, const OptimisticTicket &ticket);
// Peels later changes off, rolls this one back, puts the others back on and runs a held adoption.
QCoro::Task<> revert(std::shared_ptr<OptimisticLane> lane, std::shared_ptr<OptimisticTicket> ticket);
// After a conflict: the held adoption is discarded and the other changes are rolled back, newest first;
// once the fix ran the waiting changes are dropped.
void undoOthers(OptimisticLane &lane, const OptimisticTicket &ticket);
void dropOthers(OptimisticLane &lane, const OptimisticTicket &ticket);
// Runs an apply or rollback; a failure is logged and goes no further.
void guarded(const std::function<void()> &callback);
void logCallbackFailure(const std::exception_ptr &error);
void finish(const std::optional<QString> &key, std::shared_ptr<OptimisticLane> lane,
            std::shared_ptr<OptimisticTicket> ticket);
void logConflictRefetchFailed(const std::exception_ptr &error);
// Runs a held adoption when there is one, logging its failure.
QCoro::Task<> runHeldAdoption(std::function<QCoro::Task<>()> adoption);

} // namespace optimistic

// Whether a lane for `key` is open now.
bool hasOptimisticLane(const QString &key);

template <typename T> QCoro::Task<T> runOptimisticCreate(OptimisticCreateSteps<T> steps)
{
    steps.apply();
    std::exception_ptr failure;
    try {
        T answer = co_await steps.send();
        co_await steps.commit(answer);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    const OptimisticFailure kind = classifyOptimisticFailure(failure);
    if (kind == OptimisticFailure::OfflineQueued) {
        T kept = co_await steps.keepQueued();
        co_return kept;
    }
    if (kind == OptimisticFailure::Unreadable && steps.onUnreadable) {
        T kept = co_await steps.onUnreadable();
        co_return kept;
    }
    steps.rollback();
    std::rethrow_exception(failure);
}

namespace optimistic {

template <typename T, typename Copy>
QCoro::Task<std::optional<T>> sendTicket(OptimisticUpdateSteps<T, Copy> steps, std::shared_ptr<OptimisticLane> lane,
                                         std::shared_ptr<OptimisticTicket> ticket)
{
    if (ticket->dropped)
        co_return std::nullopt;
    if (steps.shouldSend && steps.shouldSend() == std::optional<bool>(false)) {
        co_await revert(lane, ticket);
        co_return std::nullopt;
    }
    std::exception_ptr failure;
    try {
        T answer = co_await steps.send();
        if (isLast(*lane, *ticket)) {
            lane->heldAdoption = nullptr;
            co_await steps.commit(answer);
            reapplyOthers(*lane, *ticket);
        } else {
            // Storing the answer now would overwrite the later optimistic changes.
            auto commit = steps.commit;
            lane->heldAdoption = [commit, answer] { return commit(answer); };
        }
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    const OptimisticFailure kind = classifyOptimisticFailure(failure);
    if (kind == OptimisticFailure::OfflineQueued || (kind == OptimisticFailure::Unreadable && steps.onUnreadable)) {
        if (isLast(*lane, *ticket))
            lane->heldAdoption = nullptr;
        auto keep = kind == OptimisticFailure::OfflineQueued ? steps.keepQueued : steps.onUnreadable;
        std::optional<T> kept = co_await keep();
        co_return kept;
    }
    if (kind != OptimisticFailure::Conflict) {
        co_await revert(lane, ticket);
        std::rethrow_exception(failure);
    }
    std::optional<Copy> current;
    try {
        current = co_await steps.refetch();
    } catch (...) {
        logConflictRefetchFailed(std::current_exception());
    }
    undoOthers(*lane, *ticket);
    if (current) {
        std::exception_ptr adoptFailure;
        try {
            co_await steps.adopt(std::move(*current));
        } catch (...) {
            adoptFailure = std::current_exception();
        }
        if (adoptFailure)
            logCallbackFailure(adoptFailure);
    } else {
        guarded(ticket->rollback);
    }
    dropOthers(*lane, *ticket);
    std::rethrow_exception(failure);
}

template <typename T, typename Copy>
QCoro::Task<std::optional<T>> runTicket(OptimisticUpdateSteps<T, Copy> steps, std::shared_ptr<OptimisticLane> lane,
                                        std::shared_ptr<OptimisticTicket> ticket)
{
    co_await ticket->predecessor.task();
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        result = co_await sendTicket<T, Copy>(steps, lane, ticket);
    } catch (...) {
        failure = std::current_exception();
    }
    finish(steps.operationKey, lane, ticket);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

} // namespace optimistic

template <typename T, typename Copy = T>
QCoro::Task<std::optional<T>> runOptimisticUpdate(OptimisticUpdateSteps<T, Copy> steps)
{
    auto [lane, ticket] = optimistic::enterLane(steps.operationKey, steps.apply, steps.rollback);
    std::optional<T> result = co_await optimistic::runTicket<T, Copy>(std::move(steps), lane, ticket);
    co_return result;
}

} // namespace quellory
