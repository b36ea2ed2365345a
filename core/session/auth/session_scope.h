#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class Scheduler;

// The state container a window's providers live in. A sign-out ends with a restart: the container
// is rebuilt whole, so nothing of the ended session survives in memory.
struct SessionScope {
    using Restart = std::function<void(std::optional<QString> notice)>;

    // True only for the first container of the window's life; only that one restores the stored session.
    bool isInitial = true;
    // The sentence handed to the restart that created this scope.
    std::optional<QString> notice;
    // Empty for a scope that cannot be restarted (secondary windows, no root view).
    Restart restart;

    bool canRestart() const { return bool(restart); }
    // Does nothing for a scope without a restart.
    void callRestart(std::optional<QString> notice) const;
};

// The root view's side of the scope: the generation, the notice, and the rebuild of the container.
// The rebuild runs in a microtask, so the sign-out that asked for it finishes its step first.
class SessionScopeHost {
public:
    // `rebuild` replaces the container (for example ProviderContainer::reset).
    SessionScopeHost(Scheduler &scheduler, std::function<void()> rebuild);
    ~SessionScopeHost();
    SessionScopeHost(const SessionScopeHost &) = delete;
    SessionScopeHost &operator=(const SessionScopeHost &) = delete;

    // The scope of the current generation, with a restart that reaches this host while it lives.
    SessionScope currentScope() const;
    int generation() const;
    // The current scope's notice the first time it is asked for; the root view shows it once.
    std::optional<QString> takeNotice();
    // The root view is no longer shown: restarts do nothing from now on.
    void hide();

private:
    struct State;
    static void restart(const std::shared_ptr<State> &state, std::optional<QString> notice);

    std::shared_ptr<State> m_state;
};

} // namespace quellory
