#include "features/map/map_module.h"

#include "core/services/usage/interactions_logger.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/connections_page_model.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "platform/http/http_headers.h"
#include "platform/router/screen_routes.h"
#include "ui/theme/theme.h"

namespace quellory {

namespace {

QObject *makeConnectionsGraphModel(const PageRequest &request)
{
    ProviderContainer *container = request.window.providers;
    GraphScreenSeams seams;
    seams.leave = request.window.navigator.backer(QStringLiteral("/home"));
    seams.push = request.window.navigator.pusher();
    seams.reducedMotion = [theme = request.window.theme] { return theme && theme->reducedMotion(); };
    seams.reportLinkClick = [container](const QString &linkId) {
        if (const auto logger = container->read(interactionsLoggerProvider))
            logLinkClick(*logger, linkId);
    };
    auto *map = new ConnectionsGraphScreenModel(*container, *request.window.scheduler, std::move(seams));
    FoundViewSeams found;
    found.open = [navigator = request.window.navigator,
                  itemPagePath = request.window.itemPagePath](const QString &kind, const QString &id) {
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
    return new ConnectionsPageModel(*container, new FoundConnectionsModel(*container, std::move(found)), map,
                                    request.owner);
}

} // namespace

FeatureModule mapModule()
{
    FeatureModule module{QStringLiteral("map"),
                         {{.view = QStringLiteral("connectionsGraph"),
                           .source = featureQmlFile(u"Quellory/Map/Screen", u"ConnectionsGraphRoute.qml"),
                           .makeModel = makeConnectionsGraphModel,
                           .screen = QStringLiteral("ConnectionsGraphScreen")}}};
    module.routes = {instantRoute(QStringLiteral("/graph"), QStringLiteral("ConnectionsGraphScreen"))};
    return module;
}

} // namespace quellory
