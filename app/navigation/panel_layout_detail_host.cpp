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

} // namespace quellory
