#pragma once

// The area row's menu (favourite, new project, edit, delete) and the deletion flow behind "Delete
// area": what the confirmation says, where the area's projects go, and the toasts when it fails.
// Everything drawn in the window comes in through AreaMenuSeams, so the flow runs the same from the
// drawer, the sidebar and the area page.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "features/organisation/areas/area_mutations.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/editor/area_project_drafts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

namespace quellory {

// A dialog's title and message.
struct DialogTexts {
    QString title;
    QString message;
    bool operator==(const DialogTexts &) const = default;
};

// The choices in order; the first reads "Remove from favorites" for a favourite, else "Add to
// favorites"; "Delete area" is destructive.
QList<ChoiceMenuItem> areaMenuEntries(bool favorite);

// "Delete area?" with what moves out of the area.
DialogTexts deleteAreaTexts(int notes, int projects, int tasks);
// "Move its projects first": why an area holding projects cannot go while no other area takes them.
DialogTexts moveProjectsFirstTexts(int archived, int total);

// Project id → archived, over the area's top-level tree nodes (not archived) overwritten by every
// project of the loaded list filed in the area.
std::map<QString, bool> areaProjectArchiveMap(const AreaWithProjects &area,
                                              const DecodedList<Project> &projects);

// What the area holds, as the deletion texts count it.
struct AreaContents {
    int tasks = 0;
    int notes = 0;
    int projects = 0;
    int archivedProjects = 0;
};
AreaContents countAreaContents(const AreaWithProjects &area, const DecodedList<Project> &projects,
                               const DecodedList<Task> &tasks, const DecodedList<Note> &notes);

// The areas that can take the projects (every destination but the area itself) and the one picked at
// first: the area that followed the deleted one, or the last candidate when it was last.
struct ProjectDestinations {
    AreaWithProjectsList candidates;
    QString preselectedId;
};
std::optional<ProjectDestinations> defaultProjectDestination(const AreaWithProjectsList &destinations,
                                                             const QString &areaId);

// What the sheet that picks the receiving area shows.
struct DeleteAreaDialogRequest {
    DialogTexts texts;
    AreaWithProjectsList candidates;
    QString preselectedId;
};

// The content the host draws the picking sheet from.
inline constexpr auto kDeleteAreaDialogComponent = "DeleteAreaDialog";

// The sheet's properties: "title", "message", "pickLabel" ("Move projects to"), "confirmLabel"
// ("Delete"), "cancelLabel" ("Cancel"), "preselectedId" and "candidates" (each {"id", "name", "color",
// "icon"}, colour and icon "" when the area has none). The content closes its overlay with the picked
// area's id (OverlayStack.closeWithValue) or without a value for Cancel.
QVariantMap deleteAreaDialogProperties(const DeleteAreaDialogRequest &request);
// Shows the sheet as a modal dialog on `surfaces`; answers the picked id when it names a candidate,
// else none (Cancel, dismissed, or no surfaces).
QCoro::Task<std::optional<QString>> showDeleteAreaDialog(QPointer<Surfaces> surfaces,
                                                         DeleteAreaDialogRequest request);

// What the menu needs of the window it opens in. Every function must be set except `haptic`,
// `openRoute` and `beforeDelete`. `contextAlive` answers false once what opened the menu (and its window) is
// gone; it is asked after every wait, before anything else is read.
struct AreaMenuSeams {
    std::function<QCoro::Task<std::optional<QString>>(std::optional<AnchorRect>, QList<ChoiceMenuItem>)>
        showChoiceMenu;
    ShowAreaProjectEditor showEditor;
    // A destructive confirmation with the confirm label "Delete"; true when confirmed.
    std::function<QCoro::Task<bool>(DialogTexts)> confirmDelete;
    // Completes when the alert closes.
    std::function<QCoro::Task<>(DialogTexts)> alert;
    // The sheet that picks the receiving area: its id, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(DeleteAreaDialogRequest)> pickDestination;
    std::function<void()> haptic;
    // "View" of a toast: pushes the route.
    OpenRoute openRoute;
    std::function<bool()> contextAlive;
    // Runs once the deletion is decided, before it is sent (a page of the area leaves here).
    std::function<void()> beforeDelete;
};

// The seams drawn on a window's surfaces: choice menu, area editor, confirm and alert dialogs and the
// picking sheet. The caller adds haptic, openRoute, contextAlive and beforeDelete.
AreaMenuSeams surfaceAreaMenuSeams(QPointer<Surfaces> surfaces, AreaProjectDraftPort drafts = {});

struct AreaMenuOutcome {
    // The chosen entry's value; none when the menu was dismissed or the area is not in the tree.
    std::optional<QString> chosen;
    // The area was deleted (or its deletion kept in the outbox): a drawer showing it closes.
    bool deleted = false;
};

// Asks what to do with the area and goes through with it. Deletion answers true when it went through;
// a 409 shows "This area still holds projects. Try again to choose where they go." and refreshes the
// tree and the project list quietly; any other failure is shown as a failure toast.
QCoro::Task<bool> confirmDeleteArea(ProviderContainer &container, AreaMenuSeams seams, AreaWithProjects area);

// Where a row menu's error toasts go: the row's window while `contextAlive` holds, else the
// container's toast controller.
ErrorSnackbarTargets rowMenuSnackbarTargets(std::function<bool()> contextAlive, ToastController *toasts);

// The loaded list of a mounted collection provider; empty otherwise (reading never starts a load).
template <typename P, typename T>
DecodedList<T> loadedListOrEmpty(ProviderContainer &container, const P &provider)
{
    if (!container.exists(provider))
        return {};
    const auto &state = container.notifier(provider).state();
    return state.hasValue() ? state.value() : DecodedList<T>{};
}

// The menu of the area `areaId` of the container's area tree, anchored at `anchor` (a zero-size
// rectangle at the pointer for a context click).
QCoro::Task<AreaMenuOutcome> openAreaMenu(ProviderContainer &container, AreaMenuSeams seams, QString areaId,
                                          std::optional<AnchorRect> anchor);

} // namespace quellory
