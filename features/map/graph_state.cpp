/*
 * Loads the connections graph and derives from it what the map draws, searches and highlights.
 * Data flows one way: the focus, context and density settings give a request scope, the load
 * provider fetches or reads the graph for it, and the exploration and filter providers narrow that
 * result without another request. The whole workspace goes through a kept copy, while one item's
 * connections come straight from the service and can grow page by page. Functions taking a
 * container change the settings or the loaded graph, and the watching providers follow.
 */
#include "features/map/public/graph_state.h"

#include "features/map/structure_view.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/store/collections/cache_first.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "features/connections/public/link_repository.h"
#include "features/map/map_start_lists.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/http/http_client.h"
#include "platform/http/request_options.h"

namespace quellory {

namespace {

QSet<QString> allKinds()
{
    const QStringList &kinds = graphItemKinds();
    return QSet<QString>(kinds.cbegin(), kinds.cend());
}

// Ties a request to one build: the dispose callback holds its own copy of the source, so the token
// handed out is cancelled once that build is disposed, even though the local source is long gone.
CancelToken tokenCancelledOnDispose(Ref &ref)
{
    CancelSource cancel;
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    return cancel.token();
}

// What the map loaded: the graph as drawn and, for one item's connections, the pages behind it.
struct LoadedGraph {
    GraphData data;
    // The scope the data was loaded for, kept beside it so the next page is asked for this item
    // and not for whatever the settings name by then.
    GraphContext scope;
    std::optional<WorkspaceGraphPage> raw; // none for the whole workspace
    bool loadingMore = false;

