#pragma once

#include "core/api/auth_session.h"
#include "core/api/breadcrumb.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The last handler of the service client: puts the session's access token on every request as a
// bearer token, refreshes it shortly before it expires, and answers the service's 401 by replaying
// with a newer token, refreshing, or signing out when the refresh token was rejected.
class AuthInterceptor : public Interceptor {
public:
    static constexpr Duration kRefreshWindow = std::chrono::seconds(120);

    // `client` is the client this handler belongs to. A 401 whose refresh ends after the client was
    // closed or destroyed is passed on, never replayed.
    AuthInterceptor(HttpClient &client, std::shared_ptr<AuthSession> session, const Clock &clock,
                    BreadcrumbSink breadcrumbs = {});

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;
    QCoro::Task<ErrorResult> onError(HttpError error) override;

    // The paths that never carry a bearer token: sign-in, registration and the token exchange.
    static bool isUnauthenticatedPath(const QString &path);
    // A 401 that the handler may act on: one whose body is not a JSON object with a text "reason"
    // (the service uses those for refusals a new token would not change).
    static bool isSessionRejection(const HttpError &error);

private:
    bool isServiceOrigin(const RequestOptions &options) const;
    QCoro::Task<bool> refreshBeforeExpiry(std::optional<QString> refreshToken);
    // The answer of the failed request sent again with the session's token, or none when the request
    // already went out with that token.
    QCoro::Task<std::optional<Response>> replayIfTokenChanged(RequestOptions failed);
    void signOutIfStill(std::int64_t epoch);

    HttpClient &m_client;
    // Outlives the client: tells whether m_client may still be used after a wait.
    CancelToken m_clientClosed;
    std::shared_ptr<AuthSession> m_session;
    const Clock &m_clock;
    BreadcrumbSink m_breadcrumbs;
    AliveFlag m_alive;
};

} // namespace quellory
