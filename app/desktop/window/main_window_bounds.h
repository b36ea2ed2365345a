#pragma once

// The main window's saved bounds and maximized state in the local preferences: restored at start
// (raised to the minimum size, centred when the saved place is on no display), written as the
// window moves. No failure escapes; each is logged.

#include "app/desktop/window/display_info.h"
#include "app/desktop/window/main_window_manager.h"
#include "core/session/local_preferences.h"
#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quellory {

inline constexpr auto windowXKey = "window_x";
inline constexpr auto windowYKey = "window_y";
inline constexpr auto windowWidthKey = "window_width";
inline constexpr auto windowHeightKey = "window_height";
inline constexpr auto windowMaximizedKey = "window_maximized";

// Saved coordinates outside this range are clamped before the display check.
inline constexpr double savedCoordinateMin = -1000;
inline constexpr double savedCoordinateMax = 10000;

class MainWindowBounds {
public:
    // All three must outlive the object.
    MainWindowBounds(std::shared_ptr<LocalPreferences> preferences, MainWindowManager &window,
                     const DisplayInfo &displays, MainWindowOptions options = {});

    QCoro::Task<> restore();
    // Writes x, y, width and height, in that order; nothing while maximized or minimized.
    QCoro::Task<> saveBounds();
    QCoro::Task<> saveMaximized(bool maximized);

private:
    QCoro::Task<> restoreUnguarded();
    // Nothing saved yet: a window larger than its screen's work area shrinks to it (never below
    // the minimum size), so that its title bar is not placed off the screen.
    void fitFirstWindow();

    std::shared_ptr<LocalPreferences> m_preferences;
    MainWindowManager &m_window;
    const DisplayInfo &m_displays;
    MainWindowOptions m_options;
    AliveFlag m_alive;
};

} // namespace quellory
