/*
 * Decides whether a notification may be shown for an account by comparing it with the current one.
 * readAtStart() fills only m_stored, so allows() refuses until bind() or a re-read sets m_current.
 * bind() and clear() change the state in memory at once and leave the write to a queue, so callers
 * do not wait for storage.
 */
#include "features/reminders/notification_account_gate.h"

#include "features/reminders/reminder_failure_reporter.h"
#include "platform/async/detach.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QUuid>

namespace quellory {

namespace {

const QString kReadFailed = QStringLiteral("[NotificationAccountGate] failed to read: ");

// Text that fails to parse and text of another shape both give none, unlike absent text, for which
// readStored() starts from a default account.
std::optional<NotificationAccount> parseAccount(const QString &text)
{
    try {
        const Json value = parseJson(text);
        if (value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string())
            return NotificationAccount{jsonString(value[0]), jsonString(value[1])};
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

QString storedNotificationAccount(const NotificationAccount &account)
{
    Json value = Json::array();
    value.push_back(toJson(account.userId));
    value.push_back(toJson(account.bindingId));
    return dumpJsonString(value);
}

NotificationAccountGate::NotificationAccountGate(Scheduler &scheduler, std::shared_ptr<TextSlot> slot,
                                                 std::function<QCoro::Task<bool>()> pushSessionInactive)
    : m_scheduler(scheduler), m_slot(std::move(slot)), m_pushSessionInactive(std::move(pushSessionInactive))
{
}

QCoro::Task<std::optional<NotificationAccount>> NotificationAccountGate::readStored(bool reload)
{
    const std::optional<QString> text = co_await m_slot->read(reload);
    std::optional<NotificationAccount> account;
    if (!text)
        account = NotificationAccount{};
    else
        account = parseAccount(*text);
    if (account == NotificationAccount{} && m_pushSessionInactive && co_await m_pushSessionInactive())
        account.reset();
    co_return account;
}

QCoro::Task<> NotificationAccountGate::readAtStart()
{
    try {
        m_stored = co_await readStored(false);
    } catch (...) {
        logLine(kReadFailed + reminderErrorText(std::current_exception()));
        // Remembered for bind(), which then reports a change because the previous user is unknown.
        m_readFailed = true;
    }
}

QCoro::Task<> NotificationAccountGate::reRead()
{
    try {
        m_current = co_await readStored(true);
    } catch (...) {
        logLine(kReadFailed + reminderErrorText(std::current_exception()));
        // After a failed read no account is current, so allows() refuses rather than trusting an
        // old value.
        m_current.reset();
    }
}

QCoro::Task<bool> NotificationAccountGate::allows(std::optional<NotificationAccount> account)
{
    if (!account)
        co_return false;
    if (m_stale)
        co_await reRead();
    co_return m_current && *m_current == *account;
}

QCoro::Task<> NotificationAccountGate::markStale()
{
    // Nothing resets this flag: from here on allows() and accountOfUser() read the slot again on
    // each check of an account.
    m_stale = true;
    co_await reRead();
}

// The same user keeps the binding id; another user gets a new one. With u1 stored, binding u1
// gives unchanged and binding u2 gives changed. A first user, with no earlier one known, gives
// unchanged unless the read at start failed.
QCoro::Task<NotificationAccountGate::Binding> NotificationAccountGate::bind(QString userId)
{
    const std::optional<NotificationAccount> previous = m_current ? m_current : m_stored;
    const bool readFailed = m_readFailed;
    m_readFailed = false;
    if (previous && previous->userId == userId) {
        m_current = previous;
        co_return Binding::unchanged;
    }
    const NotificationAccount account{userId, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    m_stored = account;
    m_current = account;
    save(storedNotificationAccount(account));
    co_return (readFailed || (previous && previous->userId)) ? Binding::changed : Binding::unchanged;
}

QCoro::Task<> NotificationAccountGate::clear()
{
    m_stored.reset();
    m_current.reset();
    save(QString());
    co_return;
}

QCoro::Task<std::optional<NotificationAccount>> NotificationAccountGate::accountOfUser(std::optional<QString> userId)
{
    if (m_stale)
        co_await reRead();
    std::optional<NotificationAccount> account = m_current;
    if (!m_stale && !account)
        account = m_stored;
    // The user ids are compared only when both are known; otherwise the account is returned as it
    // is.
    if (account && userId && account->userId)
        co_return *account->userId == *userId ? account : std::nullopt;
    co_return account;
}

void NotificationAccountGate::save(QString text)
{
    // Queued so that a write being retried cannot land after a newer one and restore an older
    // account.
    detach(m_writes.enqueue([this, text] { return saveNow(text); }), QStringLiteral("NotificationAccountGate"));
}

QCoro::Task<> NotificationAccountGate::saveNow(QString text)
{
    for (int attempt = 1;; ++attempt) {
        try {
            co_await m_slot->write(text);
            co_return;
        } catch (...) {
            if (attempt == 3) {
                logLine(QStringLiteral("[NotificationAccountGate] failed to save: ") +
                        reminderErrorText(std::current_exception()));
                co_return;
            }
        }
        // Waits 1 s after the first failure and 2 s after the second; the third is logged and the
        // text given up. The wait stands outside the handler because C++ forbids co_await inside a
        // catch block.
        co_await m_scheduler.sleep(kRetryPause * attempt);
    }
}

} // namespace quellory
