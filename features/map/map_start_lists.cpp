#include "features/map/map_start_lists.h"

#include "app/router/entity_routes.h"
#include "core/store/collections/collection_providers.h"
#include "platform/providers/seams.h"

#include <algorithm>
#include <map>

namespace quellory {

namespace {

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
    std::ranges::stable_sort(items, [](const MapStartItem &a, const MapStartItem &b) { return a.updatedAt->isAfter(*b.updatedAt); });
    if (items.size() > kMapStartItems)
        items.resize(kMapStartItems);
    return items;
}

QString nodeKey(const QString &kind, const QString &id)
{
    return kind + QLatin1Char(':') + id;
}

bool hasPage(const WorkspaceGraphNode &node)
{
    return node.kind == QLatin1String("date") ? !node.id.isEmpty() : entityRoutePath(node.kind, node.id).has_value();
}

} // namespace

MapStartItems mostConnectedItems(const WorkspaceGraph &graph)
{
    std::map<QString, int> links;
    for (const WorkspaceGraphEdge &edge : graph.edges) {
        if (edge.state == GraphRelationshipState::inferred || edge.linkSource == GraphLinkSource::structural)
            continue;
        ++links[nodeKey(edge.sourceKind, edge.sourceId)];
        ++links[nodeKey(edge.targetKind, edge.targetId)];
    }
    MapStartItems items;
    for (const WorkspaceGraphNode &node : graph.nodes) {
        const auto found = links.find(nodeKey(node.kind, node.id));
        if (found != links.end() && hasPage(node))
            items.push_back({node.kind, node.id, node.title, std::nullopt, found->second});
    }
    std::ranges::stable_sort(items, [](const MapStartItem &a, const MapStartItem &b) {
        if (*a.linkCount != *b.linkCount)
            return *a.linkCount > *b.linkCount;
        return a.title < b.title;
    });
    if (items.size() > kMapStartItems)
        items.resize(kMapStartItems);
    return items;
}

const Provider<AsyncValue<WorkspaceGraph>> graphDataProvider(QStringLiteral("graphDataProvider"), [](Ref &) {
    return AsyncValue<WorkspaceGraph>::loading();
});
const SeamRegistration graphDataSeam(graphDataProvider, "s31");

const Provider<AsyncValue<MapStartItems>>
    mapStartMostConnectedProvider(QStringLiteral("mapStartMostConnectedProvider"), [](Ref &ref) {
        const auto graph = ref.watch(graphDataProvider);
        if (graph.hasValue())
            return AsyncValue<MapStartItems>::data(mostConnectedItems(graph.value()));
        if (graph.hasError())
            return AsyncValue<MapStartItems>::fromError(graph.error());
        return AsyncValue<MapStartItems>::loading();
    });

const Provider<AsyncValue<MapStartItems>>
    mapStartRecentProvider(QStringLiteral("mapStartRecentProvider"), [](Ref &ref) {
        const auto tasks = ref.watch(tasksProvider);
        const auto notes = ref.watch(notesProvider);
        if (tasks.hasValue() && notes.hasValue())
            return AsyncValue<MapStartItems>::data(recentItems(tasks.value(), notes.value()));
        if (tasks.hasError())
            return AsyncValue<MapStartItems>::fromError(tasks.error());
        if (notes.hasError())
            return AsyncValue<MapStartItems>::fromError(notes.error());
        return AsyncValue<MapStartItems>::loading();
    });

} // namespace quellory
