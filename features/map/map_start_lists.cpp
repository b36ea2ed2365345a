#include "features/map/map_start_lists.h"

#include "core/store/collections/collection_providers.h"

#include <algorithm>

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

} // namespace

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