    friend bool operator==(const LoadedGraph &, const LoadedGraph &) = default;
};

RequestOptions graphRequest(const GraphContext &scope, bool direct, const std::optional<QString> &cursor)
{
    // Type and id count only together. For type note and id 7, a direct request goes to
    // /graph/connections with both as context; a nearby one goes to /graph/edges with the same
    // context and scope=nearby. Without an item, /graph/edges is asked with no context at all.
    const bool focused = scope.entityType && scope.entityId;
    RequestOptions options = apiRequest(HttpMethod::get, direct ? QStringLiteral("/graph/connections")
                                                                : QStringLiteral("/graph/edges"));
    if (focused) {
        options.query.add(QStringLiteral("context_type"), *scope.entityType);
        options.query.add(QStringLiteral("context_id"), *scope.entityId);
        if (!direct)
            options.query.add(QStringLiteral("scope"), QStringLiteral("nearby"));
    }
    if (cursor)
        options.query.add(QStringLiteral("cursor"), *cursor);
    options.responseKind = ResponseKind::feedPage;
    return options;
}

QCoro::Task<WorkspaceGraphPage> fetchGraphPage(std::shared_ptr<HttpClient> client, RequestOptions options,
                                               bool direct)
{
    Json answer;
    try {
        // Only a missing route on a direct request becomes ConnectionsUnavailableError, so callers
        // can tell it from an ordinary failure; the bare throw passes other errors on unchanged.
        answer = co_await sendApiRequestForJson(client, std::move(options));
    } catch (const ApiError &failure) {
        // An older service has the whole graph but not one item's connections.
        if (direct && isRouteMissing(failure))
            throw ConnectionsUnavailableError(failure);
        throw;
    }
    co_return readWorkspaceGraphPage(answer);
}

// Declared ahead of its body because the code between refers to the provider that runs it. The Ref
// is taken by value: a coroutine outlives the provider callback's reference, so its frame needs a
// copy.
QCoro::Task<LoadedGraph> loadGraph(Ref ref);
const FutureProvider<LoadedGraph> graphLoadProvider(QStringLiteral("graphLoadProvider"),
                                                    [](Ref &ref) { return loadGraph(ref); });

// The whole workspace's graph is kept as the one row of its collection, so the map opens from the
// last answer (offline too) while a copy older than this is asked for again behind it.
constexpr auto kWorkspaceGraphMaxAge = std::chrono::seconds(30);
const QString kWorkspaceGraphRowId = QStringLiteral("workspace");

QCoro::Task<std::vector<Json>> fetchWorkspaceGraphRows(std::shared_ptr<HttpClient> client,
                                                       RequestContext context)
{
    RequestOptions options = context.apply(graphRequest(GraphContext{}, false, std::nullopt));
    Json answer = co_await sendApiRequestForJson(client, std::move(options));
    // Read before it is stored: an answer the map cannot draw never replaces a good copy.
    readWorkspaceGraphPage(answer);
    // Each answer gets the same id, which is what holds the collection to a single row.
    answer["id"] = kWorkspaceGraphRowId.toStdString();
    std::vector<Json> rows;
    rows.push_back(std::move(answer));
    co_return rows;
}

const CollectionDescriptorProvider<WorkspaceGraphPage> workspaceGraphCollection(
    QStringLiteral("workspaceGraphCollection"),
    [](Ref &ref) {
        // The client and the read context are watched, so a change of either describes the
        // collection anew; the fetch callback captures the client by value and shares its
        // ownership.
        const CollectionEntry &entry = collectionEntry(QStringLiteral("graph_workspace"));
        const std::shared_ptr<HttpClient> client = ref.watch(apiClientProvider);
        return describeCollection<WorkspaceGraphPage>(
            entry, ref.watch(collectionReadContextProvider),
            [client](RequestContext context) { return fetchWorkspaceGraphRows(client, std::move(context)); },
            readWorkspaceGraphPage);
    },
    KeepAlive::yes);

// Whether the next load of the workspace asks the service before the kept copy: after a sync, a
// changed link or Retry, the copy is known to be behind.
struct WorkspaceGraphReload {
    bool fetchFirst = false;
};
// The value is a shared pointer so the flag can be flipped in place: the pointer stays the same,
// and setting or taking the flag is no change of this provider's value.
const Provider<std::shared_ptr<WorkspaceGraphReload>> workspaceGraphReloadProvider(
    QStringLiteral("workspaceGraphReloadProvider"),
    [](Ref &) { return std::make_shared<WorkspaceGraphReload>(); }, KeepAlive::yes);

// Gives the workspace graph through its collection, or none when there is no store, no cache or no
// row; the caller then asks the service itself. A failed fetch with no copy to fall back on is
// thrown, not turned into none.
QCoro::Task<std::optional<WorkspaceGraphPage>> keptWorkspaceGraph(Ref ref, bool fetchFirst)
{
    // A container without the window's store keeps no copy.
    if (!ref.container().isOverridden(collectionReadContextProvider))
        co_return std::nullopt;
    const auto descriptor = ref.watch(workspaceGraphCollection);
    if (!descriptor->cache())
        co_return std::nullopt;
    // Taken before the first wait, because the revalidation callback may run after this build and
    // its Ref are finished.
    const ProviderAliveToken alive = ref.aliveToken();
    ProviderContainer *container = &ref.container();
    DecodedList<WorkspaceGraphPage> rows;
    // When offline, even a copy known to be behind is used, through the branch that reads the
    // cache first.
    if (fetchFirst && descriptor->isOnline()) {
        // Known to be behind: the service first, the kept copy only when it cannot answer.
        std::exception_ptr failure;
        // The failure is carried out of the handler because C++ does not allow co_await inside a
        // catch block, and reading the kept copy has to wait.
        try {
            rows = (co_await descriptor->refresh()).value_or(DecodedList<WorkspaceGraphPage>{});
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            auto cached = co_await descriptor->readCached();
            if (!cached || cached->empty())
                std::rethrow_exception(failure);
            logLine(QStringLiteral("[Map] workspace graph failed, the kept copy is shown: ") +
                    failureText(failure));
            rows = std::move(*cached);
        }
    } else if (auto cached = co_await descriptor->readCached(); cached && !cached->empty()) {
        rows = std::move(*cached);
        // A fresher answer behind the kept one builds the map again from it.
        cacheFirstRevalidate<WorkspaceGraphPage>(kWorkspaceGraphMaxAge, descriptor,
                                                 [alive, container](const auto &) {
                                                     // The alive token is tested before the raw container
                                                     // pointer is touched. Invalidating runs the load
                                                     // again; the reload flag was already taken, so that
                                                     // run reads the refreshed copy first.
                                                     if (alive && !container->isDisposed())
                                                         container->invalidate(graphLoadProvider);
                                                 });
    } else {
        // Nothing kept yet: the map waits for the service here, and a failure goes to the caller.
        rows = (co_await descriptor->refresh()).value_or(DecodedList<WorkspaceGraphPage>{});
    }
    if (rows.empty())
        co_return std::nullopt;
    WorkspaceGraphPage page = *rows.front();
    co_return page;
}

QCoro::Task<LoadedGraph> loadGraph(Ref ref)
{
    // Settings, cancel token and client are taken before the first wait, so the build's
    // dependencies are registered at its start.
    const GraphContext scope = ref.watch(graphContextProvider);
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto client = ref.watch(apiClientProvider);
    const bool focused = scope.entityType && scope.entityId;
    const bool direct = focused && scope.scope == GraphDensity::direct;
    if (!focused) {
        // The flag is read and cleared in one step, so one reload request forces one fetch. A
        // focused load does not take it: a reload made while an item is focused still applies to
        // the next load of the whole workspace.
        const bool fetchFirst = std::exchange(ref.read(workspaceGraphReloadProvider)->fetchFirst, false);
        if (const std::optional<WorkspaceGraphPage> kept = co_await keptWorkspaceGraph(ref, fetchFirst))
            co_return LoadedGraph{assembleGraphData(*kept), scope, std::nullopt, false};
    }
    // One item's connections, or nothing kept: the service's answer, or its failure.
    RequestOptions options = graphRequest(scope, direct, std::nullopt);
    options.cancelToken = cancel;
    const WorkspaceGraphPage page = co_await fetchGraphPage(client, std::move(options), direct);
    // The raw page is kept only for one item, since later pages are merged into it. Without it
    // loadNextGraphPage returns at once, so the workspace graph is never paged.
    co_return LoadedGraph{assembleGraphData(page), scope, focused ? std::optional(page) : std::nullopt,
                          false};
}

// Publishes a change of the loaded graph while the build it was read from is the current one.
template <class F>
bool changeLoadedGraph(ProviderContainer &container, const std::weak_ptr<const void> &build,
                       std::uint64_t generation, F change)
{
    // A provider that does not exist is left alone, so a late page does not bring a closed map's
    // load back.
    if (container.isDisposed() || !container.exists(graphLoadProvider))
        return false;
    const auto element = container.obtain(graphLoadProvider);
    // Both checks are needed: the pointer tells whether it is still the same element, the
    // generation whether that element has been built again since. The weak pointer lets the caller
    // remember the element across a wait without keeping it alive.
    if (build.lock() != element || element->isDisposed() || element->generation() != generation)
        return false;
    const AsyncValue<LoadedGraph> current = container.read(graphLoadProvider);
    // During a reload the readable value is the previous graph; completing with it would end the
    // new load with old data.
    if (!current.hasValue() || current.isLoading())
        return false;
    element->complete(generation, AsyncValue<LoadedGraph>::data(change(current.value())));
    return true;
}

GraphData loadedOrEmpty(Ref &ref)
{
    // A reload or failure that still carries earlier data keeps the derived views filled; the
    // empty graph stands in only when there is no value.
    const AsyncValue<GraphData> loaded = ref.watch(graphDataProvider);
    return loaded.hasValue() ? loaded.value() : GraphData{};
}

OptionalKey focusOrSelected(Ref &ref)
{
    const OptionalKey focus = ref.watch(graphFocusEntityProvider);
    // Focus wins over selection, and the selection is watched only while there is no focus, so
    // selecting nodes in a focused map does not rebuild the providers that call this.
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
// The two watched values are not used themselves: watching them makes a new context or density
// reset the limit to its default, so a limit raised for one item does not carry over to the next.
const StateProvider<int> graphNeighbourLimitProvider(QString(), [](Ref &ref) {
    ref.watch(graphContextEntityProvider);
    ref.watch(graphDensityProvider);
    return kDefaultGraphNeighbourLimit;
});

// Turns the settings into a request scope. Focus "note:7" gives type note, id 7 and density
// nearby, even when the density setting is all. Without focus, the context item counts only for
// direct and nearby.
GraphContext graphContextFor(const OptionalKey &focus, const OptionalKey &context, GraphDensity density)
{
    OptionalKey key;
    if (focus) {
        key = focus;
        density = GraphDensity::nearby;
    } else if (density != GraphDensity::all) {
        key = context;
    }
    GraphContext scope{std::nullopt, std::nullopt, density};
    if (key && density != GraphDensity::all) {
        const QStringList parts = key->split(QLatin1Char(':'));
        // A key that is not exactly two parts names no item, so the scope stays without one and
        // loadGraph treats it as the whole workspace.
        if (parts.size() == 2) {
            scope.entityType = parts[0];
            scope.entityId = parts[1];
        }
    }
    return scope;
}

const Provider<GraphContext> graphContextProvider(QStringLiteral("graphContextProvider"), [](Ref &ref) {
    return graphContextFor(ref.watch(graphFocusEntityProvider), ref.watch(graphContextEntityProvider),
                                ref.watch(graphDensityProvider));
});

const Provider<AsyncValue<GraphData>> graphDataProvider(QStringLiteral("graphDataProvider"), [](Ref &ref) {
    const AsyncValue<LoadedGraph> loaded = ref.watch(graphLoadProvider);
    const LoadedGraph *graph = loaded.valueOrNull();
    // A settled load without a value is reported as loading, so watchers do not take it for an
    // empty graph.
    if (!loaded.isLoading() && !loaded.hasError())
        return graph ? AsyncValue<GraphData>::data(graph->data) : AsyncValue<GraphData>::loading();
    // Loading again or failed: what was loaded before stays readable.
    const AsyncValue<GraphData> state =
        loaded.hasError() ? AsyncValue<GraphData>::fromError(loaded.error(), loaded.errorMessage())
                          : AsyncValue<GraphData>::loading();
    return graph ? state.withPrevious(AsyncValue<GraphData>::data(graph->data)) : state;
});

const Provider<bool> graphLoadingMoreProvider(QStringLiteral("graphLoadingMoreProvider"), [](Ref &ref) {
    const AsyncValue<LoadedGraph> loaded = ref.watch(graphLoadProvider);
    return loaded.valueOrNull() && loaded.valueOrNull()->loadingMore;
});

// Fetches the next page of one item's connections and merges it into the loaded graph. It returns
// quietly when there is no graph, no further cursor or a page already under way, and throws only
// if the fetch failed for the graph still on show.
QCoro::Task<> loadNextGraphPage(ProviderContainer &container)
{
    ProviderContainer *providers = &container;
    if (providers->isDisposed() || !providers->exists(graphLoadProvider))
        co_return;
    // Held for the whole call, because the loaded pointer refers into this local value.
    const AsyncValue<LoadedGraph> current = providers->read(graphLoadProvider);
    const LoadedGraph *loaded = current.valueOrNull();
    // The loadingMore test stops a second call from requesting the same cursor while the first is
    // waiting.
    if (!loaded || current.isLoading() || loaded->loadingMore || !loaded->raw || !loaded->raw->nextCursor ||
        !loaded->scope.entityType || !loaded->scope.entityId)
        co_return;
    const auto element = providers->obtain(graphLoadProvider);
    // Element and generation identify the build this page belongs to; changeLoadedGraph compares
    // them both before and after the wait.
    const std::weak_ptr<const void> build = element;
    const std::uint64_t generation = element->generation();
    RequestOptions options = graphRequest(loaded->scope, true, loaded->raw->nextCursor);
    // Cancelled when this graph's build ends: another item, a refresh, the map closed.
    const CancelToken scopeEnded = element->cancelToken();
    options.cancelToken = scopeEnded;
    const std::shared_ptr<HttpClient> client = providers->read(apiClientProvider);
    // Published before the wait, so the progress state shows at once and repeated calls return
    // early.
    changeLoadedGraph(*providers, build, generation, [](LoadedGraph graph) {
        graph.loadingMore = true;
        return graph;
    });
    std::exception_ptr failure;
    WorkspaceGraphPage next;
    try {
        next = co_await fetchGraphPage(client, std::move(options), true);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before the container is used again, since the wait may have outlasted the map.
    if (scopeEnded.isCancelled())
        co_return;
    const bool sameGraph = changeLoadedGraph(*providers, build, generation, [&](LoadedGraph graph) {
        // Cleared after a failure too. The pages and their cursor are then unchanged, so calling
        // again asks for the same page.
        graph.loadingMore = false;
        if (!failure && graph.raw) {
            graph.raw = mergeGraphPages(std::move(*graph.raw), next);
            // The drawn graph is assembled from all merged pages again instead of being extended,
            // so it stays in step with raw.
            graph.data = assembleGraphData(*graph.raw);
        }
        return graph;
    });
    // A graph built again since (another item, a refresh) has pages of its own: nothing failed.
    if (failure && sameGraph)
        std::rethrow_exception(failure);
}

void reloadGraphData(ProviderContainer &container)
{
    // The flag has to be set before the invalidation, because the load that follows takes it; the
    // other way round, that load could settle for the kept copy.
    container.read(workspaceGraphReloadProvider)->fetchFirst = true;
    container.invalidate(graphLoadProvider);
}

// Narrows the loaded graph to the chosen view. The overview returns before kinds, density and
// focus are watched, so changing those does not rebuild it.
const Provider<GraphData> graphExplorationDataProvider(QStringLiteral("graphExplorationDataProvider"), [](Ref &ref) {
    const GraphViewMode mode = ref.watch(graphViewModeProvider);
    const GraphData loaded = loadedOrEmpty(ref);
    const bool showWeak = ref.watch(graphShowWeakProvider);
    // The overview draws projects, areas and the rest as groups, blind to kinds, density and focus.
    if (mode == GraphViewMode::constellation)
        return buildStructureGraphData(loaded, showWeak);
    const OptionalKey focus = ref.watch(graphFocusEntityProvider);
    // The same precedence as in graphContextFor, so the graph is explored at the density it was
    // requested with.
    const GraphDensity density = focus ? GraphDensity::nearby : ref.watch(graphDensityProvider);
    return buildExploredGraphData(loaded, density, ref.watch(graphFiltersProvider), focusOrSelected(ref),
                                  ref.watch(graphShowOnlyConnectedProvider), showWeak);
});

// Applies the neighbour limit, but only to item maps narrower than the whole workspace; other
// views pass through unchanged.
const Provider<GraphData> filteredGraphDataProvider(QStringLiteral("filteredGraphDataProvider"), [](Ref &ref) {
    const GraphData explored = ref.watch(graphExplorationDataProvider);
    if (ref.watch(graphViewModeProvider) == GraphViewMode::constellation
        || ref.watch(graphDensityProvider) == GraphDensity::all)
        return explored;
    QSet<QString> pathKeys;
    // Path entries are pairs of node keys: "note:1|note:2" adds note:1 and note:2. The limiter
    // receives them along with the centre item.
    for (const QString &pair : ref.watch(graphHighlightedPathProvider)) {
        for (const QString &key : pair.split(QLatin1Char('|')))
            pathKeys.insert(key);
    }
    return limitGraphNeighbours(explored, focusOrSelected(ref), ref.watch(graphNeighbourLimitProvider), pathKeys);
});

const Provider<QStringList>
    graphSearchResultsProvider(QStringLiteral("graphSearchResultsProvider"), [](Ref &ref) {
        // A query of spaces alone counts as empty and returns before the graph is watched, so an
        // idle search does not follow its changes.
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
                                                             // The list keeps the order of the loaded nodes; this
                                                             // set holds the same keys for membership tests.
                                                             const QStringList keys =
                                                                 ref.watch(graphSearchResultsProvider);
                                                             return QSet<QString>(keys.cbegin(), keys.cend());
                                                         });

const ProviderFamily<QSet<QString>, QString> graphConnectedKeysProvider(
    QStringLiteral("graphConnectedKeysProvider"), [](Ref &ref, const QString &key) {
        // The item itself is included, even when nothing links to it. Neighbours come from the
        // filtered links in either direction, so one hidden by the filters or the limit is left
        // out.
        QSet<QString> keys{key};
        for (const GraphEdge &link : ref.watch(filteredGraphDataProvider).links) {
            if (link.sourceKey() == key)
                keys.insert(link.targetKey());
            else if (link.targetKey() == key)
                keys.insert(link.sourceKey());
        }
        return keys;
    });

// A one-time read for code outside the providers. Direct and nearby item maps give the explored
// graph before the neighbour limit; other views give the loaded graph unfiltered, or an empty one
// when there is no value.
GraphData currentGraphData(ProviderContainer &container)
{
    if (container.read(graphViewModeProvider) == GraphViewMode::items
        && container.read(graphDensityProvider) != GraphDensity::all)
        return container.read(graphExplorationDataProvider);
    const AsyncValue<GraphData> loaded = container.read(graphDataProvider);
    return loaded.hasValue() ? loaded.value() : GraphData{};
}

bool graphViewChoiceEnabled(const OptionalKey &context, GraphDensity density)
{
    // The whole workspace can be chosen at any time. Direct and nearby need a context item, and a
    // key starting with "unfiled:" does not count as one.
    return density == GraphDensity::all || (context && !context->startsWith(QLatin1String("unfiled:")));
}

void applyGraphViewChoice(ProviderContainer &container, GraphDensity density)
{
    // A choice that is not enabled changes nothing, neither view, density nor walk.
    if (!graphViewChoiceEnabled(container.read(graphContextEntityProvider), density))
        return;
    container.notifier(graphViewModeProvider).set(GraphViewMode::items);
    container.notifier(graphDensityProvider).set(density);
    // The walk starts over, since its steps belong to the view being left.
    container.notifier(graphWalkProvider).set(GraphWalk());
}

QString graphDensityDescription(GraphDensity density)
{
    switch (density) {
    case GraphDensity::direct:
        return QStringLiteral("Established links directly connected to this item.");
    case GraphDensity::nearby:
        return QStringLiteral("Adds one step beyond direct links and possible matches.");
    case GraphDensity::all:
        // Left to the return below, which also covers a value outside the enumeration.
        break;
    }
    return QStringLiteral("The loaded workspace. Larger workspaces may be partial.");
}

// Sets the density as well as the focus: filteredGraphDataProvider reads the setting itself, and
// at all it would skip the neighbour limit.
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
    // remove returns false when the kind was absent, so one call serves both directions. Switching
    // off the last kind leaves an empty set. The set is a copy until it is published below.
    if (!kinds.remove(kind))
        kinds.insert(kind);
    container.notifier(graphFiltersProvider).set(kinds);
}

void restoreGraphFilters(ProviderContainer &container)
{
    // These are the providers' starting values. Density, focus, selection and search are left as
    // they are.
    selectAllGraphKinds(container);
    container.notifier(graphShowOnlyConnectedProvider).set(true);
    container.notifier(graphShowWeakProvider).set(false);
}

void registerGraphReload(RefreshRegistry &registry)
{
    // Registered under the name of the public provider, but it invalidates the load behind it:
    // building graphDataProvider alone again would only repeat the graph already loaded.
    registry.setInvalidator(graphDataProvider.name(), reloadGraphData);
}

} // namespace quellory
