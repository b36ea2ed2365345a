#pragma once

// The sign-up e-mail step of a provider sign-in: the user gives (or confirms) an address, gets a
// 6-digit code and enters it. A pending step is kept across restarts for up to 30 minutes.
#include "features/account/auth/auth_records.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class AccountAuthRepository;
class KeyStore;
class SessionHandOff;

struct StoredEmailStep {
    std::optional<QString> sentTo;
    QDateTime expiresAt;
    PendingEmailStep step;
};

// One record per server in the secure store under "email_step_v1@" + the server scope key. Writes and
// deletes run one after another in call order; a read waits for those queued before it.
class EmailStepStore : public std::enable_shared_from_this<EmailStepStore> {
public:
    static constexpr auto storageKeyPrefix = "email_step_v1@";

    static std::shared_ptr<EmailStepStore> create(std::shared_ptr<KeyStore> store, std::function<QString()> baseUrl,
                                                  std::function<QDateTime()> now = {});

    // The stored step while it has not expired; an invalid or expired record is deleted (awaited).
    // Never throws: a failed read is logged and answers none.
    QCoro::Task<std::optional<StoredEmailStep>> read();
    QCoro::Task<> save(StoredEmailStep record);
    QCoro::Task<> clear();

    QString storageKey() const;
    // The stored JSON text; and the reverse, none for a record that breaks a rule.
    static QString encode(const StoredEmailStep &record);
    static std::optional<StoredEmailStep> decode(const QString &text);

private:
    EmailStepStore(std::shared_ptr<KeyStore> store, std::function<QString()> baseUrl,
                   std::function<QDateTime()> now);
    SharedFuture<> enqueue(std::optional<QString> value);
    static QCoro::Task<> runAfter(SharedFuture<> previous, std::shared_ptr<KeyStore> store, QString key,
                                  std::optional<QString> value);
    static QCoro::Task<std::optional<StoredEmailStep>> readAfter(std::weak_ptr<EmailStepStore> weak,
                                                                 SharedFuture<> tail, std::shared_ptr<KeyStore> store,
                                                                 QString key, QDateTime now);

    std::shared_ptr<KeyStore> m_store;
    std::function<QString()> m_baseUrl;
    std::function<QDateTime()> m_now;
    SharedFuture<> m_tail = SharedFuture<>::ready();
};

struct EmailStepState {
    // Compared by identity: answers for an earlier step object are dropped.
    std::shared_ptr<const PendingEmailStep> pending;
    std::optional<QString> sentTo;
    bool busy = false;
    std::optional<QString> error;
};

class EmailStepController : public std::enable_shared_from_this<EmailStepController> {
public:
    static constexpr auto stepLifetimeSeconds = 1800;

    struct Dependencies {
        std::shared_ptr<AccountAuthRepository> repository;
        std::shared_ptr<SessionHandOff> handOff;
        std::shared_ptr<EmailStepStore> store;
        std::function<QDateTime()> now; // default: the system clock in UTC
        // Receives every state set.
        std::function<void(const EmailStepState &)> publish;
    };

    // Starts restoring a stored step (not awaited; restoreFinished() tells when it ended).
    static std::shared_ptr<EmailStepController> create(Dependencies dependencies);

    const EmailStepState &state() const { return m_state; }
    std::optional<QDateTime> expiry() const { return m_expiry; }
    SharedFuture<> restoreFinished() const { return m_restore; }

    // The auth listener: any status but signed out ends the step.
    void onAuthStatusChanged(AuthStatus status);
    // Ignored unless signed out and no step is pending.
    void start(PendingEmailStep step);
    // The step's address to confirm wins over `address`. False when nothing was sent.
    QCoro::Task<bool> sendCode(QString address);
    // True when the sign-in completed.
    QCoro::Task<bool> confirmCode(QString code);
    void cancel();
    // Back to the address entry (only for a step without an address to confirm).
    void changeEmail();

private:
    explicit EmailStepController(Dependencies dependencies);
    static QCoro::Task<> restore(std::weak_ptr<EmailStepController> weak);
    static QCoro::Task<bool> runSendCode(std::weak_ptr<EmailStepController> weak,
                                         std::shared_ptr<const PendingEmailStep> step, QString address);
    static QCoro::Task<bool> runConfirmCode(std::weak_ptr<EmailStepController> weak,
                                            std::shared_ptr<const PendingEmailStep> step, QString code);
    bool isStillCurrent(const std::shared_ptr<const PendingEmailStep> &step) const;
    void setState(EmailStepState state);
    void persist();

    Dependencies m_deps;
    EmailStepState m_state;
    std::optional<QDateTime> m_expiry;
    int m_generation = 0;
    SharedFuture<> m_restore = SharedFuture<>::ready();
};

} // namespace quellory
