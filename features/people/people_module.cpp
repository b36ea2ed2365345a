/*
 * Assembles the people feature for the application: the pages with their model factories, the
 * overlays, the routes, and the hooks that install overrides and refresh registrations. When a
 * page is made, its factory takes the navigator, surfaces and providers from the request, wraps
 * them as callbacks in a seams struct and gives that to a new model. The models thus reach
 * navigation, menus and sheets through functions passed in from here. The callbacks hold the
 * surfaces by QPointer but the container by raw pointer, so the container must outlive them.
 */
#include "features/people/people_module.h"

#include "features/map/public/graph_state.h"
#include "features/people/public/alias_repository.h"
#include "features/people/public/people_lists.h"
#include "features/people/screen/organization_detail_model.h"
#include "features/people/screen/organization_list_model.h"
#include "features/people/screen/people_list_model.h"
#include "features/people/screen/people_surfaces.h"
#include "features/people/screen/person_detail_model.h"
#include "platform/async/detach.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// Runs the dialog for a caller that wants no result. Its arguments are values because the task is
// detached: the callback that started it returns while the dialog is still open.
QCoro::Task<> createPersonOn(QPointer<Surfaces> surfaces, ProviderContainer *container,
                             std::function<void(const QString &)> push)
{
    const std::optional<Person> created =
        co_await showCreatePersonDialog(surfaces, container, std::move(push));
    Q_UNUSED(created);
}

// The pages' row and header menus on the window's surfaces.
auto menuOn(QPointer<Surfaces> surfaces)
{
    // Captures the QPointer by value, so a menu asked for after the surfaces are destroyed is
    // handed null and not a dangling pointer.
    return [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries, std::optional<QString> selected) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
}

// The last path segment of "/people/<id>", decoded.
QString pageIdOf(const QString &location)
{
    // Serves "/organizations/<id>" as well, since only the position counts. "/people/a%20b?x=1"
    // splits at the slashes into "", "people" and "a%20b?x=1"; cutting at the question mark leaves
    // "a%20b", which decodes to "a b". Decoding must come last: an encoded slash or question mark
    // inside the id would otherwise be taken for a separator. A location without that segment
    // gives an empty id.
    return QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
}

// The detail pages are asked before they are left, wherever the move comes from.
GuardLeaving guardLeavingAt(const PageRequest &request)
{
    // Navigator and location are copied into the callback, because the request is only borrowed
    // and the model may set its guard after the factory has returned.
    return [navigator = request.window.navigator, location = request.location](QObject *owner, auto guard) {
        navigator.guardLeaving(location, owner, std::move(guard));
    };
}

QObject *makePersonDetailModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    PersonDetailSeams seams;
    seams.push = request.window.navigator.pusher();
    seams.pop = request.window.navigator.backer(QStringLiteral("/people"));
    seams.showMenu = menuOn(surfaces);
    // Returns the sheet's result to the model, which decides what to do with the choice; the
    // factory itself changes no person.
    seams.selectOrganization = [surfaces, container](std::optional<QString> currentId) {
        return showSelectOrganizationSheet(surfaces, container, std::move(currentId));
    };
    seams.copyToClipboard = [](const QString &text) {
        // Without a clipboard the copy quietly does nothing.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    seams.hasScreen = request.window.routeHasScreen;
    seams.focusInGraph = [container](const QString &entityKey) { focusEntityInGraph(*container, entityKey); };
    seams.guardLeaving = guardLeavingAt(request);
    return new PersonDetailModel(*container, pageIdOf(request.location), std::move(seams), request.owner);
}

QObject *makeOrganizationDetailModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    // Fetched once and copied, since both the model and the person dialog opened from this page
    // need to navigate.
    const auto push = request.window.navigator.pusher();
    OrganizationDetailSeams seams;
    seams.push = push;
    seams.pop = request.window.navigator.backer(QStringLiteral("/organizations"));
    seams.showMenu = menuOn(surfaces);
    // The dialog starts with this page's organisation, while the people list opens the same dialog
    // without one.
    seams.createPerson = [surfaces, container, push](QString organizationId) {
        return showCreatePersonDialog(surfaces, container, push, std::move(organizationId));
    };
    seams.addExistingPerson = [surfaces, container](QString organizationId) {
        return showAddExistingPersonSheet(surfaces, container, std::move(organizationId));
    };
    seams.pickParent = [surfaces, container](QString organizationId, std::optional<QString> currentParentId) {
        return showParentPicker(surfaces, container, std::move(organizationId), std::move(currentParentId));
    };
    seams.customize = [surfaces](Organization organization) {
        return showCustomizeOrganizationSheet(surfaces, std::move(organization));
    };
    seams.hasScreen = request.window.routeHasScreen;
    seams.focusInGraph = [container](const QString &entityKey) { focusEntityInGraph(*container, entityKey); };
    seams.guardLeaving = guardLeavingAt(request);
    // The seam is set only if the window offers the action. A wrapper around an empty function
    // would look usable to the model and fail when called. The two empty arguments mean the note
    // is opened with nothing preset from this page.
    if (const auto openNewNote = request.window.openNewNote)
        seams.openNewNote = [openNewNote] { openNewNote(std::nullopt, std::nullopt); };
    return new OrganizationDetailModel(*container, pageIdOf(request.location), std::move(seams),
                                       request.owner);
}

