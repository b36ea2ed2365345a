/*
 * Sends JSON requests to the service with the session's access token and renews that token when
 * needed. authorizedRequest puts the request into a shared Call, refreshes first if the token is
 * about to expire, and sends it; a 401 leads to one refresh from the stored session and one
 * resend. The exchanges go through send, which reports either a transport failure or a status with
 * its body. Since the user may sign out or switch while an exchange is under way, the session's
 * identity is checked again after each wait, before the answer is used.
 */
#include "shared-native/quellory_api_client.h"

#include "shared-native/native_log.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace quellory {

namespace {

using Session = QuelloryAPIClient::Session;
using Kind = APIError::Kind;

// One answer as the client sees it.
struct Exchange {
    bool transportFailed = false;
    QString failure; // the transport failure's description
    int status = 0;  // 0: not an HTTP answer
    QByteArray body;
};

// Joins the two texts as they are, so the path must bring its own leading slash. A server URL
// without a scheme parses as relative and gives none, which callers report as invalidURL.
std::optional<QUrl> serviceUrl(const QString &serverUrl, const QString &path)
{
    const QUrl url(serverUrl + path, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QNetworkRequest jsonRequest(const QUrl &url, const QString &contentType)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", QuelloryAPIClient::userAgent().toUtf8());
    // Answers are neither taken from a cache nor stored in one, as they can carry tokens and
    // account data.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// Runs `deliver` from the event loop, once the network code has returned from the signal that
// brought the answer. The caller's handling may read the keychain, which turns the event loop while
// it waits: turned inside that signal, the loop lets the connection's socket be closed and deleted
// under the code that is still delivering its data, which then crashes.
void deliverFromTheEventLoop(std::function<void()> deliver)
{
    // Without an application object there is no event loop to queue on, so the answer is handed
    // over directly.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(deliver), Qt::QueuedConnection);
    else
        deliver();
}

// Starts one exchange and calls `done` once with its result. The reply is the context of the timer
// and of the connections, so none of them can run after it is deleted.
void send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body,
          std::function<void(Exchange)> done)
{
    QNetworkReply *reply = QuelloryAPIClient::network().sendCustomRequest(request, method, body);
    // Why the client gave up on the exchange itself; an answer cut short is never read as one.
    auto gaveUp = std::make_shared<QString>();
    const auto giveUp = [reply, gaveUp](QString reason) {
        // The first reason stands, and a reply that has already finished keeps its result.
        if (!gaveUp->isEmpty() || reply->isFinished())
            return;
        *gaveUp = std::move(reason);
        // abort() emits finished before it returns, so the reason has to be stored by then;
        // otherwise the handler below would not see that the client gave up.
        reply->abort();
    };
    QTimer::singleShot(QuelloryAPIClient::deadline, reply, [giveUp] {
        giveUp(QStringLiteral("the exchange took longer than %1 s in all")
                   .arg(std::chrono::seconds(QuelloryAPIClient::deadline).count()));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, giveUp] {
        // Nothing is read before the reply finishes, so bytesAvailable() is the size of the whole
        // body so far.
        if (reply->bytesAvailable() > QuelloryAPIClient::maxAnswerBytes)
            giveUp(QStringLiteral("the answer is larger than %1 bytes").arg(QuelloryAPIClient::maxAnswerBytes));
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, gaveUp, done = std::move(done)] {
        reply->deleteLater();
        // The size is checked once more at the end, for data that no readyRead handler has
        // measured.
        if (gaveUp->isEmpty() && reply->bytesAvailable() > QuelloryAPIClient::maxAnswerBytes)
            *gaveUp = QStringLiteral("the answer is larger than %1 bytes").arg(QuelloryAPIClient::maxAnswerBytes);
        Exchange exchange;
        const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!gaveUp->isEmpty()) {
            exchange.transportFailed = true;
            exchange.failure = *gaveUp;
        } else if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
            exchange.transportFailed = true;
            exchange.failure = reply->errorString();
        } else {
            exchange.status = status.isValid() ? status.toInt() : 0;
            exchange.body = reply->readAll();
        }
        deliverFromTheEventLoop(
            [done, exchange = std::move(exchange)]() mutable { done(std::move(exchange)); });
    });
}

// ---- Refreshing

