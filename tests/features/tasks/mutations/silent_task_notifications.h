#pragma once

// A task notification service that schedules nothing and has no account: for tests of task writes
// that must not wait on reminders.

#include "features/tasks/public/task_reminders.h"

namespace quellory::testing {

class SilentTaskNotifications final : public TaskNotifications {
public:
    std::optional<NotificationAccount> currentAccount() const override { return std::nullopt; }
    bool pushDeliveryConfirmed() const override { return false; }
    QCoro::Task<> updateTaskReminders(QString, std::vector<ScheduledReminder>, std::optional<NotificationAccount>,
                                      ShownKeepTest) override
    {
        co_return;
    }
};

} // namespace quellory::testing
