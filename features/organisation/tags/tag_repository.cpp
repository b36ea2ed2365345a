/*
 * Sends tag requests to the service and brings the local store in line with the answers. Each
 * repository method hands copies of the client and the cache pointer to a coroutine above it,
 * which builds the request, awaits it and only then touches the store, so a request that throws
 * leaves the stored rows as they were. Answers that are a tag pass through storeTag, which decodes
 * them and keeps the raw JSON. Deleting and merging also remove stored links through dropLinks.
 * The cache is optional and may be destroyed during an await, so it is tested again before use.
 */
#include "features/organisation/tags/tag_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/types/enum_table.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

const QString kTagKind = QStringLiteral("tag");
const QString kLinkKind = QStringLiteral("entity_tag_association");
const QString kTagsPath = QStringLiteral("/tags");

Json textList(const QStringList &ids)
{
    // Started as an array so that an empty list is sent as [] and not as null.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    return list;
}

QCoro::Task<Response> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response;
}

Tag readTag(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Tag>(row); }, label);
}

// Decodes before it writes, so an answer that fails to decode never reaches the store. The row
// kept is the answer itself rather than the decoded Tag, so fields that Tag does not read survive.
// The key is the tag's own id unless the caller gives storedId.
Tag storeTag(const QPointer<EntityCache> &cache, const Json &answer, const QString &label,
             std::optional<QString> storedId = std::nullopt)
{
    Tag tag = readTag(answer, label);
    if (cache)
        cache->putOne(kTagKind, storedId.value_or(tag.id), answer);
    return tag;
}

// The parameters are taken by value, here and in the coroutines below, because the body goes on
// after the caller's call has returned; a reference could dangle across the co_await.
QCoro::Task<Tag> fetchTag(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    const Json answer = co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, tagPath(id)));
    co_return storeTag(cache, answer, QStringLiteral("TagRepository.getTag"));
}

QCoro::Task<TagContents> fetchContents(std::shared_ptr<HttpClient> client, QString id)
{
    const Json answer = co_await sendApiRequestForJson(
        client, apiRequest(HttpMethod::get, QStringLiteral("/search/tag-contents/") + encodePathSegment(id)));
    co_return decodeApiObject(
        answer, [](const Json &row) { return fromJson<TagContents>(row); },
        QStringLiteral("TagRepository.getTagContents"));
}

QCoro::Task<Tag> postTag(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, CreateTagRequest request,
                         bool neverQueue)
{
    // The queueing choice is made when the options are created, so method, path and body are
    // filled in on top of that object instead of going through apiRequest.
    RequestOptions options = offlineQueueRequestOptions(neverQueue);
    options.method = HttpMethod::post;
    options.path = kTagsPath;
    options.body = JsonBody{createTagBody(request)};
    const Json answer = co_await sendApiRequestForJson(client, std::move(options));
    co_return storeTag(cache, answer, QStringLiteral("TagRepository.createTag"));
}

// A missing cache and a missing row both come back as none, so callers need only one test.
QCoro::Task<std::optional<Json>> storedRow(QPointer<EntityCache> cache, QString kind, QString id)
{
    if (!cache)
        co_return std::nullopt;
    std::optional<Json> row = co_await cache->readOne(std::move(kind), std::move(id));
    co_return row;
}

QCoro::Task<Tag> putTag(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                        UpdateTagRequest request)
{
    // A version given by the caller wins. Otherwise the stored row supplies it, provided it is a
    // number; it is read as a double, so 7 and 7.0 both give 7. With neither, updateTagBody leaves
    // "expected_version" out.
    if (!request.expectedVersion) {
        const std::optional<Json> row = co_await storedRow(cache, kTagKind, id);
        if (row && row->is_object() && row->contains("version") && row->at("version").is_number())
            request.expectedVersion = static_cast<qint64>(row->at("version").get<double>());
    }
    const Json answer = co_await sendApiRequestForJson(client, apiRequest(HttpMethod::put, tagPath(id), updateTagBody(request)));
    // Stored under the id that was asked for, even if the answer carries another one, so readers
    // of that id see the new row.
    co_return storeTag(cache, answer, QStringLiteral("TagRepository.updateTag"), id);
}

QCoro::Task<> putEntityTags(std::shared_ptr<HttpClient> client, TaggableEntityType kind, QString entityId,
                            QStringList tagIds)
{
    Json body = Json::object();
    body["tag_ids"] = textList(tagIds);
    co_await send(client, apiRequest(HttpMethod::put,
                                    kTagsPath + QLatin1Char('/') + enumJsonWord(kind) + QLatin1Char('/') +
                                        encodePathSegment(entityId),
                                    std::move(body)));
}

