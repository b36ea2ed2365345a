/*
 * Turns a failed piece of reminder work into a log line and, at most once per kWindow for one
 * operation, a call to the sender. report() drops alarm refusals first, then logs, then consults
 * the operation's entry in m_windows.
 */
#include "features/reminders/reminder_failure_reporter.h"

#include "platform/log/log.h"

#include <stdexcept>

namespace quellory {

QString reminderErrorText(const std::exception_ptr &error)
{
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so null falls through to the
        // unknown text.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

Json reminderFailureContext(const ReminderFailureReport &report)
{
    return {{"operation", report.operation.toStdString()},
            {"failures", report.failures},
            {"held_back_since_last_report", report.heldBackSinceLastReport}};
}

bool isExactAlarmRefusal(const std::exception_ptr &error)
{
    return reminderErrorText(error).contains(QLatin1String("exact_alarms_not_permitted"));
}

ReminderFailureReporter::ReminderFailureReporter(const Clock &clock, Sender sender)
    : m_clock(clock), m_sender(std::move(sender))
{
}

void ReminderFailureReporter::report(const QString &operation, std::exception_ptr error, int failures)
{
    if (isExactAlarmRefusal(error))
        return;
    logLine(QStringLiteral("[Reminders] ") + operation + QStringLiteral(" failed (") + QString::number(failures) +
            QStringLiteral("): ") + reminderErrorText(error));
    const TimePoint now = m_clock.now();
    int heldBack = 0;
    // Failures of 1 at 0:00, 2 at 3:00 and 1 at 10:00 send twice: first with 0 held back, then
    // with 2, since ten minutes is no longer less than kWindow.
    if (const auto found = m_windows.find(operation); found != m_windows.end()) {
        if (now - found->second.start < kWindow) {
            found->second.count += failures;
            return;
        }
        heldBack = found->second.count;
    }
    m_windows[operation] = Window{0, now};
    if (!m_sender)
        return;
    // The window is already open here, so after a throwing sender the operation is not sent again
    // until kWindow has passed.
    try {
        m_sender(ReminderFailureReport{operation, error, failures, heldBack});
    } catch (...) {
        logLine(QStringLiteral("[Reminders] reporting ") + operation + QStringLiteral(" failed: ") +
                reminderErrorText(std::current_exception()));
    }
}

} // namespace quellory
