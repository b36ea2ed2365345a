#pragma once

// The writes and single reads of saved filters. The list and the service's default set are read
// through FilterRepository (filter_repository.h); this one creates, reads, updates and deletes
// one filter and keeps the store's "filter" rows in step with the answers.

#include "core/model/organisation.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

namespace quellory {

class EntityCache;
class HttpClient;

inline constexpr auto kFilterKind = "filter";

// "/filters/<id>".
QString filterPath(const QString &id);
// The bodies sent: create always carries "name", "color" (null when none) and "criteria"; update
// carries "expected_version" only when the request has one and never the sort order.
Json createFilterBody(const CreatePinnedFilterRequest &request);
Json updateFilterBody(const UpdatePinnedFilterRequest &request);

class FilterRecordRepository {
public:
    // Answers are stored in `cache` when one is given.
    explicit FilterRecordRepository(std::shared_ptr<HttpClient> client,
                                    QPointer<EntityCache> cache = nullptr);

    // POST "/filters", never kept in the outbox. The answer is the filter itself; stored and returned.
    QCoro::Task<PinnedFilter> createFilter(CreatePinnedFilterRequest request) const;
    // GET "/filters/<id>"; stored and returned.
    QCoro::Task<PinnedFilter> getFilter(QString id) const;
    // PUT "/filters/<id>". Without an expected version the stored row's version is sent (none when no
    // row is stored). Stored and returned.
    QCoro::Task<PinnedFilter> updateFilter(QString id, UpdatePinnedFilterRequest request) const;
    // DELETE "/filters/<id>", then the stored row goes.
    QCoro::Task<> deleteFilter(QString id) const;
    // POST "/filters/reorder" {"filter_ids": [...]}; the answer is ignored and nothing is stored.
    QCoro::Task<> reorderFilters(QStringList ids) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<FilterRecordRepository>> filterRecordRepositoryProvider;

} // namespace quellory
