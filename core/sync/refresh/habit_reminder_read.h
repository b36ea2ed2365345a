#pragma once

// The habit list the reminder coordinator builds its habit check-in reminders from.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/sync/refresh/changed_types_refresh.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

// `fresh`, and `currentDay` when the habits were not fetched since local midnight, ask the service
// (joining a silent refresh of the mounted habits list rather than starting a second one); otherwise
// the list on screen, the cached rows of today, or the cache-first read. Nothing when the list is
// unknown (offline without a list, a failed refresh, any failure, which is logged): the coordinator
// then leaves the habit reminders as they are. The container must outlive the read.
QCoro::Task<std::optional<DecodedList<Habit>>> readHabitsForReminders(ProviderContainer *container,
                                                                      ReminderRefreshCause cause);

} // namespace quellory
