/*
 * Connects the application's reminders with the desktop's notification facility. Reminders go to
 * the ledger, which works through the in-process display; when one falls due, the display calls
 * back into showInProcess(), and guardedShow() lets it through only for the current account.
 * initialize() has to run first, since showing needs both m_initialized and a facility. Most of
 * the work is in coroutines, so the object may be gone after an await, which is why several of
 * them test an alive token before touching members again.
 */
#include "features/reminders/public/notification_service.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QProcess>
#include <QStandardPaths>

namespace quellory {

namespace {

const QString kTag = QStringLiteral("NotificationService: ");

// Call it only from a catch block: the text comes from the exception being handled there.
void logFailure(const QString &what)
{
    logLine(kTag + what + reminderErrorText(std::current_exception()));
}

} // namespace

NotificationService::NotificationService(Dependencies dependencies)
    : m_deps(std::move(dependencies)), m_reporter(m_deps.scheduler->clock(), m_deps.reportSender),
      m_history(m_deps.scheduler->clock()), m_gate(*m_deps.scheduler, m_deps.accountSlot)
{
    // Reminders are shown by the running application: the desktop schedules nothing for later.
    InProcessReminderOs::Callbacks callbacks;
    const AliveToken alive = m_alive.token();
    callbacks.show = [this, alive](qint64 shownId, ScheduledReminder reminder) -> QCoro::Task<> {
        // This lambda is no coroutine itself; it returns a task that is already finished, so
        // nothing suspended depends on the lambda's captures.
        if (!alive)
            return []() -> QCoro::Task<> { co_return; }();
        return showInProcess(shownId, std::move(reminder));
    };
    callbacks.dismiss = [this](qint64 shownId) { return dismissShownId(shownId); };
    callbacks.confirm = [this](ScheduledReminder reminder, DateTime fireAt) -> QCoro::Task<std::optional<bool>> {
        if (!m_confirmHook)
            return []() -> QCoro::Task<std::optional<bool>> { co_return std::nullopt; }();
        return m_confirmHook(std::move(reminder), fireAt);
    };
    callbacks.zone = m_deps.zone;
    m_display = std::make_shared<InProcessReminderOs>(*m_deps.scheduler, m_history, m_reporter, std::move(callbacks));
    m_ledger = std::make_unique<ReminderLedger>(m_display, std::make_shared<MemoryTextSlot>(), m_reporter);
}

NotificationService::~NotificationService()
{
    m_display->dispose();
}

QList<NotificationCategory> NotificationService::buildNotificationCategories()
{
    // Only task reminders offer buttons; the other categories are registered with empty action
    // lists.
    return {NotificationCategory{QStringLiteral("task_reminder"),
                                 {{QStringLiteral("COMPLETE_TASK"), QStringLiteral("Complete")},
                                  {QStringLiteral("SNOOZE_15_MIN"), QStringLiteral("15m")},
                                  {QStringLiteral("SNOOZE_30_MIN"), QStringLiteral("30m")},
                                  {QStringLiteral("SNOOZE_1_HOUR"), QStringLiteral("1h")}}},
            NotificationCategory{QStringLiteral("habit_reminder"), {}},
            NotificationCategory{QStringLiteral("event_reminder"), {}},
            NotificationCategory{QStringLiteral("daily_note_reminder"), {}}};
}

QCoro::Task<> NotificationService::initialize()
{
    if (m_initialized)
        co_return;
    const auto alive = m_alive.token();
    try {
        m_facility = m_deps.facility;
        if (!m_facility)
            throw std::runtime_error("no notification facility");
        const QString zone = m_deps.zoneName ? m_deps.zoneName() : QString();
        // An empty zone name passes, but a name Qt does not know fails the whole initialization,
        // before the facility is contacted.
        if (!zone.isEmpty() && !QTimeZone(zone.toUtf8()).isValid())
            throw std::runtime_error(("unknown time zone " + zone).toStdString());
        co_await m_facility->initialize(buildNotificationCategories(),
                                        [this, alive](const NotificationResponse &response) {
                                            if (alive)
                                                dispatchResponse(response);
                                        });
        if (!alive)
            co_return;
        co_await m_gate.readAtStart();
        if (!alive)
            co_return;
        m_initialized = true;
        detach(retireOsReminders(), QStringLiteral("NotificationService"));
    } catch (...) {
        // The exception may come from an await during which the service was destroyed, so even the
        // reporter is off limits until this check.
        if (!alive)
            co_return;
        m_reporter.report(QStringLiteral("initialize notifications"), std::current_exception());
        m_facility.reset();
        // Set on failure too, so a later initialize() returns at once instead of trying again.
        // With m_facility reset, the service then runs without notifications: showInProcess() does
        // nothing and checkPermission() answers false.
        m_initialized = true;
    }
}

void NotificationService::dispatchResponse(const NotificationResponse &response)
{
    // An empty action id counts as a tap on the notification itself. A response without a matching
    // handler is dropped.
    const bool action = response.actionId && !response.actionId->isEmpty();
    const ResponseHandler &handler = action ? m_actionHandler : m_tapHandler;
    if (handler)
        handler(response);
}

QCoro::Task<bool> NotificationService::gateAllows(std::optional<NotificationAccount> account)
{
    co_return co_await m_gate.allows(std::move(account));
}

ReminderLedger::Guard NotificationService::guardFor(std::optional<NotificationAccount> account)
{
    // The account is fixed when the guard is made, but the gate is asked when the guard runs, so a
    // change of user in between makes it refuse.
    return [this, account] { return gateAllows(account); };
}

// The account is checked twice because another user may sign in while the facility is still
// showing the notification. In that case the second check fails and the notification is taken back
// by its id. Without an account nothing is shown. Callers must make sure that m_facility is set.
QCoro::Task<> NotificationService::guardedShow(std::optional<NotificationAccount> account,
                                               ShownNotification notification)
{
    const auto alive = m_alive.token();
    if (!co_await m_gate.allows(account) || !alive)
        co_return;
    co_await m_facility->show(notification);
    if (!alive || co_await m_gate.allows(account))
        co_return;
    co_await m_facility->cancel(notification.id);
}

QCoro::Task<> NotificationService::showNow(std::optional<NotificationAccount> account, QString title,
                                           std::optional<QString> body, QString key, std::optional<QString> payload)
{
    if (!isReady())
        co_return;
    try {
        co_await guardedShow(std::move(account), ShownNotification{shownNotificationId(key), title,
                                                                   body.value_or(QString()),
                                                                   payload.value_or(QString()), QString()});
    } catch (...) {
        logFailure(QStringLiteral("failed to show notification: "));
    }
}

// Judged by the account current at showing time, not the one present when the reminder was
// scheduled. A reminder without a kind is treated as a task, and one without a body gets the hint
// for its kind. Unlike showNow(), this lets exceptions through, and InProcessReminderOs::show()
// reports them.
QCoro::Task<> NotificationService::showInProcess(qint64 shownId, ScheduledReminder reminder)
{
    if (!m_initialized || !m_facility)
        co_return;
    const ReminderKind kind = reminder.kind().value_or(ReminderKind::task);
    ShownNotification notification{shownId, reminder.title, reminder.body.value_or(reminderTapHint(kind)),
                                   reminderPayloadText(reminderKindName(kind), reminder.key),
                                   reminderPresentation(reminder).category};
    co_await guardedShow(m_gate.current(), std::move(notification));
}

// Exceptions pass to the display, which logs them with the reminder's id.
QCoro::Task<> NotificationService::dismissShownId(qint64 id)
{
    if (m_initialized && m_facility)
        co_await m_facility->cancel(id);
}

QCoro::Task<> NotificationService::clearShown()
{
    co_await m_ledger->clear();
    if (!m_facility)
        co_return;
    try {
        co_await m_facility->cancelAll();
    } catch (...) {
        logFailure(QStringLiteral("clearing shown reminders failed: "));
    }
}

QCoro::Task<> NotificationService::resetForSignOut()
{
    if (!isReady())
        co_return;
    // The gate goes first: once it has no current account, a reminder that falls due while the
    // rest is being cleared is refused.
    co_await m_gate.clear();
    co_await clearShown();
}

QCoro::Task<> NotificationService::onSessionUser(QString userId, bool force)
{
    if (!isReady())
        co_return;
    const auto binding = co_await m_gate.bind(userId);
    // Detached so that the caller need not wait for the clearing. `force` clears even when the
    // same user returns.
    if (binding == NotificationAccountGate::Binding::changed || force)
        detach(clearShown(), QStringLiteral("NotificationService"));
}

QCoro::Task<> NotificationService::retireOsReminders()
{
    if (!isReady())
        co_return;
    try {
        // One failure ends the loop and leaves the remaining requests in place; it is logged and
        // not passed on.
        for (const qint64 id : co_await m_facility->pendingIds())
            co_await m_facility->cancel(id);
    } catch (...) {
        logFailure(QStringLiteral("retiring OS reminders failed: "));
    }
}

QCoro::Task<bool> NotificationService::checkPermission()
{
    if (!m_facility)
        co_return false;
    try {
        const std::optional<bool> enabled = co_await m_facility->permissionEnabled();
        // No answer from the platform counts as not enabled.
        co_return enabled.value_or(false);
    } catch (...) {
        logFailure(QStringLiteral("permission check failed: "));
    }
    co_return false;
}

QCoro::Task<NotificationPermissionOutcome> NotificationService::requestPermission()
{
    if (!m_facility)
        co_return NotificationPermissionOutcome::unavailable;
    // The facility is asked for permission at most once per service; later calls only look up the
    // present state. A request that throws uses up that one chance as well: it returns
    // unavailable, and the next call answers granted or denied from checkPermission().
    if (m_permissionRequested) {
        const bool granted = co_await checkPermission();
        co_return granted ? NotificationPermissionOutcome::granted : NotificationPermissionOutcome::denied;
    }
    m_permissionRequested = true;
    try {
        const bool granted = co_await m_facility->requestPermission();
        co_return granted ? NotificationPermissionOutcome::granted : NotificationPermissionOutcome::denied;
    } catch (...) {
        logFailure(QStringLiteral("permission request failed: "));
    }
    co_return NotificationPermissionOutcome::unavailable;
}

bool NotificationService::openSystemSettings()
{
    struct SettingsPage {
        const char *program;
        QStringList arguments;
    };
    static const SettingsPage pages[] = {{"gnome-control-center", {QStringLiteral("notifications")}},
                                         {"systemsettings", {QStringLiteral("kcm_notifications")}},
                                         {"xfce4-notifyd-config", {}}};
    for (const SettingsPage &page : pages) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(page.program));
        if (path.isEmpty())
            continue;
        // The first program found settles the result: if it is installed but does not start, the
        // remaining pages are not tried.
        if (QProcess::startDetached(path, page.arguments))
            return true;
        logLine(QStringLiteral("NotificationService: failed to open system settings: ") +
                QString::fromLatin1(page.program) + QStringLiteral(" did not start"));
        return false;
    }
    logLine(QStringLiteral("NotificationService: failed to open system settings: this desktop has no notification "
                           "settings page"));
    return false;
}

