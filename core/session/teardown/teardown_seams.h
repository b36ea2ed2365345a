#pragma once

// What sign-out asks of services that other subsystems own. Each is a small class whose default
// does nothing, so a window without the service (tests, a process without a shell) signs out alike;
// the owning subsystem derives from it.

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class ShellSessionMirror;

// Unregisters the device's push token at the service. Catches its own failures.
class SignOutPushMessaging {
public:
    virtual ~SignOutPushMessaging() = default;
    virtual QCoro::Task<> logoutTeardown();
};

// Sign-out's way to the live push registration: it holds that registration's unregistration while
// the registration runs; empty, sign-out unregisters nothing.
class PushTeardownHook final : public SignOutPushMessaging, public std::enable_shared_from_this<PushTeardownHook> {
public:
    using Operation = std::function<QCoro::Task<>()>;

    // Holds `operation` until the answer is let go of, unless another was held meanwhile.
    std::shared_ptr<void> hold(Operation operation);
    // Runs the held operation and waits for it; a failure is logged as
    // "[PushMessaging] logout teardown failed: " and the error.
    QCoro::Task<> logoutTeardown() override;

private:
    std::shared_ptr<const Operation> m_held;
};

// The shell's copy of the session.
class SignOutShellCopy {
public:
    virtual ~SignOutShellCopy() = default;
    virtual QCoro::Task<> clearTokens();
};

// Ends the shell's copy through the window's ShellSessionMirror.
class MirroredShellCopy final : public SignOutShellCopy {
public:
    explicit MirroredShellCopy(std::shared_ptr<ShellSessionMirror> mirror);
    QCoro::Task<> clearTokens() override;

private:
    std::shared_ptr<ShellSessionMirror> m_mirror;
};

// Drops the pending widget reloads and has the shell reload every widget.
class SignOutWidgets {
public:
    virtual ~SignOutWidgets() = default;
    virtual QCoro::Task<> reloadAllWidgetsNow();
};

// Forgets the signed-in user and clears the notifications shown.
class SignOutNotifications {
public:
    virtual ~SignOutNotifications() = default;
    virtual QCoro::Task<> clearForSignOut();
};

// Closes every pop-out window.
class SignOutPopOuts {
public:
    virtual ~SignOutPopOuts() = default;
    virtual QCoro::Task<> closeAll();
};

// The dock badge.
class SignOutBadge {
public:
    virtual ~SignOutBadge() = default;
    virtual QCoro::Task<> setBadge(int count);
};

// The entity store of the window.
class SignOutEntityStore {
public:
    virtual ~SignOutEntityStore() = default;
    // Deletes synced rows, keeps unsynced work; deletes the files when nothing remains.
    virtual QCoro::Task<> signOutClear();
    // Drops the scope user (the last-active-user marker follows).
    virtual void clearScope();
};

// The user's persisted recent searches. Never fails.
class SignOutRecentSearches {
public:
    virtual ~SignOutRecentSearches() = default;
    virtual QCoro::Task<> clearForUser(QString userId);
};

// The user's record of overdue alerts already shown. Never fails.
class SignOutOverdueAlerts {
public:
    virtual ~SignOutOverdueAlerts() = default;
    virtual QCoro::Task<> forgetUser(QString userId);
};

} // namespace quellory
