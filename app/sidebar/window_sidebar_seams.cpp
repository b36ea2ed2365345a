// The sidebar's and drawer's actions over a window: favourites, areas and their projects, saved
// filters, tags, sections and tree nodes, the palette and sign-out.
#include "app/sidebar/window_sidebar_seams.h"

#include "core/store/collections/refresh_groups.h"
#include "features/filters/public/filter_flows.h"
#include "features/filters/filter_mutations.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/editor/area_project_drafts.h"
#include "features/organisation/public/area_project_editor_surface.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_menu.h"
#include "features/organisation/public/project_mutations.h"
#include "features/organisation/tags/screen/tag_surfaces.h"
#include "features/organisation/tags/tag_menu.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "features/tasks/public/task_list_drag.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>

namespace quellory {

namespace {

// Lets refreshAll, a plain function and not a coroutine, return a task on both of its branches.
// Awaiting this one ends without anything having been refreshed.
QCoro::Task<> nothingToDo()
{
    co_return;
}

// Wraps a value that is known already as a task, so that a lambda which is not a coroutine can
// answer early in the same type as its long-running branch. openAreaMenu uses it to report false,
// nothing deleted, when the window's container is gone.
QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

// The answer for a menu that cannot be drawn because the window's surfaces are gone: no value, in
// the same task type showChoiceMenu returns, so the code awaiting the tag menu needs no case of
// its own for it.
QCoro::Task<std::optional<QString>> dismissedChoice()
{
    co_return std::nullopt;
}

// The parameters come by value because a coroutine keeps value parameters in its frame, while a
// reference could dangle during the wait. The editor's answer is awaited for its timing only: the
// task ends when the editor does, and the tag it returns is dropped.
QCoro::Task<> editTag(QPointer<Surfaces> surfaces, ProviderContainer *providers, Tag tag)
{
    const std::optional<Tag> created = co_await showTagEditor(surfaces, providers, std::move(tag));
    Q_UNUSED(created);
}

// The favourite row's menu: one entry, a star with "Remove from favorites".
QCoro::Task<bool> favoriteRowMenu(QPointer<Surfaces> surfaces, QRectF anchor)
{
    // The pointer turns null when the surfaces are destroyed; the row is then told that nothing
    // was chosen.
    if (!surfaces)
        co_return false;
    // Held in a variable because the id given to the entry must be the very string the choice is
    // compared with below.
    const QString remove = QStringLiteral("remove");
    const QList<ChoiceMenuItem> entries{{remove, QStringLiteral("Remove from favorites"),
                                         iconForStoredCodePoint(QStringLiteral("58877")).text(), false,
                                         std::nullopt}};
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, entries);
    // An optional equals a plain string only when it holds a value and the two strings match, so
    // an answer without a value gives false and needs no test of its own.
    co_return chosen == remove;
}

// Narrows the area menu's outcome to the one thing the sidebar's row asks: whether the area was
// deleted. The task is taken by value, so this coroutine's frame owns it until the menu has ended.
QCoro::Task<bool> areaDeletedBy(QCoro::Task<AreaMenuOutcome> menu)
{
    const AreaMenuOutcome outcome = co_await std::move(menu);
    co_return outcome.deleted;
}

// The ids stay in the coroutine's frame while the write is pending. An exception from the notifier
// leaves through the task and so reaches ErrorSnackbar::guard, which runs this for reorderFilters.
QCoro::Task<> reorderSavedFilters(ProviderContainer *providers, QStringList ids)
{
    co_await providers->notifier(filterMutationsProvider).reorder(std::move(ids));
}

// Returns a copy of the area and not a pointer into the list, so the caller's value does not
// depend on a state that a refresh may replace. No value means that the tree holds no data or that
// the id is not in it; the caller cannot tell the two apart.
std::optional<AreaWithProjects> areaOfTree(ProviderContainer &providers, const QString &areaId)
{
    const auto &state = providers.notifier(areasWithProjectsNotifierProvider).state();
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &area : state.value()) {
        // The list holds shared pointers, so a null entry is passed over before its id is read.
        if (area && area->id == areaId)
            return *area;
    }
    return std::nullopt;
}

