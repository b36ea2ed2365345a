/*
 * Works out the lists from which the map's start page offers items: the most connected, the
 * recently updated and those that can be searched for. Plain functions filter, sort and cut the
 * data, and the providers at the end watch the stores and wrap the results with their loading and
 * error states. graphNodeRoute is the shared test of whether a node has a page to open.
 */
#include "features/map/map_start_lists.h"

#include "core/store/collections/collection_providers.h"
#include "platform/router/entity_routes.h"
#include "platform/router/route_location.h"

#include <algorithm>
#include <map>

namespace quellory {

namespace {

// Leaves out completed tasks, and notes that are archived, daily or scratch pads. Link counts stay
// unset, as this list is ordered by time alone.
MapStartItems recentItems(const DecodedList<Task> &tasks, const DecodedList<Note> &notes)
{
    MapStartItems items;
    for (const auto &task : tasks) {
        if (!task->completedAt)
            items.push_back({QStringLiteral("task"), task->id, task->title, task->updatedAt, std::nullopt});
    }
    for (const auto &note : notes) {
        if (!note->archivedAt && !note->isDailyNote && !note->isScratchPad)
            items.push_back({QStringLiteral("note"), note->id, note->title, note->updatedAt, std::nullopt});
    }
    // Newest first. The comparator dereferences updatedAt, which mostConnectedItems leaves unset,
    // so it does not suit that list. Being stable, the sort keeps tasks ahead of notes with the
    // same time.
    std::ranges::stable_sort(items, [](const MapStartItem &a, const MapStartItem &b) { return a.updatedAt->isAfter(*b.updatedAt); });
    // Cut after sorting, or the limit would keep the first items read rather than the newest.
    if (items.size() > kMapStartItems)
        items.resize(kMapStartItems);
    return items;
}

} // namespace

std::optional<QString> graphNodeRoute(const GraphNode &node)
{
    // Dates get their path here, and one with an empty id has no page. All other types are left to
    // entityRoutePath.
    if (node.type == QLatin1String("date"))
        return node.id.isEmpty() ? std::nullopt
                                 : std::optional(QStringLiteral("/dates/") + encodePathSegment(node.id));
    return entityRoutePath(node.type, node.id);
}

MapStartItems mostConnectedItems(const GraphData &graph)
{
    std::map<QString, int> links;
    for (const GraphEdge &edge : graph.links) {
        // Inferred and structural edges do not count, so a node that has no other kind stays out
        // of the list.
        if (edge.inferred() || edge.kind == EdgeSourceKind::structural)
            continue;
        // Both ends gain one, starting from 0 for a key not yet seen. An edge from a node to
        // itself therefore adds two.
        ++links[edge.sourceKey()];
        ++links[edge.targetKey()];
    }
    MapStartItems items;
    for (const GraphNode &node : graph.nodes) {
        const auto found = links.find(node.key());
        // Drops nodes without a counted link and nodes that could not be opened.
        if (found != links.end() && graphNodeRoute(node))
            items.push_back({node.type, node.id, node.title, std::nullopt, found->second});
    }
    std::ranges::stable_sort(items, [](const MapStartItem &a, const MapStartItem &b) {
        // Most links first, then by title: B with 3, C with 5 and A with 3 come out as C, A, B.
        if (*a.linkCount != *b.linkCount)
            return *a.linkCount > *b.linkCount;
        return a.title < b.title;
    });
    if (items.size() > kMapStartItems)
        items.resize(kMapStartItems);
    return items;
}

const Provider<AsyncValue<MapStartItems>>
    mapStartMostConnectedProvider(QStringLiteral("mapStartMostConnectedProvider"), [](Ref &ref) {
        const auto graph = ref.watch(graphDataProvider);
        // The value is tested first, so a list is shown whenever there is data, and an error only
        // when there is none.
        if (graph.hasValue())
            return AsyncValue<MapStartItems>::data(mostConnectedItems(graph.value()));
        if (graph.hasError())
            return AsyncValue<MapStartItems>::fromError(graph.error());
        return AsyncValue<MapStartItems>::loading();
    });

const Provider<std::optional<std::vector<GraphNode>>>
    mapStartFindableProvider(QStringLiteral("mapStartFindableProvider"), [](Ref &ref) {
        const auto graph = ref.watch(graphDataProvider);
        std::optional<std::vector<GraphNode>> findable;
        // No value, whether loading or failed, gives nullopt. An empty vector means something
        // else: the graph is there but has no node that can be opened.
        if (!graph.hasValue())
            return findable;
        findable.emplace();
        const GraphData &data = graph.value();
        for (const GraphNode &node : data.nodes) {
            if (graphNodeRoute(node))
                findable->push_back(node);
        }
        return findable;
    });

const Provider<AsyncValue<MapStartItems>>
    mapStartRecentProvider(QStringLiteral("mapStartRecentProvider"), [](Ref &ref) {
        // Both are watched before any branch, so a change in either one recomputes the list.
        const auto tasks = ref.watch(tasksProvider);
        const auto notes = ref.watch(notesProvider);
        // Needs both lists, since one alone would give a misleading order. An error in either is
        // reported even while the other is loading, with that of the tasks first.
        if (tasks.hasValue() && notes.hasValue())
            return AsyncValue<MapStartItems>::data(recentItems(tasks.value(), notes.value()));
        if (tasks.hasError())
            return AsyncValue<MapStartItems>::fromError(tasks.error());
        if (notes.hasError())
            return AsyncValue<MapStartItems>::fromError(notes.error());
        return AsyncValue<MapStartItems>::loading();
    });

} // namespace quellory
