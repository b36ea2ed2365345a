/*
 * Builds the page model of the connections map and describes the feature to the application. The
 * models receive callbacks (seams) for navigation, overlays, settings and link logging, all wired
 * here from the window in the page request. The map model and the found-connections model are made
 * for the page model, which takes both in its constructor. mapModule then names this factory
 * beside the route, the overlays and the refresh hooks.
 */
#include "features/map/map_module.h"

#include "core/services/usage/interactions_logger.h"
#include "features/map/discoveries_state.h"
#include "features/map/public/graph_state.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/connections_page_model.h"
#include "features/map/screen/connections_settings.h"
#include "features/map/screen/graph_item_finder.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/http/http_headers.h"
#include "platform/router/router.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace quellory {

namespace {

// The window's provider container and scheduler are dereferenced without a check, so both must be
// present, while a missing router is allowed for. The container is captured as a plain pointer by
// several callbacks and has to outlive the models that keep them.
QObject *makeConnectionsGraphModel(const PageRequest &request)
{
    ProviderContainer *container = request.window.providers;
    GraphScreenSeams seams;
    // Leaving the map shows the page's map start again.
    const auto page = std::make_shared<QPointer<ConnectionsPageModel>>();
    // The map model needs this callback before the page model exists. The shared QPointer bridges
    // the gap: it is empty now, is filled at the end of this function, and reads as null again
    // once the page model is destroyed, so leaving does nothing at either end.
    seams.leave = [page] {
        if (*page)
            (*page)->leaveMap();
    };
    seams.push = request.window.navigator.pusher();
    // Held through a QPointer because the callback may run after the surfaces object is gone; the
    // pointer then reads as null instead of dangling. The other overlay callbacks do the same.
    seams.openSettings = [surfaces = QPointer<Surfaces>(request.window.surfaces), container] {
        openConnectionsSettings(surfaces, container);
    };
    seams.findItem = [surfaces = QPointer<Surfaces>(request.window.surfaces)](
                         std::vector<GraphNode> nodes, std::optional<QString> selected) {
        return openGraphItemFinder(surfaces, std::move(nodes), std::move(selected));
    };
    seams.menu = [surfaces = QPointer<Surfaces>(request.window.surfaces)](QRectF anchor,
                                                                         QList<ChoiceMenuItem> entries) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries));
    };
    // Read on each call, so a change of the setting takes effect without rebuilding the model.
    // Without a theme, motion is not reduced.
    seams.reducedMotion = [theme = request.window.theme] { return theme && theme->reducedMotion(); };
    seams.reportLinkClick = [container](const QString &linkId) {
        // The logger is read at click time; when there is none, the click goes unlogged.
        if (const auto logger = container->read(interactionsLoggerProvider))
            logLinkClick(*logger, linkId);
    };
    // The page is made for the router's current row: it is shown while that row is current, and
    // open while the row is in the history.
    Router *router = request.window.navigator.router();
    // Copied now because the router's current row changes as the user navigates, while this key
    // has to go on naming the row the page was made for.
    const QString pageKey = router ? router->current().state.pageKey : QString();
    const QPointer<Router> history(router);
    if (router) {
        // Searches the whole stack, so the page still counts as open with other pages on top of
        // it. If the router has been destroyed it also counts as open.
        seams.open = [history, pageKey] {
            return !history || std::ranges::any_of(history->stack(), [&](const RouterEntry &entry) {
                       return entry.state.pageKey == pageKey;
                   });
        };
    }
    // Every seam has to be filled in before this line, since the struct is moved into the model.
    auto *map = new ConnectionsGraphScreenModel(*container, *request.window.scheduler, std::move(seams));
    FoundViewSeams found;
    found.open = [navigator = request.window.navigator,
                  itemPagePath = request.window.itemPagePath](const QString &kind, const QString &id) {
        // Dates are given their path here, with the id encoded to remain a single path segment;
        // every other kind asks the window's itemPagePath. A kind or id without a path opens
        // nothing.
        const std::optional<QString> path =
            kind == u"date" ? std::optional(QStringLiteral("/dates/") + encodePathSegment(id))
                            : itemPagePath(kind, id);
        if (path)
            navigator.push(*path);
    };
    found.reportLinkClick = [container](const QString &linkId) {
        if (const auto logger = container->read(interactionsLoggerProvider))
            logLinkClick(*logger, linkId);
    };
    found.openInbox = request.window.navigator.goerTo(QStringLiteral("/tasks/inbox"));
    // Opens the same finder as the map does, but with no item selected beforehand.
    MapItemFinder finder = [surfaces =
                                QPointer<Surfaces>(request.window.surfaces)](std::vector<GraphNode> nodes) {
        return openGraphItemFinder(surfaces, std::move(nodes), std::nullopt);
    };
    ConnectionsPageModel::Seams pageSeams;
    pageSeams.findItem = std::move(finder);
    // Evaluated once, while the page is being built; it is a plain value and does not follow later
    // navigation.
    pageSeams.canGoBack = router && router->canPop();
    pageSeams.back = request.window.navigator.backer(QStringLiteral("/home"));
    if (router) {
        // Stricter than `open` above: the row must be the top one, not merely somewhere in the
        // history. Both compare page keys, so a second visit with its own key is told apart from
        // this one.
        pageSeams.isCurrent = [history, pageKey] {
            return !history || history->current().state.pageKey == pageKey;
        };
    }
    auto *model = new ConnectionsPageModel(*container, new FoundConnectionsModel(*container, std::move(found)),
                                           map, std::move(pageSeams), request.owner);
    if (router) {
        // Queued, so the model reacts from the event loop after the router's emitting code has
        // returned, and not in the middle of a navigation. Qt removes the connection when either
        // object is destroyed.
        QObject::connect(router, &Router::locationChanged, model, &ConnectionsPageModel::surroundingsChanged,
                         Qt::QueuedConnection);
    }
    *page = model;
    return model;
}

} // namespace

// Gathers the feature's page, route, overlays and refresh hooks in one value. The page entry and
// the "/graph" route carry the same screen name, so a rename has to touch both.
FeatureModule mapModule()
{
    FeatureModule module{QStringLiteral("map"),
                         {{.view = QStringLiteral("connectionsGraph"),
                           .source = featureQmlFile(u"Quellory/Map/Screen", u"ConnectionsGraphRoute.qml"),
                           .makeModel = makeConnectionsGraphModel,
                           .screen = QStringLiteral("ConnectionsGraphScreen")}}};
    module.routes = {instantRoute(QStringLiteral("/graph"), QStringLiteral("ConnectionsGraphScreen"))};
    // Each overlay pairs a component name with its QML file. The names come from shared constants
    // instead of being spelled out again here.
    module.overlays = {{QString::fromLatin1(kGraphItemFinderComponent),
                        featureQmlFile(u"Quellory/Map/Screen", u"GraphItemFinder.qml")},
                       {QString::fromLatin1(kConnectionsSettingsComponent),
                        featureQmlFile(u"Quellory/Map/Screen", u"ConnectionsSettingsSheet.qml")}};
    // Hooks both the graph and its discoveries into the refresh registry, so that neither is left
    // stale when the other is refreshed.
    module.refreshes = [](RefreshRegistry &registry) {
        registerGraphReload(registry);
        addInvalidators(registry, graphDiscoveriesProvider);
    };
    return module;
}

} // namespace quellory
