/*
 * Keeps the tray's image, tooltip and menu in step with the application and runs the handler
 * behind a clicked item. Sync state comes in through applySyncStatus, which derives a status and a
 * text from it; clicks come back from the host as ids, are matched against m_menu and reach
 * dispatch as keys. Host calls are wrapped so that a failure is logged and not passed on.
 * m_initialized gates most of this: before initialize succeeds, status and unavailable items are
 * only remembered. applyTraySwitch ties the setting to the tray and to what closing the window
 * does.
 */
#include "app/desktop/tray/tray_service.h"

#include "platform/log/log.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

QString iconSuffix(TrayIconStatus status)
{
    switch (status) {
    case TrayIconStatus::synced:
        return {};
    case TrayIconStatus::syncing:
        return QStringLiteral("_syncing");
    case TrayIconStatus::offline:
        return QStringLiteral("_offline");
    case TrayIconStatus::error:
        return QStringLiteral("_error");
    }
    return {};
}

QString changesQueued(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
}

// Reads the exception being handled, so it is meaningful only inside a catch block.
QString currentError()
{
    return exceptionMessage(std::current_exception());
}

void logTray(const QString &text)
{
    logLine(QStringLiteral("[TrayService] ") + text);
}

} // namespace

QString trayIconAssetPath(TrayIconStatus status, bool fallback)
{
    const QString path = QStringLiteral("assets/images/logo") + iconSuffix(status) + QStringLiteral(".png");
    if (!fallback)
        return path;
    // With the offline status this gives the executable's directory followed by
    // "/data/assets/images/logo_offline.png".
    return QDir(QCoreApplication::applicationDirPath())
               .filePath(QString::fromLatin1(trayAssetDirectoryName)) +
           u'/' + path;
}

// Counts below 1 are left out. Offline with 3 queued and 2 due gives "Quellory (offline, 3 changes
// queued), 2 due"; any other connectivity with 1 queued and none due gives "Quellory (syncing 1
// change)".
QString trayTooltipText(ConnectivityStatus connectivity, qint64 queuedCount, qint64 dueCount)
{
    QString text = QStringLiteral("Quellory");
    if (connectivity == ConnectivityStatus::offline)
        text += queuedCount < 1
                    ? QStringLiteral(" (offline)")
                    : QStringLiteral(" (offline, ") + changesQueued(queuedCount) + QStringLiteral(" queued)");
    else if (queuedCount >= 1)
        text += QStringLiteral(" (syncing ") + changesQueued(queuedCount) + u')';
    if (dueCount >= 1)
        text += QStringLiteral(", ") + QString::number(dueCount) + QStringLiteral(" due");
    return text;
}

// Offline wins over queued changes, so a waiting queue shows as syncing only while the
// connectivity is something else. The error status is not produced here; it has to come through
// setStatus.
TrayIconStatus trayStatusFor(const TraySyncState &state)
{
    if (state.connectivity == ConnectivityStatus::offline)
        return TrayIconStatus::offline;
    return state.queuedCount < 1 ? TrayIconStatus::synced : TrayIconStatus::syncing;
}

// The keys are what dispatch and setUnavailableItems compare with, so a renamed key must change
// there and in the callers too.
const std::vector<TrayMenuItem> &trayMenuItems()
{
    static const std::vector<TrayMenuItem> items{
        {QStringLiteral("quick_add_task"), TrayMenuItemType::normal, QStringLiteral("Quick Add Task")},
        {QStringLiteral("scratch_pad"), TrayMenuItemType::normal, QStringLiteral("Scratch Pad")},
        {std::nullopt, TrayMenuItemType::separator, {}},
        {QStringLiteral("show_app"), TrayMenuItemType::normal, QStringLiteral("Show Quellory")},
        {std::nullopt, TrayMenuItemType::separator, {}},
        {QStringLiteral("quit"), TrayMenuItemType::normal, QStringLiteral("Quit")},
    };
    return items;
}

// m_self is a shared cell holding the address of this service. Host callbacks keep a weak
// reference to the cell, not a plain pointer to the service.
TrayService::TrayService(std::shared_ptr<TrayHost> host)
    : m_host(std::move(host)), m_self(std::make_shared<TrayService *>(this))
{
}

// The cell is cleared before dispose, so a callback that arrives during or after the teardown
// finds null and does nothing.
TrayService::~TrayService()
{
    *m_self = nullptr;
    if (m_initialized)
        dispose();
}

void TrayService::initialize(TrayHandlers handlers)
{
    if (m_initialized)
        return;
    m_handlers = std::move(handlers);
    try {
        // A null host takes the same path as a desktop without a tray: logged, and m_initialized
        // stays false.
        if (!m_host || !m_host->isAvailable())
            throw std::runtime_error("no system tray on this desktop");
        std::weak_ptr<TrayService *> self = m_self;
        m_host->setEventListener({
            [self](TrayIconEvent event) {
                if (auto service = self.lock(); service && *service)
                    (*service)->handleIconEvent(event);
            },
            [self](int id) {
                if (auto service = self.lock(); service && *service)
                    (*service)->handleMenuItemClicked(id);
            },
        });
        // applyIcon and setContextMenu log their own failures and do not throw, so the service can
        // end up initialized without a visible icon. hasTray() tells the two apart.
        applyIcon(m_status);
        // Has its own try block, so a failed tooltip does not abandon the rest of the setup.
        try {
            m_host->setToolTip(QStringLiteral("Quellory"));
        } catch (...) {
            logTray(QStringLiteral("setToolTip (init) failed: ") + currentError());
        }
        setContextMenu();
        // Set last, so an exception from the steps above leaves the service open to another
        // attempt.
        m_initialized = true;
    } catch (...) {
        // No stack traces in this runtime; the line break keeps the line's shape for readers.
        logTray(QStringLiteral("initialize failed: ") + currentError() +
                QStringLiteral("\n(no stack trace)"));
    }
}

