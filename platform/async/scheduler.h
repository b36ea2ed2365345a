#pragma once

#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QObject;

namespace quellory {

namespace detail {
struct TimerState {
    bool active = true;
    std::function<void()> stop; // set by the scheduler that owns the timer
};
} // namespace detail

// A handle to a scheduled timer. Move-only; destroying or cancelling it means the callback never
// runs (again). A default-constructed Timer is inactive.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<detail::TimerState> state) : m_state(std::move(state)) {}
    Timer(Timer &&) noexcept = default;
    Timer &operator=(Timer &&other) noexcept;
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    ~Timer() { cancel(); }

    void cancel();
    bool isActive() const { return m_state && m_state->active; }
    // Lets the timer run on its own, with no handle to cancel it.
    void release() { m_state.reset(); }

private:
    std::shared_ptr<detail::TimerState> m_state;
};

// Where timers and microtasks come from. Production code uses SystemScheduler (QTimer and the
// event loop); tests use VirtualScheduler and move time by hand.
class Scheduler {
public:
    using Callback = std::function<void()>;

    virtual ~Scheduler() = default;
    virtual const Clock &clock() const = 0;
    TimePoint now() const { return clock().now(); }

    // Runs `callback` once after `delay`.
    [[nodiscard]] virtual Timer singleShot(Duration delay, Callback callback) = 0;
    // Runs `callback` every `interval` until the timer is cancelled.
    [[nodiscard]] virtual Timer periodic(Duration interval, Callback callback) = 0;
    // Runs `callback` soon, before any timer, in the order microtasks were queued.
    virtual void microtask(Callback callback) = 0;

    // Awaitable pause. Resumes on the scheduler's thread after `delay`.
    QCoro::Task<> sleep(Duration delay);
    // The same pause, ended early by `cancel`: the timer is stopped and OperationCancelled is
    // thrown (at once if the token is already cancelled). Resumes inside CancelSource::cancel().
    QCoro::Task<> sleep(Duration delay, CancelToken cancel);
    // Awaitable hop to the next microtask turn.
    QCoro::Task<> yield();
};

// Timers are QTimers on the calling thread. Microtasks are drained by one queued call per turn,
// and before any timer callback, so a microtask never waits behind a timer.
class SystemScheduler final : public Scheduler {
public:
    explicit SystemScheduler(const Clock &clock = SystemClock::instance());
    ~SystemScheduler() override;

    const Clock &clock() const override { return m_clock; }
    Timer singleShot(Duration delay, Callback callback) override;
    Timer periodic(Duration interval, Callback callback) override;
    void microtask(Callback callback) override;

    // The scheduler of the GUI thread, for code that has no injected one.
    static SystemScheduler &instance();

private:
    Timer start(Duration delay, Callback callback, bool repeat);
    void drainMicrotasks();
    void runTimerCallback(const Callback &callback);

    const Clock &m_clock;
    std::deque<Callback> m_microtasks;
    bool m_drainPosted = false;
    std::unique_ptr<QObject> m_context;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Virtual time for tests. Nothing runs until the test calls runMicrotasks(), advance() or
// runUntilIdle(). Timers that fall due at the same instant run in the order they were started;
// microtasks run before the next timer.
class VirtualScheduler final : public Scheduler {
public:
    explicit VirtualScheduler(TimePoint start = ManualClock::defaultStart()) : m_clock(start) {}

    const Clock &clock() const override { return m_clock; }
    Timer singleShot(Duration delay, Callback callback) override;
    Timer periodic(Duration interval, Callback callback) override;
    void microtask(Callback callback) override;

    // Runs every queued microtask, including those queued while running.
    void runMicrotasks();
    // Moves time forward by `d`, running microtasks and each timer at its due time.
    void advance(Duration d);
    // Runs timers until none is left or `limit` of virtual time has passed.
    void runUntilIdle(Duration limit = std::chrono::hours(24 * 365));
    std::size_t pendingTimers() const;
    std::size_t pendingMicrotasks() const { return m_microtasks.size(); }

private:
    struct Entry {
        std::shared_ptr<detail::TimerState> state;
        Callback callback;
        Duration interval{0};
        bool repeat = false;
    };
    Timer add(Duration delay, Callback callback, bool repeat);
    bool runNextTimerBefore(TimePoint limit);

    ManualClock m_clock;
    std::deque<Callback> m_microtasks;
    std::map<std::pair<TimePoint, std::uint64_t>, Entry> m_timers;
    std::uint64_t m_sequence = 0;
};

} // namespace quellory
