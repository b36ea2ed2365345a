#include "platform/async/scheduler.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <limits>
#include <tuple>

namespace quellory {

Timer &Timer::operator=(Timer &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void Timer::cancel()
{
    if (!m_state)
        return;
    auto state = std::move(m_state);
    if (state->active) {
        state->active = false;
        if (state->stop)
            std::exchange(state->stop, {})();
    }
}

namespace {

// A sleep that a CancelToken can end early (a default token never does). Whichever wake-up comes
// first disarms the other before resuming; the awaiter lives in the suspended frame and owns both
// the timer and the registration, so destroying the frame disarms them too.
class SleepAwaiter {
public:
    SleepAwaiter(Scheduler &scheduler, Duration delay, CancelToken cancel)
        : m_scheduler(scheduler), m_delay(delay), m_cancel(std::move(cancel))
    {
    }
    SleepAwaiter(const SleepAwaiter &) = delete;
    SleepAwaiter &operator=(const SleepAwaiter &) = delete;

    bool await_ready() const noexcept { return m_cancel.isCancelled(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer = m_scheduler.singleShot(m_delay, [this, handle] {
            m_registration.reset();
            handle.resume();
        });
        m_registration = m_cancel.onCancel([this, handle] {
            m_timer.cancel();
            handle.resume();
        });
    }
    void await_resume() const { m_cancel.throwIfCancelled(); }

private:
    Scheduler &m_scheduler;
    Duration m_delay;
    CancelToken m_cancel;
    Timer m_timer;
    CancelRegistration m_registration;
};

class MicrotaskAwaiter {
public:
    explicit MicrotaskAwaiter(Scheduler &scheduler) : m_scheduler(scheduler) {}
    MicrotaskAwaiter(const MicrotaskAwaiter &) = delete;
    MicrotaskAwaiter &operator=(const MicrotaskAwaiter &) = delete;
    ~MicrotaskAwaiter() { *m_frameAlive = false; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Resuming through a shared flag lets a destroyed frame skip the resumption.
        m_scheduler.microtask([handle, alive = m_frameAlive] {
            if (*alive)
                handle.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    Scheduler &m_scheduler;
    std::shared_ptr<bool> m_frameAlive = std::make_shared<bool>(true);
};

// QCoro's promise copies a bare awaiter it is handed (g++ 12), which would break the awaiters
// above that hand out `this`. Going through operator co_await builds the awaiter in place.
// (A brace-initialised aggregate awaited directly is also unsafe with g++ 12: it is destroyed twice.)
template<typename Awaiter, typename... Args>
class InPlace {
public:
    explicit InPlace(Args... args) : m_args(std::forward<Args>(args)...) {}
    Awaiter operator co_await() const
    {
        return std::make_from_tuple<Awaiter>(m_args);
    }

private:
    std::tuple<Args...> m_args;
};

int toTimerMs(Duration d)
{
    if (d.count() <= 0)
        return 0;
    const auto ms = (d.count() + 999) / 1000;
    return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(ms);
}

} // namespace

QCoro::Task<> Scheduler::sleep(Duration delay)
{
    co_await InPlace<SleepAwaiter, Scheduler &, Duration, CancelToken>(*this, delay, CancelToken());
}

QCoro::Task<> Scheduler::sleep(Duration delay, CancelToken cancel)
{
    co_await InPlace<SleepAwaiter, Scheduler &, Duration, CancelToken>(*this, delay, std::move(cancel));
}

QCoro::Task<> Scheduler::yield()
{
    co_await InPlace<MicrotaskAwaiter, Scheduler &>(*this);
}

// --- SystemScheduler -----------------------------------------------------------------------------

SystemScheduler::SystemScheduler(const Clock &clock) : m_clock(clock), m_context(std::make_unique<QObject>())
{
}

SystemScheduler::~SystemScheduler()
{
    *m_alive = false;
}

SystemScheduler &SystemScheduler::instance()
{
    static SystemScheduler scheduler;
    return scheduler;
}

Timer SystemScheduler::singleShot(Duration delay, Callback callback)
{
    return start(delay, std::move(callback), false);
}

Timer SystemScheduler::periodic(Duration interval, Callback callback)
{
    return start(interval, std::move(callback), true);
}

Timer SystemScheduler::start(Duration delay, Callback callback, bool repeat)
{
    auto state = std::make_shared<detail::TimerState>();
    // Owned by the scheduler's context on its own thread: a timer cancelled or still pending when
    // the event loop stops (a window closing with a request in flight) goes with the scheduler
    // instead of outliving it.
    auto *timer = new QTimer(m_context->thread() == QThread::currentThread() ? m_context.get() : nullptr);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    timer->setInterval(toTimerMs(delay));
    QPointer<QTimer> guard(timer);
    state->stop = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    std::weak_ptr<detail::TimerState> weak = state;
    std::weak_ptr<bool> schedulerAlive = m_alive;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [this, schedulerAlive, weak, timer, repeat, callback = std::move(callback)] {
                         if (schedulerAlive.expired()) {
                             timer->stop();
                             timer->deleteLater();
                             return;
                         }
                         // Microtasks queued before this timer fired come first, as on the virtual
                         // scheduler; one of them may cancel it (its owner taken down), so whether
                         // it still runs is asked only after them.
                         drainMicrotasks();
                         auto s = weak.lock();
                         if (!s || !s->active) {
                             timer->stop();
                             timer->deleteLater();
                             return;
                         }
                         if (!repeat) {
                             s->active = false;
                             s->stop = {};
                             timer->deleteLater();
                         }
                         runTimerCallback(callback);
                     });
    timer->start();
    return Timer(std::move(state));
}

void SystemScheduler::microtask(Callback callback)
{
    m_microtasks.push_back(std::move(callback));
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    // Posted to our own context object: the drain runs on this scheduler's thread, and is dropped
    // with the scheduler.
    QMetaObject::invokeMethod(m_context.get(), [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (auto a = alive.lock(); a && *a) {
            m_drainPosted = false;
            drainMicrotasks();
        }
    }, Qt::QueuedConnection);
}

void SystemScheduler::runTimerCallback(const Callback &callback)
{
    // Run a copy: a callback that spins a nested event loop may see its QTimer deleted there.
    const Callback run = callback;
    run();
}

void SystemScheduler::drainMicrotasks()
{
    while (!m_microtasks.empty()) {
        auto next = std::move(m_microtasks.front());
        m_microtasks.pop_front();
        next();
    }
}

// --- VirtualScheduler ----------------------------------------------------------------------------

Timer VirtualScheduler::singleShot(Duration delay, Callback callback)
{
    return add(delay, std::move(callback), false);
}

Timer VirtualScheduler::periodic(Duration interval, Callback callback)
{
    return add(interval, std::move(callback), true);
}

Timer VirtualScheduler::add(Duration delay, Callback callback, bool repeat)
{
    auto state = std::make_shared<detail::TimerState>();
    const auto due = m_clock.now() + std::max(delay, Duration(0));
    const auto key = std::make_pair(due, m_sequence++);
    m_timers.emplace(key, Entry{state, std::move(callback), std::max(delay, Duration(0)), repeat});
    return Timer(std::move(state));
}

void VirtualScheduler::microtask(Callback callback)
{
    m_microtasks.push_back(std::move(callback));
}

void VirtualScheduler::runMicrotasks()
{
    while (!m_microtasks.empty()) {
        auto next = std::move(m_microtasks.front());
        m_microtasks.pop_front();
        next();
    }
}

bool VirtualScheduler::runNextTimerBefore(TimePoint limit)
{
    while (!m_timers.empty()) {
        auto it = m_timers.begin();
        if (!it->second.state->active) {
            m_timers.erase(it);
            continue;
        }
        if (it->first.first > limit)
            return false;
        m_clock.set(std::max(m_clock.now(), it->first.first));
        Entry entry = std::move(it->second);
        m_timers.erase(it);
        if (entry.repeat) {
            // A zero interval would spin forever inside one advance(); step by at least 1 µs.
            const auto step = std::max(entry.interval, Duration(1));
            m_timers.emplace(std::make_pair(m_clock.now() + step, m_sequence++),
                             Entry{entry.state, entry.callback, entry.interval, true});
        } else {
            entry.state->active = false;
        }
        entry.callback();
        runMicrotasks();
        return true;
    }
    return false;
}

void VirtualScheduler::advance(Duration d)
{
    const auto target = m_clock.now() + d;
    runMicrotasks();
    while (runNextTimerBefore(target)) {
    }
    m_clock.set(target);
    runMicrotasks();
}

void VirtualScheduler::runUntilIdle(Duration limit)
{
    const auto target = m_clock.now() + limit;
    runMicrotasks();
    while (runNextTimerBefore(target)) {
    }
    runMicrotasks();
}

std::size_t VirtualScheduler::pendingTimers() const
{
    std::size_t n = 0;
    for (const auto &[key, entry] : m_timers)
        n += entry.state->active ? 1 : 0;
    return n;
}

} // namespace quellory
