#pragma once

// Which tags an item carries, answered locally: an index from each item's key to its tag ids, built
// from the stored links, refreshed quietly from the service and patched at once by every tag edit
// so that chips, pickers and filters follow a change before the service confirms it.

#include "core/model/organisation.h"
#include "core/store/cached_rows.h"
#include "core/types/enums.h"
#include "features/organisation/tags/entity_tag_association.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quellory {

template <typename T> class CollectionDescriptor;
class RefreshRegistry;

// Entity key ("task:<id>", "note:<id>") -> the ids of the item's tags, in link order. Heavy accounts
// hold hundreds of thousands of links, so the index keeps no text or list per item: an entry names
// its item by views into a few large text blocks the index holds, all ids sit in one array, and
// lookups go through one open-addressed table. A published index is never changed; an edit makes a
// new one, which shares the blocks.
class EntityTagIndex {
public:
    struct Entry {
        QStringView kind;      // the key up to its first ":"
        QStringView id;        // the rest of the key
        bool separated = true; // false for a key without ":" (held whole in `kind`)
        std::size_t hash = 0;
        qsizetype first = 0; // the entry's ids in the index's id array
        qsizetype count = 0;

        QString key() const;
    };
    using Entries = std::vector<std::pair<QString, QStringList>>;
    // The ids an edit gives an entry, or none to keep them.
    using Edit = std::function<std::optional<QStringList>(const Entry &, std::span<const QString>)>;

    EntityTagIndex() = default;
    EntityTagIndex(std::initializer_list<std::pair<QString, QStringList>> entries);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool empty() const { return m_entries.empty(); }
    // In the order the items were first seen.
    const std::vector<Entry> &entries() const { return m_entries; }
    std::span<const QString> tagIds(const Entry &entry) const;
    QStringList tagIdList(const Entry &entry) const;
    const Entry *find(QStringView key) const;
    // The entry under "<kind>:<id>" (a kind without ":"), found without making that key.
    const Entry *find(QStringView kind, QStringView id) const;
    // The ids under the key; none without an entry.
    QStringList value(QStringView key) const;

    // A copy in which each entry takes what `edit` gives it; an entry the edit leaves without ids
    // is dropped when `dropEmptied`.
    EntityTagIndex edited(const Edit &edit, bool dropEmptied = false) const;
    // A copy with these keys' ids replaced (an empty list keeps the key) and keys not present yet
    // added at the end, in order; a repeated key takes its last ids.
    EntityTagIndex withEntries(const Entries &entries) const;
    EntityTagIndex without(QStringView key) const;

    // The same keys with element-wise equal lists, whatever the order of the entries.
    friend bool operator==(const EntityTagIndex &a, const EntityTagIndex &b);

private:
    friend EntityTagIndex entityTagIndexFromRows(const std::vector<CachedRow> &rows,
                                                 const QString &label);

    static std::size_t hashOf(QStringView kind, QStringView id, bool separated);
    qsizetype slotOf(QStringView kind, QStringView id, bool separated, std::size_t hash) const;
    void append(const Entry &like, std::span<const QString> ids);
    void appendKey(const QString &key, const QStringList &ids);
    void index(std::size_t capacity);

    std::vector<Entry> m_entries;
    // The texts the entries' views point into; filled once, never moved, shared with edited copies.
    std::vector<std::shared_ptr<const QString>> m_texts;
    std::vector<QString> m_ids;
    std::vector<qint32> m_slots; // entry number + 1, 0 when free; a power of two long
};
using EntityTagIndexRef = std::shared_ptr<const EntityTagIndex>;

// The entity kind word, ":" and the item's id.
QString entityTagKey(TaggableEntityType kind, const QString &entityId);
// For every stored link row in order, its "tag_id" appended under "<entity_type>:<entity_id>", read
// straight from the row's texts; a repeated link gives a repeated id. A row without the three texts
// is skipped and logged under `label`, as the row decoder names it.
EntityTagIndex entityTagIndexFromRows(const std::vector<CachedRow> &rows,
                                      const QString &label);

