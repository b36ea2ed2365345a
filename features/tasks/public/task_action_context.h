#pragma once

// Where a task action runs: the window's container, the screen that asked (which may go away while a
// picker is open), the anchor of its pickers, its palette and where its failures are shown.

#include "ui/actions/task_list_dialogs.h"
#include "ui/actions/composer_tags.h"
#include "platform/providers/providers.h"
#include "ui/theme/app_palette.h"
#include "ui/toast/failure_toast.h"

#include <memory>

namespace quellory {

struct TaskActionContext {
    ProviderContainer *container = nullptr;
    // Asked again after every wait; an expired or hidden screen ends the action quietly.
    std::weak_ptr<ScreenContext> screen;
    MenuAnchor anchor;
    const AppPalette *palette = &AppPalette::light();
    ErrorSnackbarTargets snackbar;
};

inline bool isScreenShown(const std::weak_ptr<ScreenContext> &screen)
{
    const auto shown = screen.lock();
    return shown && shown->isShown();
}

} // namespace quellory
