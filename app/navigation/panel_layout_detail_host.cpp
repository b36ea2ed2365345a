/*
 * Forwards the detail panel requests of item opening to the window's PanelLayoutState. Both the
 * state and the daily note view are held by QPointer: neither is owned, and each reads as null
 * once destroyed.
 */
#include "app/navigation/panel_layout_detail_host.h"

#include "app/shell/panel_layout_state.h"

namespace quellory {

PanelLayoutDetailHost::PanelLayoutDetailHost(PanelLayoutState *state) : m_state(state) {}

bool PanelLayoutDetailHost::canDockDetail() const
{
    return m_state && m_state->canShowDetailInPanel();
}

void PanelLayoutDetailHost::prepareForDetail()
{
    if (m_state)
        m_state->prepareForDetail();
}

void PanelLayoutDetailHost::showTask(const QString &taskId)
{
    if (m_state)
        m_state->showTaskInPanel(taskId);
}

void PanelLayoutDetailHost::showNote(const QString &noteId)
{
    if (m_state)
        m_state->showNoteInPanel(noteId);
}

void PanelLayoutDetailHost::showDailyNote()
{
    if (m_state)
        m_state->showDailyNoteInPanel();
}

void PanelLayoutDetailHost::resetToDailyNote()
{
    if (m_state)
        m_state->resetPanelToDailyNote();
}

void PanelLayoutDetailHost::closeAssistant()
{
    if (m_state)
        m_state->closeAiPanel();
}

double PanelLayoutDetailHost::windowWidth() const
{
    // Callers get a width of 0 once the state is gone.
    return m_state ? m_state->windowWidth() : 0.0;
}

void PanelLayoutDetailHost::setDailyNoteView(QObject *view)
{
    // The view is only remembered here; the layout state is not told of it.
    m_dailyNoteView = view;
}

QObject *PanelLayoutDetailHost::dailyNoteView() const
{
    return m_dailyNoteView.data();
}

} // namespace quellory
