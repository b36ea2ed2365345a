/*
 * Passes window requests on to a QWindow; once that window is destroyed, isMinimized answers false
 * and the other calls do nothing.
 */
#include "core/input/main_window_control.h"

namespace quellory {

bool QWindowControl::isMinimized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void QWindowControl::restore()
{
    // Clears only the minimised flag, so a maximised window stays maximised.
    if (m_window)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
}

void QWindowControl::showActive()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void QWindowControl::focus()
{
    if (m_window)
        m_window->requestActivate();
}

} // namespace quellory