// The project menu's and "Add sub-project"'s dialogs over the window's surfaces, its router and
// the window's liveness.
ProjectMenuSeams projectMenuSeams(const Navigator &navigator, QPointer<Surfaces> surfaces,
                                  std::function<ProviderContainer *()> live)
{
    // The three dialogs are taken from the area menu's set, so projects and areas share the same
    // choice menu, editor and delete question. The draft port gets the lookup and not a container.
    AreaMenuSeams drawn = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
    ProjectMenuSeams seams;
    seams.showChoiceMenu = std::move(drawn.showChoiceMenu);
    seams.showEditor = std::move(drawn.showEditor);
    seams.confirmDelete = std::move(drawn.confirmDelete);
    // The router is asked for when the menu calls this and not when the menu is built, since a
    // session restart may have put another in its place. Without a router the location is an empty
    // string.
    seams.currentLocation = [navigator] {
        Router *current = navigator.router();
        return current ? current->location() : QString();
    };
    seams.go = navigator.goer();
    seams.push = navigator.pusher();
    seams.contextAlive = [live] { return live() != nullptr; };
    return seams;
}

// The favourite, area and saved-filter menus the sidebar's and drawer's rows open.
void addMenuSeams(SidebarSeams &seams, const SidebarWindow &window)
{
    // Copies for the lambdas to capture: the window parameter is a reference that may be gone by
    // the time a row is clicked.
    const QPointer<Surfaces> surfaces = window.surfaces;
    const std::function<ProviderContainer *()> live = window.live;
    seams.favoriteMenu = [surfaces](const QRectF &anchor) { return favoriteRowMenu(surfaces, anchor); };
    // Deliberately a plain lambda that returns another coroutine's task. A coroutine lambda
    // reaches its captures through the closure object, which would then have to outlive the open
    // menu; here the captures are read only while the call itself runs.
    seams.openAreaMenu = [surfaces, live, navigator = window.navigator](const QString &areaId,
                                                                        const QRectF &anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return answered(false);
        AreaMenuSeams menu = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
        menu.openRoute = navigator.pusher();
        menu.contextAlive = [live] { return live() != nullptr; };
        return areaDeletedBy(openAreaMenu(*providers, std::move(menu), areaId, anchor));
    };
    // Passes the lookup on instead of a container, so the filter flow can ask for the container
    // again after each of its waits.
    seams.openFilterMenu = [surfaces, live](const QString &filterId, const QRectF &anchor,
                                            std::function<void()> afterDelete) {
        openFilterActionsMenu(surfaces, live, filterId, anchor, std::move(afterDelete));
    };
}

