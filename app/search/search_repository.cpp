/*
 * Builds the parameters for the two search calls, sends them and reads the answers into records.
 * Both methods follow the same path: a parameter builder, then fetchBody() for the request and
 * error mapping, then a strict reader for the body. Client failures are mapped in fetchBody(),
 * while reading happens after it, so a malformed record is not turned into an ApiError.
 */
#include "app/search/search_repository.h"

#include "core/api/api_error.h"

#include <optional>
#include <utility>

namespace quellory {

namespace {

const QString kKeywordPath = QStringLiteral("/search");
const QString kHybridPath = QStringLiteral("/search/hybrid");

// Runs after the fixed parameters are in place, so the switch comes last when it is sent.
void addArchivedSwitch(QueryParameters &parameters, bool includeArchived)
{
    if (includeArchived)
        parameters.add(QStringLiteral("include_archived"), QStringLiteral("true"));
}

// The answer body; client failures become ApiError, anything else passes unchanged.
QCoro::Task<Json> fetchBody(std::shared_ptr<HttpClient> client, QString path, QueryParameters query,
                            CancelToken cancel)
{
    // The coroutine's arguments are taken by value, which keeps the client and the request data
    // alive while it is suspended.
    std::optional<ApiError> mapped;
    RequestOptions options;
    options.cancelToken = std::move(cancel);
    try {
        Response response = co_await client->get(std::move(path), std::move(query), std::move(options));
        Json body = response.json();
        co_return body;
    } catch (const HttpError &failure) {
        mapped = ApiError::fromHttpFailure(failure);
    }
    // Reached only through the catch block, since the try block returns on success, so the
    // optional is set here.
    throw *mapped;
}

} // namespace

QString searchStatusWord(bool includeCompletedTasks)
{
    return includeCompletedTasks ? QStringLiteral("all") : QStringLiteral("active");
}

// For "milk", "active" and archived items on, this yields q=milk, limit=20, status=active,
// include_archived=true.
QueryParameters keywordSearchQuery(const QString &query, const QString &status, bool includeArchived)
{
    QueryParameters parameters{{QStringLiteral("q"), query},
                               {QStringLiteral("limit"), QString::number(kSearchResultLimit)},
                               {QStringLiteral("status"), status}};
    addArchivedSwitch(parameters, includeArchived);
    return parameters;
}

QueryParameters hybridSearchQuery(const QString &query, const QString &status, bool includeArchived)
{
    QueryParameters parameters{{QStringLiteral("q"), query},
                               {QStringLiteral("strategy"), QStringLiteral("balanced")},
                               {QStringLiteral("limit"), QString::number(kSearchResultLimit)},
                               {QStringLiteral("debug"), QStringLiteral("false")},
                               {QStringLiteral("status"), status}};
    addArchivedSwitch(parameters, includeArchived);
    return parameters;
}

SearchRepository::SearchRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<SearchResponse> SearchRepository::keywordSearch(QString query, CancelToken cancel,
                                                            bool includeArchived, QString status) const
{
    auto parameters = keywordSearchQuery(query, status, includeArchived);
    // The client pointer is copied into fetchBody(), and nothing after the wait touches a member
    // of this object.
    Json body = co_await fetchBody(m_client, kKeywordPath, std::move(parameters), std::move(cancel));
    SearchResponse response = readSearchResponse(body);
    co_return response;
}

QCoro::Task<HybridSearchResponse> SearchRepository::search(QString query, CancelToken cancel,
                                                           bool includeArchived, QString status) const
{
    auto parameters = hybridSearchQuery(query, status, includeArchived);
    Json body = co_await fetchBody(m_client, kHybridPath, std::move(parameters), std::move(cancel));
    // The answer keeps its hybrid shape here; the caller converts it with toSearchResponse() when
    // it needs the common one.
    HybridSearchResponse response = readHybridSearchResponse(body);
    co_return response;
}

} // namespace quellory
