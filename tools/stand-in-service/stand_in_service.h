#pragma once

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/change_log.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/idempotency_ledger.h"
#include "tools/stand-in-service/rate_limit_control.h"
#include "tools/stand-in-service/realtime_events.h"
#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/sign_up_steps.h"
#include "tools/stand-in-service/usage_record.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>

class QTcpSocket;

#include <chrono>
#include <memory>
#include <vector>

namespace quellory {

class FaultInjection;
class PreferenceRoutes;
class AppVersionRoutes;
class ActionPermissionRoutes;
class ChatRoutes;
class AttachmentRoutes;
class ImportRoutes;
class LoopbackHttpServer;
class ProviderSignIns;
class AppleLinkRoutes;
class TodoistRoutes;
class CalendarRoutes;
class GamificationLedger;
class PacedTcpServer;
class ReadPace;

// One request as the service saw it, for tests to assert on. Credentials are never kept: the
// Authorization, Proxy-Authorization and Cookie headers and the control secret hold redacted(value),
// and so do the passwords and tokens of a JSON body and of the query (a name holding "password" or
// ending in "token").
struct LoggedRequest {
    QString method;
    QString path;
    QString query; // the raw query string, without "?"
    HeaderList headers;
    QByteArray body;
    int status = 0;

    QByteArray header(const QByteArray &name) const; // case-insensitive, first match

    // What the log keeps of a credential: "[redacted <fingerprint>]", the same for the same value,
    // so a test can tell which token was sent without the log holding it.
    static QByteArray redacted(const QByteArray &credential);
};

// A group of endpoints (health, auth, tasks, ...) that plugs its routes into the service.
class EndpointFamily {
public:
    virtual ~EndpointFamily() = default;
    virtual void registerRoutes(ServiceRouter &router) = 0;
};

// A loopback HTTP service that speaks the service API well enough for integration tests and for
// running the app locally. It listens on 127.0.0.1 only. Tests construct one, start it on port 0 and
// point clients at baseUrl().
class StandInService : public QObject {
    Q_OBJECT
public:
    // An empty database path keeps the data in memory.
    explicit StandInService(const QString &databasePath = {}, QObject *parent = nullptr);
    ~StandInService() override;

    // Starts listening on 127.0.0.1:`port` (0: a free port) and returns the base URL
    // ("http://127.0.0.1:<port>"). Throws std::runtime_error when the port cannot be bound.
    QUrl start(quint16 port = 0);
    // Stops listening and drops open connections. The data and the request log stay.
    void stop();
    // Stops and listens again on the same port, as a service that went down and came back: open
    // connections, streams and answers still being delayed are dropped; the data, the request log
    // and armed test controls stay. Throws std::logic_error when the service is not listening and
    // std::runtime_error when the port cannot be bound again.
    QUrl restart();

    bool isListening() const { return m_server != nullptr; }
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;
    static QHostAddress listenAddress() { return QHostAddress(QHostAddress::LocalHost); }

    ServiceRouter &router() { return m_router; }
    ServiceStore &store() { return m_store; }
    AccountStore &accounts() { return m_accounts; }
    EntityStore &entities() { return m_entities; }
    ChangeLog &changeLog() { return m_changeLog; }
    RealtimeEvents &realtime() { return m_realtime; }
    PreferenceRoutes &preferences() { return *m_preferences; }
    AppVersionRoutes &appVersion() { return *m_appVersion; }
    ActionPermissionRoutes &actionPermissions() { return *m_actionPermissions; }
    ChatRoutes &chat() { return *m_chat; }
    RateLimitControl &rateLimits() { return m_rateLimits; }
    FaultInjection &faults() { return *m_faults; }
    AttachmentRoutes &attachments() { return *m_attachments; }
    ImportRoutes &imports() { return *m_imports; }
    SignUpSteps &signUpSteps() { return m_signUpSteps; }
    // The simulated Google and Apple pages and their completion endpoints.
    ProviderSignIns &providerSignIns() { return *m_providerSignIns; }
    AppleLinkRoutes &appleLinks() { return *m_appleLinks; }
    // The stand-in for Todoist's own endpoints, read by the Todoist import.
    TodoistRoutes &todoist() { return *m_todoist; }
    // The relayed Google calendars: connected accounts, their calendars and events.
    CalendarRoutes &calendars() { return *m_calendars; }
    // The usage events and link clicks uploaded so far.
    const UsageRecord &usage() const { return m_usage; }

