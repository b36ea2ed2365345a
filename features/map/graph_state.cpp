#include "features/map/graph_state.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "features/connections/link_repository.h"
#include "features/map/map_start_lists.h"
#include "features/tasks/tokens/title_tokens.h"
#include "platform/http/http_client.h"
#include "platform/http/request_options.h"

namespace quellory {

namespace {

QSet<QString> allKinds()
{
    const QStringList &kinds = graphItemKinds();
    return QSet<QString>(kinds.cbegin(), kinds.cend());
}

CancelToken tokenCancelledOnDispose(Ref &ref)
{
    CancelSource cancel;
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    return cancel.token();
}

QCoro::Task<GraphData> loadGraph(Ref ref)
{
    const GraphRequestScope scope = ref.watch(graphRequestScopeProvider);
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto client = ref.watch(apiClientProvider);
    const bool focused = scope.contextType && scope.contextId;
    const bool direct = focused && scope.density == GraphDensity::direct;
    RequestOptions options = apiRequest(HttpMethod::get, direct ? QStringLiteral("/graph/connections")
                                                                : QStringLiteral("/graph/edges"));
    if (focused) {
        options.query.add(QStringLiteral("context_type"), *scope.contextType);
        options.query.add(QStringLiteral("context_id"), *scope.contextId);
        if (!direct)
            options.query.add(QStringLiteral("scope"), QStringLiteral("nearby"));
    }
    options.responseKind = ResponseKind::feedPage;
    options.cancelToken = cancel;
    Json answer;
    try {
        answer = co_await sendApiRequestForJson(client, std::move(options));
    } catch (const ApiError &failure) {
        // An older service has the whole graph but not one item's connections.
        if (direct && isRouteMissing(failure))
            throw ConnectionsUnavailableError(failure);
        throw;
    }
    co_return assembleGraphData(readWorkspaceGraphPage(answer));
}

const FutureProvider<GraphData> graphLoadProvider(QStringLiteral("graphLoadProvider"),
                                                  [](Ref &ref) { return loadGraph(ref); });

GraphData loadedOrEmpty(Ref &ref)
{
    const AsyncValue<GraphData> loaded = ref.watch(graphDataProvider);
    return loaded.hasValue() ? loaded.value() : GraphData{};
}

OptionalKey focusOrSelected(Ref &ref)
{
    const OptionalKey focus = ref.watch(graphFocusEntityProvider);
    return focus ? focus : ref.watch(graphSelectedNodeProvider);
}

} // namespace

// The view settings and exploration state live as long as the window: other pages set them (a
// note opens the map on itself) before the map screen watches them.
const StateProvider<GraphViewMode> graphViewModeProvider(QStringLiteral("graphViewModeProvider"),
                                                         [](Ref &) { return GraphViewMode::constellation; }, KeepAlive::yes);
const StateProvider<GraphDensity> graphDensityProvider(QStringLiteral("graphDensityProvider"),
                                                       [](Ref &) { return GraphDensity::all; }, KeepAlive::yes);
const StateProvider<QSet<QString>> graphFiltersProvider(QStringLiteral("graphFiltersProvider"),
                                                        [](Ref &) { return allKinds(); }, KeepAlive::yes);
const StateProvider<bool> graphShowWeakProvider(QStringLiteral("graphShowWeakProvider"), [](Ref &) { return false; }, KeepAlive::yes);
const StateProvider<bool> graphShowOnlyConnectedProvider(QStringLiteral("graphShowOnlyConnectedProvider"),
                                                         [](Ref &) { return true; }, KeepAlive::yes);
const StateProvider<OptionalKey> graphSelectedNodeProvider(QStringLiteral("graphSelectedNodeProvider"),
                                                           [](Ref &) { return OptionalKey(); }, KeepAlive::yes);
const StateProvider<OptionalKey> graphFocusEntityProvider(QStringLiteral("graphFocusEntityProvider"),
                                                          [](Ref &) { return OptionalKey(); }, KeepAlive::yes);
const StateProvider<OptionalKey> graphContextEntityProvider(QStringLiteral("graphContextEntityProvider"),
                                                            [](Ref &) { return OptionalKey(); }, KeepAlive::yes);
const StateProvider<QString> graphSearchQueryProvider(QStringLiteral("graphSearchQueryProvider"),
                                                      [](Ref &) { return QString(); }, KeepAlive::yes);
const StateProvider<QSet<QString>> graphHighlightedPathProvider(QStringLiteral("graphHighlightedPathProvider"),
                                                                [](Ref &) { return QSet<QString>(); }, KeepAlive::yes);
const StateProvider<GraphWalk> graphWalkProvider(QStringLiteral("graphWalkProvider"), [](Ref &) { return GraphWalk(); }, KeepAlive::yes);
const StateProvider<int> graphNeighbourLimitProvider(QString(), [](Ref &ref) {
    ref.watch(graphContextEntityProvider);
    ref.watch(graphDensityProvider);
    return kDefaultGraphNeighbourLimit;
});

GraphRequestScope graphRequestScopeFor(const OptionalKey &focus, const OptionalKey &context, GraphDensity density)
{
    OptionalKey key;
    if (focus) {
        key = focus;
        density = GraphDensity::nearby;
    } else if (density != GraphDensity::all) {
        key = context;
    }
    GraphRequestScope scope{std::nullopt, std::nullopt, density};
    if (key && density != GraphDensity::all) {
        const QStringList parts = key->split(QLatin1Char(':'));
        if (parts.size() == 2) {
            scope.contextType = parts[0];
            scope.contextId = parts[1];
        }
    }
    return scope;
}

const Provider<GraphRequestScope> graphRequestScopeProvider(QStringLiteral("graphRequestScopeProvider"), [](Ref &ref) {
    return graphRequestScopeFor(ref.watch(graphFocusEntityProvider), ref.watch(graphContextEntityProvider),
                                ref.watch(graphDensityProvider));
});

const Provider<AsyncValue<GraphData>> graphDataProvider(QStringLiteral("graphDataProvider"),
                                                        [](Ref &ref) { return ref.watch(graphLoadProvider); });

void reloadGraphData(ProviderContainer &container)
{
    container.invalidate(graphLoadProvider);
}

const Provider<GraphData> graphExplorationDataProvider(QStringLiteral("graphExplorationDataProvider"), [](Ref &ref) {
    const GraphViewMode mode = ref.watch(graphViewModeProvider);
    const GraphData loaded = loadedOrEmpty(ref);
    const bool showWeak = ref.watch(graphShowWeakProvider);
    if (mode == GraphViewMode::constellation)
        return loaded;
    const OptionalKey focus = ref.watch(graphFocusEntityProvider);
    const GraphDensity density = focus ? GraphDensity::nearby : ref.watch(graphDensityProvider);
    return buildExploredGraphData(loaded, density, ref.watch(graphFiltersProvider), focusOrSelected(ref),
                                  ref.watch(graphShowOnlyConnectedProvider), showWeak);
});

const Provider<GraphData> filteredGraphDataProvider(QStringLiteral("filteredGraphDataProvider"), [](Ref &ref) {
    const GraphData explored = ref.watch(graphExplorationDataProvider);
    if (ref.watch(graphViewModeProvider) == GraphViewMode::constellation
        || ref.watch(graphDensityProvider) == GraphDensity::all)
        return explored;
    QSet<QString> pathKeys;
    for (const QString &pair : ref.watch(graphHighlightedPathProvider)) {
        for (const QString &key : pair.split(QLatin1Char('|')))
            pathKeys.insert(key);
    }
    return limitGraphNeighbours(explored, focusOrSelected(ref), ref.watch(graphNeighbourLimitProvider), pathKeys);
});

const Provider<QStringList>
    graphSearchResultsProvider(QStringLiteral("graphSearchResultsProvider"), [](Ref &ref) {
        const QString query = ref.watch(graphSearchQueryProvider).trimmed();
        QStringList keys;
        if (query.isEmpty())
            return keys;
        // The whole loaded graph, whatever the filters hide, matched on the titles as the user reads them.
        for (const GraphNode &node : loadedOrEmpty(ref).nodes) {
            const QString title = mentionTokensToPlainText(node.title);
            if (!title.isEmpty() && title.contains(query, Qt::CaseInsensitive))
                keys << node.key();
        }
        return keys;
    });

const Provider<QSet<QString>> graphSearchMatchesProvider(QStringLiteral("graphSearchMatchesProvider"),
                                                         [](Ref &ref) {
                                                             const QStringList keys =
                                                                 ref.watch(graphSearchResultsProvider);
                                                             return QSet<QString>(keys.cbegin(), keys.cend());
                                                         });

const ProviderFamily<QSet<QString>, QString> graphConnectedKeysProvider(
    QStringLiteral("graphConnectedKeysProvider"), [](Ref &ref, const QString &key) {
        QSet<QString> keys{key};
        for (const GraphEdge &link : ref.watch(filteredGraphDataProvider).links) {
            if (link.sourceKey() == key)
                keys.insert(link.targetKey());
            else if (link.targetKey() == key)
                keys.insert(link.sourceKey());
        }
        return keys;
    });

GraphData currentGraphData(ProviderContainer &container)
{
    if (container.read(graphViewModeProvider) == GraphViewMode::items
        && container.read(graphDensityProvider) != GraphDensity::all)
        return container.read(graphExplorationDataProvider);
    const AsyncValue<GraphData> loaded = container.read(graphDataProvider);
    return loaded.hasValue() ? loaded.value() : GraphData{};
}

void focusEntityInGraph(ProviderContainer &container, const QString &key)
{
    container.notifier(graphFocusEntityProvider).set(key);
    container.notifier(graphViewModeProvider).set(GraphViewMode::items);
    container.notifier(graphDensityProvider).set(GraphDensity::nearby);
}

void selectAllGraphKinds(ProviderContainer &container)
{
    container.notifier(graphFiltersProvider).set(allKinds());
}

void toggleGraphKind(ProviderContainer &container, const QString &kind)
{
    QSet<QString> kinds = container.read(graphFiltersProvider);
    if (!kinds.remove(kind))
        kinds.insert(kind);
    container.notifier(graphFiltersProvider).set(kinds);
}

void restoreGraphFilters(ProviderContainer &container)
{
    selectAllGraphKinds(container);
    container.notifier(graphShowOnlyConnectedProvider).set(true);
    container.notifier(graphShowWeakProvider).set(false);
}

} // namespace quellory
