/*
 * Builds the callbacks for quick capture's slots and decides what the scratch-pad shortcut does to
 * the windows. The toggle tries its options in order and stops at the first that applies: signed
 * out, the pad's own window, minimizing a focused main window, then showing the pad in the main
 * window.
 */
#include "app/desktop/hotkeys/scratch_pad_toggle.h"

namespace quellory {

namespace {

void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

void toggleScratchPadWindow(const ScratchPadToggle &toggle)
{
    // A missing isSignedIn counts as signed out.
    if (!toggle.isSignedIn || !toggle.isSignedIn())
        return;
    if (toggle.togglePadWindow && toggle.togglePadWindow())
        return;
    if (toggle.mainWindow && toggle.mainWindow->isVisible() && toggle.mainWindow->isFocused()) {
        toggle.mainWindow->minimize();
        return;
    }
    if (toggle.mainWindow)
        toggle.mainWindow->showAndFocus();
    call(toggle.refreshDueCount);
    call(toggle.showScratchPad);
    call(toggle.requestScratchPadFocus);
}

QuickCaptureActions rootQuickCaptureActions(RootQuickCaptureWiring wiring)
{
    QuickCaptureActions actions;
    // Sign-in is checked at each press, not when the actions are built.
    actions.onQuickAddTask = [wiring] {
        if (wiring.isSignedIn && wiring.isSignedIn())
            call(wiring.bumpQuickAddTrigger);
    };
    actions.onCreateTaskHotkey = actions.onQuickAddTask;
    actions.onScratchPad = [wiring] { call(wiring.toggleScratchPad); };
    actions.onShowApp = [wiring] {
        call(wiring.showMainWindow);
        call(wiring.refreshDueCount);
    };
    actions.onQuit = [wiring] { call(wiring.quitApp); };
    return actions;
}

} // namespace quellory
