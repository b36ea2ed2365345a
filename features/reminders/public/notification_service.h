#pragma once

// The one owner of the desktop's local-notification facility: registers the categories and their
// buttons, hands responses to the tap and action handlers, shows notifications at once, owns the
// reminder ledger and its in-process display, binds everything to the signed-in account and answers
// the permission questions. Every operation is inert until initialise has succeeded.

#include "features/reminders/in_process_reminder_os.h"
#include "features/reminders/notification_account_gate.h"
#include "features/reminders/notification_facility.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "features/reminders/reminder_ledger.h"
#include "features/tasks/public/task_reminders.h"

#include <atomic>

namespace quellory {

inline constexpr auto kEnableNotificationsElsewhereText = "Enable notifications in device Settings → Apps → Quellory.";

enum class NotificationPermissionOutcome { granted, denied, unavailable };

class NotificationService final : public TaskNotifications {
public:
    static constexpr Duration kSnooze15 = std::chrono::seconds(900);
    static constexpr Duration kSnooze30 = std::chrono::seconds(1800);
    static constexpr Duration kSnooze60 = std::chrono::seconds(3600);
    static constexpr auto kOverdueAlertKey = "overdue_alert";

    using ResponseHandler = std::function<void(const NotificationResponse &)>;
    // Yes, no or none (no decision): asked before a task or snooze reminder shows.
    using ConfirmHook = std::function<QCoro::Task<std::optional<bool>>(ScheduledReminder, DateTime)>;

    struct Dependencies {
        Scheduler *scheduler = nullptr;
        std::shared_ptr<NotificationFacility> facility;
        // Where "notification_account_v1" lives.
        std::shared_ptr<TextSlot> accountSlot;
        std::function<QTimeZone()> zone;
        std::function<QString()> zoneName;
        ReminderFailureReporter::Sender reportSender;
    };

    explicit NotificationService(Dependencies dependencies);
    ~NotificationService() override;

    static QList<NotificationCategory> buildNotificationCategories();

    QCoro::Task<> initialize();
    bool isReady() const { return m_initialized && m_facility; }
    void dispatchResponse(const NotificationResponse &response);
    void setTapHandler(ResponseHandler handler) { m_tapHandler = std::move(handler); }
    void setActionHandler(ResponseHandler handler) { m_actionHandler = std::move(handler); }
    const ResponseHandler &tapHandler() const { return m_tapHandler; }
    const ResponseHandler &actionHandler() const { return m_actionHandler; }
    void setConfirmHook(ConfirmHook hook) { m_confirmHook = std::move(hook); }

    QCoro::Task<> showNow(std::optional<NotificationAccount> account, QString title, std::optional<QString> body,
                          QString key, std::optional<QString> payload);
    QCoro::Task<> clearShown();
    QCoro::Task<> resetForSignOut();
    QCoro::Task<> onSessionUser(QString userId, bool force);
    QCoro::Task<> retireOsReminders();
    QCoro::Task<bool> checkPermission();
    QCoro::Task<NotificationPermissionOutcome> requestPermission();
    // Opens the desktop's own notification settings (GNOME's, KDE's or Xfce's page, whichever is
    // installed); false when there is none or it did not start (kEnableNotificationsElsewhereText
    // then says where to look).
    bool openSystemSettings();
    std::optional<NotificationResponse> launchResponse();

    std::optional<NotificationAccount> currentAccount() const override;
    bool pushDeliveryConfirmed() const override { return m_pushDeliveryConfirmed; }
    void setPushDeliveryConfirmed(bool confirmed) { m_pushDeliveryConfirmed = confirmed; }
    QCoro::Task<> updateTaskReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                      std::optional<NotificationAccount> account, ShownKeepTest keep) override;

    QCoro::Task<> stopReminders();
    bool isStopped() const { return m_stopped; }

    // The coordinator's bridges to the ledger.
    QCoro::Task<> reconcileKind(ReminderKind kind, std::vector<ScheduledReminder> wanted,
                                std::optional<NotificationAccount> account, ReminderLedger::StillCurrent stillCurrent);
    QCoro::Task<> cancelKind(ReminderKind kind);
    QCoro::Task<> cancelKindAndDismiss(ReminderKind kind);
    QCoro::Task<bool> hasEventReminders();

    // Snoozes.
    QCoro::Task<> snoozeFromNotification(std::optional<NotificationAccount> account, qint64 notificationId,
                                         Duration duration);
    QCoro::Task<> scheduleSnooze(std::optional<NotificationAccount> account, std::optional<QString> body,
                                 Duration duration, QString key, QString title);

    ReminderLedger *ledger() { return m_ledger.get(); }
    NotificationAccountGate &gate() { return m_gate; }
    ShownReminderHistory &history() { return m_history; }
    ReminderFailureReporter &reporter() { return m_reporter; }

private:
    QCoro::Task<> showInProcess(qint64 shownId, ScheduledReminder reminder);
    QCoro::Task<> dismissShownId(qint64 id);
    QCoro::Task<> guardedShow(std::optional<NotificationAccount> account, ShownNotification notification);
    ReminderLedger::Guard guardFor(std::optional<NotificationAccount> account);
    QCoro::Task<bool> gateAllows(std::optional<NotificationAccount> account);

    Dependencies m_deps;
    ReminderFailureReporter m_reporter;
    ShownReminderHistory m_history;
    NotificationAccountGate m_gate;
    std::shared_ptr<NotificationFacility> m_facility;
    std::shared_ptr<InProcessReminderOs> m_display;
    std::unique_ptr<ReminderLedger> m_ledger;
    ConfirmHook m_confirmHook;
    ResponseHandler m_tapHandler;
    ResponseHandler m_actionHandler;
    bool m_initialized = false;
    bool m_stopped = false;
    bool m_permissionRequested = false;
    bool m_pushDeliveryConfirmed = false;
    AliveFlag m_alive;
};

} // namespace quellory
