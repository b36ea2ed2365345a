#pragma once

// What the auth state needs of neighbouring subsystems, as small interfaces with do-nothing
// defaults; the owning subsystems provide the real ones. Free of the record headers.
#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct User;
class AuthStateCore;

// The local entity store's user scope: at start it opens the last active user's cache before the
// session is proven.
class EntityCacheScope {
public:
    virtual ~EntityCacheScope() = default;
    virtual std::optional<QString> scopeUser() const { return std::nullopt; }
    // Ids outside ^[A-Za-z0-9_-]+$ drop the scope instead (the store's own rule).
    virtual void setScopeUser(QString /*userId*/) {}
    virtual void clearScope() {}
    // Sign-out: deletes the synced rows, keeps unsynced work and editor drafts, and deletes the
    // store's files when nothing is left. Never fails.
    virtual QCoro::Task<> signOutClear() { co_return; }
    // Reads the most used kinds into memory; never fails. The restore does not wait for it.
    virtual QCoro::Task<> bootWarmUp() { co_return; }
    virtual void startDeferredWarmUp() {}
};

// The notification service's part in signing in and out.
class SessionNotifications {
public:
    virtual ~SessionNotifications() = default;
    virtual void adoptUser(const User & /*user*/, bool /*forceReset*/) {}
    virtual void clearForSignOut() {}
};

inline constexpr auto kTodayWidgetKind = "QuelloryTodayWidget";
inline constexpr auto kTodayNoteWidgetKind = "QuelloryTodayNoteWidget";

// The desktop widgets: a reload of one kind after its data changed (debounced), or, at sign-out,
// drop the pending reloads and reload them all now.
class DesktopWidgets {
public:
    virtual ~DesktopWidgets() = default;
    virtual void reload(const QString &kind) { (void)kind; }
    virtual void reloadAllNow() {}
};

// The sign-out run's parts that belong to the session teardown. The default runs each step with
// the 5 s step rule and, as its local part, only ends the shell's copy and the stored session.
class SignOutTeardown {
public:
    using Step = std::function<QCoro::Task<>()>;

    virtual ~SignOutTeardown() = default;
    // Unregisters the device's push token; catches its own failures.
    virtual QCoro::Task<> pushTeardown() { co_return; }
    // Runs `step` for at most 5 s; a failure or overrun is reported and never thrown.
    virtual QCoro::Task<> runStep(QString label, Step step) = 0;
    // The local steps, in their order.
    virtual QCoro::Task<> runLocal(std::optional<QString> userId) = 0;
    virtual void reportFailure(QString label, std::exception_ptr error) = 0;
};

// The whole sign-out run in place of the core's own steps; the session wiring provides the session
// teardown's sequence. None: the core runs its steps through SignOutTeardown.
class SignOutRunner {
public:
    using ReasonReader = std::function<std::optional<QString>()>;

    virtual ~SignOutRunner() = default;
    // `reason` is read when the scope ends: a sign-out that joined meanwhile may have given one.
    virtual QCoro::Task<> run(std::shared_ptr<AuthStateCore> core, ReasonReader reason) = 0;
};

} // namespace quellory
