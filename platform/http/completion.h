#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace quellory::detail {

// A one-shot result with a single awaiter: the producer resolves or rejects it once, the awaiting
// coroutine resumes on the producer's stack. Copies share the result.
template <typename T> class Completion {
public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool isDone() const { return m_state->done; }

    void resolve(T value)
    {
        if (m_state->done)
            return;
        m_state->value = std::move(value);
        finish();
    }

    void reject(std::exception_ptr error)
    {
        if (m_state->done)
            return;
        m_state->error = std::move(error);
        finish();
    }

    auto operator co_await() const { return Awaiter{m_state}; }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };

    struct Awaiter {
        std::shared_ptr<State> state;

        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        Awaiter(const Awaiter &) = delete;
        Awaiter &operator=(const Awaiter &) = delete;
        // A frame destroyed while waiting must not be resumed later.
        ~Awaiter() { state->waiter = {}; }

        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
        T await_resume()
        {
            state->waiter = {};
            if (state->error)
                std::rethrow_exception(state->error);
            return std::move(*state->value);
        }
    };

    void finish()
    {
        m_state->done = true;
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace quellory::detail
