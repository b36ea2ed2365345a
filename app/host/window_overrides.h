#pragma once

#include "app/host/window_shell_services.h"
#include "platform/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class BadgeService;
class ErrorReporter;
class HomeWidgets;
class NotificationService;
class DetailPanelHost;

// What the main window's own overrides are made of; each shared service may be absent (no shell,
// no error reporting).
struct WindowOverrideInputs {
    // The window's side panel, one for its whole run.
    std::shared_ptr<DetailPanelHost> detailPanel;
    // Who used the device last, as read at boot; none before the boot read it.
    std::function<QCoro::Task<std::optional<QString>>()> lastActiveUserReader;
    std::shared_ptr<bool> deviceHasSignedIn;
    std::shared_ptr<ErrorReporter> errorReporter;
    const WindowShellServices &shell;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<BadgeService> badge;
    std::shared_ptr<HomeWidgets> widgets;
};

// The window's own bindings: the account's repositories, the detail panel, the router and its
// observers, the service's memory of the day, the links an event opens.
std::vector<Override> mainWindowOverrides(const WindowOverrideInputs &inputs);
// The desktop's: launch at start-up, reminders and their actions, the dock badge, the widgets.
std::vector<Override> desktopOverrides(const WindowOverrideInputs &inputs);

} // namespace quellory
