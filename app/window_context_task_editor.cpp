// The window's in-place task editors: a TaskEditorModel over this window's container for every pane
// that asks (the detail panel's; a task's page asks its module).

#include "app/window_context.h"

#include "features/tasks/editing/task_editor_model.h"

namespace quellory {

TaskEditors *WindowContext::taskEditors()
{
    if (!m_taskEditors) {
        const QPointer<WindowContext> self(this);
        m_taskEditors = new TaskEditors(
            [self](QObject *owner) -> TaskEditorModel * {
                if (!self || !self->m_providers)
                    return nullptr;
                return new TaskEditorModel(*self->m_providers, self->m_scheduler, QString(), owner);
            },
            this);
    }
    return m_taskEditors;
}

} // namespace quellory
