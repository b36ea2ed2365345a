#pragma once

// Keeps the main window's saved state current and decides what its close button does.

#include "app/desktop/window/main_window_bounds.h"
#include "app/desktop/window/main_window_manager.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"

#include <chrono>
#include <functional>

namespace quellory {

// Closing the main window: with the tray on and an icon really shown, the window hides and the
// application keeps running in the tray; otherwise nothing would lead back to it, so it quits.
class MainWindowCloseHandler {
public:
    // `hasTrayHost` answers whether a tray icon exists now; `quitApp` runs the quit sequence.
    MainWindowCloseHandler(MainWindowManager &window, std::function<bool()> hasTrayHost,
                           std::function<void()> quitApp);

    void handleCloseRequest(bool trayEnabled);

private:
    MainWindowManager &m_window;
    std::function<bool()> m_hasTrayHost;
    std::function<void()> m_quitApp;
};

// The main window's one listener for the process.
class MainWindowListener {
public:
    static constexpr std::chrono::milliseconds saveDelay{500};

    // All must outlive the listener; `scheduler` times the debounced bounds save.
    MainWindowListener(MainWindowManager &window, MainWindowBounds &bounds, MainWindowCloseHandler &closeHandler,
                       Scheduler &scheduler);
    ~MainWindowListener();
    MainWindowListener(const MainWindowListener &) = delete;
    MainWindowListener &operator=(const MainWindowListener &) = delete;

    // Stores the tray setting and registers with the window manager, once.
    void attach(bool trayEnabled);
    // Written by the tray switch before the icon is created or removed.
    void setTrayEnabled(bool enabled) { m_trayEnabled = enabled; }
    bool trayEnabled() const { return m_trayEnabled; }
    bool attached() const { return m_attached; }
    bool saveScheduled() const { return m_saveTimer.isActive(); }

    void onWindowEvent(MainWindowEvent event);

private:
    void scheduleBoundsSave();

    MainWindowManager &m_window;
    MainWindowBounds &m_bounds;
    MainWindowCloseHandler &m_closeHandler;
    Scheduler &m_scheduler;
    bool m_trayEnabled = true;
    bool m_attached = false;
    Timer m_saveTimer;
    AliveFlag m_alive;
};

} // namespace quellory