// Folding nodes, dropping projects on their slots and tasks on entries, adding projects to an area.
void addTreeSeams(SidebarSeams &seams, const SidebarWindow &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    const std::function<ProviderContainer *()> live = window.live;
    const Navigator navigator = window.navigator;
    // The click does not wait for the write: detach lets it run on under the given label. Without
    // a container the fold is dropped.
    seams.setNodeCollapsed = [live](const QString &nodeId, bool collapsed) {
        if (ProviderContainer *providers = live())
            detach(providers->notifier(sidebarConfigProvider).setNodeCollapsed(nodeId, collapsed),
                   QStringLiteral("Sidebar.setNodeCollapsed"));
    };
    seams.dropProject = [live](const QString &areaId, const QString &parentProjectId,
                               const QString &projectId, int slot) {
        ProviderContainer *providers = live();
        if (!providers)
            return false;
        // The sidebar writes "no parent" as an empty id, dropProjectOnSlot as an empty optional.
        // An id of "" therefore drops the project directly in the area, while "p1" drops it below
        // project p1.
        const std::optional<QString> parent =
            parentProjectId.isEmpty() ? std::nullopt : std::optional<QString>(parentProjectId);
        return dropProjectOnSlot(*providers, areaId, parent, projectId, slot);
    };
    // Without a container the test stops at the null pointer and the entry refuses the drop.
    seams.acceptsTaskDrop = [live](const QString &kind, const QString &id) {
        ProviderContainer *providers = live();
        return providers && acceptsSidebarDrop(*providers, kind, id);
    };
    seams.dropTask = [live](const QString &kind, const QString &id) {
        if (ProviderContainer *providers = live())
            dropOnSidebarEntry(*providers, kind, id);
    };
    seams.addProjectToArea = [surfaces, live, navigator](const QString &areaId) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        // The editor is opened with the area's name beside its id, and the row supplies only the
        // id. An area that the tree does not hold, or a tree without data, ends the action before
        // an editor opens.
        const std::optional<AreaWithProjects> area = areaOfTree(*providers, areaId);
        if (!area)
            return;
        OpenRoute openRoute = navigator.pusher();
        detach(providers->notifier(projectMutationsProvider)
                   .createProject(areaProjectEditorOpener(surfaces, containerDraftPort(live)), {},
                                  std::move(openRoute), area->id, area->name),
               QStringLiteral("Sidebar.addProject"));
    };
    seams.addSubproject = [navigator, surfaces, live](const QString &projectId) {
        if (ProviderContainer *providers = live())
            detach(addSubprojectFromNode(*providers, projectMenuSeams(navigator, surfaces, live), projectId),
                   QStringLiteral("Sidebar.addSubproject"));
    };
    seams.openProjectMenu = [navigator, surfaces, live](const QString &projectId, const QRectF &anchor) {
        if (ProviderContainer *providers = live())
            detach(showProjectRowMenu(*providers, projectMenuSeams(navigator, surfaces, live), projectId,
                                      AnchorRect(anchor)),
                   QStringLiteral("Sidebar.projectMenu"));
    };
    seams.openDrawerProjectMenu = [navigator, surfaces, live](const QString &projectId, const QRectF &anchor,
                                                              std::function<void()> closeDrawer) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        // The seams are built anew for each menu, so the closing callback set here belongs to this
        // one opening and is not left behind for the next.
        ProjectMenuSeams menu = projectMenuSeams(navigator, surfaces, live);
        menu.closeDrawer = std::move(closeDrawer);
        detach(showDrawerProjectRowMenu(*providers, std::move(menu), projectId, AnchorRect(anchor)),
               QStringLiteral("Drawer.projectMenu"));
    };
}

} // namespace

