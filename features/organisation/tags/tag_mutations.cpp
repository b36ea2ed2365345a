/*
 * Carries out the changes to tags and to their links with items, keeping the tag list and the link
 * cache in step with the server. Updates of listed tags, deletes of listed tags, link changes and
 * reorders show at once and are rolled back on failure; creating, merging and restoring wait for
 * the answer before they touch the lists. The TagMutations methods gather the container, the
 * repository and an alive token, then hand them to free coroutines that do not use the notifier
 * itself. After a wait, the token is checked before the container is used again.
 */
#include "features/organisation/public/tag_mutations.h"

#include "core/api/api_error.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/public/optimistic_reorder.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/tags/tag_repository.h"
#include "ui/actions/task_action_seams.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

using TagRef = std::shared_ptr<const Tag>;

// Names the tags both when a queued delete is dropped and as the lane of reorders.
const QString kTagsRoot = QStringLiteral("tags");

TagsNotifier &tagsOf(ProviderContainer &container)
{
    return container.notifier(tagsProvider);
}

EntityTagsCache &linksOf(ProviderContainer &container)
{
    return container.notifier(entityTagsCacheProvider);
}

QCoro::Task<> noStep()
{
    co_return;
}

// Gives a send without an answer the bool that OptimisticCreateSteps<bool> expects; an exception
// from the send passes through to the runner.
QCoro::Task<bool> sentOk(QCoro::Task<> send)
{
    co_await std::move(send);
    co_return true;
}

QCoro::Task<bool> keptLocally()
{
    co_return true;
}

QCoro::Task<std::optional<Tag>> keepLocal(Tag local)
{
    co_return local;
}

// Runs a change to the items' links: shown at once, kept when queued, undone on failure.
QCoro::Task<> runLinkChange(ProviderContainer *container, ProviderAliveToken alive, std::function<void()> apply,
                            std::function<QCoro::Task<>()> send, std::function<void()> rollback)
{
    // A link change has no answer of its own, so a plain bool takes the place of the created
    // value.
    OptimisticCreateSteps<bool> steps;
    steps.apply = std::move(apply);
    steps.send = [send] { return sentOk(send()); };
    // What a tag contains is read again after the change is committed, not when it is first shown.
    steps.commit = [container, alive](bool) {
        if (alive)
            container->invalidate(tagContentsProvider);
        return noStep();
    };
    steps.keepQueued = keptLocally;
    steps.rollback = std::move(rollback);
    co_await runOptimisticCreate<bool>(std::move(steps));
}

// Gives no tag when the request was queued offline, and then the list stays as it was. Other
// errors go on to the caller.
QCoro::Task<std::optional<Tag>> createAndList(ProviderContainer *container, ProviderAliveToken alive,
                                              std::shared_ptr<TagRepository> repository, CreateTagRequest request,
                                              bool neverQueue)
{
    std::optional<Tag> created;
    try {
        created = co_await repository->createTag(std::move(request), neverQueue);
    } catch (...) {
        if (!ApiError::isOfflineQueued(std::current_exception()))
            throw;
    }
    // Upsert, not append: a refresh during the wait may have listed the new tag already, and it
    // must not appear twice.
    if (created && alive)
        tagsOf(*container).upsertTag(*created);
    co_return created;
}

// Shows the edited tag at once, then replaces it with the server's answer, or with `held` again on
// failure. Renaming "Home" to "House" shows "House" immediately and "Home" again if the send
// fails. `held` must therefore be the tag as it was before the change.
QCoro::Task<Tag> updateListed(ProviderContainer *container, ProviderAliveToken alive,
                              std::shared_ptr<TagRepository> repository, Tag held, UpdateTagRequest request)
{
    const Tag local = locallyUpdatedTag(held, request);
    const QString id = held.id;
    // Goes through replaceTag, so neither an answer nor a rollback puts back a tag that was
    // removed while the request ran.
    auto replace = [container, alive](const Tag &tag) {
        if (alive)
            tagsOf(*container).replaceTag(tag);
    };
    OptimisticUpdateSteps<Tag> steps;
    steps.adopt = [replace](Tag current) {
        replace(current);
        return noStep();
    };
    steps.apply = [replace, local] { replace(local); };
    steps.commit = [replace](Tag answer) {
        replace(answer);
        return noStep();
    };
    steps.send = [repository, id, request] { return repository->updateTag(id, request); };
    steps.keepQueued = [local] { return keepLocal(local); };
    steps.refetch = [repository, id] { return repository->getTag(id); };
    steps.rollback = [replace, held] { replace(held); };
    const std::optional<Tag> result = co_await runOptimisticUpdate<Tag>(std::move(steps));
    // Without an answer from the runner, the caller gets the locally edited tag, the same one the
    // list was given.
    co_return result.value_or(local);
}

// For a tag that is not in the list: there is no copy to put back, so the server is asked first,
// and a failure leaves the link cache untouched.
QCoro::Task<> deleteUnlisted(ProviderContainer *container, ProviderAliveToken alive,
                             std::shared_ptr<TagRepository> repository, QString id)
{
    co_await repository->deleteTag(id);
    if (!alive)
        co_return;
    linksOf(*container).removeTagEverywhere(id);
    container->invalidate(tagContentsProvider);
}