std::optional<std::pair<QString, QString>> tokenPair(const Exchange &exchange)
{
    // Only a 200 whose body is a JSON object with both tokens as strings gives a pair. For a body
    // that is no object, object() is empty, so the lookups before the isObject() check do no harm.
    if (exchange.status != 200)
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(exchange.body);
    const auto access = document.object().value(QLatin1String("access_token"));
    const auto refresh = document.object().value(QLatin1String("refresh_token"));
    if (!document.isObject() || !access.isString() || !refresh.isString())
        return std::nullopt;
    return std::pair{access.toString(), refresh.toString()};
}

void finishRefresh(const Session &session, const Exchange &exchange, const QuelloryAPIClient::TokenDone &done)
{
    if (exchange.transportFailed) {
        NativeLog::write(QStringLiteral("[QuelloryAPI] Token refresh failed: ") + exchange.failure);
        return done(APIError::of(Kind::requestFailed));
    }
    // Checked before the status, so a 401 that belongs to a session since replaced is not reported
    // as the present user being signed out.
    if (!SharedAuthManager::isCurrent(session.identity))
        return done(APIError::of(Kind::sessionChanged));
    if (exchange.status == 401)
        return done(APIError::of(Kind::notSignedIn));
    if (const auto tokens = tokenPair(exchange)) {
        const auto token = SharedAuthManager::saveRefreshedTokens(tokens->first, tokens->second, session);
        // The session can still change between the check above and the saving, in which case the
        // new tokens are not handed out.
        if (!token)
            return done(APIError::of(Kind::sessionChanged));
        return done(*token);
    }
    // A 200 without a usable token pair ends up here as well, along with the other statuses.
    NativeLog::write(QStringLiteral("[QuelloryAPI] Token refresh returned %1").arg(exchange.status));
    done(APIError::of(Kind::requestFailed));
}

// ---- Authorised requests

// The state of one authorised request across its exchanges.
struct Call {
    QString path;
    QByteArray method;
    // Kept for the whole call, because a resend after a 401 needs the same body again.
    std::optional<QuelloryAPIClient::Body> body;
    // The session as it was when the call began. Its identity is what later checks compare with;
    // its tokens are not updated by a refresh.
    Session session;
    QuelloryAPIClient::Headers headers;
    // The access token for the next send, replaced after each successful refresh.
    QString token;
    // Refresh tokens this call has already exchanged; the service rotates them, so sending one
    // again would be a replay that ends the whole session.
    QStringList spentRefreshTokens;
    // Each step below either calls this and returns or passes the call on, so it runs at most
    // once.
    QuelloryAPIClient::Done done;
};

using CallPtr = std::shared_ptr<Call>;

bool needsRefresh(const QString &token)
{
    const auto expiry = SharedAuthManager::expiry(token);
    const auto margin =
        std::chrono::duration_cast<std::chrono::seconds>(QuelloryAPIClient::expiryMargin).count();
    // A token whose expiry cannot be read counts as expired. Were the margin 60 s, a token with 45
    // s left would be refreshed and one with 90 s left would be sent as it is.
    return !expiry || *expiry < QDateTime::currentDateTimeUtc().addSecs(margin);
}

// Refreshes from `session` and hands the new token to `next`; a failure ends the call.
void refreshThen(const CallPtr &call, Session session, std::function<void()> next)
{
    // Reached with a spent token when the store still holds the one used before the first send;
    // the call then fails instead of sending it twice.
    if (call->spentRefreshTokens.contains(session.refreshToken))
        return call->done(APIError::of(Kind::requestFailed));
    // Noted before the exchange, since even a failed one may have used the token up, and before
    // `session` is moved from.
    call->spentRefreshTokens.append(session.refreshToken);
    QuelloryAPIClient::refreshTokens(std::move(session),
                                     [call, next = std::move(next)](APIResult<QString> result) {
                                         if (const auto *error = std::get_if<APIError>(&result))
                                             return call->done(*error);
                                         call->token = std::get<QString>(result);
                                         next();
                                     });
}

void logTransportFailure(const Call &call, const Exchange &exchange)
{
    NativeLog::write(QStringLiteral("[QuelloryAPI] %1 %2 failed: %3")
                         .arg(QString::fromLatin1(call.method), call.path, exchange.failure));
}

