#pragma once

// The starter checklist's subtasks "Create an area" and "Create a project": a tap on one runs the
// create flow it names (the area or project editor, the create, its toast) and completes the subtask
// when something was created.

#include "core/model/tasks_notes.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/editor/area_project_editor.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <optional>

namespace quellory {

class ProviderContainer;

enum class StarterItemKind { createArea, createProject };

// The kind the starter actions ("create_area", "create_project") give the subtask; none for any
// other task or action.
std::optional<StarterItemKind> starterItemKindOf(const std::map<QString, QString> &actions, const QString &taskId);

// What the flows show and open in the window.
struct StarterItemSeams {
    ShowAreaProjectEditor showEditor;
    // The toasts' "View".
    OpenRoute openRoute;
};

// Create an area: the "New area" flow, then the subtask is completed. Create a project: in the first
// area a task may be filed in; without one the area flow runs first (and completes the parent's
// create-an-area subtasks too), then the "New project" flow in that area, then the subtask is
// completed. Dismissing an editor ends the flow with nothing changed; a failed completion is shown
// as an error toast. Answers whether the subtask was completed.
QCoro::Task<bool> runStarterChecklistItem(ProviderContainer &container, StarterItemSeams seams, Task subtask,
                                          StarterItemKind kind);

} // namespace quellory
