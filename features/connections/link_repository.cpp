/*
 * Talks to the service about an item's links, incoming links, suggestions and verdicts, and turns
 * the answers into records and pages. Suggestions are asked for at one route under a tracker, and
 * when that route is missing the same query goes to a second one. The tracker lets the first
 * request to a route act as a probe that concurrent callers wait for; success marks the route
 * present, and a missing route is remembered for a limited time. Paged reads ask for one row more
 * than they show, which tells whether another page exists.
 */
#include "features/connections/public/link_repository.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "features/connections/public/link_records.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/request_options.h"

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

const QString kSuggestionsRoute = QStringLiteral("/links/suggestions");
// The extra row is never shown; its arrival means that a further page exists.
constexpr int kAskedPerPage = ServiceLinkRepository::kBacklinksPage + 1;

// Kind and identifier are encoded separately, so the slash between them is the only one added as a
// separator.
QString itemPath(const char *prefix, const QString &kind, const QString &id)
{
    return QString::fromLatin1(prefix) + encodePathSegment(kind) + QLatin1Char('/') + encodePathSegment(id);
}

QueryParameters itemQuery(const QString &kind, const QString &id)
{
    QueryParameters query;
    query.add(QStringLiteral("entity_type"), kind);
    query.add(QStringLiteral("entity_id"), id);
    return query;
}

// Parameters are taken by value, because the coroutine needs them beyond the caller's expression.
QCoro::Task<Json> getJson(std::shared_ptr<HttpClient> client, QString path, QueryParameters query,
                          CancelToken cancel)
{
    RequestOptions options = apiRequest(HttpMethod::get, std::move(path));
    options.query = std::move(query);
    options.cancelToken = std::move(cancel);
    Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return answer;
}

// Resolves `relay` once `future` settles, with its failure if it failed, unless `relay` is already
// resolved. The value stays in `future`: a large answer is not copied on its way.
template <typename T> QCoro::Task<> forwardSettlement(SharedFuture<T> future, Completer<> relay)
{
    std::exception_ptr failure;
    try {
        co_await future.settled();
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancellation may have resolved the relay during the wait, and it can be resolved only
    // once.
    if (relay.isCompleted())
        co_return;
    if (failure)
        relay.completeError(failure);
    else
        relay.complete();
}

// `future`'s outcome, or OperationCancelled as soon as `cancel` is cancelled; the future goes on.
template <typename T> QCoro::Task<T> awaitUnlessCancelled(SharedFuture<T> future, CancelToken cancel)
{
    // A token cancelled beforehand fails here, even when the future already has its value.
    cancel.throwIfCancelled();
    // With nothing to race against, the relay is not needed.
    if (!cancel.canBeCancelled() || future.isReady()) {
        T value = co_await future;
        co_return value;
    }
    Completer<> relay;
    // Cancellation and settlement race for the relay; each checks it first, so the earlier one
    // decides the outcome.
    const auto registration = cancel.onCancel([relay]() mutable {
        if (!relay.isCompleted())
            relay.completeError(std::make_exception_ptr(OperationCancelled()));
    });
    // Runs on its own: the coroutine holds copies of the future and the relay, so it can outlast a
    // cancelled wait.
    SharedFuture<>(forwardSettlement(future, relay));
    co_await relay.future();
    // The relay resolved without an error, so the future has settled with a value.
    T value = future.value();
    co_return value;
}

// A mark counts until it is kMissingFor old. It is then erased, and the next guard() call probes
// the route again, so a route that appears later is found.
bool isMarkedMissing(MissingRouteTracker::State &state, const QString &route)
{
    const auto mark = state.missing.find(route);
    if (mark == state.missing.end())
        return false;
    if (state.scheduler->now() - mark->second < MissingRouteTracker::kMissingFor)
        return true;
    state.missing.erase(mark);
    return false;
}

void markMissing(MissingRouteTracker::State &state, const QString &route)
{
    state.missing[route] = state.scheduler->now();
    // A route must not stand as present and missing at once.
    state.present.remove(route);
}

// Settles a probe from its request: present unless the route turned out missing. Then the probe's
// registration goes, unless a newer probe took its place.
QCoro::Task<bool> settleProbe(std::shared_ptr<MissingRouteTracker::State> state, QString route,
                              SharedFuture<Json> answer, std::uint64_t probeId)
{
    // Failures other than a missing route leave this true: they say nothing about the route, so
    // waiting callers go on to send their own requests. The route is not marked present either,
    // and a later call probes again.
    bool present = true;
    try {
        co_await answer.settled();
        state->present.insert(route);
    } catch (const HttpError &failure) {
        if (isRouteMissing(failure)) {
            markMissing(*state, route);
            present = false;
        }
    } catch (...) {
    }
    // The identifier keeps a late probe from erasing the registration of a newer one for the same
    // route.
    if (const auto probe = state->probes.find(route); probe != state->probes.end() && probe->second.id == probeId)
        state->probes.erase(probe);
    co_return present;
}

// Sends the caller's own request to a route believed present. If the route has gone since, it is
// marked missing and the empty result sends the caller to its fallback; other failures pass
// through.
QCoro::Task<std::optional<Json>> runPresent(std::shared_ptr<MissingRouteTracker::State> state, QString route,
                                            CancelToken cancel, MissingRouteTracker::Request request)
{
    try {
        Json answer = co_await request(cancel);
        co_return answer;
    } catch (const HttpError &failure) {
        if (!isRouteMissing(failure))
            throw;
    }
    markMissing(*state, route);
    co_return std::nullopt;
}

} // namespace

