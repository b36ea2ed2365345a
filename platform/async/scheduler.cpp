#include "platform/async/scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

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

struct TimerAwaiter {
    Scheduler &scheduler;
    Duration delay;
    Timer timer{};

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        timer = scheduler.singleShot(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

struct MicrotaskAwaiter {
    Scheduler &scheduler;
    // Resuming through a shared flag lets a destroyed frame (task dropped while waiting) skip it.
    std::shared_ptr<bool> frameAlive = std::make_shared<bool>(true);

    ~MicrotaskAwaiter() { *frameAlive = false; }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        scheduler.microtask([handle, alive = frameAlive] {
            if (*alive)
                handle.resume();
        });
    }
    void await_resume() const noexcept {}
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
    co_await TimerAwaiter{*this, delay};
}

QCoro::Task<> Scheduler::yield()
{
    co_await MicrotaskAwaiter{*this};
}

// --- SystemScheduler -----------------------------------------------------------------------------

SystemScheduler::SystemScheduler(const Clock &clock) : m_clock(clock) {}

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
    auto *timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    timer->setInterval(toTimerMs(delay));
    QPointer<QTimer> guard(timer);
    state->stop = [guard] {
        if (guard)
            guard->deleteLater();
    };
    std::weak_ptr<detail::TimerState> weak = state;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, timer, repeat, callback = std::move(callback)] {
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
        callback();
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
    auto *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(app, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (auto a = alive.lock(); a && *a)
            drainMicrotasks();
    }, Qt::QueuedConnection);
}

void SystemScheduler::drainMicrotasks()
{
    m_drainPosted = false;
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
