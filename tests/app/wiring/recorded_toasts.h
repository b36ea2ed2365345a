#pragma once

// Every toast shown while the recorder lives, oldest first. Reading the toast controller's current
// toast misses one that came and went between two polls (a busy machine, a short toast); the recorder
// is subscribed before the action, so it sees each one.

#include "tests/app/wiring/stand_in_window.h"

#include "ui/toast/toast_controller.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quellory::testing {

struct RecordedToasts {
    std::vector<Toast> shown;
    ProviderSubscription<std::optional<Toast>> subscription;

    explicit RecordedToasts(StandInWindow &window)
        : subscription(window.context->providers().listen(
              toastControllerProvider, [this](const auto &, const std::optional<Toast> &toast) {
                  if (toast)
                      shown.push_back(*toast);
              }))
    {
    }

    // The messages of the toasts of `tone`, oldest first.
    std::vector<QString> messages(ToastTone tone) const
    {
        std::vector<QString> found;
        for (const Toast &toast : shown)
            if (toast.tone == tone)
                found.push_back(toast.message);
        return found;
    }

    bool saw(const QString &message) const
    {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const Toast &toast) { return toast.message == message; });
    }

    // Every message so far, for a failure's explanation.
    std::string told() const
    {
        QStringList all;
        for (const Toast &toast : shown)
            all.push_back(toast.message);
        return all.isEmpty() ? std::string("no toast") : all.join(QStringLiteral(" | ")).toStdString();
    }
};

} // namespace quellory::testing
