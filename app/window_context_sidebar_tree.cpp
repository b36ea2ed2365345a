// The sidebar tree's actions over the window's container: folding nodes, dropping projects on their
// slots and adding projects to an area.

#include "app/window_context.h"

#include "app/shell/qml/sidebar_model.h"
#include "features/organisation/areas/area_tree.h"
#include "features/organisation/editor/area_project_drafts.h"
#include "features/organisation/editor/area_project_editor_surface.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/projects/project_menu.h"
#include "features/organisation/projects/project_mutations.h"
#include "features/sidebar/sidebar_config_notifier.h"
#include "features/tasks/dragdrop/task_list_drag.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>

#include <optional>

namespace quellory {

namespace {

// Looks the area up in the state the notifier holds now, without waiting for a load. The result is
// empty both while there is no value and when no area has this id. The area is returned as a copy,
// so it stays valid when the state is replaced.
std::optional<AreaWithProjects> areaOfTree(ProviderContainer &providers, const QString &areaId)
{
    const auto &state = providers.notifier(areasWithProjectsNotifierProvider).state();
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &area : state.value()) {
        if (area && area->id == areaId)
            return *area;
    }
    return std::nullopt;
}

// The project menu's and "Add sub-project"'s dialogs over the window's surfaces, its router and
// the window's liveness.
ProjectMenuSeams projectMenuSeams(QPointer<WindowContext> self, QPointer<Surfaces> surfaces,
                                  std::function<ProviderContainer *()> live)
{
    // Projects reuse the area menus' drawing: the choice menu, editor and delete confirmation are
    // moved out of the area seams, and the rest of that object is dropped.
    AreaMenuSeams drawn = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
    ProjectMenuSeams seams;
    seams.showChoiceMenu = std::move(drawn.showChoiceMenu);
    seams.showEditor = std::move(drawn.showEditor);
    seams.confirmDelete = std::move(drawn.confirmDelete);
    // Looked up on each call rather than stored, so a menu that has been open for a while sees the
    // current route. It gives an empty string without a window or router.
    seams.currentLocation = [self] {
        Router *current = self ? self->router() : nullptr;
        return current ? current->location() : QString();
    };
    // The navigator is taken once, when the seams are built. If the window is already gone, a
    // default one stands in, so the two calls below still have an object to work on.
    const Navigator navigator = self ? self->navigator() : Navigator();
    seams.go = navigator.goer();
    seams.push = navigator.pusher();
    // Asks again on every call, because the container can be disposed while a menu or dialog is
    // waiting for an answer.
    seams.contextAlive = [live] { return live() != nullptr; };
    return seams;
}

} // namespace

void WindowContext::addSidebarTreeSeams(SidebarSeams &seams)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    // The one liveness test for the seams below: it gives the container only while the window
    // exists and the container is not disposed. Callers must ask at the moment of use and not keep
    // the pointer for a later call.
    const auto live = [self]() -> ProviderContainer * {
        return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get() : nullptr;
    };
    // The change runs detached: the sidebar gets control back at once and no result is reported to
    // it.
    seams.setNodeCollapsed = [live](const QString &nodeId, bool collapsed) {
        if (ProviderContainer *providers = live())
            detach(providers->notifier(sidebarConfigProvider).setNodeCollapsed(nodeId, collapsed),
                   QStringLiteral("Sidebar.setNodeCollapsed"));
    };
    seams.dropProject = [live](const QString &areaId, const QString &parentProjectId, const QString &projectId,
                               int slot) {
        ProviderContainer *providers = live();
        if (!providers)
            return false;
        // The sidebar passes an empty string for "no parent project", while the drop expects an
        // absent value. For example, area "a1", parent "" and slot 2 becomes a drop in "a1" with
        // no parent at slot 2.
        const std::optional<QString> parent =
            parentProjectId.isEmpty() ? std::nullopt : std::optional<QString>(parentProjectId);
        return dropProjectOnSlot(*providers, areaId, parent, projectId, slot);
    };
    // Answers false without a live container, so a window being torn down offers no drop target.
    seams.acceptsTaskDrop = [live](const QString &kind, const QString &id) {
        ProviderContainer *providers = live();
        return providers && acceptsSidebarDrop(*providers, kind, id);
    };
    seams.dropTask = [live](const QString &kind, const QString &id) {
        if (ProviderContainer *providers = live())
            dropOnSidebarEntry(*providers, kind, id);
    };
    seams.addProjectToArea = [surfaces, live, navigator = navigator()](const QString &areaId) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        // The area is resolved first because the new project needs its name as well as its id. If
        // the area is unknown or not loaded yet, nothing opens.
        const std::optional<AreaWithProjects> area = areaOfTree(*providers, areaId);
        if (!area)
            return;
        OpenRoute openRoute = navigator.pusher();
        detach(providers->notifier(projectMutationsProvider)
                   .createProject(areaProjectEditorOpener(surfaces, containerDraftPort(live)), {},
                                  std::move(openRoute), area->id, area->name),
               QStringLiteral("Sidebar.addProject"));
    };
    // The menu seams are built afresh for each request, so they carry the navigator as it is at
    // that moment. The project row menu below does the same.
    seams.addSubproject = [self, surfaces, live](const QString &projectId) {
        if (ProviderContainer *providers = live())
            detach(addSubprojectFromNode(*providers, projectMenuSeams(self, surfaces, live), projectId),
                   QStringLiteral("Sidebar.addSubproject"));
    };
    seams.openProjectMenu = [self, surfaces, live](const QString &projectId, const QRectF &anchor) {
        if (ProviderContainer *providers = live())
            detach(showProjectRowMenu(*providers, projectMenuSeams(self, surfaces, live), projectId,
                                      AnchorRect(anchor)),
                   QStringLiteral("Sidebar.projectMenu"));
    };
    // Same as the row menu, with one more seam: the drawer's own close function is put into the
    // menu seams before they are moved into the call.
    seams.openDrawerProjectMenu = [self, surfaces, live](const QString &projectId, const QRectF &anchor,
                                                         std::function<void()> closeDrawer) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        ProjectMenuSeams menu = projectMenuSeams(self, surfaces, live);
        menu.closeDrawer = std::move(closeDrawer);
        detach(showDrawerProjectRowMenu(*providers, std::move(menu), projectId, AnchorRect(anchor)),
               QStringLiteral("Drawer.projectMenu"));
    };
}

} // namespace quellory