std::optional<NotificationResponse> NotificationService::launchResponse()
{
    return m_facility ? m_facility->launchResponse() : std::nullopt;
}

std::optional<NotificationAccount> NotificationService::currentAccount() const
{
    return m_initialized ? m_gate.current() : std::nullopt;
}

// Takes the complete new list for one task, so an empty list leaves it without reminders. The
// pending snooze is cleared as well, since it belongs to the old times, and notifications already
// shown for the task are dismissed unless `keep` spares them.
QCoro::Task<> NotificationService::updateTaskReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                                       std::optional<NotificationAccount> account, ShownKeepTest keep)
{
    if (!isReady())
        co_return;
    co_await m_ledger->reconcileOne(ReminderKind::task, taskId, std::move(reminders), guardFor(account));
    co_await m_ledger->reconcileOne(ReminderKind::snooze, taskId, {}, guardFor(account));
    co_await m_ledger->dismissShown({ReminderKind::task, ReminderKind::snooze}, taskId, std::move(keep));
}

QCoro::Task<> NotificationService::stopReminders()
{
    m_stopped = true;
    // Disposing comes before the await, so no reminder can fall due in the display while platform
    // requests are being cancelled.
    m_display->dispose();
    co_await retireOsReminders();
}

QCoro::Task<> NotificationService::reconcileKind(ReminderKind kind, std::vector<ScheduledReminder> wanted,
                                                 std::optional<NotificationAccount> account,
                                                 ReminderLedger::StillCurrent stillCurrent)
{
    if (!isReady())
        co_return;
    co_await m_ledger->reconcile(kind, std::move(wanted), guardFor(std::move(account)), std::move(stillCurrent));
}

