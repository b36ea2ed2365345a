/*
 * Describes the project and area pages to the window: their views, routes, overlays, provider
 * overrides and list refreshes. When a page is opened, its factory builds the model from the
 * request and hands it seams, small callbacks that reach the window's surfaces, navigator and
 * composer. The callbacks outlive the request, so they capture copies and guarded pointers and
 * check them at the time of the call. Both factories read the item's id from the location and give
 * the model's selection the notes' actions.
 */
#include "features/organisation/organisation_module.h"

#include "features/notes/public/note_bulk_actions.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/editor/area_project_drafts.h"
#include "features/organisation/integration/organisation_refresh.h"
#include "features/organisation/pages/area_screen_model.h"
#include "features/organisation/project_page/project_page_model.h"
#include "platform/async/detach.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QUrl>

namespace quellory {

namespace {

// Used twice by the area page: as the place to go before a deletion and as the argument of its
// back action.
const QString todayPath = QStringLiteral("/tasks/today");

// "/projects/<id>", "/areas/<id>" -> the identifier.
QString identifierOf(const QString &location)
{
    // Section 0 is the empty text before the first slash, so "/projects/p%201" splits into "",
    // "projects" and "p%201", and the answer is "p 1". A location without a third part gives an
    // empty id.
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

// Surfaces that are already gone answer false, so nothing is deleted without a confirmation. The
// message goes into the dialog call ahead of the title, the reverse of the parameter order here.
QCoro::Task<bool> confirmDeletionOn(QPointer<Surfaces> surfaces, QString title, QString message)
{
    if (!surfaces)
        co_return false;
    co_return co_await showConfirmDialog(surfaces, QStringLiteral("Delete"), std::move(message),
                                         std::move(title), true);
}

// The project's menu and its confirmations over the window's surfaces; "Add task" opens the
// window's composer in the project (and section), "Add note" a new note in it.
QObject *makeProjectPageModel(const PageRequest &request)
{
    const WindowServices &window = request.window;
    // A QPointer turns null when the surfaces are destroyed, which lets the callbacks below notice
    // it; a raw pointer would dangle.
    const QPointer<Surfaces> surfaces = window.surfaces;
    ProjectPageSeams seams;
    seams.confirm = [surfaces](QString title, QString message) {
        return confirmDeletionOn(surfaces, std::move(title), std::move(message));
    };
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries));
    };
    seams.go = window.navigator.goer();
    // Copies the window's function into the callback. It may be unset, and calling an empty
    // std::function throws, hence the check.
    seams.addTask = [addTask = window.addTaskTo](const QString &projectId,
                                                 const std::optional<QString> &sectionId) {
        if (addTask)
            addTask(projectId, sectionId);
    };
    seams.addNote = [openNewNote = window.openNewNote](const QString &projectId) {
        if (openNewNote)
            openNewNote(std::nullopt, projectId);
    };
    // The model has to exist before its note actions are set, because those are built with the
    // viewKey of its own selection.
    auto *model = new ProjectPageModel(*window.providers, identifierOf(request.location), std::move(seams),
                                       request.owner);
    model->setPaletteSource(paletteSourceOf(window.theme));
    // A selection of the project's notes offers the notes' own actions.
    model->selection()->setNoteActions(
        noteBulkActionConfigs(window.providers, model->selection()->viewKey()));
    return model;
}

// Holds the seams and the id in its own frame for as long as the menu is open, since the callback
// that starts it returns at once.
QCoro::Task<> runAreaMenu(ProviderContainer *providers, AreaMenuSeams seams, QString areaId, QRectF anchor)
{
    co_await openAreaMenu(*providers, std::move(seams), std::move(areaId), anchor);
}

// The area's menu over the window's surfaces: a deletion decided on the page leaves it for Today
// before anything is sent.
QObject *makeAreaModel(const PageRequest &request)
{
    const WindowServices &window = request.window;
    const QPointer<Surfaces> surfaces = window.surfaces;
    // Looked up again at each use, because the container can be gone by the time a menu is opened
    // or answered.
    const std::function<ProviderContainer *()> live = window.liveProviders;
    const Navigator navigator = window.navigator;
    AreaScreenSeams seams;
    seams.openAreaMenu = [surfaces, live, navigator](const QString &areaId, QRectF anchor) {
        ProviderContainer *providers = live();
        if (!providers)
            return;
        // Built afresh for each opening, so that one menu's callbacks are not shared with the
        // next.
        AreaMenuSeams menu = surfaceAreaMenuSeams(surfaces, containerDraftPort(live));
        menu.openRoute = navigator.pusher();
        // Asks for the container anew, so the menu can find out after a wait whether it still
        // exists.
        menu.contextAlive = [live] { return live() != nullptr; };
        menu.beforeDelete = navigator.goerTo(todayPath);
        // The seam returns nothing, so no one can await the menu; it is detached under the page's
        // name.
        detach(runAreaMenu(providers, std::move(menu), areaId, anchor), QStringLiteral("AreaScreen"));
    };
    // Made once for the page, unlike the menu's seams.
    seams.back = navigator.backer(todayPath);
    auto *model = new AreaScreenModel(*window.providers, identifierOf(request.location), std::move(seams),
                                      request.owner);
    model->setPaletteSource(paletteSourceOf(window.theme));
    // The area's notes are chosen as the Inbox's are, with the notes' own actions.
    model->selection()->setNoteActions(
        noteBulkActionConfigs(window.providers, model->selection()->viewKey()));
    return model;
}

} // namespace

FeatureModule organisationModule()
{
    // Going from one project (or area) to another makes the page anew.
    FeatureModule module{
        QStringLiteral("organisation"),
        {{.view = QStringLiteral("project"),
          .source = featureQmlFile(u"Quellory/Organisation/ProjectPage", u"ProjectRoute.qml"),
          .makeModel = makeProjectPageModel,
          .remadeForEachLocation = true,
          .screen = QStringLiteral("ProjectScreen")},
         {.view = QStringLiteral("area"),
          .source = featureQmlFile(u"Quellory/Organisation/Pages", u"AreaRoute.qml"),
          .makeModel = makeAreaModel,
          .remadeForEachLocation = true,
          .screen = QStringLiteral("AreaScreen")}}};
    // The screen names are the same texts as in the views above, so a rename has to change both.
    // idAs names the parameter under which the ":id" part is passed on.
    module.routes = {riseInRoute(QStringLiteral("/projects/:id"), QStringLiteral("ProjectScreen"),
                                 idAs(QStringLiteral("projectId"))),
                     riseInRoute(QStringLiteral("/areas/:id"), QStringLiteral("AreaScreen"),
                                 idAs(QStringLiteral("areaId")))};
    // The area tree with its projects, which the sidebar and the pickers read.
    module.overrides = [](WindowServicesSource) { return organisationOverrides(); };
    // Handed over as a function and not called here; the lists are registered when the registry is
    // passed to it.
    module.refreshes = registerOrganisationLists;
    module.overlays = {{QStringLiteral("AreaProjectEditor"),
                        featureQmlFile(u"Quellory/Organisation/Editor", u"AreaProjectEditorSurface.qml")},
                       {QStringLiteral("DeleteAreaDialog"),
                        featureQmlFile(u"Quellory/Organisation/Editor", u"DeleteAreaDialog.qml")}};
    return module;
}

} // namespace quellory
