#pragma once

// Remembers which reminders were handed to the backend, with enough of each to tell whether it
// still matches what is wanted, and reconciles one kind at a time against the backend's pending
// list while touching as little as possible. Operations run one after another on one chain and
// never fail towards the caller: failures are counted and reported once per operation.

#include "features/reminders/reminder_backend.h"
#include "platform/async/serial_queue.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quellory {

class ReminderFailureReporter;

struct LedgerEntry {
    QString key;
    QString signature;
    DateTime fireAt;
    std::optional<ReminderRepeat> repeat;
};

struct RecordedReminder {
    QString title;
    std::optional<QString> body;
    QString key;
};

// The JSON array [title, body, fire text, repeat word, zone name], without white space.
QString reminderSignature(const ScheduledReminder &reminder, const QString &zoneName);

class ReminderLedger {
public:
    // Asked before and after a guarded pass: may the work still act for its account?
    using Guard = std::function<QCoro::Task<bool>()>;
    // Asked between reminders: is the session the work started for still current?
    using StillCurrent = std::function<bool()>;

    ReminderLedger(std::shared_ptr<ReminderBackend> backend, std::shared_ptr<TextSlot> slot,
                   ReminderFailureReporter &reporter);
    ~ReminderLedger();
    ReminderLedger(const ReminderLedger &) = delete;
    ReminderLedger &operator=(const ReminderLedger &) = delete;

    QCoro::Task<> reconcile(ReminderKind kind, std::vector<ScheduledReminder> wanted, Guard guard,
                            StillCurrent stillCurrent);
    QCoro::Task<> reconcileOne(ReminderKind kind, QString key, std::vector<ScheduledReminder> wanted, Guard guard);
    QCoro::Task<std::optional<RecordedReminder>> recorded(qint64 id);
    QCoro::Task<> reload();
    QCoro::Task<> cancelKind(ReminderKind kind);
    QCoro::Task<> dismissShown(std::set<ReminderKind> kinds, std::optional<QString> key, ShownKeepTest keep);
    QCoro::Task<> clear();
    QCoro::Task<bool> hasEventReminders();

    const std::set<qint64> &recordedIds() const { return m_recordedIds; }
    // Completes once every operation queued so far has run.
    QCoro::Task<> whenIdle() { return m_chain.whenIdle(); }

private:
    using Body = std::function<QCoro::Task<>()>;
    QCoro::Task<> run(QString label, Body body, Guard guard = {});
    QCoro::Task<> runNow(QString label, Body body, Guard guard);
    QCoro::Task<> guardedPass(Body body, Guard guard);
    QCoro::Task<> reconcileBody(ReminderKind kind, std::vector<ScheduledReminder> wanted, StillCurrent stillCurrent);
    QCoro::Task<> reconcileOneBody(ReminderKind kind, QString key, std::vector<ScheduledReminder> wanted);
    QCoro::Task<> cancelKindBody(ReminderKind kind);
    QCoro::Task<> clearBody();
    QCoro::Task<> reloadBody();
    QCoro::Task<> lookUpRecorded(qint64 id, std::optional<RecordedReminder> *answer);
    QCoro::Task<> ensureLoaded(bool reload = false);
    QCoro::Task<> persist();
    QCoro::Task<std::map<qint64, int>> syncWithBackend();
    QCoro::Task<bool> cancelId(qint64 id, int count);
    QCoro::Task<> scheduleOne(ScheduledReminder reminder, QString signature);
    void noteFailure(std::exception_ptr error);
    void syncRecordedIds();

    std::shared_ptr<ReminderBackend> m_backend;
    std::shared_ptr<TextSlot> m_slot;
    ReminderFailureReporter &m_reporter;
    std::map<qint64, LedgerEntry> m_entries;
    std::set<qint64> m_recordedIds;
    bool m_loaded = false;
    bool m_dirty = false;
    struct PendingFailure {
        int count = 0;
        std::exception_ptr first;
    };
    std::optional<PendingFailure> m_failure;
    std::optional<std::vector<qint64>> m_passList;
    SerialQueue m_chain{QStringLiteral("ReminderLedger")};
};

// The stored form's entries; logs skipped members and discards an unreadable text whole.
std::map<qint64, LedgerEntry> parseReminderLedger(const QString &text);
QString storedReminderLedger(const std::map<qint64, LedgerEntry> &entries);

} // namespace quellory
