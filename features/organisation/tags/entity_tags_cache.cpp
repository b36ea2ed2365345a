#include "features/organisation/tags/entity_tags_cache.h"

#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/list_registration.h"
#include "features/organisation/tags/tag_collections.h"
#include "core/types/enum_table.h"
#include "core/types/provider_names.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QHashFunctions>

#include <algorithm>

namespace quellory {

namespace {

// A refresh that keeps crossing local edits gives up; the next sync brings the service's links.
constexpr int kRefreshAttempts = 4;

const QString kTypeName = QStringLiteral("EntityTagsCache");

QString noteKey(const QString &noteId)
{
    return entityTagKey(TaggableEntityType::note, noteId);
}

QCoro::Task<bool> nothingToRefresh()
{
    co_return true;
}

QCoro::Task<> nothingToReRead()
{
    co_return;
}

} // namespace

QString entityTagKey(TaggableEntityType kind, const QString &entityId)
{
    return enumJsonWord(kind) + QLatin1Char(':') + entityId;
}

EntityTagIndex groupTagIdsByEntity(const EntityTagAssociations &links)
{
    EntityTagIndex index;
    // The key is spelled into one buffer; it is copied only for an item seen for the first time.
    QString key;
    // An item's links mostly come one after another: they go to the same list without a lookup.
    const EntityTagAssociation *previous = nullptr;
    QStringList *ids = nullptr;
    for (const auto &link : links) {
        if (!link)
            continue;
        if (!ids || link->entityId != previous->entityId || link->entityType != previous->entityType) {
            key.resize(0);
            key.reserve(link->entityType.size() + 1 + link->entityId.size());
            key.append(link->entityType).append(QLatin1Char(':')).append(link->entityId);
            auto found = index.find(key);
            if (found == index.end()) {
                // Room for a few tags at once: growing one at a time allocates twice by the fourth.
                QStringList fresh;
                fresh.reserve(4);
                found = index.emplace(key, std::move(fresh));
            }
            ids = &found.value();
        }
        ids->append(link->tagId);
        previous = link.get();
    }
    return index;
}

// What the build's store read found when it completed before the build answered.
struct EntityTagsCache::FirstRead {
    bool answered = false;
    bool completed = false;
    std::optional<DecodedList<EntityTagAssociation>> rows;
};

EntityTagIndexRef EntityTagsCache::build(Ref &ref)
{
    m_links = ref.watch(tagCollectionsProvider)->entityTagAssociations();
    m_buildGuard.invalidate();
    auto first = std::make_shared<FirstRead>();
    detach(readStored(this, m_alive.token(), m_buildGuard.token(), m_links, m_localEdits, first), kTypeName);
    first->answered = true;
    if (!first->completed)
        return std::make_shared<const EntityTagIndex>();
    if (m_links->isStale(maxAge))
        startSilentRefresh();
    return std::make_shared<const EntityTagIndex>(first->rows ? groupTagIdsByEntity(*first->rows)
                                                              : EntityTagIndex{});
}

QCoro::Task<> EntityTagsCache::readStored(EntityTagsCache *self, AliveToken alive, AliveToken build, Links links,
                                          quint64 editsAtStart, std::shared_ptr<FirstRead> first)
{
    std::optional<DecodedList<EntityTagAssociation>> rows;
    try {
        rows = co_await links->readCached();
    } catch (...) {
        logLine(QStringLiteral("[EntityTagsCache] Reading the stored links failed: ") +
                failureText(std::current_exception()));
    }
    if (!first->answered) {
        first->completed = true;
        first->rows = std::move(rows);
        co_return;
    }
    if (!alive || !build || !self->mounted())
        co_return;
    // An edit made while the store was read is newer than the stored rows.
    if (rows && self->m_localEdits == editsAtStart)
        self->setState(std::make_shared<const EntityTagIndex>(groupTagIdsByEntity(*rows)));
    if (links->isStale(maxAge))
        co_await self->silentRefresh();
}

void EntityTagsCache::startSilentRefresh()
{
    // Deferred: the build that asks for it has not published its index yet.
    const AliveToken alive = m_alive.token();
    auto start = [this, alive] {
        if (alive && mounted())
            detach(silentRefresh(), kTypeName);
    };
    if (Scheduler *scheduler = m_links->context().scheduler)
        scheduler->microtask(std::move(start));
    else
        start();
}

QCoro::Task<bool> EntityTagsCache::silentRefresh()
{
    if (!m_links)
        return nothingToRefresh();
    return runSilentRefresh(this, m_alive.token(), m_links);
}

QCoro::Task<bool> EntityTagsCache::runSilentRefresh(EntityTagsCache *self, AliveToken alive, Links links)
{
    for (int attempt = 1;; ++attempt) {
        const quint64 editsAtStart = alive ? self->m_localEdits : 0;
        std::optional<DecodedList<EntityTagAssociation>> rows;
        std::exception_ptr failure;
        try {
            rows = co_await links->refresh();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            logLine(QStringLiteral("[EntityTagsCache] Silent refresh failed: ") + failureText(failure));
            co_return false;
        }
        if (!rows || !alive || !self->mounted())
            co_return true;
        // Links fetched before a local edit do not hold it yet: applying them would undo the edit on
        // screen until the next refresh. Ask again instead.
        if (self->m_localEdits == editsAtStart) {
            self->setIfChanged(groupTagIdsByEntity(*rows));
            co_return true;
        }
        if (attempt >= kRefreshAttempts)
            co_return true;
    }
}

QCoro::Task<> EntityTagsCache::reloadFromCache()
{
    if (!m_links)
        return nothingToReRead();
    return runReload(this, m_alive.token(), m_links);
}

QCoro::Task<> EntityTagsCache::runReload(EntityTagsCache *self, AliveToken alive, Links links)
{
    auto rows = co_await links->readCached();
    if (rows && alive && self->mounted())
        self->setIfChanged(groupTagIdsByEntity(*rows));
}

void EntityTagsCache::setIfChanged(EntityTagIndex index)
{
    const EntityTagIndexRef &now = state();
    if (now && *now == index)
        return;
    setState(std::make_shared<const EntityTagIndex>(std::move(index)));
}

EntityTagIndex EntityTagsCache::current() const
{
    const EntityTagIndexRef &now = state();
    return now ? *now : EntityTagIndex{};
}

void EntityTagsCache::publishEdit(EntityTagIndex index)
{
    ++m_localEdits;
    setState(std::make_shared<const EntityTagIndex>(std::move(index)));
}

void EntityTagsCache::setEntry(TaggableEntityType kind, const QString &entityId, QStringList tagIds)
{
    EntityTagIndex next = current();
    next[entityTagKey(kind, entityId)] = std::move(tagIds);
    publishEdit(std::move(next));
}

void EntityTagsCache::removeEntry(TaggableEntityType kind, const QString &entityId)
{
    EntityTagIndex next = current();
    next.remove(entityTagKey(kind, entityId));
    publishEdit(std::move(next));
}

QStringList EntityTagsCache::removeTagEverywhere(const QString &tagId)
{
    EntityTagIndex next = current();
    QStringList keys;
    for (auto entry = next.begin(); entry != next.end();) {
        if (entry.value().removeAll(tagId) == 0) {
            ++entry;
            continue;
        }
        keys << entry.key();
        entry = entry.value().isEmpty() ? next.erase(entry) : std::next(entry);
    }
    if (!keys.isEmpty())
        publishEdit(std::move(next));
    // In key order, whatever order the index keeps.
    keys.sort();
    return keys;
}

void EntityTagsCache::restoreTagOnKeys(const QString &tagId, const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    EntityTagIndex next = current();
    for (const QString &key : keys) {
        QStringList &ids = next[key];
        if (!ids.contains(tagId))
            ids.append(tagId);
    }
    publishEdit(std::move(next));
}

void EntityTagsCache::applyMerge(const QStringList &sourceTagIds, const QString &targetTagId)
{
    QSet<QString> sources(sourceTagIds.begin(), sourceTagIds.end());
    sources.remove(targetTagId);
    if (sources.isEmpty())
        return;
    EntityTagIndex next = current();
    bool changed = false;
    for (QStringList &ids : next) {
        if (std::ranges::none_of(ids, [&](const QString &id) { return sources.contains(id); }))
            continue;
        QStringList merged;
        for (const QString &id : ids) {
            const QString &kept = sources.contains(id) ? targetTagId : id;
            if (!merged.contains(kept))
                merged.append(kept);
        }
        ids = std::move(merged);
        changed = true;
    }
    if (changed)
        publishEdit(std::move(next));
}

void EntityTagsCache::removeNoteTag(const QString &noteId, const QString &tagId)
{
    EntityTagIndex next = current();
    next[noteKey(noteId)].removeAll(tagId);
    publishEdit(std::move(next));
}

void EntityTagsCache::addNoteTag(const QString &noteId, const QString &tagId)
{
    const EntityTagIndexRef &now = state();
    const auto found = now ? now->find(noteKey(noteId)) : EntityTagIndex::const_iterator{};
    if (now && found != now->end() && found.value().contains(tagId))
        return;
    EntityTagIndex next = current();
    next[noteKey(noteId)].append(tagId);
    publishEdit(std::move(next));
}

const NotifierProvider<EntityTagsCache> entityTagsCacheProvider(QStringLiteral("entityTagsCacheProvider"),
                                                                KeepAlive::yes);

QString providerArgText(const TaggedEntity &entity)
{
    return recordArgumentText(entity.kind, entity.id);
}

std::size_t hashValue(const TaggedEntity &entity)
{
    return qHashMulti(0, int(entity.kind), entity.id);
}

const ProviderFamily<QStringList, TaggedEntity> cachedEntityTagIdsProvider(
    QStringLiteral("cachedEntityTagIdsProvider"), [](Ref &ref, const TaggedEntity &entity) {
        return ref.watch(select(entityTagsCacheProvider, [key = entityTagKey(entity.kind, entity.id)](
                                                             const EntityTagIndexRef &index) {
            if (!index)
                return QStringList();
            const auto found = index->find(key);
            return found == index->end() ? QStringList() : found.value();
        }));
    });

const ProviderFamily<DecodedList<Tag>, TaggedEntity> entityTagsFromCacheProvider(
    QStringLiteral("entityTagsFromCacheProvider"), [](Ref &ref, const TaggedEntity &entity) {
        DecodedList<Tag> tags;
        const QStringList ids = ref.watch(cachedEntityTagIdsProvider(entity));
        if (ids.isEmpty())
            return tags;
        const TagsById byId = ref.watch(tagsByIdProvider);
        for (const QString &id : ids) {
            if (const auto tag = byId.value(id))
                tags.push_back(tag);
        }
        return tags;
    });

void registerTagLists(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, tagsProvider, InvalidationGroup::tags, QStringLiteral("tag"));
    registry.addGroupRefresher(InvalidationGroup::entityTags, [](ProviderContainer &container, RequestContext) {
        return container.notifier(entityTagsCacheProvider).silentRefresh();
    });
    registry.setCacheReader(QStringLiteral("entity_tag_association"), [](ProviderContainer &container) {
        if (!container.exists(entityTagsCacheProvider))
            return nothingToReRead();
        return container.notifier(entityTagsCacheProvider).reloadFromCache();
    });
}

} // namespace quellory
