#pragma once

// The thin client of the service's "/memories" endpoints (Looking Back): today's memory, the
// history pages, feedback, hiding a memory or a date, what was hidden, and restoring it. State
// handling (optimistic changes, reverts, paging) lives with the providers that call it.
//
// Transport and status failures become ApiError (a write kept in the outbox fails with the
// "OFFLINE_QUEUED" one); a record that cannot be read fails the call, except a malformed
// "feedback", which is dropped with a warning.

#include "core/model/knowledge_chat.h"
#include "features/tasks/public/memory_reader.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

// The key of a hidden date: "2000-MM-DD".
QString hiddenDateKey(const HiddenDate &date);

// The first repository made installs a warning sink that logs the dropped-feedback warnings.
class MemoryRepository {
public:
    explicit MemoryRepository(std::shared_ptr<HttpClient> client);

    // GET "/memories/today".
    QCoro::Task<TodayMemoryResponse> today() const;
    // GET "/memories?limit=20[&cursor=...]".
    QCoro::Task<MemoryHistoryResponse> history(std::optional<QString> cursor = std::nullopt) const;
    QCoro::Task<> markSeen(QString id) const;
    // PUT ".../feedback" {"value", "reason"}: the memory as it is now.
    QCoro::Task<Memory> setFeedback(QString id, MemoryFeedbackValue value,
                                    std::optional<MemoryFeedbackReason> reason) const;
    QCoro::Task<Memory> clearFeedback(QString id) const;
    QCoro::Task<> dismiss(QString id) const;
    QCoro::Task<> hideDate(QString localDate) const;
    QCoro::Task<> unhideDate(QString key) const;
    QCoro::Task<std::vector<SuppressedItem>> suppressions() const;
    QCoro::Task<std::vector<HiddenDate>> hiddenDates() const;
    QCoro::Task<> restoreSuppression(QString entityType, QString entityId) const;
    QCoro::Task<> deleteMemory(QString id) const;
    // DELETE "/memories": the integer under "removed", else 0.
    QCoro::Task<qint64> clearAll() const;

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<MemoryRepository>> memoryRepositoryProvider;

} // namespace quellory
