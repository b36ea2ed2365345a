#pragma once

#include "core/session/auth/auth_state_notifier.h"

#include "core/session/auth/auth_state.h"
#include "features/preferences/theme_mode_preference.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class BottomBarModel;
class NoticeBannerModel;
class PanelLayoutState;
class ProviderContainer;
class Scheduler;
class SidebarModel;
class SyncStatusState;

// The shell's models a window feeds from its container.
struct ShellModels {
    SidebarModel *sidebar = nullptr;
    BottomBarModel *bottomBar = nullptr;
    NoticeBannerModel *notice = nullptr;
    QPointer<PanelLayoutState> panels;
    SyncStatusState *syncStatus = nullptr;
    Scheduler *scheduler = nullptr;
    // The account's theme, as the window applies it.
    std::function<void(ThemeMode)> setThemeMode;
};

// The subscriptions that feed `models` from `providers`; they must go before the container does.
std::shared_ptr<void> watchShellInputs(ProviderContainer &providers, const ShellModels &models);

} // namespace quellory
