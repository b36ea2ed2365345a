#pragma once

// The menu of a project row in the sidebar tree (favourite, edit, delete) and the row's "Add
// sub-project" action. Everything drawn in the window comes in through ProjectMenuSeams.

#include "core/model/organisation.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/editor/area_project_editor.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace quellory {

class ProviderContainer;

// "Add to favorites" or "Remove from favorites" (value "toggle_favorite"), "Edit" ("edit"), then
// "Delete" ("delete", destructive).
QList<ChoiceMenuItem> projectMenuEntries(bool favorite);

// "Subproject \"<name>\" added".
QString subprojectAddedMessage(const QString &name);

// What the project menu and "Add sub-project" need of the window. `haptic` may be empty; the rest
// must be set. `contextAlive` answers false once the row (or its window) is gone; it is asked after
// every wait before anything else happens.
struct ProjectMenuSeams {
    std::function<QCoro::Task<std::optional<QString>>(std::optional<AnchorRect>, QList<ChoiceMenuItem>)>
        showChoiceMenu;
    ShowAreaProjectEditor showEditor;
    // A destructive confirmation with the confirm label "Delete"; true when confirmed.
    std::function<QCoro::Task<bool>(DialogTexts)> confirmDelete;
    std::function<void()> haptic;
    // The window's current location, and going to a route (replacing the page) or pushing one.
    std::function<QString()> currentLocation;
    OpenRoute go;
    OpenRoute push;
    std::function<bool()> contextAlive;
};

// The menu of the project `projectId` (a top-level project or a sub-project of the tree) at `anchor`.
// Answers the chosen value; none when dismissed, the row went meanwhile, or the project is not in the
// tree. Edits and archiving go through ProjectMutations.updateProject; "Delete" asks first, counting
// what goes with the project and, for a top-level project, its sub-projects.
QCoro::Task<std::optional<QString>> showProjectRowMenu(ProviderContainer &container, ProjectMenuSeams seams,
                                                       QString projectId, std::optional<AnchorRect> anchor);

// "Delete" of the project `projectId` with its direct sub-projects `subprojectIds`: asks with what goes
// with them (their tasks and notes), and once confirmed, while the context is alive, deletes the
// project; a failure is shown as a toast. Only `confirmDelete` and `contextAlive` of the seams are used.
QCoro::Task<> confirmDeleteProject(ProviderContainer &container, ProjectMenuSeams seams, QString projectId,
                                   QStringList subprojectIds);

// "Add sub-project" of the top-level project `parentId`: the editor (titled "New subproject", its
// colour the one the project's sub-projects use least), the create, then a toast whose "View" opens
// the new project. Answers the created project; none when cancelled, gone or failed (a failure is
// shown while the row is still there).
QCoro::Task<std::optional<Project>> addSubprojectFromNode(ProviderContainer &container, ProjectMenuSeams seams,
                                                          QString parentId);

} // namespace quellory
