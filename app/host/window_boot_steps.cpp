#include "app/host/window_boot_steps.h"

#include "app/desktop/window/desktop_services.h"
#include "app/shell/session_shell_preferences.h"
#include "app/shell/shell_preferences.h"
#include "platform/log/log.h"
#include "ui/audio/sound_effect_player.h"

namespace quellory {

namespace {

// The boot's restore step, after reading who used the device last and whether anybody signed in on
// it: restoring the cache scope rewrites the first.
QCoro::Task<bool> readThenRestore(WindowBootHooks hooks, std::shared_ptr<std::optional<QString>> lastActive,
                                  std::function<QCoro::Task<bool>(std::shared_ptr<LocalPreferences>)> restore,
                                  std::shared_ptr<LocalPreferences> preferences)
{
    ThemeMode themeMode = ThemeMode::system;
    try {
        if (const auto user = co_await preferences->get(QStringLiteral("last_active_user_id_v1"));
            user && !user->toString().isEmpty())
            *lastActive = user->toString();
        if (const auto signedIn = co_await preferences->get(QStringLiteral("device_has_signed_in")))
            *hooks.deviceHasSignedIn = signedIn->toBool();
        const auto mode = co_await preferences->get(QStringLiteral("theme_mode"));
        themeMode = themeModeFromPreference(mode ? mode->toString() : QString());
    } catch (...) {
        logTaskFailure(QStringLiteral("WindowContext"), std::current_exception());
    }
    // The panel switches and widths of the last run, before the shell is first drawn.
    std::shared_ptr<ShellPreferences> panels = co_await SessionShellPreferences::load(preferences);
    if (!hooks.window || !restore)
        co_return false;
    hooks.setThemeMode(themeMode);
    hooks.adoptPanels(std::move(panels));
    co_return co_await restore(std::move(preferences));
}

QCoro::Task<> recordDesktopStart(WindowBootHooks hooks, DesktopStart start)
{
    if (hooks.window)
        hooks.recordDesktopStart(std::move(start));
    co_return;
}

QCoro::Task<std::optional<QString>> knownValue(std::optional<QString> value)
{
    co_return value;
}

} // namespace

std::function<QCoro::Task<std::optional<QString>>()> wireWindowBootSteps(MainBootSteps &steps,
                                                                         WindowBootHooks hooks)
{
    steps.initAudio = initializeApplicationAudio;
    steps.createTaskPresets = hotkeyPresetTexts(HotkeyTarget::createTask);
    steps.scratchPadPresets = hotkeyPresetTexts(HotkeyTarget::scratchPad);
    steps.startDesktopServices = [hooks](DesktopStart start) {
        return recordDesktopStart(hooks, std::move(start));
    };
    auto lastActive = std::make_shared<std::optional<QString>>();
    steps.restoreCacheScope = [hooks, lastActive, restore = std::move(steps.restoreCacheScope)](
                                  std::shared_ptr<LocalPreferences> preferences) {
        return readThenRestore(hooks, lastActive, restore, std::move(preferences));
    };
    // The value is read when the root container is made, after the restore step has run.
    return [lastActive] { return knownValue(*lastActive); };
}

} // namespace quellory
