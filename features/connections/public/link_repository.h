#pragma once

// The service's link endpoints: an item's links, incoming links, suggestions and their count, and
// deleting a link. Endpoints an older service lacks are remembered as missing for six hours.

#include "core/api/api_error.h"
#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_headers.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;
class HttpError;

// A 405, or a 404 without a body: the service has no such route.
bool isRouteMissing(const HttpError &failure);
bool isRouteMissing(const ApiError &failure);

// "/graph/connections" is missing on this service: the map says so rather than a server failure.
class ConnectionsUnavailableError : public FeatureUnavailableError {
public:
    static constexpr auto text = "Item connections are not available yet. You can still browse the overview.";
    explicit ConnectionsUnavailableError(const ApiError &failure);
};

// Which optional routes the service lacks. A route marked missing is not asked again for six
// hours; while a route's presence is unknown, callers at the same time share one probe.
class MissingRouteTracker {
public:
    static constexpr std::chrono::hours kMissingFor{6};
    // Sends the request with the token given; its transport failures are HttpError.
    using Request = std::function<QCoro::Task<Json>(CancelToken)>;

    explicit MissingRouteTracker(Scheduler &scheduler);

    // The request's answer, or none when the route is missing.
    QCoro::Task<std::optional<Json>> guard(QString route, CancelToken cancel, Request request);

    struct Probe {
        std::uint64_t id = 0;
        // Whether the route turned out present.
        SharedFuture<bool> present;
    };
    struct State {
        Scheduler *scheduler = nullptr;
        std::map<QString, TimePoint> missing;
        QSet<QString> present;
        std::map<QString, Probe> probes; // under way
        std::uint64_t probeCount = 0;
    };

private:
    std::shared_ptr<State> m_state;
};

// One tracker per container.
extern const Provider<std::shared_ptr<MissingRouteTracker>> missingRoutesProvider;

class ServiceLinkRepository final : public LinkRepository {
public:
    static constexpr int kBacklinksPage = 20;
    static constexpr int kPossibleMatchesPage = 20;

    ServiceLinkRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<MissingRouteTracker> routes);

    // GET "/links/entity/<kind>/<id>".
    QCoro::Task<LinksPage> entityLinks(QString entityType, QString entityId, CancelToken cancel) override;
    // GET "/links/backlinks/<kind>/<id>" with "limit" 21 and "offset" past the first page.
    QCoro::Task<CursorPage<Backlink>> backlinks(QString entityType, QString entityId, CancelToken cancel,
                                                int offset) override;
    // GET "/links/suggestions" (or "/graph/suggestions" when the service lacks it).
    QCoro::Task<std::vector<LinkedEntity>> suggestions(QString entityType, QString entityId,
                                                       CancelToken cancel) override;
    // GET "/links/suggestions/count".
    QCoro::Task<int> suggestionCount(QString entityType, QString entityId, CancelToken cancel) override;
    // DELETE "/links/<id>", never kept in the outbox: the user hears at once that it failed.
    QCoro::Task<> deleteLink(QString linkId) override;
    QCoro::Task<EntityLink> createLink(CreateLinkRequest request) override;
    // GET "/links/suggestions" with "all", "limit" 21 and the cursor; 20 a page.
    QCoro::Task<CursorPage<LinkedEntity>> possibleMatches(QString entityType, QString entityId,
                                                          CancelToken cancel,
                                                          std::optional<QString> cursor) override;
    // POST "/graph/relationships/<id>/feedback"; a reason with another verdict than "rejected" throws
    // before anything is sent.
    QCoro::Task<> sendFeedback(QString relationshipId, QString verdict,
                               std::optional<QString> reason) override;

private:
    QCoro::Task<Json> fetchSuggestions(QueryParameters query, CancelToken cancel);

    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<MissingRouteTracker> m_routes;
};

// A plain GET whose transport failures stay HttpError, so a MissingRouteTracker can tell a missing
// route.
QCoro::Task<Json> rawGet(std::shared_ptr<HttpClient> client, QString path, QueryParameters query,
                         CancelToken cancel);

// The service's repository over the window's client, for binding linkRepositoryProvider.
std::shared_ptr<LinkRepository> buildServiceLinkRepository(Ref &ref);

} // namespace quellory
