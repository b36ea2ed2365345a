#pragma once

// The scratch-pad shortcut's toggle, and what the root view puts into quick capture's slots.

#include "app/desktop/hotkeys/main_window_control.h"
#include "app/desktop/hotkeys/quick_capture_service.h"

#include <functional>
#include <memory>

namespace quellory {

// What the toggle touches; every function may be empty.
struct ScratchPadToggle {
    std::function<bool()> isSignedIn;
    std::shared_ptr<MainWindowControl> mainWindow;
    std::function<void()> refreshDueCount;
    std::function<void()> showScratchPad;         // scratch pad visible in the main window
    std::function<void()> requestScratchPadFocus; // bump scratchPadFocusRequestProvider
    // The pad's own window hidden when in front, else shown and focused; false when there can be
    // no such window.
    std::function<bool()> togglePadWindow;
};

// Signed in only: the pad's own window is toggled, and the main window is left as it is. Where
// the pad can have no window of its own, a visible and focused main window is minimized;
// otherwise it comes forward with the scratch pad open and focused.
void toggleScratchPadWindow(const ScratchPadToggle &toggle);

// What the root view's slot actions call.
struct RootQuickCaptureWiring {
    std::function<bool()> isSignedIn;
    std::function<void()> bumpQuickAddTrigger; // bumpTrigger on quickAddTaskTriggerProvider
    std::function<void()> toggleScratchPad;    // toggleScratchPadWindow
    std::function<void()> showMainWindow;      // show, restore and focus
    std::function<void()> refreshDueCount;
    std::function<void()> quitApp; // QuitCoordinator.quitApp
};

// The five slot actions the root view installs: quick add (tray and create-task hotkey) bumps the
// trigger when signed in; the scratch pad toggles; show brings the window forward and refreshes
// the due count; quit quits.
QuickCaptureActions rootQuickCaptureActions(RootQuickCaptureWiring wiring);

} // namespace quellory
