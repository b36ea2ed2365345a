#pragma once

#include "platform/providers/provider_container.h"

#include <functional>
#include <memory>
#include <utility>

namespace quellory {

// Work a listener of several providers does once for the changes of one turn, however many of its
// providers they reach and however many calls made them: each request() asks for it, and it runs
// once, after the current call stack (a scheduler microtask, so before the next frame). Requests
// after the owner went run nothing.
class OnceAfterChanges {
public:
    OnceAfterChanges(ProviderContainer &container, std::function<void()> work)
        : m_scheduler(container.scheduler()), m_state(std::make_shared<State>(State{std::move(work)}))
    {
    }
    OnceAfterChanges(const OnceAfterChanges &) = delete;
    OnceAfterChanges &operator=(const OnceAfterChanges &) = delete;

    void request()
    {
        if (std::exchange(m_state->due, true))
            return;
        m_scheduler.microtask([weak = std::weak_ptr<State>(m_state)] {
            if (const auto state = weak.lock())
                runDue(*state);
        });
    }
    // Does the requested work now, if any is due: a change the owner made itself shows before the
    // owner's call returns.
    void flush() { runDue(*m_state); }

private:
    struct State {
        std::function<void()> work;
        bool due = false;
    };
    static void runDue(State &state)
    {
        if (std::exchange(state.due, false))
            state.work();
    }
    Scheduler &m_scheduler;
    std::shared_ptr<State> m_state;
};

} // namespace quellory
