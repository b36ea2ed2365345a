#pragma once

// Quick find's two service calls: "/search" for short queries and "/search/hybrid" for the rest.

#include "app/search/search_result.h"
#include "platform/async/cancel_token.h"
#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

// Both calls ask for this many results.
inline constexpr int kSearchResultLimit = 20;

// "all" when completed tasks are included, else "active".
QString searchStatusWord(bool includeCompletedTasks);

// The query parameters in the order the service documents; "include_archived" only when on (never
// sent as false).
QueryParameters keywordSearchQuery(const QString &query, const QString &status, bool includeArchived);
QueryParameters hybridSearchQuery(const QString &query, const QString &status, bool includeArchived);

class SearchRepository {
public:
    explicit SearchRepository(std::shared_ptr<HttpClient> client);

    // GET "/search". A client failure is thrown as ApiError; an unreadable answer as RecordReadError.
    QCoro::Task<SearchResponse> keywordSearch(QString query, CancelToken cancel, bool includeArchived,
                                              QString status) const;
    // GET "/search/hybrid"; failures as keywordSearch.
    QCoro::Task<HybridSearchResponse> search(QString query, CancelToken cancel, bool includeArchived,
                                             QString status) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace quellory