// Removes the tag from the list and from the items at once, and remembers which items had it so
// that a failure can give it back to them.
QCoro::Task<> deleteListed(ProviderContainer *container, ProviderAliveToken alive,
                           std::shared_ptr<TagRepository> repository, Tag held)
{
    const QString id = held.id;
    // Shared between the two steps: `apply` fills it and `rollback` reads it. Captured by value, a
    // plain list would leave rollback with its own empty copy.
    auto keys = std::make_shared<QStringList>();
    const auto apply = [container, alive, id, keys] {
        if (!alive)
            return;
        tagsOf(*container).removeTag(id);
        *keys = linksOf(*container).removeTagEverywhere(id);
    };
    // Back at the end of the list and of each item's tags, not at the old places.
    const auto rollback = [container, alive, held, keys] {
        if (!alive)
            return;
        tagsOf(*container).appendTag(held);
        linksOf(*container).restoreTagOnKeys(held.id, *keys);
    };
    co_await runLinkChange(container, alive, apply, [repository, id] { return repository->deleteTag(id); },
                           rollback);
}

// Tries the local way first: if the delete was still waiting in the queue and could be dropped,
// the cached tag is enough. Otherwise, or when the cache has no such tag, the server restores it.
QCoro::Task<Tag> restoreAndList(ProviderContainer *container, ProviderAliveToken alive,
                                std::shared_ptr<TagRepository> repository, DropQueuedDelete dropQueued, QString id)
{
    std::optional<Tag> restored;
    if (dropQueued && co_await dropQueued(kTagsRoot, id))
        restored = co_await repository->readCachedTag(id);
    if (!restored)
        restored = co_await repository->restoreTag(id);
    if (alive) {
        tagsOf(*container).appendTag(*restored);
        // The delete took the tag off the items in the link cache, so the links are read again.
        // This runs detached: the caller gets the tag without waiting for it.
        detach(linksOf(*container).silentRefresh(), QStringLiteral("TagMutations.restoreTag"));
        container->invalidate(tagContentsProvider);
    }
    Tag answer = *restored;
    co_return answer;
}

// Nothing changes locally until the server has merged, so a failure needs no rollback. If the
// container is gone by then, the caller still gets the answer.
QCoro::Task<MergeTagsResponse> mergeAndApply(ProviderContainer *container, ProviderAliveToken alive,
                                             std::shared_ptr<TagRepository> repository, QString targetId,
                                             QStringList sourceIds)
{
    MergeTagsResponse merged = co_await repository->mergeTags(targetId, sourceIds);
    if (!alive)
        co_return merged;
    linksOf(*container).applyMerge(sourceIds, targetId);
    for (const QString &source : sourceIds) {
        // The target may be among the sources and must stay listed: merging a and b into a removes
        // just b.
        if (source != targetId)
            tagsOf(*container).removeTag(source);
    }
    tagsOf(*container).upsertTag(merged.tag);
    container->invalidate(tagContentsProvider);
    co_return merged;
}

// Answers false, without a refresh, when the container is gone.
QCoro::Task<bool> refreshTagsQuietly(ProviderContainer *container, ProviderAliveToken alive)
{
    if (!alive)
        co_return false;
    const bool refreshed = co_await tagsOf(*container).silentRefresh();
    co_return refreshed;
}

// No value means that the index is not loaded or has no entry for the item, which is different
// from an entry with no tags. The rollback of setEntityTags depends on that difference.
std::optional<QStringList> entryOf(ProviderContainer &container, const QString &key)
{
    const EntityTagIndexRef index = linksOf(container).state();
    if (!index)
        return std::nullopt;
    const EntityTagIndex::Entry *found = index->find(key);
    if (!found)
        return std::nullopt;
    return index->tagIdList(*found);
}

} // namespace

// Works out what the tag should look like before the server answers. A missing name keeps the
// current one, and clearing wins over setting: a request with both clearColor and a new color
// leaves the tag without a color. Fields other than name and color stay as they are.
Tag locallyUpdatedTag(const Tag &current, const UpdateTagRequest &request)
{
    Tag local = current;
    local.name = request.name.value_or(current.name);
    if (request.clearColor.value_or(false))
        local.color.reset();
    else if (request.color)
        local.color = request.color;
    return local;
}

// There is no state to build; the notifier exists for its methods.
std::monostate TagMutations::build(Ref &)
{
    return {};
}

QCoro::Task<std::optional<Tag>> TagMutations::createTag(CreateTagRequest request, bool neverQueue)
{
    ProviderContainer *container = &ref().container();
    return createAndList(container, aliveToken(), container->read(tagRepositoryProvider), std::move(request),
                         neverQueue);
}

QCoro::Task<Tag> TagMutations::updateTag(QString id, UpdateTagRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(tagRepositoryProvider);
    // An unlisted tag has nothing to show early or to roll back, so its update goes straight to
    // the repository.
    std::optional<Tag> held = tagsOf(*container).findTag(id);
    if (!held)
        return repository->updateTag(std::move(id), std::move(request));
    return updateListed(container, aliveToken(), std::move(repository), std::move(*held), std::move(request));
}

