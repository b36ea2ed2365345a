#include "app/desktop/hotkeys/main_window_control.h"

namespace quellory {

QWindowMainWindowControl::QWindowMainWindowControl(QWindow *window) : m_window(window) {}

bool QWindowMainWindowControl::isVisible() const
{
    return m_window && m_window->isVisible() && m_window->windowState() != Qt::WindowMinimized;
}

bool QWindowMainWindowControl::isFocused() const
{
    return m_window && m_window->isActive();
}

void QWindowMainWindowControl::showAndFocus()
{
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void QWindowMainWindowControl::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

} // namespace quellory
