#pragma once

#include "shared-native/shared_auth_manager.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace quellory {

// The native client's only failure.
struct APIError {
    enum class Kind {
        rejected,       // an authorised request answered 4xx other than 401; `status` holds it
        notSignedIn,    // no session, or "/auth/refresh" answered 401
        sessionChanged, // the session ended or was replaced, or a refresh could not be committed for it
        invalidURL,     // server URL + path is not a URL
        requestFailed,  // transport failure, a status neither 2xx nor 4xx, a second 401, a bad refresh answer
    };

    Kind kind = Kind::requestFailed;
    int status = 0;

    static APIError rejected(int status) { return {Kind::rejected, status}; }
    static APIError of(Kind kind) { return {kind, 0}; }

    friend bool operator==(const APIError &, const APIError &) = default;
};

QString toString(const APIError &error);

template <typename T> using APIResult = std::variant<T, APIError>;

// A small HTTP client for native code that calls the service without the application: it reads the
// shared session, refreshes the access token itself (before expiry or after a 401), commits a refresh
// only through the shared compare-and-swap, and drops any answer whose session ended meanwhile.
// Static operations only; call them from the application object's thread. Completions arrive on
// that thread's event loop, exactly once.
class QuelloryAPIClient {
public:
    struct Body {
        QByteArray data;
        QString contentType;
    };

    using Session = SharedAuthManager::Session;
    using Done = std::function<void(APIResult<QByteArray>)>;
    using TokenDone = std::function<void(APIResult<QString>)>;
    using OutcomeDone = std::function<void(std::optional<APIError>)>;
    using SnoozeDone = OutcomeDone;
    // Headers sent besides those every request carries.
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    static constexpr std::chrono::seconds expiryMargin{60};
    // Idle time-out of every exchange.
    static constexpr std::chrono::seconds timeout{10};
    // Whole exchange, however steadily bytes arrive (a server trickling a byte at a time).
    static constexpr std::chrono::seconds deadline{30};
    // Its answers are tokens and acknowledgements; anything larger is not the service's.
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    // POST "/tasks/<id>/reminders/snooze" {"minutes": minutes} with the stored session.
    static void snoozeTaskReminder(const QString &id, int minutes, SnoozeDone done);
    // Sends `method` to server URL + `path` with the bearer token of `session` (none: the stored
    // one); gives the body of a 2xx answer.
    static void authorizedRequest(const QString &path, const QByteArray &method, std::optional<Body> body,
                                  std::optional<Session> session, Done done);
    static void authorizedRequest(const QString &path, const QByteArray &method, std::optional<Body> body,
                                  std::optional<Session> session, Headers headers, Done done);
    // POST "/tasks/<id>/complete" with the stored session; the id is percent-encoded, so one holding
    // "/" or "?" still names one task. Each call is one press, with an Idempotency-Key of its own: a
    // lost answer sent again by the network stack cannot complete a repeating task twice.
    static void completeTask(const QString &id, OutcomeDone done);
    // Exchanges the session's refresh token; gives the access token to use from now on.
    static void refreshTokens(Session session, TokenDone done);

    // "Quellory/<client version> (Qt <Qt version>; linux)".
    static QString userAgent();
    // From the application version and its "buildNumber" property.
    static QString clientVersion();
    // "unknown" without a short version; "<short>+<build>" when the build differs; else the short one.
    static QString composeClientVersion(const QString &shortVersion, const QString &buildNumber);

    // The process's shared network access (no cache, same-origin redirects, 10 s transfer time-out).
    static QNetworkAccessManager &network();
};

} // namespace quellory
