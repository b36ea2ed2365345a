#pragma once

// How a window gets its reminders: the notification service over the desktop's notification
// server, handed to the task mutations, the session (account binding, sign-out reset) and the sync
// service's sessions (which each get a reminder coordinator).

#include "features/reminders/reminder_failure_reporter.h"
#include "platform/providers/providers.h"

#include <memory>
#include <vector>

namespace quellory {

class NotificationService;
class Scheduler;

// The window's service; none in windows without notifications.
extern const Provider<std::shared_ptr<NotificationService>> reminderNotificationServiceProvider;

// Made once per main window and initialised at once. Its account binding is held for the run only,
// as the reminders it shows in-process are.
// `reportSender` gets the reminder failures worth reporting; without one they are only logged.
std::shared_ptr<NotificationService> makeDesktopNotificationService(Scheduler &scheduler,
                                                                    ReminderFailureReporter::Sender reportSender = {});

std::vector<Override> remindersOverrides(std::shared_ptr<NotificationService> service);

} // namespace quellory