// The index, kept for the container's life. Every change sets a new map; a published one is never
// modified. Local edits count up a counter that guards the index against older rows: a first store
// read or a silent refresh that began before an edit is not applied over it.
class EntityTagsCache final : public Notifier<EntityTagIndexRef> {
public:
    // Allowed age of the stored links before the cache refreshes them.
    static constexpr auto maxAge = std::chrono::seconds(300);

    EntityTagIndexRef build(Ref &ref) override;

    // Fetches the links (online only) and applies them with setIfChanged. True when done or offline;
    // false when the fetch failed (logged, index kept).
    QCoro::Task<bool> silentRefresh();
    // Re-reads the stored links (no request) and applies them with setIfChanged.
    QCoro::Task<> reloadFromCache();
    // Replaces the index unless it holds the same keys with element-wise equal lists.
    void setIfChanged(EntityTagIndex index);

    // Local edits.
    void setEntry(TaggableEntityType kind, const QString &entityId, QStringList tagIds);
    void removeEntry(TaggableEntityType kind, const QString &entityId);
    // The keys the id was removed from, in key order; keys left without tags are dropped.
    QStringList removeTagEverywhere(const QString &tagId);
    // Appends the id at the end of each key's list that lacks it.
    void restoreTagOnKeys(const QString &tagId, const QStringList &keys);
    // Each source id (other than the target) becomes the target; ids already present earlier in a
    // rebuilt list are skipped.
    void applyMerge(const QStringList &sourceTagIds, const QString &targetTagId);
    // The note's key stays, possibly with no ids.
    void removeNoteTag(const QString &noteId, const QString &tagId);
    void addNoteTag(const QString &noteId, const QString &tagId);

    quint64 localEditCount() const { return m_localEdits; }

private:
    using Links = std::shared_ptr<const CollectionDescriptor<EntityTagAssociation>>;
    struct FirstRead;

    static QCoro::Task<> readStored(EntityTagsCache *self, AliveToken alive, AliveToken build, Links links,
                                    quint64 editsAtStart, std::shared_ptr<FirstRead> first);
    static QCoro::Task<bool> runSilentRefresh(EntityTagsCache *self, AliveToken alive, Links links);
    static QCoro::Task<> runReload(EntityTagsCache *self, AliveToken alive, Links links);

    const EntityTagIndex &current() const;
    void publishEdit(EntityTagIndex index);
    void startSilentRefresh();

    Links m_links;
    quint64 m_localEdits = 0;
    AliveFlag m_alive;
    // Turned over on each build, so a store read of an earlier build never lands.
    AliveFlag m_buildGuard;
};

extern const NotifierProvider<EntityTagsCache> entityTagsCacheProvider;

// An entity whose tags are read or replaced.
struct TaggedEntity {
    TaggableEntityType kind = TaggableEntityType::task;
    QString id;
    friend bool operator==(const TaggedEntity &, const TaggedEntity &) = default;
};
QString providerArgText(const TaggedEntity &entity);
std::size_t hashValue(const TaggedEntity &entity);

// The item's tag ids from the index, or none.
extern const ProviderFamily<QStringList, TaggedEntity> cachedEntityTagIdsProvider;
// The item's known tags in the order of its ids; ids of tags no longer listed are skipped.
extern const ProviderFamily<std::vector<std::shared_ptr<const Tag>>, TaggedEntity> entityTagsFromCacheProvider;
// The tags of the entity's cached tag ids, in their order, each as `byId` holds it (an unknown id
// gives none). For many entities at once: no provider is made for each.
std::vector<std::shared_ptr<const Tag>>
cachedEntityTags(const EntityTagIndexRef &index, const QHash<QString, std::shared_ptr<const Tag>> &byId,
                 const TaggedEntity &entity);

// The index's silent refresh for the group "entityTags" and its re-read of the stored links for the
// kind "entity_tag_association" (only while the cache exists); the tags list's for "tags" and "tag".
void registerTagLists(RefreshRegistry &registry);

} // namespace quellory
