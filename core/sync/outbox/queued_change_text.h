#pragma once

// The words in which a change that could not be synced is described to the user.

#include "core/sync/outbox/offline_queue_service.h"
#include "core/types/enums.h"
#include "platform/async/clock.h"

#include <QString>

#include <chrono>
#include <functional>

namespace quellory {

// What the change did, in a few words ("create task", "archive note"). `method` is upper-case.
QString describeQueuedOperation(const QString &method, const QString &endpoint);
// "Couldn't " + the description + ", " + the reason.
QString describeFailedChange(const QString &method, const QString &endpoint, const QString &reasonText);
// The user's side of a failure reason, to follow the description.
QString failureReasonText(QueuedChangeFailureReason reason);

// A toast as the window's toast controller shows it.
struct ChangeFailureToast {
    ToastTone tone = ToastTone::error;
    QString text;
    Duration duration{0};
    friend bool operator==(const ChangeFailureToast &, const ChangeFailureToast &) = default;
};
using ChangeFailureToastSink = std::function<void(const ChangeFailureToast &)>;

inline constexpr Duration kChangeFailureToastDuration = std::chrono::seconds(6);

// Tells the user that a queued change was given up, as an error toast.
void showQueuedChangeFailure(const QueuedChangeFailure &failure, const ChangeFailureToastSink &showToast);

} // namespace quellory