// Like putEntityTags, this changes nothing in the store; the stored link rows stay as they were
// until something else updates them.
QCoro::Task<> postNoteTag(std::shared_ptr<HttpClient> client, QString noteId, QString tagId)
{
    co_await send(client, apiRequest(HttpMethod::post, kTagsPath + QStringLiteral("/note/") +
                                                          encodePathSegment(noteId) + QLatin1Char('/') +
                                                          encodePathSegment(tagId)));
}

// Finds links by their "tag_id" but removes them by their own "id", since that is the key of a
// link row. An empty set returns before the snapshot is read.
QCoro::Task<> dropLinks(QPointer<EntityCache> cache, QSet<QString> tagIds)
{
    if (!cache || tagIds.isEmpty())
        co_return;
    const std::optional<std::vector<Json>> rows = co_await cache->readSnapshot(kLinkKind);
    // The cache was tested above, but it may have gone away while the snapshot was being read. No
    // snapshot means there is nothing to remove.
    if (!rows || !cache)
        co_return;
    // The loop runs over its own snapshot, so removing rows from the cache does not disturb it.
    for (const Json &row : *rows) {
        // A row without text in both fields can be neither matched nor addressed, so it is passed
        // over and the others are still handled.
        if (!row.is_object() || !row.contains("tag_id") || !row.at("tag_id").is_string() || !row.contains("id") ||
            !row.at("id").is_string())
            continue;
        if (tagIds.contains(QString::fromStdString(row.at("tag_id").get<std::string>())))
            cache->removeRow(kLinkKind, QString::fromStdString(row.at("id").get<std::string>()));
    }
}

// The service is asked first. If that throws, both the tag row and its links stay stored; once it
// succeeds the tag row goes, then the links that pointed to it.
QCoro::Task<> removeTag(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    co_await send(client, apiRequest(HttpMethod::del, tagPath(id)));
    if (cache)
        cache->removeRow(kTagKind, id);
    co_await dropLinks(cache, QSet<QString>{id});
}

QCoro::Task<std::optional<Tag>> cachedTag(QPointer<EntityCache> cache, QString id)
{
    const std::optional<Json> row = co_await storedRow(cache, kTagKind, std::move(id));
    if (!row)
        co_return std::nullopt;
    // A stored row that no longer decodes counts as not stored. Only RecordReadError is treated
    // so; other exceptions reach the caller.
    try {
        co_return fromJson<Tag>(*row);
    } catch (const RecordReadError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<Tag> postRestore(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(HttpMethod::post, tagPath(id) + QStringLiteral("/restore")));
    co_return storeTag(cache, answer, QStringLiteral("TagRepository.restoreTag"));
}

QCoro::Task<MergeTagsResponse> postMerge(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                         QString targetId, QStringList sourceIds)
{
    Json body = Json::object();
    body["source_tag_ids"] = textList(sourceIds);
    // Never left in the outbox: the dialog waits for the answer, and a merge replayed later would run
    // over whatever the tags are by then.
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = tagPath(targetId) + QStringLiteral("/merge");
    options.body = JsonBody{std::move(body)};
    // The whole response is kept, not just its JSON, because responseIdempotencyApplied needs it
    // to tell which of two shapes the body has.
    const Response response = co_await send(client, std::move(options));
    const Json answer = response.json();
    // Decoded before the store is touched, so a reply that cannot be read leaves the target, the
    // sources and their links in place.
    MergeTagsResponse merged = readMergeReply(answer, responseIdempotencyApplied(response));
    if (cache) {
        // A normal reply holds the target under "tag"; a recovered one is the target itself.
        // Choosing the wrong one would store the wrapper as a tag row, or look for a "tag" member
        // in a plain tag.
        const Json &tagRow = responseIdempotencyApplied(response) ? answer : answer.at("tag");
        cache->putOne(kTagKind, targetId, tagRow);
        // The target may also be named among the sources. Its row was stored just above, so it is
        // skipped: with target A and sources A and B, only B's row goes.
        for (const QString &source : sourceIds) {
            if (source != targetId)
                cache->removeRow(kTagKind, source);
        }
    }
    // The target is taken out of the set for the same reason: with sources A and B merged into A,
    // only the links of B are dropped. This step awaits, so it comes after the row changes, and
    // the merged result is returned only when it is done.
    co_await dropLinks(cache, QSet<QString>(sourceIds.begin(), sourceIds.end()) - QSet<QString>{targetId});
    co_return merged;
}

QCoro::Task<> postReorder(std::shared_ptr<HttpClient> client, QStringList ids)
{
    Json body = Json::object();
    body["tag_ids"] = textList(ids);
    co_await send(client, apiRequest(HttpMethod::post, kTagsPath + QStringLiteral("/reorder"), std::move(body)));
}

} // namespace

