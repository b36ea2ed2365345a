#pragma once

// Binds shown and scheduled reminders to the signed-in account, so that nothing meant for one account
// shows after another has signed in. The account is stored (user id, binding id) so that the
// background notification handling judges by what the application stored last.

#include "features/reminders/reminder_backend.h"
#include "platform/async/scheduler.h"
#include "platform/async/serial_queue.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class NotificationAccountGate {
public:
    static constexpr Duration kRetryPause = std::chrono::seconds(1);
    enum class Binding { unchanged, changed };

    // `pushSessionInactive` answers whether the local "push_session_active" preference holds false.
    NotificationAccountGate(Scheduler &scheduler, std::shared_ptr<TextSlot> slot,
                            std::function<QCoro::Task<bool>()> pushSessionInactive = {});

    QCoro::Task<> readAtStart();
    QCoro::Task<bool> allows(std::optional<NotificationAccount> account);
    QCoro::Task<> markStale();
    QCoro::Task<Binding> bind(QString userId);
    QCoro::Task<> clear();
    QCoro::Task<std::optional<NotificationAccount>> accountOfUser(std::optional<QString> userId);

    const std::optional<NotificationAccount> &current() const { return m_current; }
    // Completes once every queued write has been tried.
    QCoro::Task<> whenSaved() { return m_writes.whenIdle(); }

private:
    QCoro::Task<std::optional<NotificationAccount>> readStored(bool reload);
    QCoro::Task<> reRead();
    void save(QString text);
    QCoro::Task<> saveNow(QString text);

    Scheduler &m_scheduler;
    std::shared_ptr<TextSlot> m_slot;
    std::function<QCoro::Task<bool>()> m_pushSessionInactive;
    std::optional<NotificationAccount> m_stored;
    std::optional<NotificationAccount> m_current;
    bool m_stale = false;
    bool m_readFailed = false;
    SerialQueue m_writes{QStringLiteral("NotificationAccountGate")};
};

// The stored text: a JSON array of the user id (or null) and the binding id.
QString storedNotificationAccount(const NotificationAccount &account);

} // namespace quellory
