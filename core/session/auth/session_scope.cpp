#include "core/session/auth/session_scope.h"

#include "platform/async/scheduler.h"

#include <utility>

namespace quellory {

void SessionScope::callRestart(std::optional<QString> notice) const
{
    if (restart)
        restart(std::move(notice));
}

struct SessionScopeHost::State {
    Scheduler *scheduler = nullptr;
    std::function<void()> rebuild;
    int generation = 0;
    std::optional<QString> notice;
    bool noticeTaken = false;
    bool shown = true;
    bool rebuildQueued = false;
};

SessionScopeHost::SessionScopeHost(Scheduler &scheduler, std::function<void()> rebuild)
    : m_state(std::make_shared<State>())
{
    m_state->scheduler = &scheduler;
    m_state->rebuild = std::move(rebuild);
}

SessionScopeHost::~SessionScopeHost()
{
    m_state->shown = false;
}

SessionScope SessionScopeHost::currentScope() const
{
    SessionScope scope;
    scope.isInitial = m_state->generation == 0;
    scope.notice = m_state->notice;
    scope.restart = [weak = std::weak_ptr<State>(m_state)](std::optional<QString> notice) {
        if (auto state = weak.lock())
            restart(state, std::move(notice));
    };
    return scope;
}

int SessionScopeHost::generation() const
{
    return m_state->generation;
}

std::optional<QString> SessionScopeHost::takeNotice()
{
    if (m_state->noticeTaken)
        return std::nullopt;
    m_state->noticeTaken = true;
    return m_state->notice;
}

void SessionScopeHost::hide()
{
    m_state->shown = false;
}

void SessionScopeHost::restart(const std::shared_ptr<State> &state, std::optional<QString> notice)
{
    if (!state->shown)
        return;
    ++state->generation;
    state->notice = std::move(notice);
    state->noticeTaken = false;
    // Several restarts before the rebuild still make one new container.
    if (std::exchange(state->rebuildQueued, true))
        return;
    state->scheduler->microtask([weak = std::weak_ptr<State>(state)] {
        const auto alive = weak.lock();
        if (!alive)
            return;
        alive->rebuildQueued = false;
        if (alive->shown && alive->rebuild)
            alive->rebuild();
    });
}

} // namespace quellory
