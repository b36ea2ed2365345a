#pragma once

// The root view's tray action: bring the main window back and refresh the dock badge.

#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

// The main window as the root view drives it.
class MainWindowControl {
public:
    virtual ~MainWindowControl() = default;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    // Shows the window as the active window.
    virtual void showActive() = 0;
    virtual void focus() = 0;
};

// What refreshing the dock badge needs from the session, the badge count and the shell.
class DockBadgeHost {
public:
    virtual ~DockBadgeHost() = default;
    // Status authenticated with a user and an access token.
    virtual bool isSignedIn() const = 0;
    virtual QCoro::Task<int> readBadgeCount() = 0;
    virtual QCoro::Task<> setDockBadge(int count) = 0;
    virtual QCoro::Task<> renewTrayTooltip(int count) = 0;
};

class RootApp {
public:
    // Both must outlive the RootApp.
    RootApp(MainWindowControl &window, DockBadgeHost &badge) : m_window(window), m_badge(badge) {}

    // Restores the main window when minimized and shows it as the active window, focuses it, then
    // refreshes the dock badge.
    QCoro::Task<> showAppFromTray();
    // Only while signed in: sets the dock badge to the badge count and, when the count differs
    // from the one set before, renews the tray tooltip too.
    QCoro::Task<> refreshDockBadge();

private:
    MainWindowControl &m_window;
    DockBadgeHost &m_badge;
    std::optional<int> m_lastBadgeCount;
    AliveFlag m_alive;
};

} // namespace quellory