    // How long new access tokens live (default 15 minutes).
    void setAccessTokenLifetime(std::chrono::seconds lifetime) { m_accounts.tokens().setLifetime(lifetime); }
    // The clock behind token expiry and timestamps; tests move it instead of sleeping.
    void setClock(AccessTokens::Clock clock) { m_accounts.tokens().setClock(std::move(clock)); }
    // Reads what clients send at most at `bytesPerSecond`, so an upload takes a while and its
    // progress can be watched; 0 (the default) reads at once. The connections open now are closed
    // (a client opens new ones for its next requests), so every later request goes at this pace.
    void setReadRate(qint64 bytesPerSecond);
    // The service keeps the family for as long as it lives.
    void addFamily(std::unique_ptr<EndpointFamily> family);

    // The latest requests, oldest first: at most kRequestLogCapacity, each body cut to
    // kLoggedBodyBytes, so a long run cannot grow the log without bound.
    QList<LoggedRequest> requestLog() const { return m_log; }
    void clearRequestLog() { m_log.clear(); }
    // Every request logged since the service was made, including those the log no longer holds.
    quint64 requestsLogged() const { return m_requestsLogged; }
    // Status 0: the service dropped the connection without answering.
    void log(const ServiceRequest &request, int status);

    static constexpr qsizetype kRequestLogCapacity = 10000;
    static constexpr qsizetype kLoggedBodyBytes = 64 * 1024;

    // Requests to "/test-control/..." (the test controls and the faults) must carry this run's
    // secret in kControlSecretHeader, or they are refused with 403: another program on this machine
    // cannot rearm the service. A new secret is made for every service.
    const QByteArray &controlSecret() const { return m_controlSecret; }
    static constexpr const char *kControlSecretHeader = "X-Test-Control-Secret";
    static bool needsControlSecret(const QString &path);

    // Answers one request; the HTTP server calls it, and tests may too.
    ServiceResponse handle(const ServiceRequest &request);
    // Hands a "/realtime/events" request its socket; answers the refusal when the stream did not open.
    std::optional<ServiceResponse> openStream(const ServiceRequest &request, QTcpSocket *socket);
    // Hands a streamed assistant reply its socket; answers the refusal when it did not start.
    std::optional<ServiceResponse> openChatReply(const ServiceRequest &request, QTcpSocket *socket);

signals:
    void requestLogged();

private:
    void addStandardFamilies();

    ServiceResponse answer(const ServiceRequest &request);
    void announceChanges(const ServiceRequest &request, const QString &userId, qint64 sequenceBefore);

    ServiceStore m_store;
    AccountStore m_accounts;
    SignUpSteps m_signUpSteps;
    ChangeLog m_changeLog;
    EntityStore m_entities;
    IdempotencyLedger m_ledger;
    RateLimitControl m_rateLimits;
    std::unique_ptr<FaultInjection> m_faults;
    RealtimeEvents m_realtime;
    UsageRecord m_usage;
    PreferenceRoutes *m_preferences = nullptr; // owned by m_families
    ActionPermissionRoutes *m_actionPermissions = nullptr; // owned by m_families
    ChatRoutes *m_chat = nullptr;                          // owned by m_families
    AttachmentRoutes *m_attachments = nullptr;             // owned by m_families
    ImportRoutes *m_imports = nullptr;                     // owned by m_families
    AppVersionRoutes *m_appVersion = nullptr;  // owned by m_families
    ServiceRouter m_router;
    std::vector<std::unique_ptr<EndpointFamily>> m_families;
    ProviderSignIns *m_providerSignIns = nullptr; // owned by m_families
    std::unique_ptr<GamificationLedger> m_gamification;
    AppleLinkRoutes *m_appleLinks = nullptr;      // owned by m_families
    TodoistRoutes *m_todoist = nullptr;           // owned by m_families
    CalendarRoutes *m_calendars = nullptr;        // owned by m_families
    std::shared_ptr<ReadPace> m_readPace;
    std::unique_ptr<LoopbackHttpServer> m_server;
    PacedTcpServer *m_listener = nullptr; // owned by m_server
    quint16 m_port = 0;
    QList<LoggedRequest> m_log;
    quint64 m_requestsLogged = 0;
    QByteArray m_controlSecret;
};

} // namespace quellory
