#pragma once

// The menu of a project row in the sidebar tree (favourite, edit, delete) and in the navigation
// drawer (favourite, edit, archive, delete), the deletion with its counted confirmation, and the tree
// row's "Add sub-project" action. Everything drawn in the window comes in through ProjectMenuSeams.

#include "core/model/organisation.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/editor/area_project_editor.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace quellory {

class ProviderContainer;
struct ProjectDeletionCounts;

// "Add to favorites" or "Remove from favorites" (value "toggle_favorite"), "Edit" ("edit"), then
// "Delete" ("delete", destructive).
QList<ChoiceMenuItem> projectMenuEntries(bool favorite);
// The drawer row's menu: the favourite entry, "Edit project" ("edit"), "Archive" ("archive"), then
// "Delete" ("delete", destructive).
QList<ChoiceMenuItem> drawerProjectMenuEntries(bool favorite);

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
    // Closes the navigation drawer that holds the row; empty outside the drawer.
    std::function<void()> closeDrawer;
};

// The menu of the project `projectId` (a top-level project or a sub-project of the tree) at `anchor`.
// Answers the chosen value; none when dismissed, the row went meanwhile, or the project is not in the
// tree. Edits and archiving go through ProjectMutations.updateProject; "Delete" asks first, counting
// what goes with the project and, for a top-level project, its sub-projects. Archiving or deleting the
// project whose page is open goes to "/tasks/today" first.
QCoro::Task<std::optional<QString>> showProjectRowMenu(ProviderContainer &container, ProjectMenuSeams seams,
                                                       QString projectId, std::optional<AnchorRect> anchor);
// The same menu for the drawer's row, with drawerProjectMenuEntries; archiving, and deleting once
// confirmed, close the drawer first.
QCoro::Task<std::optional<QString>> showDrawerProjectRowMenu(ProviderContainer &container, ProjectMenuSeams seams,
                                                             QString projectId, std::optional<AnchorRect> anchor);

// What goes with the project `projectId` and its direct sub-projects `subprojectIds`: their number,
// and over all of them their sections, their open and completed tasks and their notes. Lists not
// loaded count as empty; nothing is loaded or watched.
ProjectDeletionCounts projectDeletionCounts(ProviderContainer &container, const QString &projectId,
                                            const QStringList &subprojectIds);

// "Delete" of the project `projectId` with its direct sub-projects `subprojectIds`: asks with what goes
// with them, and once confirmed, while the context is alive, runs `beforeDelete` (when given), then
// deletes the project; a failure is shown as a toast. Answers true when the project was deleted.
// Only `confirmDelete` and `contextAlive` of the seams are used.
QCoro::Task<bool> confirmDeleteProject(ProviderContainer &container, ProjectMenuSeams seams, QString projectId,
                                       QStringList subprojectIds, std::function<void()> beforeDelete = {});

// "Add sub-project" of the top-level project `parentId`: the editor (titled "New subproject", its
// colour the one the project's sub-projects use least), the create, then a toast whose "View" opens
// the new project. Answers the created project; none when cancelled, gone or failed (a failure is
// shown while the row is still there).
QCoro::Task<std::optional<Project>> addSubprojectFromNode(ProviderContainer &container, ProjectMenuSeams seams,
                                                          QString parentId);

} // namespace quellory