QCoro::Task<> TagMutations::setEntityTags(TaggableEntityType kind, QString entityId, QStringList tagIds)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(tagRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    // Must be read before the change is applied, otherwise the rollback would restore the new tags
    // instead of the old ones.
    const std::optional<QStringList> before = entryOf(*container, entityTagKey(kind, entityId));
    return runLinkChange(
        container, alive,
        [container, alive, kind, entityId, tagIds] {
            if (alive)
                linksOf(*container).setEntry(kind, entityId, tagIds);
        },
        [repository, kind, entityId, tagIds] { return repository->setEntityTags(kind, entityId, tagIds); },
        [container, alive, kind, entityId, before] {
            if (!alive)
                return;
            // An item that had no entry loses it again instead of being left with an empty one.
            if (before)
                linksOf(*container).setEntry(kind, entityId, *before);
            else
                linksOf(*container).removeEntry(kind, entityId);
        });
}

QCoro::Task<> TagMutations::addTagToNote(QString noteId, QString tagId)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(tagRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    return runLinkChange(
        container, alive,
        [container, alive, noteId, tagId] {
            if (alive)
                linksOf(*container).addNoteTag(noteId, tagId);
        },
        [repository, noteId, tagId] { return repository->addTagToNote(noteId, tagId); },
        [container, alive, noteId, tagId] {
            // Takes back this one tag and not the note's whole list, so other tags put on the note
            // while the request ran are kept.
            if (alive)
                linksOf(*container).removeNoteTag(noteId, tagId);
        });
}

QCoro::Task<> TagMutations::deleteTag(QString id)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(tagRepositoryProvider);
    // Whether the tag is listed decides the way: a listed one disappears before the server
    // answers, an unlisted one is deleted on the server first.
    std::optional<Tag> held = tagsOf(*container).findTag(id);
    if (!held)
        return deleteUnlisted(container, aliveToken(), std::move(repository), std::move(id));
    return deleteListed(container, aliveToken(), std::move(repository), std::move(*held));
}

QCoro::Task<Tag> TagMutations::restoreTag(QString id)
{
    ProviderContainer *container = &ref().container();
    return restoreAndList(container, aliveToken(), container->read(tagRepositoryProvider),
                          container->read(dropQueuedDeleteProvider), std::move(id));
}

QCoro::Task<MergeTagsResponse> TagMutations::mergeTags(QString targetId, QStringList sourceIds)
{
    ProviderContainer *container = &ref().container();
    return mergeAndApply(container, aliveToken(), container->read(tagRepositoryProvider), std::move(targetId),
                         std::move(sourceIds));
}

// Hands optimisticReorder the current list, the wanted ids and the steps to publish, send and
// refresh.
QCoro::Task<> TagMutations::reorderTags(QStringList ids)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(tagRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    ReorderSteps<TagRef> steps;
    steps.items = tagsOf(*container).currentTags();
    steps.idOf = [](const TagRef &tag) { return tag->id; };
    steps.orderedIds = ids;
    // The listed tags are const and shared, so the new position is written to a copy.
    steps.renumber = [](const TagRef &tag, int index) {
        Tag copy = *tag;
        copy.sortOrder = index;
        return std::make_shared<const Tag>(std::move(copy));
    };
    steps.setItems = [container, alive](std::vector<TagRef> tags) {
        if (alive)
            tagsOf(*container).setTags(std::move(tags));
    };
    steps.send = [repository, ids] { return repository->reorderTags(ids); };
    steps.silentRefresh = [container, alive] { return refreshTagsQuietly(container, alive); };
    steps.lanes = container->read(reorderLanesProvider);
    // Every reorder of tags uses this one lane name.
    steps.lane = kTagsRoot;
    return optimisticReorder(std::move(steps));
}

const NotifierProvider<TagMutations> tagMutationsProvider(QStringLiteral("tagMutationsProvider"), KeepAlive::yes);

// Connects the tag actions that other screens reach through providers to TagMutations. The
// notifier is looked up at each call, not when the override is built.
std::vector<Override> tagMutationOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(setEntityTagsProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return SetEntityTags([container](TaggableEntityType kind, QString entityId, QStringList tagIds) {
            return container->notifier(tagMutationsProvider).setEntityTags(kind, std::move(entityId), std::move(tagIds));
        });
    }));
    overrides.push_back(createTagForScreenProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        // Asks for no queueing, because the screen needs the created tag now;
        // createTagOrExplainOffline gets this function along with the name and a weak pointer to
        // the screen, which does not keep the screen alive.
        const CreateTagNow createNow = [container](CreateTagRequest request) {
            return container->notifier(tagMutationsProvider).createTag(std::move(request), /*neverQueue=*/true);
        };
        return CreateTagForScreen([createNow](std::weak_ptr<ScreenContext> screen, QString name) {
            return createTagOrExplainOffline(std::move(screen), createNow, std::move(name));
        });
    }));
    return overrides;
}

} // namespace quellory