QCoro::Task<> NotificationService::cancelKind(ReminderKind kind)
{
    if (isReady())
        co_await m_ledger->cancelKind(kind);
}

QCoro::Task<> NotificationService::cancelKindAndDismiss(ReminderKind kind)
{
    if (!isReady())
        co_return;
    co_await m_ledger->cancelKind(kind);
    // No key and no keep test: the dismissal covers the whole kind. cancelKind() above leaves out
    // this step.
    co_await m_ledger->dismissShown({kind}, std::nullopt, {});
}

QCoro::Task<bool> NotificationService::hasEventReminders()
{
    if (!isReady())
        co_return false;
    const bool recorded = co_await m_ledger->hasEventReminders();
    // A single event reminder that has fired is no longer pending but may still be on screen, so
    // the display's memory of showings counts too.
    co_return recorded || m_display->anyShownEvent();
}

QCoro::Task<> NotificationService::snoozeFromNotification(std::optional<NotificationAccount> account,
                                                          qint64 notificationId, Duration duration)
{
    const auto kind = reminderKindOfNotificationId(notificationId);
    if (!isReady() || (kind != ReminderKind::task && kind != ReminderKind::snooze))
        co_return;
    // The notification supplies only an id; key, title and body come from the ledger's record, so
    // the snoozed reminder repeats the original text. Without a record there is nothing to copy
    // and the snooze is dropped with a log line.
    const std::optional<RecordedReminder> recorded = co_await m_ledger->recorded(notificationId);
    if (!recorded) {
        logLine(kTag + QStringLiteral("no recorded reminder ") + QString::number(notificationId) +
                QStringLiteral(" to snooze"));
        co_return;
    }
    co_await scheduleSnooze(std::move(account), recorded->body, duration, recorded->key, recorded->title);
}

// The id is made from the kind and key without the time, so a task has one snooze at most and a
// newer one takes its place. Snoozing for 15 minutes at 10:00 sets 10:15; choosing one hour at
// 10:05 moves it to 11:05. It has no repeat, so it fires once.
QCoro::Task<> NotificationService::scheduleSnooze(std::optional<NotificationAccount> account,
                                                  std::optional<QString> body, Duration duration, QString key,
                                                  QString title)
{
    if (!isReady())
        co_return;
    ScheduledReminder snooze{reminderNotificationId(ReminderKind::snooze, key), key, title, body,
                             DateTime::now(m_deps.scheduler->clock()).add(duration), std::nullopt};
    co_await m_ledger->reconcileOne(ReminderKind::snooze, key, {snooze}, guardFor(std::move(account)));
}

} // namespace quellory
