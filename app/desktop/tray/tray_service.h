#pragma once

// The status-area icon: its image and tooltip follow the sync state, and its small menu opens
// quick add, the scratch pad or the main window, or quits. The icon exists only while the
// "System tray icon" setting is on and the desktop has a status area; without it closing the
// main window must quit, since nothing else would lead back to the application.

#include "app/desktop/tray/tray_host.h"
#include "core/types/enums.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

enum class TrayIconStatus { synced, syncing, offline, error };

// The preference behind the "System tray icon" switch.
inline constexpr auto systemTrayServerKey = "desktop_system_tray_enabled";
inline constexpr auto systemTrayLocalKey = "system_tray_enabled";
inline constexpr bool systemTrayDefault = true;

// Where the icon images are shipped, relative to the executable's directory (the fallback path).
inline constexpr auto trayAssetDirectoryName = "data";

// "assets/images/logo" + suffix + ".png"; the fallback form puts the executable's directory and
// its asset directory in front.
QString trayIconAssetPath(TrayIconStatus status, bool fallback = false);

// The tooltip for a connectivity, a number of queued outbox entries and the due count.
QString trayTooltipText(ConnectivityStatus connectivity, qint64 queuedCount, qint64 dueCount);

// What the root view knows of the sync state.
struct TraySyncState {
    ConnectivityStatus connectivity = ConnectivityStatus::unknown;
    qint64 queuedCount = 0;
    qint64 dueCount = 0;
};

TrayIconStatus trayStatusFor(const TraySyncState &state);

// The context menu, in order.
const std::vector<TrayMenuItem> &trayMenuItems();

struct TrayHandlers {
    std::function<void()> onQuickAddTask;
    std::function<void()> onScratchPad;
    std::function<void()> onShowApp;
    std::function<void()> onQuit;
};

class TrayService {
public:
    explicit TrayService(std::shared_ptr<TrayHost> host);
    ~TrayService();
    TrayService(const TrayService &) = delete;
    TrayService &operator=(const TrayService &) = delete;

    // Shows the icon with the current status, the tooltip "Quellory" and the menu. Does nothing
    // when already initialized; a failure leaves it uninitialized so a later call tries again.
    void initialize(TrayHandlers handlers);
    // Removes the icon and forgets the handlers; the status is kept for the next icon.
    void dispose();

    // The menu items whose action the window cannot run now show disabled, and a click on them
    // does nothing; every other item is enabled.
    void setUnavailableItems(std::vector<QString> keys);

    void setStatus(TrayIconStatus status);
    void setTooltip(const QString &text);
    void applySyncStatus(const TraySyncState &state);

    bool isInitialized() const { return m_initialized; }
    // Whether an icon is really shown, so closing the main window may hide it instead of quitting:
    // a tray whose image could not be set draws nothing the user could click.
    bool hasTray() const { return m_initialized && m_iconShown; }
    TrayIconStatus status() const { return m_status; }

    // Host events; public so a host without a listener mechanism can forward them.
    void handleIconEvent(TrayIconEvent event);
    void handleMenuItemClicked(int id);

private:
    void applyIcon(TrayIconStatus status);
    void setContextMenu();
    void dispatch(const QString &key);

    std::shared_ptr<TrayHost> m_host;
    bool m_initialized = false;
    bool m_iconShown = false;
    TrayIconStatus m_status = TrayIconStatus::synced;
    TrayHandlers m_handlers;
    std::vector<TrayMenuEntry> m_menu;
    std::vector<QString> m_unavailable;
    // Host callbacks may outlive a disposed service; they check this first.
    std::shared_ptr<TrayService *> m_self;
};

// What the tray setting changes beyond the tray itself.
struct TraySwitchHooks {
    // Closing the main window hides it (true) or quits (false) from now on.
    std::function<void(bool)> setCloseHidesWindow;
    // The quick-capture service initializes the tray with its four handlers.
    std::function<void()> initializeTray;
    std::function<TraySyncState()> currentSyncState;
};

// Follows a change of the "System tray icon" setting: creates or removes the icon and tells the
// main window whether closing may hide it. The window only hides when an icon really exists.
void applyTraySwitch(TrayService &tray, bool enabled, const TraySwitchHooks &hooks);

} // namespace quellory
