#pragma once

// Reminders shown by the running application itself: pending ones wait in memory, a timer wakes at
// least once a minute (which also catches clock changes and sleep), and each due reminder is shown
// unless it is more than five minutes late. The shown-reminder history keeps a reminder that arrives
// by two roads (scheduled here, announced by the service) from being shown twice.

#include "features/reminders/reminder_backend.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QTimeZone>

#include <functional>
#include <map>
#include <vector>

namespace quellory {

class ReminderFailureReporter;

class ShownReminderHistory {
public:
    static constexpr Duration kWindow = std::chrono::hours(1);
    static constexpr Duration kNear = std::chrono::seconds(60);

    explicit ShownReminderHistory(const Clock &clock) : m_clock(clock) {}
    // False when a showing of the same kind word and key with a fire time under 60 s away is remembered.
    bool add(const QString &kindWord, const QString &key, const DateTime &fireAt);
    std::optional<DateTime> findNear(const QString &kindWord, const QString &key, const DateTime &fireAt) const;
    void prune();

private:
    struct Showing {
        DateTime fireAt;
        TimePoint shownAt;
    };
    const Clock &m_clock;
    std::map<QString, std::vector<Showing>> m_showings;
};

class InProcessReminderOs final : public ReminderBackend {
public:
    static constexpr Duration kMaxWait = std::chrono::seconds(60);
    static constexpr Duration kLateLimit = std::chrono::minutes(5);
    static constexpr Duration kConfirmWait = std::chrono::seconds(5);
    static constexpr Duration kShownMemory = std::chrono::hours(72);

    struct Callbacks {
        std::function<QCoro::Task<>(qint64 shownId, ScheduledReminder reminder)> show;
        std::function<QCoro::Task<>(qint64 shownId)> dismiss;
        // Yes, no, or none (no decision) for task and snooze reminders.
        std::function<QCoro::Task<std::optional<bool>>(ScheduledReminder reminder, DateTime fireAt)> confirm;
        std::function<QTimeZone()> zone;
    };

    InProcessReminderOs(Scheduler &scheduler, ShownReminderHistory &history, ReminderFailureReporter &reporter,
                        Callbacks callbacks);
    ~InProcessReminderOs() override;

    QCoro::Task<bool> schedule(ScheduledReminder reminder) override;
    QCoro::Task<> cancel(qint64 id) override;
    QCoro::Task<QList<qint64>> pendingIds() override;
    QString zoneName() const override;
    QCoro::Task<> cancelAll() override;
    QCoro::Task<> dismissShown(std::set<ReminderKind> kinds, std::optional<QString> key,
                               ShownKeepTest keep) override;
    void dispose();
    bool anyShownEvent() const;

    // The next wall-clock repetition after `now` in `zone` with the fire time's time of day; monthly and
    // yearly ones pass over months without that day.
    static DateTime nextOccurrence(const DateTime &fireAt, const DateTime &now, ReminderRepeat repeat,
                                   const QTimeZone &zone);

private:
    struct Due {
        DateTime fireAt;
        ScheduledReminder reminder;
    };
    struct Shown {
        ScheduledReminder reminder;
        std::map<qint64, DateTime> shownIds;
    };
    using ConfirmCallback = std::function<QCoro::Task<std::optional<bool>>(ScheduledReminder, DateTime)>;
    static QCoro::Task<> settleConfirm(ConfirmCallback confirm, ScheduledReminder reminder, DateTime fireAt,
                                       Completer<std::optional<bool>> answer);
    void scheduleTick();
    void onTick();
    QCoro::Task<> show(ScheduledReminder reminder, DateTime fireAt);
    QCoro::Task<bool> confirm(ScheduledReminder reminder, DateTime fireAt);
    void recordShown(const ScheduledReminder &reminder, const DateTime &fireAt);
    DateTime now() const;

    Scheduler &m_scheduler;
    ShownReminderHistory &m_history;
    ReminderFailureReporter &m_reporter;
    Callbacks m_callbacks;
    std::map<qint64, Due> m_pending;
    std::map<qint64, Due> m_due;
    std::map<qint64, Shown> m_shown;
    Timer m_timer;
    bool m_stopped = false;
    AliveFlag m_alive;
};

} // namespace quellory
