/*
 * Collects what a task row shows beyond the task itself: its location, tags, parent, subtask
 * progress and whether it waits for sync. gatherTaskRowExtras reads this from the providers for
 * one task at a time. Rows reach it through a TaskRowExtrasSource, a pair of functions: read gives
 * the extras of a task, watch calls back when data behind them changes and the extras should be
 * read again.
 */
#include "features/tasks/public/task_row_extras.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/organisation/public/tag_collections.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/seams.h"
#include "ui/theme/color_text.h"

namespace quellory {

// No text means no colour. The "#" is taken out before parsing, so "#3366ff" and "3366ff" give the
// same colour.
std::optional<QColor> locationChipColor(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString digits = *text;
    digits.remove(u'#');
    return parseHexColor(digits);
}

// The project goes before the area. A project id that is not in the list does not end the search:
// with an unknown project and a known area the row shows the area, and with neither found the
// location stays at its default.
TaskRowLocation resolveRowLocation(const std::optional<QString> &projectId, const std::optional<QString> &areaId,
                                   const DecodedList<Project> &projects, const DecodedList<AreaWithProjects> &areas)
{
    std::shared_ptr<const Project> project;
    if (projectId) {
        for (const auto &candidate : projects) {
            if (candidate->id == *projectId) {
                project = candidate;
                break;
            }
        }
    }
    if (project)
        return {TaskRowLocation::Kind::project, project->id, project->name, locationChipColor(project->color)};
    if (areaId) {
        for (const auto &area : areas) {
            if (area->id == *areaId)
                return {TaskRowLocation::Kind::area, area->id, area->name, locationChipColor(area->color)};
        }
    }
    return {};
}

TaskRowExtras gatherTaskRowExtras(ProviderContainer &container, const Task &task)
{
    TaskRowExtras extras;
    extras.pendingSync = container.read(pendingEntityIdsProvider(QStringLiteral("tasks"))).count(task.id) > 0;
    // The parent can be a task or a note, so either id is enough to look it up. If the lookup
    // gives nothing, the title stays at its default.
    if (task.parentId || task.extras->noteId) {
        if (const auto parent =
                container.read(taskParentProvider(TaskParentKey{task.parentId, task.extras->noteId}))) {
            extras.parentTitle = parent->title;
            extras.parentIsNote = parent->kind == TaskParentRef::Kind::note;
        }
    }
    // Read from the whole lists: a board reads the extras of thousands of cards at every change, and
    // a provider made for each card would cost more than the read.
    const TaggedEntity tagged{TaggableEntityType::task, task.id};
    for (const auto &tag : cachedEntityTags(container.read(entityTagsCacheProvider),
                                            container.read(tagsByIdProvider), tagged)) {
        // Names and colours are two lists read by the same index. A tag without a colour still
        // adds a default string, otherwise the colours after it would shift to the wrong names.
        extras.tagNames << tag->name;
        extras.tagColors << tag->color.value_or(QString());
    }
    // Only tasks known to have subtasks ask for the progress provider, which is made for a single
    // task. The others keep their default counts.
    if (container.read(parentTaskIdsProvider).ids.contains(task.id)) {
        const TaskCounts counts = container.read(subtaskProgressProvider(task.id));
        extras.subtasksDone = int(counts.completed);
        extras.subtasksTotal = int(counts.total);
    }
    const auto projects = container.read(projectsProvider);
    const auto areas = container.read(areasWithProjectsProvider);
    // Lists that have not loaded yet count as empty, so the row first has no location. Both are
    // among the providers that watch listens to, so their arrival leads to a new read.
    extras.location = resolveRowLocation(task.projectId, task.areaId,
                                         projects.hasValue() ? projects.value() : DecodedList<Project>(),
                                         areas.hasValue() ? areas.value() : DecodedList<AreaWithProjects>());
    return extras;
}

// The default source answers with empty extras and watches nothing, so a row works without any of
// the providers above. providerTaskRowExtrasSource builds the one that reads them.
const Provider<TaskRowExtrasSource> taskRowExtrasSourceProvider(QStringLiteral("taskRowExtrasSourceProvider"), [](Ref &) {
    return TaskRowExtrasSource{[](const Task &) { return TaskRowExtras(); },
                               [](std::function<void()>) { return std::vector<std::shared_ptr<void>>(); }};
});
const SeamRegistration taskRowExtrasSourceSeam(taskRowExtrasSourceProvider, "s12");

TaskRowExtrasSource providerTaskRowExtrasSource(ProviderContainer &container)
{
    // Both functions keep a plain pointer to the container, so the source must not be used after
    // the container is gone.
    ProviderContainer *providers = &container;
    TaskRowExtrasSource source;
    source.read = [providers](const Task &task) { return gatherTaskRowExtras(*providers, task); };
    source.watch = [providers](std::function<void()> changed) {
        // The old and new values are ignored: a change in any of these lists can touch many rows,
        // so the callback only says that something changed.
        const auto any = [changed](const auto &, const auto &) { changed(); };
        std::vector<std::shared_ptr<void>> watches;
        watches.push_back(holdSubscription(providers->listen(projectsProvider, any)));
        watches.push_back(holdSubscription(providers->listen(areasWithProjectsProvider, any)));
        watches.push_back(holdSubscription(providers->listen(pendingOperationsProvider, any)));
        watches.push_back(holdSubscription(providers->listen(entityTagsCacheProvider, any)));
        watches.push_back(holdSubscription(providers->listen(tagsProvider, any)));
        // Held too so that the parents are kept from one change to the next instead of counted
        // again over every task for each row read.
        watches.push_back(holdSubscription(providers->listen(parentTaskIdsProvider, any)));
        // The caller owns the handles and has to keep them for as long as it wants to be called.
        return watches;
    };
    return source;
}

} // namespace quellory
