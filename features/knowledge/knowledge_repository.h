#pragma once

// The only code that calls the service's "/knowledge/" endpoints: what the assistant has learned
// about the user, the profile summary with its core facts, and the proposed changes waiting for
// review. Nothing here is stored on the device; every read goes to the service.
//
// Transport and status failures become ApiError; a write made while the service cannot be reached
// waits in the outbox and fails with the "OFFLINE_QUEUED" ApiError. An answer that cannot be read
// fails with ApiError::unreadableResponse naming the operation ("KnowledgeRepository.entities: ...").

#include "core/model/knowledge_chat.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

class KnowledgeRepository {
public:
    explicit KnowledgeRepository(std::shared_ptr<HttpClient> client);

    // GET "/knowledge/profile/summary".
    QCoro::Task<ProfileSummaryResponse> profileSummary() const;
    // GET "/knowledge/entities", in the service's order.
    QCoro::Task<RecordList<KnowledgeEntity>> entities() const;
    // POST / DELETE "/knowledge/entities/<id>/pin": the item as it is now.
    QCoro::Task<KnowledgeEntity> pin(QString id) const;
    QCoro::Task<KnowledgeEntity> unpin(QString id) const;
    // DELETE "/knowledge/entities/<id>"; the answer is not read.
    QCoro::Task<> deleteEntity(QString id) const;
    // DELETE "/knowledge/entities/all": the answer's integer "deleted_count". Anything else fails,
    // even though the service has already deleted the items then.
    QCoro::Task<qint64> clearAll() const;
    // GET "/knowledge/patches", in the service's order.
    QCoro::Task<RecordList<KnowledgePatch>> patches() const;
    // GET "/knowledge/patches/stats".
    QCoro::Task<PatchStatsResponse> patchStats() const;
    // POST "/knowledge/patches/<id>" {"action": "approve" | "reject"}: the item the review produced,
    // none when the service answers null or nothing.
    QCoro::Task<std::optional<KnowledgeEntity>> reviewPatch(QString id, ReviewAction action) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

// Over apiClientProvider: a new client gives a new repository.
extern const Provider<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider;

} // namespace quellory
