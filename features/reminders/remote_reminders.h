#pragma once

// Reminders the service announces over the realtime stream: a task's reminder and the daily-note
// reminder are shown at once, unless the service delivers them by push, or they were already shown
// (by the local schedule or an earlier announcement within a minute of the same time).

#include "core/sync/realtime/realtime_event.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quellory {

class NotificationService;

// Never fails; shows nothing without a service or after it stopped its reminders.
QCoro::Task<> showRemoteReminder(std::shared_ptr<NotificationService> service, RealtimeReminder reminder);

} // namespace quellory
