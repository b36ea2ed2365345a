#pragma once

#include "app/boot/main_boot.h"
#include "features/preferences/theme_mode_preference.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ShellPreferences;

// What the main window takes from its boot before the session exists. Each hook is called only
// while `window` lives.
struct WindowBootHooks {
    QPointer<QObject> window;
    // The desktop start the boot asked for; the shell starts the services once the window exists.
    std::function<void(DesktopStart)> recordDesktopStart;
    // The stored theme mode and the panel switches and widths of the last run, before the first frame.
    std::function<void(ThemeMode)> setThemeMode;
    std::function<void(std::shared_ptr<ShellPreferences>)> adoptPanels;
    // Whether anybody signed in on this device, as stored.
    std::shared_ptr<bool> deviceHasSignedIn;
};

// Fills the boot's desktop steps (audio, the hotkey presets, the desktop start) and puts a read of
// what start-up must know from before the session in front of the restore step. Answers the reader
// of who used the device last, which knows the value once the restore step has run.
std::function<QCoro::Task<std::optional<QString>>()> wireWindowBootSteps(MainBootSteps &steps,
                                                                         WindowBootHooks hooks);

} // namespace quellory