// Sends the call with its current token; `handle` gets the answer after the common checks.
void sendCall(const CallPtr &call, std::function<void(const Exchange &)> handle)
{
    const auto url = serviceUrl(call->session.identity.serverUrl, call->path);
    if (!url)
        return call->done(APIError::of(Kind::invalidURL));
    const auto contentType = call->body ? call->body->contentType : QStringLiteral("application/json");
    auto request = jsonRequest(*url, contentType);
    request.setRawHeader("Authorization", "Bearer " + call->token.toUtf8());
    // Set after the standard headers, so a caller's header of the same name replaces the one set
    // above.
    for (const auto &[name, value] : call->headers)
        request.setRawHeader(name, value);
    send(request, call->method, call->body ? call->body->data : QByteArray(),
         [call, handle = std::move(handle)](Exchange exchange) {
             if (exchange.transportFailed) {
                 logTransportFailure(*call, exchange);
                 return call->done(APIError::of(Kind::requestFailed));
             }
             // The answer belongs to the identity the request was sent for. After a change of user
             // it is dropped, not shown to the next one.
             if (!SharedAuthManager::isCurrent(call->session.identity))
                 return call->done(APIError::of(Kind::sessionChanged));
             handle(exchange);
         });
}

void finishResend(const CallPtr &call, const Exchange &exchange)
{
    if (exchange.status >= 200 && exchange.status < 300)
        return call->done(exchange.body);
    // A second 401 does not start another refresh, which is what keeps the call from looping. With
    // 3xx and 5xx it becomes requestFailed, while other 4xx statuses are kept: 404 gives
    // rejected(404), 503 gives requestFailed.
    if (exchange.status == 401 || exchange.status < 400 || exchange.status > 499)
        return call->done(APIError::of(Kind::requestFailed));
    call->done(APIError::rejected(exchange.status));
}

// After a 401: refresh from the session as stored now, not as loaded, so a token rotated earlier in
// this call (or by the other program) is never sent again.
void refreshAndResend(const CallPtr &call)
{
    const auto stored = SharedAuthManager::loadSession();
    // A different identity in the store means another user has signed in, whose tokens must not
    // serve this call.
    if (!stored || stored->identity != call->session.identity)
        return call->done(APIError::of(Kind::sessionChanged));
    refreshThen(call, *stored,
                [call] { sendCall(call, [call](const Exchange &answer) { finishResend(call, answer); }); });
}

void finishFirstSend(const CallPtr &call, const Exchange &exchange)
{
    // Has to come before the 4xx test, which would otherwise report rejected(401) and never
    // refresh.
    if (exchange.status == 401)
        return refreshAndResend(call);
    if (exchange.status >= 200 && exchange.status < 300)
        return call->done(exchange.body);
    if (exchange.status >= 400 && exchange.status < 500)
        return call->done(APIError::rejected(exchange.status));
    call->done(APIError::of(Kind::requestFailed));
}

void firstSend(const CallPtr &call)
{
    // A refresh may have run since authorizedRequest made the same check, so it is repeated before
    // the token goes out.
    if (!SharedAuthManager::isCurrent(call->session.identity))
        return call->done(APIError::of(Kind::sessionChanged));
    sendCall(call, [call](const Exchange &exchange) { finishFirstSend(call, exchange); });
}

} // namespace

QString toString(const APIError &error)
{
    switch (error.kind) {
    case Kind::rejected:
        return QStringLiteral("rejected(%1)").arg(error.status);
    case Kind::notSignedIn:
        return QStringLiteral("notSignedIn");
    case Kind::sessionChanged:
        return QStringLiteral("sessionChanged");
    case Kind::invalidURL:
        return QStringLiteral("invalidURL");
    case Kind::requestFailed:
        return QStringLiteral("requestFailed");
    }
    return {};
}

// The manager is a child of the application object, so it must be created and used on the
// application's thread.
QNetworkAccessManager &QuelloryAPIClient::network()
{
    // The pointer clears itself when the application deletes the manager, so a later call makes a
    // new one instead of using a dead one.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        // Owned by the application object so it goes before the event loop machinery does.
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed within the same origin only, which keeps the bearer token from
        // going to another host.
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        // This timeout starts afresh whenever data moves, so a slow trickle would never meet it;
        // the deadline in send bounds the exchange as a whole.
        manager->setTransferTimeout(int(std::chrono::milliseconds(timeout).count()));
        manager->setCache(nullptr);
    }
    return *manager;
}

// "1.4" with build "27" gives "1.4+27", and with build "1.4" or none just "1.4". Without a short
// version the result is "unknown", even if there is a build number.
QString QuelloryAPIClient::composeClientVersion(const QString &shortVersion, const QString &buildNumber)
{
    if (shortVersion.isEmpty())
        return QStringLiteral("unknown");
    if (!buildNumber.isEmpty() && buildNumber != shortVersion)
        return shortVersion + QLatin1Char('+') + buildNumber;
    return shortVersion;
}

