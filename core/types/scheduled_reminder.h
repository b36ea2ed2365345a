#pragma once

// The reminder re-delivery predicate of the task reminder check, and the few fields of a scheduled
// reminder it reads. The reminders service owns the full record; this is its shape until then.

#include "core/time/date_time.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace quellory {

struct ScheduledReminder {
    // The reminder kind sits in the bits from 28 upward (task, habit, event, snooze: 1 to 4).
    std::int64_t notificationId = 0;
    QString taskId;
    QString title;
    QString body;
    DateTime fireTime;
};

// How close to now a recomputed reminder must fire to count as the one under check.
inline constexpr Duration kSameReminderWindow = std::chrono::seconds(60);

// True when `candidate` has the identifier of `given` and fires less than 60 s (strictly) before
// or after `now`.
bool isSameReminderDueNow(const ScheduledReminder &candidate, const ScheduledReminder &given,
                          const DateTime &now);

} // namespace quellory
