#pragma once

// Read-only access to a Todoist account, granted through OAuth 2.0 with PKCE (S256). The page opens
// in the browser, and the connector waits up to ten minutes for the callback link that the window's
// deep links hand it; only the attempt it started, with the matching state, completes.
#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "features/account/public/web_auth_result.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

class CancelSource;
class HttpClient;
class Scheduler;
template <typename T> class Completer;

// The callback's query parameters ("state", and "code" or "error").
using TodoistCallbackParameters = std::map<QString, QString>;

inline constexpr std::chrono::seconds todoistBrowserWaitLimit{600};

struct TodoistAuthorization {
    QUrl url;
    QString state;        // 32 characters
    QString codeVerifier; // 64 characters
};

// Where the flow's pages live: Todoist's web host for the authorization page, and the service
// origin that publishes the client description and the redirect page.
struct TodoistOAuthOrigins {
    QString webHost;
    QString serviceOrigin;
    QString clientId() const;
    QString redirectUri() const;
};
// The built-in origins; QUELLORY_TODOIST_WEB_URL (environment) replaces the web host.
TodoistOAuthOrigins builtInTodoistOrigins();

// `length` characters drawn uniformly from the 66 unreserved characters of RFC 3986: each from one
// byte of `randomByte`, bytes of 198 and above drawn again.
QString todoistRandomString(int length, const std::function<quint8()> &randomByte);

class TodoistConnector : public std::enable_shared_from_this<TodoistConnector> {
public:
    struct Dependencies {
        std::shared_ptr<HttpClient> httpClient;
        OpenWebAuthFunction openAuthSession;
        std::function<quint8()> random; // the system's secure source when empty
        TodoistOAuthOrigins origins;
    };

    TodoistConnector(Dependencies dependencies, Scheduler &scheduler);
    ~TodoistConnector();
    TodoistConnector(const TodoistConnector &) = delete;
    TodoistConnector &operator=(const TodoistConnector &) = delete;

    // The token, or none when the user cancelled, declined or let the browser wait lapse. Calls
    // `onBrowserWait` once when the attempt starts waiting for the browser. Throws TodoistException
    // (couldNotOpen, connectFailed, network).
    QCoro::Task<std::optional<TodoistToken>> connect(std::function<void()> onBrowserWait);
    // Ends the current attempt: a browser wait returns none, a running exchange yields none.
    void cancel();
    TodoistBrowserLink deliverCallback(const TodoistCallbackParameters &parameters);

    TodoistAuthorization authorizeUrl();
    QCoro::Task<std::optional<TodoistToken>> exchangeCode(TodoistAuthorization authorization, QString code);

    bool isWaitingForBrowser() const { return bool(m_pendingBrowserWait); }

private:
    struct PendingWait;
    QCoro::Task<std::optional<TodoistToken>> readCallback(TodoistAuthorization authorization,
                                                          TodoistCallbackParameters parameters);

    Dependencies m_deps;
    Scheduler &m_scheduler;
    std::shared_ptr<CancelSource> m_exchangeCancel;
    std::shared_ptr<PendingWait> m_pendingBrowserWait;
};

// The window's connector, held for the container's lifetime: it opens the page through the
// window's link opener and exchanges the code through todoistClientProvider.
extern const Provider<std::shared_ptr<TodoistConnector>> todoistConnectorProvider;

// The window's deep-link hand-off of "import/todoist/callback": true when a connection was waiting
// (accepted, or ignored for another state); false when none waits, and the window then says so.
bool handleTodoistCallbackLink(TodoistConnector &connector, const TodoistCallbackParameters &parameters);

} // namespace quellory