QString QuelloryAPIClient::clientVersion()
{
    const auto *app = QCoreApplication::instance();
    const auto build = app ? app->property("buildNumber").toString() : QString();
    return composeClientVersion(QCoreApplication::applicationVersion(), build);
}

QString QuelloryAPIClient::userAgent()
{
    // Formed once, at the first call, so the application's version and its buildNumber property
    // must be set before the first request.
    static const QString agent =
        QStringLiteral("Quellory/%1 (Qt %2; linux)").arg(clientVersion(), QString::fromLatin1(qVersion()));
    return agent;
}

// Early failures call `done` before this function returns, while answers arrive later from the
// event loop. Callers must be ready for both.
void QuelloryAPIClient::refreshTokens(Session session, TokenDone done)
{
    if (!SharedAuthManager::isCurrent(session.identity))
        return done(APIError::of(Kind::sessionChanged));
    const auto url = serviceUrl(session.identity.serverUrl, QStringLiteral("/auth/refresh"));
    if (!url)
        return done(APIError::of(Kind::invalidURL));
    const QJsonObject payload{{QStringLiteral("refresh_token"), session.refreshToken}};
    send(jsonRequest(*url, QStringLiteral("application/json")), "POST",
         QJsonDocument(payload).toJson(QJsonDocument::Compact),
         [session, done = std::move(done)](Exchange exchange) { finishRefresh(session, exchange, done); });
}

void QuelloryAPIClient::authorizedRequest(const QString &path, const QByteArray &method,
                                          std::optional<Body> body, std::optional<Session> session, Done done)
{
    authorizedRequest(path, method, std::move(body), std::move(session), {}, std::move(done));
}

void QuelloryAPIClient::authorizedRequest(const QString &path, const QByteArray &method,
                                          std::optional<Body> body, std::optional<Session> session,
                                          Headers headers, Done done)
{
    // A session passed in is used as given; the stored one is loaded only when there is none.
    if (!session)
        session = SharedAuthManager::loadSession();
    if (!session)
        return done(APIError::of(Kind::notSignedIn));
    if (!SharedAuthManager::isCurrent(session->identity))
        return done(APIError::of(Kind::sessionChanged));
    // The values follow the order of Call's fields. The session is copied, not moved, because its
    // access token is read a few values later.
    auto call = std::make_shared<Call>(Call{path,
                                            method,
                                            std::move(body),
                                            *session,
                                            std::move(headers),
                                            session->accessToken,
                                            {},
                                            std::move(done)});
    if (needsRefresh(call->token))
        return refreshThen(call, call->session, [call] { firstSend(call); });
    firstSend(call);
}

namespace {

// Drops the answer's body: the caller gets the error, or nullopt for success.
QuelloryAPIClient::Done outcomeOnly(QuelloryAPIClient::OutcomeDone done)
{
    return [done = std::move(done)](APIResult<QByteArray> result) {
        if (const auto *error = std::get_if<APIError>(&result))
            return done(*error);
        done(std::nullopt);
    };
}

} // namespace

void QuelloryAPIClient::completeTask(const QString &id, OutcomeDone done)
{
    // Encoding the id keeps it a single path segment: "a/b" becomes "a%2Fb".
    const auto path = QStringLiteral("/tasks/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                      QStringLiteral("/complete");
    // One key for each call of this method. It travels in the Call's headers, so the resend after
    // a 401 carries the same key and the service can tell it from a second completion.
    const auto key = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    authorizedRequest(path, "POST", std::nullopt, std::nullopt, {{"Idempotency-Key", key}},
                      outcomeOnly(std::move(done)));
}

void QuelloryAPIClient::snoozeTaskReminder(const QString &id, int minutes, SnoozeDone done)
{
    // For 10 minutes the body is {"minutes":10}; the number is sent without a range check here.
    const QJsonObject payload{{QStringLiteral("minutes"), minutes}};
    Body body{QJsonDocument(payload).toJson(QJsonDocument::Compact), QStringLiteral("application/json")};
    authorizedRequest(QStringLiteral("/tasks/") + id + QStringLiteral("/reminders/snooze"), "POST",
                      std::move(body), std::nullopt, outcomeOnly(std::move(done)));
}

} // namespace quellory
