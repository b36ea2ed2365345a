#include "core/types/scheduled_reminder.h"

namespace quellory {

bool isSameReminderDueNow(const ScheduledReminder &candidate, const ScheduledReminder &given,
                          const DateTime &now)
{
    if (candidate.notificationId != given.notificationId)
        return false;
    const Duration apart = candidate.fireTime - now;
    return (apart < Duration::zero() ? -apart : apart) < kSameReminderWindow;
}

} // namespace quellory
