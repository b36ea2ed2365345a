#pragma once

// The tags and their links to items as locally cached collections: the link record, the repository
// that describes both collections to the entity store, the tags list every screen watches and the
// look-up of a tag by id.

#include "core/model/organisation.h"
#include "features/organisation/tags/entity_tag_association.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

// GETs `path` and answers the row objects under `key`, or the body itself when it is a list. A
// missing key gives no rows; anything but a list of objects fails as unreadable, labelled `label`.
QCoro::Task<std::vector<Json>> fetchRowsUnder(std::shared_ptr<HttpClient> client, QString path, QString key,
                                              QString label, RequestContext context = {});

// The two cached tag collections of one service client and store: the read side of the tags'
// repository. Both descriptors are made once per instance.
class TagCollections {
public:
    TagCollections(std::shared_ptr<HttpClient> client, CollectionReadContext context);

    // "TagRepository.tags": GET "/tags", the list under "tags" (or a bare list).
    const std::shared_ptr<const CollectionDescriptor<Tag>> &tags() const { return m_tags; }
    // "TagRepository.entityTagAssociations": GET "/tags/associations", the list under "associations".
    const std::shared_ptr<const CollectionDescriptor<EntityTagAssociation>> &entityTagAssociations() const
    {
        return m_associations;
    }

private:
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<const CollectionDescriptor<Tag>> m_tags;
    std::shared_ptr<const CollectionDescriptor<EntityTagAssociation>> m_associations;
};

// Over apiClientProvider and collectionReadContextProvider; a new instance when either changes.
extern const Provider<std::shared_ptr<TagCollections>> tagCollectionsProvider;
// The "tag" descriptor of the current collections.
extern const CollectionDescriptorProvider<Tag> tagsCollectionProvider;

// All tags, cache first with an allowed age of 300 s; kept for the container's life.
// The edits start from the current list (empty while it loads or failed) and set the result as data.
class TagsNotifier final : public CacheBackedNotifier<Tag> {
public:
    TagsNotifier();

    // In place of the entry with the tag's id; appended when there is none.
    void upsertTag(const Tag &tag);
    // In place of the entry with the tag's id; nothing without one.
    void replaceTag(const Tag &tag);
    // Drops every entry with the id.
    void removeTag(const QString &id);
    // At the end, without looking for an entry with its id.
    void appendTag(const Tag &tag);
    void setTags(List tags);
    // The current tags; empty while the list loads or failed.
    List currentTags() const;
    // The current tag with the id, or none.
    std::optional<Tag> findTag(const QString &id) const;
};
extern const NotifierProvider<TagsNotifier> tagsProvider;

// The tags of a state of the list as values; none while it loads or failed.
std::vector<Tag> tagValues(const TagsNotifier::State &state);

using TagsById = QHash<QString, std::shared_ptr<const Tag>>;
// The current tags by id (empty while the list loads or failed); a later entry with an id wins.
extern const Provider<TagsById> tagsByIdProvider;

} // namespace quellory