void TrayService::setUnavailableItems(std::vector<QString> keys)
{
    // The comparison depends on order: the same keys in another order rebuild the menu.
    if (keys == m_unavailable)
        return;
    m_unavailable = std::move(keys);
    // Before initialization the keys are just stored; initialize builds its menu from them.
    if (m_initialized)
        setContextMenu();
}

void TrayService::setContextMenu()
{
    std::vector<TrayMenuItem> items = trayMenuItems();
    // Separators have no key and count as available, but enabled() is still false for them because
    // of their type.
    for (TrayMenuItem &item : items)
        item.available = !item.key || std::find(m_unavailable.begin(), m_unavailable.end(), *item.key) ==
                                          m_unavailable.end();
    try {
        m_menu = m_host->setContextMenu(items);
    } catch (...) {
        // Without entries no id can match, so a click on a menu left over from before is ignored.
        m_menu.clear();
        logTray(QStringLiteral("setContextMenu failed: ") + currentError());
    }
}

// Tries the plain asset path, then the one beside the executable. When both fail, m_iconShown
// keeps its value, since an image set earlier may still be on show.
void TrayService::applyIcon(TrayIconStatus status)
{
    const QString primary = trayIconAssetPath(status);
    QString primaryError;
    try {
        m_host->setIcon(primary);
        m_iconShown = true;
        return;
    } catch (...) {
        // Saved now because inside the second catch block currentError() reports the fallback's
        // exception.
        primaryError = currentError();
    }
    const QString fallback = trayIconAssetPath(status, true);
    try {
        m_host->setIcon(fallback);
        m_iconShown = true;
    } catch (...) {
        logTray(QStringLiteral("setIcon failed at both ") + primary + QStringLiteral(" and ") + fallback +
                QStringLiteral(": primary=") + primaryError + QStringLiteral(" fallback=") + currentError());
    }
}

// Also works after a failed initialize, clearing whatever the host had already set up. The
// listener goes first so that destroying the icon cannot call back, and the fields are reset even
// when the host throws. m_unavailable is kept for the next menu.
void TrayService::dispose()
{
    try {
        if (m_host) {
            m_host->setEventListener({});
            m_host->destroy();
        }
    } catch (...) {
        logTray(QStringLiteral("dispose failed: ") + currentError());
    }
    m_initialized = false;
    m_iconShown = false;
    m_handlers = {};
    m_menu.clear();
}

void TrayService::setStatus(TrayIconStatus status)
{
    if (!m_initialized) {
        // Remembered for initialize, which draws the icon with m_status.
        m_status = status;
        return;
    }
    if (status == m_status)
        return;
    m_status = status;
    applyIcon(status);
}

void TrayService::setTooltip(const QString &text)
{
    // Unlike the status, a text given too early is dropped; applySyncStatus has to run again once
    // the icon exists.
    if (!m_initialized)
        return;
    try {
        m_host->setToolTip(text);
    } catch (...) {
        logTray(QStringLiteral("setTooltip failed: ") + currentError());
    }
}

void TrayService::applySyncStatus(const TraySyncState &state)
{
    setStatus(trayStatusFor(state));
    setTooltip(trayTooltipText(state.connectivity, state.queuedCount, state.dueCount));
}

void TrayService::handleIconEvent(TrayIconEvent event)
{
    if (!m_initialized || event == TrayIconEvent::other)
        return;
    try {
        m_host->popUpContextMenu();
    } catch (...) {
        logTray(QStringLiteral("popUpContextMenu failed: ") + currentError());
    }
}

void TrayService::handleMenuItemClicked(int id)
{
    for (const TrayMenuEntry &entry : m_menu) {
        if (entry.id == id) {
            if (entry.item.key && entry.item.enabled())
                dispatch(*entry.item.key);
            // Leaves the loop right after dispatch, because the handler may have disposed the tray
            // and emptied m_menu.
            return;
        }
    }
}

void TrayService::dispatch(const QString &key)
{
    // A handler may dispose the tray (quit does), so it is copied out before it runs.
    std::function<void()> handler;
    if (key == QLatin1String("quick_add_task"))
        handler = m_handlers.onQuickAddTask;
    else if (key == QLatin1String("scratch_pad"))
        handler = m_handlers.onScratchPad;
    else if (key == QLatin1String("show_app"))
        handler = m_handlers.onShowApp;
    else if (key == QLatin1String("quit"))
        handler = m_handlers.onQuit;
    if (handler)
        handler();
}

// The order matters: the tray is created or removed first, since hasTray() then decides whether
// closing may hide the window. The sync state comes last because a new icon starts with the bare
// tooltip.
void applyTraySwitch(TrayService &tray, bool enabled, const TraySwitchHooks &hooks)
{
    if (enabled) {
        if (hooks.initializeTray)
            hooks.initializeTray();
    } else {
        tray.dispose();
    }
    // With the setting on but no status area, hiding the window would leave no way back to it.
    if (hooks.setCloseHidesWindow)
        hooks.setCloseHidesWindow(enabled && tray.hasTray());
    if (enabled && tray.isInitialized() && hooks.currentSyncState)
        tray.applySyncStatus(hooks.currentSyncState());
}

} // namespace quellory