// The id is encoded as one path segment, so callers can append a suffix such as "/restore" to the
// result, and must pass the id unencoded.
QString tagPath(const QString &id)
{
    return kTagsPath + QLatin1Char('/') + encodePathSegment(id);
}

Json createTagBody(const CreateTagRequest &request)
{
    Json body = Json::object();
    body["name"] = request.name.toStdString();
    body["color"] = request.color ? Json(request.color->toStdString()) : Json();
    return body;
}

Json updateTagBody(const UpdateTagRequest &request)
{
    Json body = Json::object();
    body["name"] = request.name ? Json(request.name->toStdString()) : Json();
    // Clearing wins over setting: with clearColor true and a color given, null is sent. With
    // neither, "color" is left out, which differs from sending null.
    if (request.clearColor.value_or(false))
        body["color"] = Json();
    else if (request.color)
        body["color"] = request.color->toStdString();
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    return body;
}

MergeTagsResponse readMergeReply(const Json &body, bool alreadyApplied)
{
    // The inner pair begins with a string, so the braces build the object {"tag": body} and not an
    // array. Both shapes then go through the same decoder.
    const Json wrapped = alreadyApplied ? Json{{"tag", body}} : body;
    return decodeApiObject(
        wrapped, [](const Json &row) { return fromJson<MergeTagsResponse>(row); },
        QStringLiteral("TagRepository.mergeTags"));
}

// The methods below are plain functions that return the coroutine's task. That coroutine owns its
// copies of the client and cache pointer, so a request under way does not need the repository to
// stay alive.
TagRepository::TagRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
    : m_client(std::move(client)), m_cache(std::move(cache))
{
}

QCoro::Task<Tag> TagRepository::getTag(QString id) const
{
    return fetchTag(m_client, m_cache, std::move(id));
}

QCoro::Task<TagContents> TagRepository::getTagContents(QString id) const
{
    return fetchContents(m_client, std::move(id));
}

QCoro::Task<Tag> TagRepository::createTag(CreateTagRequest request, bool neverQueue) const
{
    return postTag(m_client, m_cache, std::move(request), neverQueue);
}

QCoro::Task<Tag> TagRepository::updateTag(QString id, UpdateTagRequest request) const
{
    return putTag(m_client, m_cache, std::move(id), std::move(request));
}

QCoro::Task<> TagRepository::setEntityTags(TaggableEntityType kind, QString entityId, QStringList tagIds) const
{
    return putEntityTags(m_client, kind, std::move(entityId), std::move(tagIds));
}

QCoro::Task<> TagRepository::addTagToNote(QString noteId, QString tagId) const
{
    return postNoteTag(m_client, std::move(noteId), std::move(tagId));
}

QCoro::Task<> TagRepository::deleteTag(QString id) const
{
    return removeTag(m_client, m_cache, std::move(id));
}

QCoro::Task<> TagRepository::dropCachedAssociations(QSet<QString> tagIds) const
{
    return dropLinks(m_cache, std::move(tagIds));
}

QCoro::Task<std::optional<Tag>> TagRepository::readCachedTag(QString id) const
{
    return cachedTag(m_cache, std::move(id));
}

QCoro::Task<Tag> TagRepository::restoreTag(QString id) const
{
    return postRestore(m_client, m_cache, std::move(id));
}

QCoro::Task<MergeTagsResponse> TagRepository::mergeTags(QString targetId, QStringList sourceIds) const
{
    return postMerge(m_client, m_cache, std::move(targetId), std::move(sourceIds));
}

QCoro::Task<> TagRepository::reorderTags(QStringList ids) const
{
    return postReorder(m_client, std::move(ids));
}

const Provider<std::shared_ptr<TagRepository>> tagRepositoryProvider(QStringLiteral("tagRepositoryProvider"),
                                                                     [](Ref &ref) {
                                                                         return std::make_shared<TagRepository>(
                                                                             ref.watch(apiClientProvider),
                                                                             ref.watch(collectionReadContextProvider).cache);
                                                                     });

const FutureProviderFamily<TagContents, QString> tagContentsProvider(
    QStringLiteral("tagContentsProvider"), [](Ref ref, QString id) -> QCoro::Task<TagContents> {
        // The repository may be released as soon as this returns; the task holds the client
        // itself.
        return ref.watch(tagRepositoryProvider)->getTagContents(std::move(id));
    });

} // namespace quellory
