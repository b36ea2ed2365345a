#pragma once

// The task edit session's reach into a window's container: the task mutations with their conflict
// slot, the repository, the conflict notices, the entity store and the drafts kept in it.

#include "features/tasks/detail/task_edit_session.h"

namespace quellory {

class ProviderContainer;

// Every port but the editor, which the view that shows it makes.
TaskEditPorts containerTaskEditPorts(ProviderContainer &container);
EditorDraftStore containerDraftStore(ProviderContainer &container);

} // namespace quellory
