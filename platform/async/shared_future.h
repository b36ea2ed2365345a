#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quellory {

namespace detail {

// One suspended `co_await` on a SharedFuture. It lives in the awaiting coroutine's frame and
// unregisters itself if that frame is destroyed before the result arrives.
struct FutureWaiter {
    std::coroutine_handle<> handle;
};

struct FutureStateBase {
    bool completed = false;
    std::exception_ptr error;
    std::deque<FutureWaiter *> waiters;

    void addWaiter(FutureWaiter *waiter);
    void removeWaiter(FutureWaiter *waiter);
    // Marks the state completed and resumes every waiter, oldest first.
    void finish();
    void fail(std::exception_ptr e);
};

template <typename T> struct FutureState : FutureStateBase {
    std::optional<T> value;
    void succeed(T v)
    {
        value.emplace(std::move(v));
        finish();
    }
};

template <> struct FutureState<void> : FutureStateBase {
    void succeed() { finish(); }
};

// Waits for a future; gives the waiter its own copy of the value unless `GivesValue` is false, when
// it only rethrows the failure.
template <typename T, bool GivesValue = true> class SharedFutureAwaiter : private FutureWaiter {
public:
    explicit SharedFutureAwaiter(std::shared_ptr<FutureState<T>> state) : m_state(std::move(state)) {}
    SharedFutureAwaiter(const SharedFutureAwaiter &) = delete;
    SharedFutureAwaiter &operator=(const SharedFutureAwaiter &) = delete;
    ~SharedFutureAwaiter()
    {
        if (m_registered)
            m_state->removeWaiter(this);
    }

    bool await_ready() const noexcept { return m_state->completed; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        handle = awaiting;
        m_registered = true;
        m_state->addWaiter(this);
    }
    std::conditional_t<GivesValue, T, void> await_resume()
    {
        m_registered = false;
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (GivesValue && !std::is_void_v<T>)
            return *m_state->value;
    }

private:
    std::shared_ptr<FutureState<T>> m_state;
    bool m_registered = false;
};

template <typename T> QCoro::Task<> settleFrom(QCoro::Task<T> task, std::shared_ptr<FutureState<T>> state)
{
    // Settle outside the catch block so resumed waiters do not run inside an exception handler.
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            state->succeed();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error)
            state->succeed(std::move(*value));
    }
    if (error)
        state->fail(error);
}

} // namespace detail

template <typename T> class Completer;

// A result that any number of coroutines can `co_await`: each gets its own copy of the value, or
// the failure rethrown. Waiters resume in the order they started waiting, synchronously when the
// result arrives; awaiting a completed future does not suspend. Copies share one result.
// A default-constructed future is invalid (isValid() is false) and must not be awaited.
template <typename T = void> class SharedFuture {
    static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>,
                  "every awaiter receives a copy of the value");

public:
    using value_type = T;

    SharedFuture() = default;
    // Keeps `task` running to completion even if every SharedFuture copy is dropped.
    explicit SharedFuture(QCoro::Task<T> task) : m_state(std::make_shared<detail::FutureState<T>>())
    {
        detail::settleFrom<T>(std::move(task), m_state);
    }

    template <typename U = T>
    requires(!std::is_void_v<U>) static SharedFuture ready(std::type_identity_t<U> value)
    {
        SharedFuture future(std::make_shared<detail::FutureState<T>>());
        future.m_state->succeed(std::move(value));
        return future;
    }
    static SharedFuture ready() requires std::is_void_v<T>
    {
        SharedFuture future(std::make_shared<detail::FutureState<T>>());
        future.m_state->succeed();
        return future;
    }
    static SharedFuture failed(std::exception_ptr error)
    {
        SharedFuture future(std::make_shared<detail::FutureState<T>>());
        future.m_state->fail(std::move(error));
        return future;
    }

    bool isValid() const { return bool(m_state); }
    bool isReady() const { return m_state && m_state->completed; }
    bool hasError() const { return isReady() && m_state->error; }
    // The failure, or null while pending or after success.
    std::exception_ptr error() const { return m_state ? m_state->error : nullptr; }

    // The value of a completed future; rethrows its failure. Throws std::logic_error while pending.
    template <typename U = T>
    requires(!std::is_void_v<U>) const U &value() const
    {
        checkReady();
        return *m_state->value;
    }
    // Rethrows the failure of a completed void future. Throws std::logic_error while pending.
    void check() const { checkReady(); }

    detail::SharedFutureAwaiter<T> operator co_await() const
    {
        if (!m_state)
            throw std::logic_error("co_await on an invalid SharedFuture");
        return detail::SharedFutureAwaiter<T>(m_state);
    }

    // What `co_await future.settled()` waits on: the outcome without a copy of the value.
    struct Settlement {
        std::shared_ptr<detail::FutureState<T>> state;
        detail::SharedFutureAwaiter<T, false> operator co_await() const
        {
            return detail::SharedFutureAwaiter<T, false>(state);
        }
    };
    // Awaits the outcome without copying the value: nothing once it succeeded, its failure rethrown.
    // value() reads the result afterwards.
    Settlement settled() const
    {
        if (!m_state)
            throw std::logic_error("co_await on an invalid SharedFuture");
        return Settlement{m_state};
    }

    // A task of its own that completes with this future, for APIs that take a QCoro::Task.
    QCoro::Task<T> task() const { return awaitState(*this); }

private:
    friend class Completer<T>;
    explicit SharedFuture(std::shared_ptr<detail::FutureState<T>> state) : m_state(std::move(state)) {}

    void checkReady() const
    {
        if (!isReady())
            throw std::logic_error("SharedFuture is not ready");
        if (m_state->error)
            std::rethrow_exception(m_state->error);
    }

    static QCoro::Task<T> awaitState(SharedFuture future) { co_return co_await future; }

    std::shared_ptr<detail::FutureState<T>> m_state;
};

// The producing side of a SharedFuture. Copies share one result, so a completer can be captured by
// callbacks. Completing twice is a programming error and throws std::logic_error (a silent second
// result would hide the bug). Waiters resume synchronously inside complete()/completeError().
template <typename T = void> class Completer {
public:
    Completer() : m_state(std::make_shared<detail::FutureState<T>>()) {}

    template <typename U = T>
    requires(!std::is_void_v<U>) void complete(std::type_identity_t<U> value)
    {
        auto state = settling();
        state->succeed(std::move(value));
    }
    void complete() requires std::is_void_v<T>
    {
        auto state = settling();
        state->succeed();
    }
    void completeError(std::exception_ptr error)
    {
        if (!error)
            throw std::invalid_argument("Completer::completeError needs an exception");
        auto state = settling();
        state->fail(std::move(error));
    }

    bool isCompleted() const { return m_state->completed; }
    SharedFuture<T> future() const { return SharedFuture<T>(m_state); }

private:
    // Returns a local reference so the state outlives waiters that drop this completer on resume.
    std::shared_ptr<detail::FutureState<T>> settling() const
    {
        if (m_state->completed)
            throw std::logic_error("Completer completed twice");
        return m_state;
    }

    std::shared_ptr<detail::FutureState<T>> m_state;
};

} // namespace quellory