// The actions that need data ask for the container when they run, so the returned seams may
// outlive it: they then do nothing or answer false. Each lambda copies the fields it uses, so the
// window description may be a temporary.
SidebarSeams windowSidebarSeams(const SidebarWindow &window)
{
    SidebarSeams seams;
    // Removed with Undo, which puts the row back where it was.
    seams.removeFavorite = [live = window.live](FavoriteType type, const QString &entityId) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        // The list is copied and the position taken before the removal starts; afterwards the row
        // could no longer be counted.
        const FavoriteList shown = providers->notifier(favoritesProvider).currentList();
        // Type and id must both match, so favourites of different types that share an id stay
        // apart.
        const auto at = std::ranges::find_if(shown, [&](const Favorite &favorite) {
            return favorite.entityId == entityId && favorite.type == type;
        });
        // The position counts from zero: the third favourite gives 2. When nothing matches, the
        // search stops at the end and the list's length is passed.
        detach(removeFavoriteWithUndo(providers, entityId, type, int(at - shown.begin())),
               QStringLiteral("Sidebar.removeFavorite"));
    };
    seams.reorderAreas = [live = window.live](const QStringList &areaIds) {
        if (ProviderContainer *providers = live())
            detach(providers->notifier(areaMutationsProvider).reorderAreas(areaIds),
                   QStringLiteral("Sidebar.reorderAreas"));
    };
    seams.reloadAreas = [live = window.live] {
        if (ProviderContainer *providers = live())
            detach(providers->notifier(areasWithProjectsNotifierProvider).refresh(),
                   QStringLiteral("Sidebar.reloadAreas"));
    };
    // The flow is given go to reach a route, while adding a project to an area is given push; both
    // open the same area and project editor.
    seams.createArea = [surfaces = window.surfaces, live = window.live, navigator = window.navigator] {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        detach(createAreaFlow(*providers, areaProjectEditorOpener(surfaces, containerDraftPort(live)),
                              navigator.goer()),
               QStringLiteral("Sidebar.createArea"));
    };
    seams.openPalette = [openPalette = window.openPalette](const QString &) { openPalette(); };
    seams.confirmSignOut = window.confirmSignOut;
    // Set to an empty action and not left unset, because calling a std::function that holds
    // nothing throws.
    seams.hapticFeedback = [] {};
    seams.setSectionCollapsed = [live = window.live](const QString &name, bool collapsed) {
        ProviderContainer *providers = live();
        // The row names its section by text. A name that belongs to no known section gives no
        // value, and the fold is then ignored.
        const std::optional<SidebarSection> section = sidebarSectionFromName(name);
        if (providers && section)
            detach(providers->notifier(sidebarConfigProvider).setSectionCollapsed(*section, collapsed),
                   QStringLiteral("Sidebar.setSectionCollapsed"));
    };
    seams.refreshAll = [live = window.live]() -> QCoro::Task<> {
        ProviderContainer *providers = live();
        // Reading the provider yields a function, and the second pair of parentheses runs it. Its
        // task goes back to the caller, who can wait for the refresh to end, unlike the detached
        // actions around it.
        return providers ? providers->read(globalRefreshProvider)() : nothingToDo();
    };
    addMenuSeams(seams, window);
    addTreeSeams(seams, window);
    return seams;
}

SidebarCollectionSeams windowSidebarCollectionSeams(const SidebarWindow &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    const std::function<ProviderContainer *()> live = window.live;
    const Navigator navigator = window.navigator;
    SidebarCollectionSeams seams;
    seams.go = navigator.goer();
    seams.createFilter = [surfaces, live, navigator] {
        openUnsavedFilterFlow(surfaces, live, navigator, true);
    };
    seams.reorderFilters = [live](const QStringList &ids) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        ErrorSnackbarTargets targets;
        // The guard gets a lookup for the toast controller, because the container may be disposed
        // while the reorder is under way; the lookup then gives null instead of a dangling
        // controller.
        targets.context = [live]() -> ToastController * {
            ProviderContainer *container = live();
            return container ? &container->notifier(toastControllerProvider) : nullptr;
        };
        // Both places the guard may look in lead to the same toast controller.
        targets.rootOverlay = targets.context;
        detach(ErrorSnackbar::guard(std::move(targets),
                                    [providers, ids] { return reorderSavedFilters(providers, ids); }),
               QStringLiteral("Sidebar.reorderFilters"));
    };
    seams.openTagMenu = [surfaces, live, navigator](const QString &tagId, const QRectF &anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        TagMenuSeams menu;
        menu.showMenu = [surfaces](QRectF at,
                                   QList<ChoiceMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
            // Both branches hand back a task without awaiting it, so this lambda is no coroutine
            // and its captures need not outlive the call.
            return surfaces ? surfaces->showChoiceMenu(at, entries) : dismissedChoice();
        };
        menu.go = navigator.goer();
        // Lets the menu's code find out, after a wait, whether the window still has a container.
        menu.mounted = [live] { return live() != nullptr; };
        menu.openEditor = [surfaces, providers](Tag tag) {
            return editTag(surfaces, providers, std::move(tag));
        };
        detach(showTagRowMenu(providers, std::move(menu), tagId, anchor), QStringLiteral("Sidebar.tagMenu"));
    };
    seams.hapticFeedback = [] {};
    return seams;
}

} // namespace quellory
