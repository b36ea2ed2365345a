#pragma once

// What the title strip asks of its window: start a move driven by the window manager, and maximise
// or restore. The shell frame uses the window it is shown in unless other controls are given.

#include <functional>

class QWindow;

namespace quellory {

struct WindowControls {
    std::function<void()> startMove;
    std::function<void()> toggleMaximized;
};

// Controls over `window`; they do nothing once the window is gone.
WindowControls windowControlsFor(QWindow *window);

} // namespace quellory
