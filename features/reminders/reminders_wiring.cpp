/*
 * Connects one NotificationService to the rest of the application through provider overrides.
 * Small adapters turn the permission and session interfaces into calls on the service and share
 * its ownership. The sync factory creates a coordinator for the container it is given and installs
 * a hook that checks a due reminder against that container's queue and tasks.
 * makeDesktopNotificationService() builds the service that remindersOverrides() then hands out.
 */
#include "features/reminders/public/reminders_wiring.h"

#include "core/api/api_decode.h"
#include "core/session/auth/auth_seams.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/time/timezone_service.h"
#include "features/reminders/freedesktop_notification_facility.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/reminder_coordinator.h"
#include "features/reminders/task_reminder_check.h"
#include "features/tasks/public/task_repository.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

// Null unless remindersOverrides() replaces it, so readers must allow for a missing service.
const Provider<std::shared_ptr<NotificationService>> reminderNotificationServiceProvider(
    QStringLiteral("reminderNotificationServiceProvider"), [](Ref &) { return std::shared_ptr<NotificationService>(); },
    KeepAlive::yes);

namespace {

class ServicePermissions final : public NotificationPermissions {
public:
    explicit ServicePermissions(std::shared_ptr<NotificationService> service) : m_service(std::move(service)) {}
    QCoro::Task<NotificationPermission> request() override
    {
        const auto outcome = co_await m_service->requestPermission();
        switch (outcome) {
        case NotificationPermissionOutcome::granted:
            co_return NotificationPermission::granted;
        case NotificationPermissionOutcome::denied:
            co_return NotificationPermission::denied;
        case NotificationPermissionOutcome::unavailable:
            break;
        }
        // Also answers for a value outside the listed cases, so the coroutine cannot end without a
        // result.
        co_return NotificationPermission::unavailable;
    }
    QCoro::Task<bool> check() override { return m_service->checkPermission(); }

private:
    std::shared_ptr<NotificationService> m_service;
};

// Both overrides return void, so the service's tasks are detached and the caller continues before
// the user change or reset has finished.
class ServiceSessionNotifications final : public SessionNotifications {
public:
    explicit ServiceSessionNotifications(std::shared_ptr<NotificationService> service) : m_service(std::move(service))
    {
    }
    void adoptUser(const User &user, bool forceReset) override
    {
        detach(m_service->onSessionUser(user.id, forceReset), QStringLiteral("NotificationService"));
    }
    void clearForSignOut() override
    {
        detach(m_service->resetForSignOut(), QStringLiteral("NotificationService"));
    }

private:
    std::shared_ptr<NotificationService> m_service;
};

// A free coroutine with by-value parameters: its frame holds the repository and the id until the
// request completes, whatever happens to the closure that started it.
QCoro::Task<std::optional<Task>> fetchServiceTask(std::shared_ptr<TaskRepository> repository, QString taskId)
{
    co_return co_await ignoreNotFound(repository->getTask(taskId));
}

// The check over the session's offline queue and task repository.
TaskReminderCheck taskReminderCheckOf(ProviderContainer &container)
{
    // The closures hold a bare pointer, so the check must not be used after the container is gone.
    // They read the providers when called and thus see the queue, offsets and clock of that
    // moment.
    ProviderContainer *owner = &container;
    TaskReminderCheck check;
    check.queuedEndpoints = [owner] {
        QStringList endpoints;
        if (const auto queue = owner->read(offlineQueueServiceProvider)) {
            for (const auto &operation : queue->queue())
                endpoints << operation.endpoint;
        }
        return endpoints;
    };
    check.fetchTask = [owner](QString taskId) {
        return fetchServiceTask(owner->read(taskRepositoryProvider), std::move(taskId));
    };
    check.defaultOffsets = [owner] { return owner->read(defaultReminderOffsetsProvider); };
    check.now = [owner] { return DateTime::now(owner->scheduler().clock()); };
    return check;
}

// Lets the confirm hook return a ready task without being a coroutine itself. The empty optional
// means neither yes nor no.
QCoro::Task<std::optional<bool>> noDecision()
{
    co_return std::nullopt;
}

} // namespace

std::shared_ptr<NotificationService> makeDesktopNotificationService(Scheduler &scheduler,
                                                                    ReminderFailureReporter::Sender reportSender)
{
    NotificationService::Dependencies deps;
    // Passed as a plain pointer, so the scheduler must outlive the service.
    deps.scheduler = &scheduler;
    deps.reportSender = std::move(reportSender);
    deps.facility = std::make_shared<FreedesktopNotificationFacility>();
    // Zone and zone name are looked up at each call, so a later change in TimezoneService is seen.
    deps.zone = [] { return TimezoneService::instance().zone(); };
    deps.zoneName = [] { return TimezoneService::instance().zoneName(); };
    // The account text lives in memory only and is gone after a restart.
    deps.accountSlot = std::make_shared<MemoryTextSlot>();
    auto service = std::make_shared<NotificationService>(std::move(deps));
    // Initialization is started but not awaited, so callers may receive the service before it is
    // ready.
    detach(service->initialize(), QStringLiteral("NotificationService"));
    return service;
}

std::vector<Override> remindersOverrides(std::shared_ptr<NotificationService> service)
{
    std::vector<Override> overrides;
    // Without a service there are no overrides, and the providers keep their defaults.
    if (!service)
        return overrides;
    overrides.push_back(reminderNotificationServiceProvider.overrideWithValue(service));
    overrides.push_back(
        notificationServiceProvider.overrideWithValue(std::static_pointer_cast<TaskNotifications>(service)));
    overrides.push_back(notificationPermissionsProvider.overrideWithValue(
        std::shared_ptr<NotificationPermissions>(std::make_shared<ServicePermissions>(service))));
    overrides.push_back(sessionNotificationsProvider.overrideWithValue(
        std::shared_ptr<SessionNotifications>(std::make_shared<ServiceSessionNotifications>(service))));
    overrides.push_back(syncRemindersFactoryProvider.overrideWithValue(
        SyncRemindersFactory([service](ProviderContainer &container) -> std::shared_ptr<SyncReminders> {
            auto coordinator = std::make_shared<ReminderCoordinator>(container, service);
            // A strong pointer in the hook would keep the coordinator alive for as long as the
            // hook exists.
            const std::weak_ptr<ReminderCoordinator> session = coordinator;
            service->setConfirmHook([session](ScheduledReminder reminder, DateTime) {
                // The lock keeps the coordinator alive while its container is used. Once the
                // session is gone or its container disposed, the hook gives no decision instead of
                // reading providers.
                const auto current = session.lock();
                if (!current || current->container().isDisposed())
                    return noDecision();
                return confirmTaskReminder(taskReminderCheckOf(current->container()), std::move(reminder));
            });
            return coordinator;
        })));
    return overrides;
}

} // namespace quellory