QObject *makeOrganizationListModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    const auto push = request.window.navigator.pusher();
    OrganizationListSeams seams;
    seams.push = push;
    seams.showMenu = menuOn(surfaces);
    // Hands the dialog's result back to the model, whereas the people list detaches its dialog.
    seams.createOrganization = [surfaces, container, push] {
        return showCreateOrganizationDialog(surfaces, container, push);
    };
    return new OrganizationListModel(*container, std::move(seams), request.owner);
}

QObject *makePeopleListModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    const auto push = request.window.navigator.pusher();
    PeopleListSeams seams;
    seams.push = push;
    seams.showMenu = menuOn(surfaces);
    seams.hasScreen = request.window.routeHasScreen;
    seams.createPerson = [surfaces, container, push] {
        // This callback returns nothing, so no one could await the task; detaching keeps it
        // running, and the label says where it was started.
        detach(createPersonOn(surfaces, container, push), QStringLiteral("PeopleListScreen.addPerson"));
    };
    return new PeopleListModel(*container, std::move(seams), request.owner);
}

} // namespace

// Builds the whole description as a value; no model exists until a page calls its makeModel. The
// screen names tie the parts together: each route below repeats the `.screen` text of one page
// entry, so a renamed screen must be changed in both places.
FeatureModule peopleModule()
{
    FeatureModule module{QStringLiteral("people"),
                         {{.view = QStringLiteral("people"),
                           .source = featureQmlFile(u"Quellory/People", u"PeopleListRoute.qml"),
                           .makeModel = makePeopleListModel,
                           .screen = QStringLiteral("PeopleListScreen")},
                          {.view = QStringLiteral("person"),
                           .source = featureQmlFile(u"Quellory/People", u"PersonDetailRoute.qml"),
                           .makeModel = makePersonDetailModel,
                           .screen = QStringLiteral("PersonDetailScreen")},
                          {.view = QStringLiteral("organizations"),
                           .source = featureQmlFile(u"Quellory/People", u"OrganizationListRoute.qml"),
                           .makeModel = makeOrganizationListModel,
                           .screen = QStringLiteral("OrganizationListScreen")},
                          {.view = QStringLiteral("organization"),
                           .source = featureQmlFile(u"Quellory/People", u"OrganizationDetailRoute.qml"),
                           .makeModel = makeOrganizationDetailModel,
                           .screen = QStringLiteral("OrganizationDetailScreen")}}};
    // Three names come from shared constants and are converted at run time, because QStringLiteral
    // accepts nothing but a literal.
    module.overlays = {
        {QStringLiteral("CreatePersonDialog"), featureQmlFile(u"Quellory/People", u"CreatePersonDialog.qml")},
        {QStringLiteral("SelectOrganizationSheet"),
         featureQmlFile(u"Quellory/People", u"SelectOrganizationSheet.qml")},
        {QStringLiteral("CreateOrganizationDialog"),
         featureQmlFile(u"Quellory/People", u"CreateOrganizationDialog.qml")},
        {QString::fromLatin1(kAddExistingPersonSheetComponent),
         featureQmlFile(u"Quellory/People", u"AddExistingPersonSheet.qml")},
        {QString::fromLatin1(kOrganizationParentSheetComponent),
         featureQmlFile(u"Quellory/People", u"OrganizationParentSheet.qml")},
        {QString::fromLatin1(kCustomizeOrganizationSheetComponent),
         featureQmlFile(u"Quellory/People", u"CustomizeOrganizationSheet.qml")}};
    // The detail factories read the id from the location with pageIdOf and not from the parameter
    // named here, so the id must stay the second path segment.
    module.routes = {instantRoute(QStringLiteral("/people"), QStringLiteral("PeopleListScreen")),
                     riseInRoute(QStringLiteral("/people/:id"), QStringLiteral("PersonDetailScreen"),
                                 idAs(QStringLiteral("personId"))),
                     instantRoute(QStringLiteral("/organizations"), QStringLiteral("OrganizationListScreen")),
                     riseInRoute(QStringLiteral("/organizations/:id"),
                                 QStringLiteral("OrganizationDetailScreen"),
                                 idAs(QStringLiteral("organizationId")))};
    // The people and organisation lists.
    module.overrides = [](WindowServicesSource) { return peopleOverrides(); };
    // The two main lists are registered as cache-backed. The alias lists are a provider family
    // with one entry per item, so they get invalidators of their own.
    module.refreshes = [](RefreshRegistry &registry) {
        registerPeopleLists(registry);
        addInvalidators(registry, entityAliasesProvider);
    };
    return module;
}

} // namespace quellory
