#pragma once

// Quick capture: owns the global hotkeys and the tray icon of the process and routes their
// actions to five callbacks that the root view fills after start. A tray click or hotkey before
// they are filled only brings the main window forward.

#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/main_window_control.h"

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The four tray menu handlers.
struct QuickCaptureTrayHandlers {
    std::function<void()> quickAddTask;
    std::function<void()> quit;
    std::function<void()> scratchPad;
    std::function<void()> showApp;
};

// What quick capture needs of the tray service: create the icon with its handlers (a no-op when it
// exists) and remove it. Neither throws for its own failures; a throw is treated as a failure.
class QuickCaptureTray {
public:
    virtual ~QuickCaptureTray() = default;
    virtual void initialize(QuickCaptureTrayHandlers handlers) = 0;
    virtual void dispose() = 0;
    // Greys out the quick-add and scratch-pad items while nothing would run for them.
    virtual void setItemsAvailable(bool quickAdd, bool scratchPad) = 0;
};

// The five callback slots; each empty one is skipped.
struct QuickCaptureActions {
    std::function<void()> onQuickAddTask;     // tray "Quick Add Task"
    std::function<void()> onScratchPad;       // tray item and scratch-pad hotkey
    std::function<void()> onCreateTaskHotkey; // create-task hotkey
    std::function<void()> onShowApp;          // tray "Show Quellory"
    std::function<void()> onQuit;             // tray "Quit"
};

class QuickCaptureService {
public:
    // `tray` may be null (no tray facility); the window control must live as long as the service.
    QuickCaptureService(std::shared_ptr<HotkeyService> hotkeys, std::shared_ptr<QuickCaptureTray> tray,
                        std::shared_ptr<MainWindowControl> mainWindow);
    ~QuickCaptureService();
    QuickCaptureService(const QuickCaptureService &) = delete;
    QuickCaptureService &operator=(const QuickCaptureService &) = delete;

    // Once per process: clears the slots, starts the hotkey service, registers both shortcuts and,
    // when the tray is on, creates the tray. A failure is logged and a later call tries again.
    void initialize(const HotkeyPreset &createTaskPreset, bool trayEnabled,
                    const HotkeyPreset &scratchPadPreset);

    // The tray setting switched: create the tray with the four handlers, or remove it.
    void setTrayEnabled(bool enabled);

    // Re-registers that shortcut with its action kept; nothing before initialisation.
    void setScratchPadPreset(const HotkeyPreset &preset);
    void setCreateTaskPreset(const HotkeyPreset &preset);
    void setPreset(HotkeyTarget target, const HotkeyPreset &preset);

    // Shows, restores and focuses the main window; a failure is logged, never thrown.
    void showMainWindow();

    // The "dispose quick capture" quit step: releases the hotkeys and the tray; always ends
    // uninitialised with empty slots.
    void dispose();

    QuickCaptureActions &actions() { return m_actions; }
    const QuickCaptureActions &actions() const { return m_actions; }
    // Installs the root view's callbacks. A shortcut whose slot is empty is released (a system-wide
    // key that does nothing would only take the combination from other applications) and comes
    // back once its slot is filled; the tray greys out the matching items.
    void setActions(QuickCaptureActions actions);

    bool initialized() const { return m_initialized; }
    HotkeyService &hotkeys() const { return *m_hotkeys; }
    QuickCaptureTray *tray() const { return m_tray.get(); }
    const std::shared_ptr<MainWindowControl> &mainWindow() const { return m_mainWindow; }

    // The handlers given to the tray: quick add and show application bring the window forward first.
    QuickCaptureTrayHandlers trayHandlers();
    // The key-down actions given to the hotkey service.
    void createTaskKeyDown();
    void scratchPadKeyDown();

private:
    void runSlot(std::function<void()> QuickCaptureActions::*slot);
    void applyAvailability();
    void followSlot(HotkeyTarget target, bool filled);

    std::shared_ptr<HotkeyService> m_hotkeys;
    std::shared_ptr<QuickCaptureTray> m_tray;
    std::shared_ptr<MainWindowControl> m_mainWindow;
    QuickCaptureActions m_actions;
    bool m_initialized = false;
    // The presets given at start, for a shortcut that comes back once its slot is filled.
    std::optional<HotkeyPreset> m_scratchPadPreset;
    std::optional<HotkeyPreset> m_createTaskPreset;
    // Shortcuts released because their slot was empty.
    bool m_scratchPadHeldBack = false;
    bool m_createTaskHeldBack = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
