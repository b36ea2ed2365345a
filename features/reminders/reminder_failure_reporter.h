#pragma once

// Logs every failure of background reminder work, sends the first of each operation at once and
// holds later ones back for ten minutes, counting them; the next report says how many were held.

#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QString>

#include <exception>
#include <functional>
#include <map>

namespace quellory {

struct ReminderFailureReport {
    QString operation;
    std::exception_ptr error;
    int failures = 1;
    int heldBackSinceLastReport = 0;
};

class ReminderFailureReporter {
public:
    static constexpr Duration kWindow = std::chrono::minutes(10);
    using Sender = std::function<void(const ReminderFailureReport &)>;

    // `clock` must outlive the reporter; without a sender reports are only logged.
    explicit ReminderFailureReporter(const Clock &clock, Sender sender = {});
    void setSender(Sender sender) { m_sender = std::move(sender); }

    void report(const QString &operation, std::exception_ptr error, int failures = 1);

private:
    struct Window {
        int count = 0;
        TimePoint start;
    };
    const Clock &m_clock;
    Sender m_sender;
    std::map<QString, Window> m_windows;
};

// How a report is labelled for the error-reporting client: the tag naming the operation, and the
// context block with the operation and its counts.
inline constexpr auto reminderOperationTag = "reminder.operation";
inline constexpr auto reminderFailureContextName = "reminder_failure";
Json reminderFailureContext(const ReminderFailureReport &report);

// The platform refusal of exact alarms, which reminder work never counts as a failure.
bool isExactAlarmRefusal(const std::exception_ptr &error);
QString reminderErrorText(const std::exception_ptr &error);

} // namespace quellory
