/*
 * Carries out window requests on a QWindow and reports its changes to a single listener. Requests
 * go straight to Qt; events come back by two routes, the state-change signal for maximizing and an
 * event filter for move, resize and close, and both end in notify(). The window is held by a
 * QPointer, which turns null when the window is destroyed, so the methods test it before use.
 */
#include "app/desktop/window/main_window_manager.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace quellory {

void toggleMaximize(MainWindowManager &window)
{
    if (window.isMaximized())
        window.unmaximize();
    else
        window.maximize();
}

QWindowMainWindowManager::QWindowMainWindowManager(QWindow *window) : m_window(window)
{
    if (m_window) {
        // The starting state is recorded before the signal is connected, so the first change is
        // compared with a true value.
        m_wasMaximized = isMaximized();
        m_window->installEventFilter(this);
        connect(m_window, &QWindow::windowStateChanged, this, [this] {
            const bool maximized = isMaximized();
            // The signal also fires for other state changes: going from normal to minimized leaves
            // both sides false and is not reported.
            if (maximized == m_wasMaximized)
                return;
            m_wasMaximized = maximized;
            notify(maximized ? MainWindowEvent::maximized : MainWindowEvent::unmaximized);
        });
    }
}

QWindowMainWindowManager::~QWindowMainWindowManager()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void QWindowMainWindowManager::applyOptions(const MainWindowOptions &options)
{
    if (!m_window)
        return;
    m_window->setWindowStates(Qt::WindowNoState);
    m_window->setMinimumSize(options.minimumSize.toSize());
}

void QWindowMainWindowManager::setWindowButtons(bool resizable, bool maximizable, bool closable)
{
    if (!m_window)
        return;
    // Starting from the present flags keeps the hints that are not set here. The fixed-size hint
    // is inverted because it marks a window that cannot be resized.
    Qt::WindowFlags flags = m_window->flags() | Qt::Window;
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizable);
    flags.setFlag(Qt::WindowCloseButtonHint, closable);
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, !resizable);
    m_window->setFlags(flags);
}

QSizeF QWindowMainWindowManager::size() const
{
    return m_window ? QSizeF(m_window->size()) : QSizeF();
}

void QWindowMainWindowManager::setSize(const QSizeF &size)
{
    if (m_window)
        m_window->resize(size.toSize());
}

void QWindowMainWindowManager::setPosition(const QPointF &topLeft)
{
    if (m_window)
        m_window->setPosition(topLeft.toPoint());
}

void QWindowMainWindowManager::center()
{
    if (!m_window || !m_window->screen())
        return;
    const QRect area = m_window->screen()->availableGeometry();
    // The frame margins are added so that the title bar and borders count in the centring.
    QRect frame(m_window->position(), m_window->size().grownBy(m_window->frameMargins()));
    // In a work area 1040 high starting at 0, a frame 1100 high would get its top at -30; the next
    // step raises that to 0.
    frame.moveCenter(area.center());
    // A window taller than the work area keeps its title bar on the screen.
    frame.moveTop(std::max(frame.top(), area.top()));
    m_window->setFramePosition(frame.topLeft());
}

QRectF QWindowMainWindowManager::bounds() const
{
    // geometry() leaves out the frame, as do resize() and setPosition(), so saved bounds can be
    // applied again without shifting by the title bar's height.
    return m_window ? QRectF(m_window->geometry()) : QRectF();
}

QSizeF QWindowMainWindowManager::roomOnScreen() const
{
    if (!m_window || !m_window->screen())
        return {};
    // The margins are taken off because setSize() sets the size without the frame: a 1040 high
    // area with a 30 high title bar leaves 1010.
    return QSizeF(m_window->screen()->availableGeometry().size().shrunkBy(m_window->frameMargins()));
}

bool QWindowMainWindowManager::isMaximized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMaximized);
}

bool QWindowMainWindowManager::isMinimized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void QWindowMainWindowManager::maximize()
{
    // The minimized flag is cleared in the same call, since a window with both flags would stay
    // minimized; other states are kept.
    if (m_window)
        m_window->setWindowStates((m_window->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QWindowMainWindowManager::unmaximize()
{
    if (m_window)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMaximized);
}

void QWindowMainWindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

void QWindowMainWindowManager::showAndFocus()
{
    if (!m_window)
        return;
    // Only the minimized flag is removed, so a window that was also maximized comes back
    // maximized.
    if (isMinimized())
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

bool QWindowMainWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // Ignoring the event and returning true keeps it from the window, so what happens next is
        // up to the listener. With prevention off, the event passes through and no closeRequested
        // is sent.
        if (m_preventClose) {
            event->ignore();
            notify(MainWindowEvent::closeRequested);
            return true;
        }
        break;
    // Move and resize are only observed: the filter returns false and the window still handles
    // them.
    case QEvent::Move:
        notify(MainWindowEvent::moved);
        break;
    case QEvent::Resize:
        notify(MainWindowEvent::resized);
        break;
    default:
        break;
    }
    return false;
}

void QWindowMainWindowManager::notify(MainWindowEvent event)
{
    if (m_listener)
        m_listener(event);
}

} // namespace quellory
