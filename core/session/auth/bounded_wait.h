#pragma once

#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

namespace detail {

// Hands the task's outcome to `done` unless something completed it first (a time limit, a
// cancellation); `Result` is T or std::optional<T>.
template <class T, class Result> QCoro::Task<> settleInto(QCoro::Task<T> task, Completer<Result> done)
{
    std::exception_ptr failure;
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        failure = std::current_exception();
    }
    if (done.isCompleted())
        co_return;
    if (failure)
        done.completeError(failure);
    else
        done.complete(Result(std::move(*value)));
}

template <class T> struct Abandon {
    Completer<T> done;
    void operator()()
    {
        if (!done.isCompleted())
            done.completeError(std::make_exception_ptr(OperationCancelled()));
    }
};

inline QCoro::Task<bool> completedFlag(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

} // namespace detail

// The task's value, or none when it has not finished within `limit`; its failure passes through.
// A late task is not cancelled: it runs on and its result is dropped.
template <class T>
QCoro::Task<std::optional<T>> awaitWithin(Scheduler &scheduler, Duration limit, QCoro::Task<T> task)
{
    Completer<std::optional<T>> done;
    Timer timer = scheduler.singleShot(limit, [done]() mutable {
        if (!done.isCompleted())
            done.complete(std::nullopt);
    });
    detach(detail::settleInto<T, std::optional<T>>(std::move(task), done), QStringLiteral("awaitWithin"));
    const SharedFuture<std::optional<T>> future = done.future();
    std::optional<T> result = co_await future;
    // Inside the timer's own callback when it ran out; only a finished task stops it.
    if (result)
        timer.cancel();
    else
        timer.release();
    co_return result;
}

// True when the task finished within `limit`.
inline QCoro::Task<bool> finishedWithin(Scheduler &scheduler, Duration limit, QCoro::Task<> task)
{
    auto finished = co_await awaitWithin<bool>(scheduler, limit, detail::completedFlag(std::move(task)));
    co_return finished.has_value();
}

// The task's outcome, or OperationCancelled as soon as `cancel` is cancelled. The task runs on by
// itself and a late outcome is dropped, so the waiting frames end at once instead of staying
// suspended on something that may never answer.
template <class T> QCoro::Task<T> awaitUnlessCancelled(QCoro::Task<T> task, CancelToken cancel)
{
    Completer<T> done;
    detach(detail::settleInto<T, T>(std::move(task), done), QStringLiteral("awaitUnlessCancelled"));
    const CancelRegistration registration = cancel.onCancel(detail::Abandon<T>{done});
    const SharedFuture<T> future = done.future();
    T value = co_await future;
    co_return value;
}

} // namespace quellory