// A route counts as missing on 405, or on 404 with an empty body. A 404 that carries a body is
// taken as an answer from an existing route, and a failure without a response proves nothing about
// the route.
bool isRouteMissing(const HttpError &failure)
{
    const auto &response = failure.response();
    if (!response)
        return false;
    if (response->statusCode == 405)
        return true;
    return response->statusCode == 404 && response->bytes().isEmpty();
}

// The same rule for a failure already converted to ApiError, where absent data, null and an empty
// string all stand for an empty body.
bool isRouteMissing(const ApiError &failure)
{
    if (failure.statusCode == 405)
        return true;
    const bool emptyBody = !failure.data || failure.data->is_null() ||
                           (failure.data->is_string() && failure.data->get<std::string>().empty());
    return failure.statusCode == 404 && emptyBody;
}

// Replaces the message with the fixed text and clears the flags for other causes, so that the
// error is not also treated as a network, rate limit or sign-in problem.
ConnectionsUnavailableError::ConnectionsUnavailableError(const ApiError &failure)
    : FeatureUnavailableError(failure)
{
    message = QString::fromLatin1(text);
    isUnreadableResponse = false;
    isNetworkFailure = false;
    isCircuitOpen = false;
    isUnscopedRateLimit = false;
    isAuthRefreshTransient = false;
}

// The state is shared with running coroutines, which may outlive the tracker; it points to the
// scheduler without owning it.
MissingRouteTracker::MissingRouteTracker(Scheduler &scheduler) : m_state(std::make_shared<State>())
{
    m_state->scheduler = &scheduler;
}

// Runs `request` against `route` and answers nothing when the route is missing, which tells the
// caller to use a fallback. A known route gets the request directly, a route being probed makes
// the caller wait for the verdict, and an unknown one makes this request the probe. Failures that
// do not mean a missing route are thrown.
QCoro::Task<std::optional<Json>> MissingRouteTracker::guard(QString route, CancelToken cancel, Request request)
{
    const std::shared_ptr<State> state = m_state;
    if (isMarkedMissing(*state, route))
        co_return std::nullopt;
    if (state->present.contains(route)) {
        std::optional<Json> answer = co_await runPresent(state, route, cancel, std::move(request));
        co_return answer;
    }
    if (const auto probe = state->probes.find(route); probe != state->probes.end()) {
        // The wait takes its own copy of the future, since settleProbe() may erase the entry in
        // the meantime.
        const bool present = co_await awaitUnlessCancelled(probe->second.present, cancel);
        if (!present)
            co_return std::nullopt;
        // The probe's answer belongs to another query, so a waiting caller still sends its own
        // request.
        std::optional<Json> answer = co_await runPresent(state, route, cancel, std::move(request));
        co_return answer;
    }
    // The probe runs without the caller's token: others may wait for it.
    const SharedFuture<Json> answer(request(CancelToken()));
    const std::uint64_t probeId = ++state->probeCount;
    // Registered before settleProbe() starts, because that coroutine may finish at once and must
    // find the entry to erase.
    state->probes[route] = MissingRouteTracker::Probe{probeId, {}};
    const SharedFuture<bool> present(settleProbe(state, route, answer, probeId));
    // If the probe has already settled, its entry is gone and must not be put back.
    if (const auto probe = state->probes.find(route); probe != state->probes.end() && probe->second.id == probeId)
        probe->second.present = present;
    try {
        // Cancelling ends only this caller's wait; the probe goes on and still settles the route
        // for the others.
        Json value = co_await awaitUnlessCancelled(answer, cancel);
        co_return value;
    } catch (const HttpError &failure) {
        if (!isRouteMissing(failure))
            throw;
    }
    // settleProbe() does the marking, so this path only reports that the route is missing.
    co_return std::nullopt;
}

