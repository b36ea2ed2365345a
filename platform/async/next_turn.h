#pragma once

#include <coroutine>
#include <memory>

namespace quellory {

namespace detail {
// Resumes `awaiting` from a later turn of the current thread's event loop, unless `waiting` is false
// by then.
void resumeInALaterTurn(std::coroutine_handle<> awaiting, std::shared_ptr<bool> waiting);
} // namespace detail

// `co_await NextEventLoopTurn{}` resumes the coroutine from a later turn of the current thread's
// event loop: what is queued meanwhile (a frame, input, other replies) goes first. Coroutines that
// wait go on one a turn, in the order they began to wait. A coroutine destroyed while it waits is
// not resumed.
class NextEventLoopTurn {
public:
    NextEventLoopTurn() = default;
    NextEventLoopTurn(const NextEventLoopTurn &) = delete;
    NextEventLoopTurn &operator=(const NextEventLoopTurn &) = delete;
    ~NextEventLoopTurn() { *m_waiting = false; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const
    {
        detail::resumeInALaterTurn(awaiting, m_waiting);
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<bool> m_waiting = std::make_shared<bool>(true);
};

} // namespace quellory
