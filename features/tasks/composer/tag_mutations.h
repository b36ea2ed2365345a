#pragma once

// Creating a tag on the service for the composer, with the seams it needs of the service client, the
// entity cache and the tags list.

#include "core/model/organisation.h"
#include "platform/http/request_options.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quellory {

// The service client: sends one request through the client's handlers and answers the decoded body.
// Failures are thrown as ApiError; a write kept in the outbox throws the ApiError "OFFLINE_QUEUED".
class ServiceSender {
public:
    virtual ~ServiceSender() = default;
    virtual QCoro::Task<Json> send(RequestOptions request) = 0;
};

// The local entity cache's single-row write (EntityCache::putOne).
class EntityRowWriter {
public:
    virtual ~EntityRowWriter() = default;
    virtual void putEntity(const QString &kind, const QString &id, const Json &row) = 0;
};

// The list state of the tags provider.
class TagListState {
public:
    virtual ~TagListState() = default;
    virtual void addCreatedTag(const Tag &tag) = 0;
};

// POST "/tags": the created tag, decoded and cached under kind "tag".
class TagRepository {
public:
    TagRepository(std::shared_ptr<ServiceSender> sender, std::shared_ptr<EntityRowWriter> cache);

    // The request for `body`. Tag creation is never kept in the outbox: the composer tells the user an
    // offline create failed, so a queued copy replayed later would make a second tag.
    static RequestOptions createTagRequest(const CreateTagRequest &body);

    // Throws ApiError.
    QCoro::Task<Tag> createTag(CreateTagRequest body);

private:
    std::shared_ptr<ServiceSender> m_sender;
    std::shared_ptr<EntityRowWriter> m_cache;
};

class TagMutations {
public:
    TagMutations(std::shared_ptr<TagRepository> repository, std::shared_ptr<TagListState> tags);

    // The created tag (also put into the tags list), or none when the request was kept in the outbox.
    // Other failures are thrown; there is nothing local to roll back.
    QCoro::Task<std::optional<Tag>> createTag(CreateTagRequest body);

private:
    std::shared_ptr<TagRepository> m_repository;
    std::shared_ptr<TagListState> m_tags;
};

} // namespace quellory
