/*
 * Receives window events from the manager and turns them into saves or a close decision. Maximize
 * changes are saved at once, while moves and resizes go through a timer that is set again by each
 * event. Close requests are passed to the close handler with the current tray setting. The
 * listener registers a callback holding its own address, so it removes that callback when
 * destroyed.
 */
#include "app/desktop/window/main_window_listener.h"

#include "app/desktop/window/desktop_log.h"
#include "platform/async/detach.h"

namespace quellory {

MainWindowCloseHandler::MainWindowCloseHandler(MainWindowManager &window, std::function<bool()> hasTrayHost,
                                               std::function<void()> quitApp)
    : m_window(window), m_hasTrayHost(std::move(hasTrayHost)), m_quitApp(std::move(quitApp))
{
}

void MainWindowCloseHandler::handleCloseRequest(bool trayEnabled)
{
    // An empty hasTrayHost counts as no tray, so the window is hidden only when the setting is on
    // and the callback confirms an icon.
    if (trayEnabled && m_hasTrayHost && m_hasTrayHost()) {
        m_window.hide();
        return;
    }
    logDesktop(QStringLiteral("main window closed without a tray: quitting"));
    if (m_quitApp)
        m_quitApp();
}

MainWindowListener::MainWindowListener(MainWindowManager &window, MainWindowBounds &bounds,
                                       MainWindowCloseHandler &closeHandler, Scheduler &scheduler)
    : m_window(window), m_bounds(bounds), m_closeHandler(closeHandler), m_scheduler(scheduler)
{
}

MainWindowListener::~MainWindowListener()
{
    if (m_attached)
        m_window.setListener({});
}

void MainWindowListener::attach(bool trayEnabled)
{
    // A repeated call still updates the tray setting; only the registration is skipped.
    m_trayEnabled = trayEnabled;
    if (m_attached)
        return;
    m_window.setListener([this](MainWindowEvent event) { onWindowEvent(event); });
    m_attached = true;
}

void MainWindowListener::onWindowEvent(MainWindowEvent event)
{
    switch (event) {
    case MainWindowEvent::maximized:
        detach(m_bounds.saveMaximized(true), QStringLiteral("DesktopProviders"));
        break;
    case MainWindowEvent::unmaximized:
        detach(m_bounds.saveMaximized(false), QStringLiteral("DesktopProviders"));
        // saveBounds() writes nothing while the window is maximized, so the normal geometry is
        // saved once it is back.
        scheduleBoundsSave();
        break;
    case MainWindowEvent::resized:
    case MainWindowEvent::moved:
        scheduleBoundsSave();
        break;
    case MainWindowEvent::closeRequested:
        m_closeHandler.handleCloseRequest(m_trayEnabled);
        break;
    }
}

// The geometry is read when the timer fires, not when the event arrives. Moves at 0, 200 and 400
// ms give one save at about 900 ms, and none of the bounds are written if the window is maximized
// by then.
void MainWindowListener::scheduleBoundsSave()
{
    // A drag or a live resize writes once, after the last event.
    m_saveTimer = m_scheduler.singleShot(saveDelay, [this, alive = m_alive.token()] {
        // The token is captured beside `this` so that it can be tested before any member is
        // touched.
        if (alive)
            detach(m_bounds.saveBounds(), QStringLiteral("DesktopProviders"));
    });
}

} // namespace quellory
