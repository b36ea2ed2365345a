/*
 * Sends the requests for one saved filter and mirrors the answers into the local cache. The public
 * methods hand copies of the client and cache pointers to the coroutines above them, which build
 * the request, await it and then touch the cache. Create, get and update end in the same step,
 * which decodes the answer and stores it; delete drops the row instead, and reorder leaves the
 * cache alone. Because the cache changes after the awaited request, a request that throws leaves
 * the stored rows as they were.
 */
#include "features/filters/filter_record_repository.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <optional>

namespace quellory {

namespace {

const QString kFiltersPath = QStringLiteral("/filters");

PinnedFilter readFilter(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<PinnedFilter>(row); }, label);
}

// Sends the request; answers the body.
QCoro::Task<Json> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response.json();
}

RequestOptions requestOf(HttpMethod method, QString path, std::optional<Json> body = std::nullopt)
{
    RequestOptions options;
    options.method = method;
    options.path = std::move(path);
    // Get and delete pass no body, so the options keep their default one; wrapping an empty value
    // here would give them a body to send.
    if (body)
        options.body = JsonBody{std::move(*body)};
    return options;
}

// Decodes first and stores second, so an answer whose decoding throws is not written to the cache.
// The row stored is the raw answer and not the decoded filter, which keeps members that
// PinnedFilter does not read.
PinnedFilter storeAnswer(const QPointer<EntityCache> &cache, const Json &answer, const QString &label)
{
    PinnedFilter filter = readFilter(answer, label);
    // The cache may be destroyed while the request is under way. The QPointer then turns null, and
    // the caller still gets the filter, just without a stored row.
    if (cache)
        cache->putOne(QString::fromLatin1(kFilterKind), filter.id, answer);
    return filter;
}

QCoro::Task<PinnedFilter> postFilter(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                     CreatePinnedFilterRequest request)
{
    // Starts from the queue's options and not from requestOf, which begins with plain
    // RequestOptions and would lose the setting that keeps a create out of the outbox.
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = kFiltersPath;
    options.body = JsonBody{createFilterBody(request)};
    const Json answer = co_await send(client, std::move(options));
    co_return storeAnswer(cache, answer, QStringLiteral("FilterRepository.createFilter"));
}

QCoro::Task<PinnedFilter> fetchFilter(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                      QString id)
{
    const Json answer = co_await send(client, requestOf(HttpMethod::get, filterPath(id)));
    co_return storeAnswer(cache, answer, QStringLiteral("FilterRepository.getFilter"));
}

// Gives the version an update can be checked against. No cache, no row, a row that is not an
// object, and a missing or non-numeric "version" all answer none, so a poor row does not stop the
// update.
QCoro::Task<std::optional<qint64>> storedVersionOf(QPointer<EntityCache> cache, QString id)
{
    if (!cache)
        co_return std::nullopt;
    const std::optional<Json> row = co_await cache->readOne(QString::fromLatin1(kFilterKind), id);
    if (!row || !row->is_object() || !row->contains("version") || !row->at("version").is_number())
        co_return std::nullopt;
    // Reading through double accepts both number forms: 7 and 7.0 each give 7. A fraction would be
    // cut off, and integers beyond 2^53 may lose their last digits.
    co_return static_cast<qint64>(row->at("version").get<double>());
}

QCoro::Task<PinnedFilter> putFilter(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                    QString id, UpdatePinnedFilterRequest request)
{
    // A version given by the caller wins, and the cache is asked only without one. This has to
    // finish before the body is built: with a stored version of 7 the body carries
    // "expected_version": 7, and with none the member is left out.
    if (!request.expectedVersion)
        request.expectedVersion = co_await storedVersionOf(cache, id);
    const Json answer =
        co_await send(client, requestOf(HttpMethod::put, filterPath(id), updateFilterBody(request)));
    // Storing the answer also replaces the version that the next update without one of its own
    // will read.
    co_return storeAnswer(cache, answer, QStringLiteral("FilterRepository.updateFilter"));
}

QCoro::Task<> removeFilter(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    // The row goes only after this returns. Removing it first would lose the local copy of a
    // filter whose deletion then failed.
    co_await send(client, requestOf(HttpMethod::del, filterPath(id)));
    if (cache)
        cache->removeRow(QString::fromLatin1(kFilterKind), id);
}

QCoro::Task<> postReorder(std::shared_ptr<HttpClient> client, QStringList ids)
{
    // Made an array explicitly so that an empty list is sent as [] and not as null. The ids keep
    // the caller's order: b, a becomes {"filter_ids": ["b", "a"]}.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    Json body = Json::object();
    body["filter_ids"] = std::move(list);
    co_await send(client,
                  requestOf(HttpMethod::post, kFiltersPath + QStringLiteral("/reorder"), std::move(body)));
}

} // namespace

QString filterPath(const QString &id)
{
    return kFiltersPath + QLatin1Char('/') + encodePathSegment(id);
}

Json createFilterBody(const CreatePinnedFilterRequest &request)
{
    Json body = Json::object();
    body["name"] = request.name.toStdString();
    body["color"] = request.color ? Json(request.color->toStdString()) : Json();
    body["criteria"] = toJson(request.criteria);
    return body;
}

// Name, colour and criteria are written on each update, changed or not, so the caller fills in the
// whole filter. A request without a colour sends null, which is not the same as leaving the colour
// out.
Json updateFilterBody(const UpdatePinnedFilterRequest &request)
{
    Json body = Json::object();
    body["name"] = request.name.toStdString();
    body["color"] = request.color ? Json(request.color->toStdString()) : Json();
    body["criteria"] = toJson(request.criteria);
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    return body;
}

FilterRecordRepository::FilterRecordRepository(std::shared_ptr<HttpClient> client,
                                               QPointer<EntityCache> cache)
    : m_client(std::move(client)), m_cache(std::move(cache))
{
}

// Not a coroutine itself, and the same holds for the methods below. The free coroutine owns its
// copies of the pointers and arguments, so the returned task does not depend on this repository
// staying alive.
QCoro::Task<PinnedFilter> FilterRecordRepository::createFilter(CreatePinnedFilterRequest request) const
{
    return postFilter(m_client, m_cache, std::move(request));
}

QCoro::Task<PinnedFilter> FilterRecordRepository::getFilter(QString id) const
{
    return fetchFilter(m_client, m_cache, std::move(id));
}

QCoro::Task<PinnedFilter> FilterRecordRepository::updateFilter(QString id,
                                                               UpdatePinnedFilterRequest request) const
{
    return putFilter(m_client, m_cache, std::move(id), std::move(request));
}

QCoro::Task<> FilterRecordRepository::deleteFilter(QString id) const
{
    return removeFilter(m_client, m_cache, std::move(id));
}

QCoro::Task<> FilterRecordRepository::reorderFilters(QStringList ids) const
{
    return postReorder(m_client, std::move(ids));
}

const Provider<std::shared_ptr<FilterRecordRepository>>
    filterRecordRepositoryProvider(QStringLiteral("filterRecordRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<FilterRecordRepository>(ref.watch(apiClientProvider),
                                                        ref.watch(collectionReadContextProvider).cache);
    });

} // namespace quellory
