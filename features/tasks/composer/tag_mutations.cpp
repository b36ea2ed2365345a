/*
 * Creates a tag in two layers. TagMutations calls TagRepository, which sends the request, decodes
 * the answer and caches the row; only then does the new tag reach the tags list. Both coroutines
 * copy the shared pointers they need before waiting, so neither touches its object afterwards.
 */
#include "features/tasks/composer/tag_mutations.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"

namespace quellory {

TagRepository::TagRepository(std::shared_ptr<ServiceSender> sender, std::shared_ptr<EntityRowWriter> cache)
    : m_sender(std::move(sender)), m_cache(std::move(cache))
{
}

RequestOptions TagRepository::createTagRequest(const CreateTagRequest &body)
{
    RequestOptions request = offlineQueueRequestOptions(/*neverQueue=*/true);
    request.method = HttpMethod::post;
    request.path = QStringLiteral("/tags");
    request.body = JsonBody{toJson(body)};
    return request;
}

QCoro::Task<Tag> TagRepository::createTag(CreateTagRequest body)
{
    // Held here rather than read from `this`, which may be gone once the answer arrives.
    const std::shared_ptr<ServiceSender> sender = m_sender;
    const std::shared_ptr<EntityRowWriter> cache = m_cache;
    const Json answer = co_await sender->send(createTagRequest(body));
    Tag tag = decodeApiObject(answer, [](const Json &json) { return fromJson<Tag>(json); },
                              QStringLiteral("TagRepository.createTag"));
    // Runs after decoding, so an answer that cannot be decoded throws before the cache is touched.
    // The row stored is the service's answer itself, not the decoded tag written back.
    cache->putEntity(QStringLiteral("tag"), tag.id, answer);
    co_return tag;
}

TagMutations::TagMutations(std::shared_ptr<TagRepository> repository, std::shared_ptr<TagListState> tags)
    : m_repository(std::move(repository)), m_tags(std::move(tags))
{
}

QCoro::Task<std::optional<Tag>> TagMutations::createTag(CreateTagRequest body)
{
    // Copied before the wait, so the mutations object may go away meanwhile.
    const std::shared_ptr<TagRepository> repository = m_repository;
    const std::shared_ptr<TagListState> tags = m_tags;
    std::optional<Tag> created;
    try {
        created = co_await repository->createTag(std::move(body));
    } catch (...) {
        // Only the queued error is absorbed, leaving `created` empty; the bare throw passes any
        // other exception on unchanged.
        if (!ApiError::isOfflineQueued(std::current_exception()))
            throw;
    }
    if (created)
        tags->addCreatedTag(*created);
    co_return created;
}

} // namespace quellory
