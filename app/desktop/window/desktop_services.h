#pragma once

// The desktop start of the main window, near the end of its boot: window options, the saved
// bounds and close behaviour, the listener that keeps the bounds current, then quick capture (the
// global hotkeys and the tray). It never fails: every step logs its own failure and the next runs.

#include "app/boot/main_boot.h"
#include "app/desktop/hotkeys/hotkey_preset.h"
#include "app/desktop/window/display_info.h"
#include "app/desktop/window/main_window_bounds.h"
#include "app/desktop/window/main_window_listener.h"
#include "app/desktop/window/main_window_manager.h"
#include "core/session/local_preferences.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class QuickCaptureService;

// Starts quick capture with (create-task preset, tray enabled, scratch-pad preset).
using QuickCaptureStart = std::function<void(const HotkeyPreset &, bool, const HotkeyPreset &)>;
QuickCaptureStart quickCaptureStarter(QuickCaptureService &service);

struct DesktopServicesDeps {
    MainWindowManager *window = nullptr;           // required, outlives the services
    const DisplayInfo *displays = nullptr;         // required, outlives the services
    Scheduler *scheduler = nullptr;                // required, outlives the services
    std::shared_ptr<LocalPreferences> preferences; // required
    std::function<bool()> hasTrayHost;             // whether a tray icon exists now
    std::function<void()> quitApp;                 // the quit sequence, for a close without tray
    QuickCaptureStart startQuickCapture;           // empty: no quick capture
    MainWindowOptions options;
};

class DesktopServices {
public:
    explicit DesktopServices(DesktopServicesDeps deps);
    ~DesktopServices();
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

    // Called once by the main boot; never throws. The window's ready steps (bounds, prevent-close,
    // show or hide) run after it on the scheduler, not awaited.
    QCoro::Task<> start(HotkeyPreset createTaskPreset, HotkeyPreset scratchPadPreset, bool startHidden,
                        bool trayEnabled);
    // The boot's form, with the presets named by their display text (see hotkeyPresetTexts).
    QCoro::Task<> start(DesktopStart start);

    MainWindowBounds &bounds() { return m_bounds; }
    MainWindowListener &listener() { return m_listener; }

private:
    QCoro::Task<> runReadySteps(bool startHidden);

    DesktopServicesDeps m_deps;
    MainWindowBounds m_bounds;
    MainWindowCloseHandler m_closeHandler;
    MainWindowListener m_listener;
    AliveFlag m_alive;
};

// The presets' display texts, for the boot's preset lists; and back (the first preset when no
// preset has that text).
std::vector<QString> hotkeyPresetTexts(HotkeyTarget target);
HotkeyPreset hotkeyPresetFromText(HotkeyTarget target, const QString &text);

// The boot's desktop step over `services`, which must outlive it.
std::function<QCoro::Task<>(DesktopStart)> desktopServicesStep(DesktopServices &services);

} // namespace quellory
