#pragma once

#include <QTimer>

#include <coroutine>
#include <memory>

namespace quellory {

// `co_await NextEventLoopTurn{}` resumes the coroutine from a later turn of the current thread's
// event loop: what is queued meanwhile (a frame, input, other replies) goes first. A coroutine
// destroyed while it waits is not resumed.
class NextEventLoopTurn {
public:
    NextEventLoopTurn() = default;
    NextEventLoopTurn(const NextEventLoopTurn &) = delete;
    NextEventLoopTurn &operator=(const NextEventLoopTurn &) = delete;
    ~NextEventLoopTurn() { *m_waiting = false; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const
    {
        // A timer of its own, not QTimer::singleShot: that one, at no delay, posts an event, which the
        // loop still delivers in the turn that is handing out the posted events.
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [timer, awaiting, waiting = m_waiting] {
            timer->deleteLater();
            if (*waiting)
                awaiting.resume();
        });
        timer->start(0);
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<bool> m_waiting = std::make_shared<bool>(true);
};

} // namespace quellory
