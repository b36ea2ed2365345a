#include "core/api/auth_interceptor.h"

#include "core/api/handlers/replay.h"
#include "core/api/handlers/write_endpoints.h"
#include "core/api/token_expiry.h"
#include "platform/http/url_safety.h"
#include "platform/log/log.h"

#include <variant>

namespace quellory {

namespace {

const QString kAuthReplayed = QStringLiteral("authReplayed");
const QString kAuthRefreshTransient = QStringLiteral("authRefreshTransient");
const QString kAuthorization = QStringLiteral("Authorization");

QString bearer(const QString &token)
{
    return QStringLiteral("Bearer ") + token;
}

RequestExtras replayExtras()
{
    RequestExtras extras;
    extras.set(kAuthReplayed, true);
    return extras;
}

using ReplayResult = std::variant<Response, HttpError>;

// A replay's failure of the HTTP client is an outcome the caller receives, not an error of the hook.
QCoro::Task<ReplayResult> replay(HttpClient *client, RequestOptions request, std::optional<QString> token)
{
    try {
        Response response =
            co_await replayWithToken(client, std::move(request), replayExtras(), std::move(token));
        co_return ReplayResult(std::move(response));
    } catch (const HttpError &failure) {
        co_return ReplayResult(failure);
    }
}

Interceptor::ErrorResult settle(ReplayResult result)
{
    if (auto *response = std::get_if<Response>(&result))
        return Interceptor::Resolve{std::move(*response)};
    return Interceptor::Reject(std::get<HttpError>(std::move(result)));
}

} // namespace

AuthInterceptor::AuthInterceptor(HttpClient &client, std::shared_ptr<AuthSession> session, const Clock &clock,
                                 BreadcrumbSink breadcrumbs)
    : m_client(client), m_clientClosed(client.closedToken()), m_session(std::move(session)), m_clock(clock),
      m_breadcrumbs(std::move(breadcrumbs))
{
}

bool AuthInterceptor::isUnauthenticatedPath(const QString &path)
{
    static const QStringList paths = {QStringLiteral("/auth/login"), QStringLiteral("/auth/register"),
                                      QStringLiteral("/auth/refresh"), QStringLiteral("/auth/logout"),
                                      QStringLiteral("/auth/forgot-password")};
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    return paths.contains(absolute);
}

bool AuthInterceptor::isSessionRejection(const HttpError &error)
{
    if (error.statusCode() != 401)
        return false;
    const auto &data = error.response()->data;
    if (const auto *body = std::get_if<nlohmann::ordered_json>(&data)) {
        const auto reason = body->is_object() ? body->find("reason") : body->end();
        return !(body->is_object() && reason != body->end() && reason->is_string());
    }
    return true;
}

QCoro::Task<Interceptor::RequestResult> AuthInterceptor::onRequest(RequestOptions options)
{
    if (options.extras.flag(kAuthReplayed) || isUnauthenticatedPath(requestPathOf(options)))
        co_return Next<RequestOptions>{std::move(options)};

    const auto alive = m_alive.token();
    try {
        auto state = m_session->current();
        if (!state.accessToken)
            co_return Next<RequestOptions>{std::move(options)};
        if (tokenExpiresWithin(*state.accessToken, kRefreshWindow, m_clock.now())) {
            co_await refreshBeforeExpiry(state.refreshToken);
            if (!alive)
                co_return Next<RequestOptions>{std::move(options)};
            // After a failed refresh this is the old token; the service's 401 takes the error path.
            state = m_session->current();
        }
        if (state.accessToken && isServiceOrigin(options))
            options.headers.set(kAuthorization, bearer(*state.accessToken));
    } catch (...) {
        // Without a readable session the request goes out as it is; a 401 then takes the error path.
    }
    co_return Next<RequestOptions>{std::move(options)};
}

// The token is the service's: an absolute address (an image, a link from an answer) on any other
// scheme, host or port never sees it.
bool AuthInterceptor::isServiceOrigin(const RequestOptions &options) const
{
    try {
        return isSameOrigin(options.url(), QUrl(m_client.options().baseUrl));
    } catch (const HttpError &) {
        return false; // the client refuses the address itself
    }
}

QCoro::Task<bool> AuthInterceptor::refreshBeforeExpiry(std::optional<QString> refreshToken)
{
    if (!refreshToken)
        co_return false;
    const auto alive = m_alive.token();
    const auto user = m_session->current().user;
    const SessionRefresh result = co_await m_session->refresh(*refreshToken, user);
    if (result.outcome == RefreshOutcome::refreshed)
        co_return true;
    if (alive && m_breadcrumbs) {
        m_breadcrumbs(Breadcrumb{QStringLiteral("proactive token refresh failed: ") +
                                     refreshOutcomeName(result.outcome),
                                 QStringLiteral("auth"), QStringLiteral("warning")});
    }
    co_return false;
}

QCoro::Task<std::optional<Response>> AuthInterceptor::replayIfTokenChanged(RequestOptions failed)
{
    const auto state = m_session->current();
    const auto sent = failed.headers.value(kAuthorization);
    if (!state.accessToken || !sent || *sent == bearer(*state.accessToken))
        co_return std::nullopt;
    Response response =
        co_await replayWithToken(&m_client, std::move(failed), replayExtras(), state.accessToken);
    co_return response;
}

void AuthInterceptor::signOutIfStill(std::int64_t epoch)
{
    // A rejection that arrives after another session began must not end that one.
    if (m_session->current().epoch == epoch)
        m_session->signOutAfterRejection();
}

QCoro::Task<Interceptor::ErrorResult> AuthInterceptor::onError(HttpError error)
{
    // Another origin's 401 says nothing about our session, and a replay would hand it the token.
    if (!isSessionRejection(error) || error.request().extras.flag(kAuthReplayed) ||
        !isServiceOrigin(error.request()))
        co_return Next<HttpError>{std::move(error)};

    const auto alive = m_alive.token();
    const CancelToken clientClosed = m_clientClosed;
    HttpClient *client = &m_client;
    try {
        const auto state = m_session->current();
        try {
            auto replayed = co_await replayIfTokenChanged(error.request());
            if (replayed)
                co_return Resolve{std::move(*replayed)};
        } catch (const HttpError &failure) {
            co_return Reject(failure);
        }
        if (!alive)
            co_return Next<HttpError>{std::move(error)};
        if (!state.refreshToken) {
            signOutIfStill(state.epoch);
            co_return Next<HttpError>{std::move(error)};
        }

        const SessionRefresh result = co_await m_session->refresh(*state.refreshToken, state.user);
        if (!alive || clientClosed.isCancelled())
            co_return Next<HttpError>{std::move(error)};
        switch (result.outcome) {
        case RefreshOutcome::refreshed: {
            auto replayed = co_await replay(client, error.request(), result.accessToken);
            co_return settle(std::move(replayed));
        }
        case RefreshOutcome::rejected:
            signOutIfStill(state.epoch);
            co_return Next<HttpError>{std::move(error)};
        case RefreshOutcome::transient:
            break;
        }
        try {
            auto replayed = co_await replayIfTokenChanged(error.request());
            if (replayed)
                co_return Resolve{std::move(*replayed)};
        } catch (const HttpError &failure) {
            co_return Reject(failure);
        }
        // Worded as a refresh that could not reach a verdict, not as an ended session.
        RequestOptions marked = error.request();
        marked.extras.set(kAuthRefreshTransient, true);
        error.setRequest(std::move(marked));
    } catch (...) {
        logLine(QStringLiteral("AuthInterceptor: 401 handling failed, passing the failure on"));
    }
    co_return Next<HttpError>{std::move(error)};
}

} // namespace quellory