// Kept alive so that what was learned about the routes is not lost while nobody uses the provider.
const Provider<std::shared_ptr<MissingRouteTracker>> missingRoutesProvider(
    QStringLiteral("missingRoutesProvider"),
    [](Ref &ref) { return std::make_shared<MissingRouteTracker>(ref.scheduler()); }, KeepAlive::yes);

ServiceLinkRepository::ServiceLinkRepository(std::shared_ptr<HttpClient> client,
                                             std::shared_ptr<MissingRouteTracker> routes)
    : m_client(std::move(client)), m_routes(std::move(routes))
{
}

QCoro::Task<LinksPage> ServiceLinkRepository::entityLinks(QString entityType, QString entityId, CancelToken cancel)
{
    const Json answer = co_await getJson(m_client, itemPath("/links/entity/", entityType, entityId), {},
                                         std::move(cancel));
    co_return readLinksPage(answer);
}

QCoro::Task<CursorPage<Backlink>> ServiceLinkRepository::backlinks(QString entityType, QString entityId,
                                                                   CancelToken cancel, int offset)
{
    QueryParameters query;
    query.add(QStringLiteral("limit"), QString::number(kAskedPerPage));
    // The first page is asked for without an offset parameter.
    if (offset > 0)
        query.add(QStringLiteral("offset"), QString::number(offset));
    const Json answer = co_await getJson(m_client, itemPath("/links/backlinks/", entityType, entityId),
                                         std::move(query), std::move(cancel));
    if (!answer.is_array())
        throw RecordReadError("backlinks: expected a list");
    // Cut to the page size before reading, so a malformed extra row cannot fail this page.
    Json shown = Json::array();
    for (std::size_t i = 0; i < answer.size() && i < std::size_t(kBacklinksPage); ++i)
        shown.push_back(answer[i]);
    CursorPage<Backlink> page;
    page.items = dropUnknownEntityRows(shown, QStringLiteral("backlinks"), &readBacklink, &backlinkKind);
    // The next offset counts the service's rows, not those left after unknown kinds are dropped.
    // If the page size were 20 and 2 of the rows were dropped, the page would hold 18 items and
    // the next would still start at 20.
    if (answer.size() >= std::size_t(kAskedPerPage))
        page.nextCursor = QString::number(offset + kBacklinksPage);
    co_return page;
}

// Fetches raw suggestion rows for both the short list and the paged one. The parameter added here
// goes to whichever route answers.
QCoro::Task<Json> ServiceLinkRepository::fetchSuggestions(QueryParameters query, CancelToken cancel)
{
    query.add(QStringLiteral("include_finished"), QStringLiteral("true"));
    const std::shared_ptr<HttpClient> client = m_client;
    std::optional<Json> answer;
    try {
        // The lambda captures copies, because the tracker may run the request after this point and
        // `query` is still needed for the fallback.
        answer = co_await m_routes->guard(kSuggestionsRoute, cancel, [client, query](CancelToken token) {
            return rawGet(client, kSuggestionsRoute, query, std::move(token));
        });
    } catch (const HttpError &failure) {
        // guard() needs the plain HTTP failure to recognise a missing route; callers get an
        // ApiError.
        throw ApiError::fromHttpFailure(failure);
    }
    // An empty result means only that the route is missing; an item without suggestions answers an
    // empty list.
    if (!answer)
        answer = co_await getJson(m_client, QStringLiteral("/graph/suggestions"), std::move(query), std::move(cancel));
    if (!answer->is_array())
        throw RecordReadError("suggestions: expected a list");
    co_return *answer;
}

QCoro::Task<std::vector<LinkedEntity>> ServiceLinkRepository::suggestions(QString entityType, QString entityId,
                                                                          CancelToken cancel)
{
    const Json answer = co_await fetchSuggestions(itemQuery(entityType, entityId), std::move(cancel));
    co_return dropUnknownEntityRows(answer, QStringLiteral("suggestions"), &readLinkedEntity, &linkedEntityKind);
}

// Asked for without the route tracker, so a missing count route reaches the caller as a failure.
QCoro::Task<int> ServiceLinkRepository::suggestionCount(QString entityType, QString entityId, CancelToken cancel)
{
    QueryParameters query = itemQuery(entityType, entityId);
    query.add(QStringLiteral("all"), QStringLiteral("true"));
    query.add(QStringLiteral("include_finished"), QStringLiteral("true"));
    const Json answer =
        co_await getJson(m_client, QStringLiteral("/links/suggestions/count"), std::move(query), std::move(cancel));
    co_return int(fromJson<SuggestionsCount>(answer).count);
}

