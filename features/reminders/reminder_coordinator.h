#pragma once

// Decides, for the signed-in session, which local reminders of each kind should exist and hands each
// kind's whole list to the ledger through the notification service. Jobs run one at a time on one
// queue and check, before and while they work, that the session they started for is still current.
// The sync service's session creates one and drops it when it stops.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/service/sync_seams.h"
#include "core/types/scheduled_reminder.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/async/serial_queue.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <memory>
#include <set>

namespace quellory {

class NotificationService;
class ProviderContainer;
enum class AppLifecycleState;

class ReminderCoordinator final : public SyncReminders {
public:
    static constexpr int kTaskReminderCap = 60;
    // Back in front, tasks may have become overdue meanwhile: checked this long after a resume.
    static constexpr Duration kResumeOverdueDelay = std::chrono::seconds(3);

    struct SessionContext {
        std::optional<NotificationAccount> account;
        int generation = 0;
        QString userId;
    };

    ReminderCoordinator(ProviderContainer &container, std::shared_ptr<NotificationService> service);
    ~ReminderCoordinator() override;

    ProviderContainer &container() const { return m_container; }
    QCoro::Task<> enqueue(std::function<QCoro::Task<>()> job);
    QCoro::Task<> queueTaskReschedule();

    std::optional<SessionContext> sessionContext() const;
    bool stillCurrent(const SessionContext &context) const;
    bool stillCurrentLocal(const SessionContext &context) const;
    void dispose();

    // SyncReminders.
    QCoro::Task<> rescheduleTaskReminders() override;
    QCoro::Task<> showOverdueAlerts() override;
    QCoro::Task<> rescheduleEventRemindersNow() override;
    QCoro::Task<> queueEventReminderReschedule() override;
    void prepareCatchUp() override;
    QCoro::Task<> refreshCurrentDay() override;

private:
    void followTaskList();
    void followResume();
    QCoro::Task<> runJob(std::function<QCoro::Task<>()> job);
    QCoro::Task<> loadAlerted(QString userId);
    QCoro::Task<> taskJob();
    void followHabitList();
    QCoro::Task<> queueHabitReschedule();
    QCoro::Task<> habitJob();
    QCoro::Task<> queueEventReschedule(bool forced);
    QCoro::Task<> eventJob(bool forced);

    ProviderContainer &m_container;
    std::shared_ptr<NotificationService> m_service;
    int m_generation = 0;
    SerialQueue m_queue{QStringLiteral("ReminderCoordinator")};
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Task>>>> m_taskList;
    std::optional<ProviderSubscription<TaskListSelection>> m_timedTasks;
    std::optional<ProviderSubscription<bool>> m_taskSwitch;
    // The overdue alerts' keys of this session's user, loaded once.
    std::set<QString> m_alerted;
    std::optional<SharedFuture<>> m_alertedLoad;
    std::optional<ProviderSubscription<QList<qint64>>> m_defaultOffsets;
    std::optional<ProviderSubscription<AppLifecycleState>> m_lifecycle;
    Timer m_resumeCheck;
    std::optional<ProviderSubscription<AsyncValue<DecodedList<Habit>>>> m_habitList;
    std::optional<ProviderSubscription<bool>> m_habitSwitch;
    // When the last event job got past its throttle.
    std::optional<DateTime> m_lastEventReschedule;
    AliveFlag m_alive;
};

// The task reminders the whole task list wants now: earliest first, at most 60.
std::vector<ScheduledReminder> wantedTaskReminders(const QList<Task> &tasks, const QList<qint64> &defaultOffsets,
                                                   const QList<Project> &projects, const DateTime &now);

} // namespace quellory
