#pragma once

#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace quellory {

namespace detail {
template <class T> struct FutureWait {
    std::optional<T> value;
    std::exception_ptr error;
    bool settled = false;
    bool frameAlive = true;
    std::coroutine_handle<> waiting;

    // Settles on the first state that is not loading.
    void offer(const AsyncValue<T> &state)
    {
        if (settled || state.isLoading())
            return;
        settled = true;
        if (state.hasError())
            error = state.error();
        else
            value = state.value();
        if (waiting)
            std::exchange(waiting, {}).resume();
    }
};
} // namespace detail

// The next settled value of an async provider (its data, or its error rethrown), as an awaitable.
// Resolves at once when the provider already holds data or an error and is not loading. Keeps the
// provider alive while any copy exists; if the provider is disposed meanwhile (container disposed
// or reset), it fails with ProviderDisposedError on the next microtask.
template <class T> class ProviderFuture {
public:
    ProviderFuture(std::shared_ptr<detail::FutureWait<T>> wait,
                   ProviderSubscription<AsyncValue<T>> subscription)
        : m_shared(std::make_shared<Shared>(std::move(wait), std::move(subscription)))
    {
    }

    bool isReady() const { return m_shared->wait->settled; }

    bool await_ready() const noexcept { return m_shared->wait->settled; }
    void await_suspend(std::coroutine_handle<> handle) { m_shared->wait->waiting = handle; }
    T await_resume() const
    {
        const auto &wait = *m_shared->wait;
        if (wait.error)
            std::rethrow_exception(wait.error);
        return *wait.value;
    }

private:
    struct Shared {
        Shared(std::shared_ptr<detail::FutureWait<T>> w, ProviderSubscription<AsyncValue<T>> s)
            : wait(std::move(w)), subscription(std::move(s))
        {
        }
        // The awaiting frame is gone with the last copy: never resume it.
        ~Shared() { wait->frameAlive = false; }
        std::shared_ptr<detail::FutureWait<T>> wait;
        ProviderSubscription<AsyncValue<T>> subscription;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace quellory
