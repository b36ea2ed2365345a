#pragma once

// The single reads and the writes of tags and of their links to items. The tags list and the links
// are read as cached collections (tag_collections.h); this one reads one tag or one tag's contents,
// creates, edits, deletes, restores, merges and orders tags, and keeps the store's "tag" and
// "entity_tag_association" rows in step with the answers.

#include "core/model/organisation.h"
#include "core/types/enums.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace quellory {

class EntityCache;
class HttpClient;

// "/tags/<id>".
QString tagPath(const QString &id);
// {"name", "color"}: "color" also when null.
Json createTagBody(const CreateTagRequest &request);
// "name" always (null when absent); "color" only when set, or null when the request clears it;
// "expected_version" only when set; the sort order never.
Json updateTagBody(const UpdateTagRequest &request);
// The merge's answer. After the client's idempotency recovery the body is the target tag itself,
// read as {"tag": body} with both counts 0.
MergeTagsResponse readMergeReply(const Json &body, bool alreadyApplied);

class TagRepository {
public:
    // Answers are stored in `cache` when one is given.
    TagRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache);

    // GET "/tags/<id>"; the answer is stored.
    QCoro::Task<Tag> getTag(QString id) const;
    // GET "/search/tag-contents/<id>"; not stored.
    QCoro::Task<TagContents> getTagContents(QString id) const;
    // POST "/tags"; the answer is stored. With `neverQueue` an offline create fails instead of waiting
    // in the outbox (for callers that tell the user to add it again).
    QCoro::Task<Tag> createTag(CreateTagRequest request, bool neverQueue = false) const;
    // PUT "/tags/<id>". Without an expected version the stored row's version is sent (none when no
    // row is stored). The answer is stored under `id`.
    QCoro::Task<Tag> updateTag(QString id, UpdateTagRequest request) const;
    // PUT "/tags/<kind word>/<entity id>" {"tag_ids": [...]}.
    QCoro::Task<> setEntityTags(TaggableEntityType kind, QString entityId, QStringList tagIds) const;
    // POST "/tags/note/<note id>/<tag id>" without a body.
    QCoro::Task<> addTagToNote(QString noteId, QString tagId) const;
    // DELETE "/tags/<id>"; then the stored tag row and its stored links go.
    QCoro::Task<> deleteTag(QString id) const;
    // Removes every stored link row whose "tag_id" is one of `tagIds`.
    QCoro::Task<> dropCachedAssociations(QSet<QString> tagIds) const;
    // The stored "tag" row of `id`, or none (also when it does not read).
    QCoro::Task<std::optional<Tag>> readCachedTag(QString id) const;
    // POST "/tags/<id>/restore"; the answer is stored.
    QCoro::Task<Tag> restoreTag(QString id) const;
    // POST "/tags/<target>/merge" {"source_tag_ids": [...]}; the target's answer is stored, the
    // sources' rows and their links go.
    QCoro::Task<MergeTagsResponse> mergeTags(QString targetId, QStringList sourceIds) const;
    // POST "/tags/reorder" {"tag_ids": [...]}; nothing is stored.
    QCoro::Task<> reorderTags(QStringList ids) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<TagRepository>> tagRepositoryProvider;

// The items that carry one tag, asked of the service on every first watch; disposed when unwatched.
// The tag mutations invalidate the whole family after every change that can move links.
extern const FutureProviderFamily<TagContents, QString> tagContentsProvider;

} // namespace quellory