QCoro::Task<> ServiceLinkRepository::deleteLink(QString linkId)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::del;
    options.path = QStringLiteral("/links/") + encodePathSegment(linkId);
    // The answer's body is not read: completing without an exception is the success.
    co_await sendApiRequest(m_client, std::move(options));
}

QCoro::Task<EntityLink> ServiceLinkRepository::createLink(CreateLinkRequest request)
{
    Json body = toJson(request);
    // Written even when absent, so the body carries an explicit null for a link without a relation
    // type.
    body["relation_type"] = request.relationType ? Json(request.relationType->toStdString()) : Json();
    RequestOptions options = apiRequest(HttpMethod::post, QStringLiteral("/links"), std::move(body));
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    const Json answer = co_await sendApiRequestForJson(m_client, std::move(options));
    co_return fromJson<EntityLink>(answer);
}

// Pages by a cursor made from the last shown row, not by an offset as backlinks() does.
QCoro::Task<CursorPage<LinkedEntity>> ServiceLinkRepository::possibleMatches(QString entityType,
                                                                             QString entityId,
                                                                             CancelToken cancel,
                                                                             std::optional<QString> cursor)
{
    QueryParameters query = itemQuery(entityType, entityId);
    query.add(QStringLiteral("all"), QStringLiteral("true"));
    query.add(QStringLiteral("limit"), QString::number(kPossibleMatchesPage + 1));
    if (cursor)
        query.add(QStringLiteral("cursor"), *cursor);
    const Json answer = co_await fetchSuggestions(std::move(query), std::move(cancel));
    CursorPage<LinkedEntity> page;
    // Only an answer of exactly one row more than the page is cut. A shorter one is the last page,
    // and a longer one is shown whole without a next cursor.
    if (answer.size() != std::size_t(kPossibleMatchesPage + 1)) {
        page.items = dropUnknownEntityRows(answer, QStringLiteral("suggestions"), &readLinkedEntity,
                                           &linkedEntityKind);
        co_return page;
    }
    Json shown = Json::array();
    for (int i = 0; i < kPossibleMatchesPage; ++i)
        shown.push_back(answer[std::size_t(i)]);
    page.items =
        dropUnknownEntityRows(shown, QStringLiteral("suggestions"), &readLinkedEntity, &linkedEntityKind);
    const Json &last = shown.back();
    // The cursor is "weight:id", so a last row with weight 0.5 and identifier "a1" gives "0.5:a1".
    // Without a numeric weight and a text identifier there is no cursor, and paging ends here.
    if (last.is_object() && last.contains("weight") && last["weight"].is_number() && last.contains("id") &&
        last["id"].is_string())
        page.nextCursor = QString::fromStdString(last["weight"].dump()) + QLatin1Char(':') +
                          QString::fromStdString(last["id"].get<std::string>());
    co_return page;
}

QCoro::Task<> ServiceLinkRepository::sendFeedback(QString relationshipId, QString verdict,
                                                  std::optional<QString> reason)
{
    // Checked before anything is sent, so a misused reason never reaches the service.
    if (reason && verdict != u"rejected")
        throw std::invalid_argument("reason: A reason is valid only when rejecting a relationship");
    Json body{{"verdict", verdict.toStdString()}};
    if (reason)
        body["reason"] = reason->toStdString();
    RequestOptions options = apiRequest(HttpMethod::post,
                                        QStringLiteral("/graph/relationships/") +
                                            encodePathSegment(relationshipId) + QStringLiteral("/feedback"),
                                        std::move(body));
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    const Json answer = co_await sendApiRequestForJson(m_client, std::move(options));
    // Requires "applied" to be present as a boolean; either value is accepted.
    const auto applied = answer.is_object() ? answer.find("applied") : answer.end();
    if (!answer.is_object() || applied == answer.end() || !applied->is_boolean())
        throw RecordReadError("relationship feedback: expected a boolean \"applied\"");
}

// Sends through the client directly, so that a failure reaches the route tracker as an HttpError,
// the type it examines for a missing route.
QCoro::Task<Json> rawGet(std::shared_ptr<HttpClient> client, QString path, QueryParameters query,
                         CancelToken cancel)
{
    RequestOptions options;
    options.cancelToken = std::move(cancel);
    const Response response = co_await client->get(std::move(path), std::move(query), std::move(options));
    Json answer = response.json();
    co_return answer;
}

std::shared_ptr<LinkRepository> buildServiceLinkRepository(Ref &ref)
{
    return std::make_shared<ServiceLinkRepository>(ref.watch(apiClientProvider), ref.watch(missingRoutesProvider));
}

} // namespace quellory
