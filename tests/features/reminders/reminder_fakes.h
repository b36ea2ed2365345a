#pragma once

// A reminder backend and a text slot that record what the ledger does with them, and timed tasks.

#include "core/model/tasks_notes.h"
#include "features/reminders/notification_facility.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/reminder_backend.h"
#include "tests/support/run_task.h"

#include <QStringList>

#include <functional>
#include <stdexcept>

namespace quellory::testing {

// What the operating system holds, and every call the ledger made.
class RecordingBackend final : public ReminderBackend {
public:
    QList<qint64> pending;
    QStringList calls;
    QString zone = QStringLiteral("Europe/Berlin");
    std::function<void()> onSchedule;

    QCoro::Task<bool> schedule(ScheduledReminder reminder) override
    {
        calls << QStringLiteral("schedule %1").arg(reminder.id);
        pending.append(reminder.id);
        if (onSchedule)
            onSchedule();
        co_return true;
    }
    QCoro::Task<> cancel(qint64 id) override
    {
        calls << QStringLiteral("cancel %1").arg(id);
        pending.removeOne(id);
        co_return;
    }
    QCoro::Task<QList<qint64>> pendingIds() override
    {
        calls << QStringLiteral("pending");
        QList<qint64> ids = pending; // a copy: QCoro moves from what it is given
        co_return ids;
    }
    QString zoneName() const override { return zone; }
    QCoro::Task<> cancelAll() override
    {
        calls << QStringLiteral("cancel all");
        pending.clear();
        co_return;
    }
    QCoro::Task<> dismissShown(std::set<ReminderKind>, std::optional<QString>, ShownKeepTest) override
    {
        co_return;
    }
};

// A notification server that answers as told and records what it was asked to show and cancel.
class ScriptedFacility final : public NotificationFacility {
public:
    bool reachable = true;
    std::vector<ShownNotification> shown;
    std::vector<qint64> cancelled;
    int cancelAlls = 0;
    int initializations = 0;

    QCoro::Task<> initialize(QList<NotificationCategory>, ResponseCallback) override
    {
        ++initializations;
        if (!reachable)
            throw std::runtime_error("the session bus is not reachable");
        co_return;
    }
    QCoro::Task<> show(ShownNotification notification) override
    {
        shown.push_back(notification);
        co_return;
    }
    QCoro::Task<> cancel(qint64 id) override
    {
        cancelled.push_back(id);
        co_return;
    }
    QCoro::Task<> cancelAll() override
    {
        ++cancelAlls;
        co_return;
    }
    QCoro::Task<QList<qint64>> pendingIds() override { co_return QList<qint64>(); }
    QCoro::Task<std::optional<bool>> permissionEnabled() override { co_return std::optional<bool>(true); }
    QCoro::Task<bool> requestPermission() override { co_return true; }
    std::optional<NotificationResponse> launchResponse() override { return std::nullopt; }
};

class CountingSlot final : public TextSlot {
public:
    std::optional<QString> text;
    int writes = 0;
    QCoro::Task<std::optional<QString>> read(bool) override
    {
        std::optional<QString> copy = text;
        co_return copy;
    }
    QCoro::Task<> write(QString value) override
    {
        ++writes;
        text = value;
        co_return;
    }
};

// An open task due at `due` (with a time), with its own reminder offsets.
inline Task timedTask(const QString &id, const DateTime &due, QList<qint64> offsets = {},
                      const QString &title = QStringLiteral("Pay rent"))
{
    Task task;
    task.id = id;
    task.title = title;
    task.dueDate = due;
    task.hasDueTime = true;
    task.extras.edit().reminderOffsets = std::move(offsets);
    return task;
}

// A notification service over `facility`, started, for the signed-in user "ada" in Europe/Berlin.
inline std::shared_ptr<NotificationService> serviceForAda(Scheduler &scheduler, std::shared_ptr<NotificationFacility> facility)
{
    NotificationService::Dependencies deps;
    deps.scheduler = &scheduler;
    deps.facility = std::move(facility);
    deps.accountSlot = std::make_shared<CountingSlot>();
    deps.zone = [] { return QTimeZone("Europe/Berlin"); };
    deps.zoneName = [] { return QStringLiteral("Europe/Berlin"); };
    auto service = std::make_shared<NotificationService>(std::move(deps));
    runToEnd(service->initialize());
    runToEnd(service->onSessionUser(QStringLiteral("ada"), false));
    return service;
}

} // namespace quellory::testing
