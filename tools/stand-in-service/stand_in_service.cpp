#include "tools/stand-in-service/stand_in_service.h"

#include "tools/stand-in-service/access_tokens.h"
#include "tools/stand-in-service/account_routes.h"
#include "tools/stand-in-service/action_permission_routes.h"
#include "tools/stand-in-service/alias_routes.h"
#include "tools/stand-in-service/analytics_routes.h"
#include "tools/stand-in-service/app_version_routes.h"
#include "tools/stand-in-service/apple_link_routes.h"
#include "tools/stand-in-service/attachment_routes.h"
#include "tools/stand-in-service/auth_routes.h"
#include "tools/stand-in-service/calendar_routes.h"
#include "tools/stand-in-service/chat_routes.h"
#include "tools/stand-in-service/date_routes.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/feed_routes.h"
#include "tools/stand-in-service/filter_routes.h"
#include "tools/stand-in-service/gamification_routes.h"
#include "tools/stand-in-service/goal_routes.h"
#include "tools/stand-in-service/graph_routes.h"
#include "tools/stand-in-service/habit_routes.h"
#include "tools/stand-in-service/health_routes.h"
#include "tools/stand-in-service/import_routes.h"
#include "tools/stand-in-service/knowledge_routes.h"
#include "tools/stand-in-service/link_routes.h"
#include "tools/stand-in-service/memory_routes.h"
#include "tools/stand-in-service/note_routes.h"
#include "tools/stand-in-service/organisation_routes.h"
#include "tools/stand-in-service/paced_reads.h"
#include "tools/stand-in-service/people_routes.h"
#include "tools/stand-in-service/preference_routes.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "tools/stand-in-service/push_device_routes.h"
#include "tools/stand-in-service/search_routes.h"
#include "tools/stand-in-service/section_routes.h"
#include "tools/stand-in-service/tag_association_routes.h"
#include "tools/stand-in-service/tag_routes.h"
#include "tools/stand-in-service/task_routes.h"
#include "tools/stand-in-service/test_control_routes.h"
#include "tools/stand-in-service/todoist_routes.h"
#include "tools/stand-in-service/trash_routes.h"
#include "tools/stand-in-service/usage_routes.h"
#include "tools/stand-in-service/user_routes.h"
#include "tools/stand-in-service/weather_routes.h"
#include "tools/stand-in-service/widget_routes.h"

#include <QAbstractHttpServer>
#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QHash>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace quellory {

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    return QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method)))
        .toUpper();
}

ServiceRequest toServiceRequest(const QHttpServerRequest &request)
{
    ServiceRequest converted;
    converted.method = methodName(request.method());
    converted.path = request.url().path(QUrl::FullyEncoded);
    converted.query = request.query();
    converted.headers = request.headers();
    converted.body = request.body();
    return converted;
}

// For answers written after handleRequest() has returned, when Qt's responder is gone.
QByteArray rawResponse(const ServiceResponse &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    return head + answer.body;
}

bool isCredentialHeader(const QByteArray &name)
{
    for (const char *credential :
         {"authorization", "proxy-authorization", "cookie", "x-refresh-token", StandInService::kControlSecretHeader}) {
        if (name.compare(credential, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Passwords and tokens ("password", "new_password", "refresh_token", "pending_token", ...).
bool isSecretName(QStringView name)
{
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("token"), Qt::CaseInsensitive);
}

// Replaces every text held under a secret's name, at any depth. True when something was replaced.
bool redactSecrets(nlohmann::ordered_json &value)
{
    bool replaced = false;
    if (value.is_object()) {
        for (auto &[key, member] : value.items()) {
            if (member.is_string() && isSecretName(QString::fromStdString(key))) {
                member = LoggedRequest::redacted(QByteArray::fromStdString(member.get<std::string>()))
                             .toStdString();
                replaced = true;
            } else {
                replaced = redactSecrets(member) || replaced;
            }
        }
    } else if (value.is_array()) {
        for (auto &member : value)
            replaced = redactSecrets(member) || replaced;
    }
    return replaced;
}

QByteArray loggedBody(const QByteArray &body)
{
    QByteArray kept = body;
    // A cheap test before parsing: most bodies hold no secret.
    if (body.contains("assword") || body.contains("oken")) {
        auto json = nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr,
                                                  false);
        if (!json.is_discarded() && redactSecrets(json))
            kept = QByteArray::fromStdString(json.dump());
    }
    return kept.left(StandInService::kLoggedBodyBytes);
}

QString loggedQuery(const QUrlQuery &query)
{
    const auto items = query.queryItems(QUrl::FullyEncoded);
    if (std::none_of(items.begin(), items.end(), [](const auto &item) { return isSecretName(item.first); }))
        return query.query(QUrl::FullyEncoded);
    QStringList pairs;
    for (const auto &[name, value] : items)
        pairs.append(name + u'=' +
                     (isSecretName(name)
                          ? QString::fromLatin1(LoggedRequest::redacted(
                                QUrl::fromPercentEncoding(value.toUtf8()).toUtf8()))
                          : value));
    return pairs.join(u'&');
}

HeaderList loggedHeaders(const HeaderList &headers)
{
    HeaderList kept;
    for (const auto &[name, value] : headers)
        kept.append({name, isCredentialHeader(name) ? LoggedRequest::redacted(value) : value});
    return kept;
}

} // namespace

// Hands every request to the service: routing, errors and the log live there, not in Qt's router.
class LoopbackHttpServer final : public QAbstractHttpServer {
public:
    explicit LoopbackHttpServer(StandInService &service) : m_service(service) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const ServiceRequest converted = toServiceRequest(request);
        if (RealtimeEvents::isStreamRequest(converted)) {
            if (const auto refusal = m_service.openStream(converted, socket))
                respond(*refusal, request, socket);
            return true;
        }
        if (const auto fault = m_service.faults().take(converted)) {
            misbehave(*fault, converted, request, socket);
            return true;
        }
        if (ChatRoutes::isStreamRequest(converted)) {
            if (const auto refusal = m_service.openChatReply(converted, socket))
                respond(*refusal, request, socket);
            return true;
        }
        respond(answered(converted), request, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {} // handleRequest answers all

private:
    void misbehave(const FaultRule &fault, const ServiceRequest &converted, const QHttpServerRequest &request,
                   QTcpSocket *socket)
    {
        if (fault.kind == FaultKind::RepeatedFeedPage) {
            const auto page = m_lastFeedPage.find(feedReaderOf(converted).value_or(QString()));
            if (!isFeedRead(converted) || page == m_lastFeedPage.end()) {
                respond(answered(converted), request, socket);
                return;
            }
            m_service.faults().noteHit(fault.kind, converted);
            m_service.log(converted, page->status);
            respond(*page, request, socket);
            return;
        }
        m_service.faults().noteHit(fault.kind, converted);
        switch (fault.kind) {
        case FaultKind::DropBeforeApply:
            m_service.log(converted, 0);
            drop(socket);
            return;
        case FaultKind::DropAfterApply:
            m_service.handle(converted);
            drop(socket);
            return;
        case FaultKind::Unavailable: {
            const ServiceResponse refusal = FaultInjection::unavailable(fault);
            m_service.log(converted, refusal.status);
            respond(refusal, request, socket);
            return;
        }
        case FaultKind::Delay:
            answerLater(converted, socket, fault.delay);
            return;
        case FaultKind::NotHttp:
            m_service.log(converted, 0);
            // A TLS "handshake failure" alert record: what a client speaking plain HTTP to a TLS
            // port, or through an intercepting proxy, reads back.
            socket->write(QByteArray::fromHex("15030100020228"));
            // Closed once the bytes are out (an abort would throw them away unsent).
            QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
            return;
        case FaultKind::MissingRoute:
        case FaultKind::RequestTimeout: {
            const bool missing = fault.kind == FaultKind::MissingRoute;
            const ServiceResponse refusal =
                missing ? ServiceResponse::json({{"error", "Method not allowed"}, {"code", "method_not_allowed"}}, 405)
                        : ServiceResponse::json({{"error", "Request timeout"}, {"code", "request_timeout"}}, 408);
            m_service.log(converted, refusal.status);
            respond(refusal, request, socket);
            return;
        }
        case FaultKind::BadRequest: {
            const ServiceResponse refusal =
                ServiceResponse::json({{"error", "Bad request"}, {"code", "bad_request"}}, 400);
            m_service.log(converted, refusal.status);
            if (fault.delay.count() > 0)
                writeLater(socket, fault.delay, [refusal] { return refusal; });
            else
                respond(refusal, request, socket);
            return;
        }
        case FaultKind::DeliveredTwice:
            m_service.handle(converted);
            respond(answered(converted), request, socket);
            return;
        case FaultKind::RepeatedFeedPage:
            return;
        }
    }

    static bool isFeedRead(const ServiceRequest &request)
    {
        return request.method == QLatin1String("GET") && request.path == QLatin1String("/sync/changes");
    }

    // Who reads the feed: the user and the device. A page is served again to the device that read it:
    // another device of the user may be far ahead, and its page would skip what this one never read.
    std::optional<QString> feedReaderOf(const ServiceRequest &converted) const
    {
        const auto user = m_service.accounts().userOf(converted);
        if (!user)
            return std::nullopt;
        return *user + QLatin1Char(' ') + QString::fromUtf8(converted.header("X-Device-Id"));
    }

    // Answers the request, keeping each reader's last feed page for a repeated-page fault.
    ServiceResponse answered(const ServiceRequest &converted)
    {
        ServiceResponse answer = m_service.handle(converted);
        if (isFeedRead(converted) && answer.status == 200) {
            if (const auto reader = feedReaderOf(converted))
                m_lastFeedPage.insert(*reader, answer);
        }
        return answer;
    }

    // Queued: Qt's server is still inside the socket's readyRead.
    static void drop(QTcpSocket *socket)
    {
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    }

    // The request runs only when the delay is over, as on a slow service: a retry sent meanwhile
    // gets there first. The timer belongs to this server, so stopping the service cancels it.
    void answerLater(const ServiceRequest &converted, QTcpSocket *socket, std::chrono::milliseconds delay)
    {
        writeLater(socket, delay, [this, converted] { return m_service.handle(converted); });
    }

    // The answer is worked out and written once the delay is over.
    void writeLater(QTcpSocket *socket, std::chrono::milliseconds delay,
                    std::function<ServiceResponse()> answer)
    {
        QTimer::singleShot(delay, this, [socket = QPointer<QTcpSocket>(socket), answer = std::move(answer)] {
            const ServiceResponse answered = answer();
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return; // the client gave up waiting
            socket->write(rawResponse(answered));
            socket->disconnectFromHost();
        });
    }

    void respond(const ServiceResponse &answer, const QHttpServerRequest &request, QTcpSocket *socket)
    {
        QHttpServerResponse response(answer.contentType, answer.body,
                                     QHttpServerResponder::StatusCode(answer.status));
        for (const auto &[name, value] : answer.headers)
            response.addHeader(name, value);
        response.write(makeResponder(request, socket));
    }

    StandInService &m_service;
    QHash<QString, ServiceResponse> m_lastFeedPage; // by feedReaderOf
};

QByteArray LoggedRequest::redacted(const QByteArray &credential)
{
    const QByteArray digest = QCryptographicHash::hash(credential, QCryptographicHash::Sha256).toHex();
    return "[redacted " + digest.left(12) + "]";
}

QByteArray LoggedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

StandInService::StandInService(const QString &databasePath, QObject *parent)
    : QObject(parent), m_store(databasePath), m_accounts(m_store), m_changeLog(m_store),
      m_entities(m_store, m_changeLog, [this] { return m_accounts.tokens().now(); }), m_ledger(m_store),
      m_faults(std::make_unique<FaultInjection>()), m_realtime(m_accounts),
      m_readPace(std::make_shared<ReadPace>()), m_controlSecret(randomToken(24).toLatin1())
{
    addStandardFamilies();
}

StandInService::~StandInService() = default;

void StandInService::addStandardFamilies()
{
    addFamily(std::make_unique<HealthRoutes>());
    addFamily(std::make_unique<AuthRoutes>(m_accounts));
    addFamily(std::make_unique<UserRoutes>(m_accounts));
    auto preferences = std::make_unique<PreferenceRoutes>(m_store, m_accounts, m_realtime);
    m_preferences = preferences.get();
    addFamily(std::move(preferences));
    addFamily(std::make_unique<AccountRoutes>(m_accounts, m_signUpSteps));
    auto providers = std::make_unique<ProviderSignIns>(m_accounts, m_signUpSteps);
    m_providerSignIns = providers.get();
    addFamily(std::move(providers));
    auto appleLinks = std::make_unique<AppleLinkRoutes>(m_accounts, *m_providerSignIns);
    m_appleLinks = appleLinks.get();
    addFamily(std::move(appleLinks));
    auto todoist = std::make_unique<TodoistRoutes>();
    m_todoist = todoist.get();
    addFamily(std::move(todoist));
    m_gamification = std::make_unique<GamificationLedger>(m_store);
    auto tasks = std::make_unique<TaskRoutes>(m_entities, m_accounts, [this] { return m_accounts.tokens().now(); });
    TaskRoutes *taskRoutes = tasks.get();
    tasks->setCompletionAward([this](const QString &userId) { return m_gamification->awardCompletion(userId); });
    addFamily(std::move(tasks));
    addFamily(std::make_unique<GamificationRoutes>(*m_gamification, m_accounts));
    addFamily(std::make_unique<AnalyticsRoutes>(
        m_entities, m_accounts, [this] { return m_accounts.tokens().now(); },
        [this](const QString &userId, int year) { return m_chat ? m_chat->userMessagesIn(userId, year) : 0; }));
    addFamily(
        std::make_unique<WidgetRoutes>(m_entities, m_accounts, [this] { return m_accounts.tokens().now(); }));
    addFamily(std::make_unique<NoteRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<OrganisationRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<SectionRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<HabitRoutes>(m_entities, m_accounts,
                                            [this] { return m_accounts.tokens().now().toLocalTime().date(); }));
    addFamily(std::make_unique<FilterRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<GoalRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<TagAssociationRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<SearchRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<GraphRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<LinkRoutes>(m_entities, m_accounts));
    auto calendars = std::make_unique<CalendarRoutes>(m_store, m_accounts);
    m_calendars = calendars.get();
    addFamily(std::move(calendars));
    addFamily(std::make_unique<MemoryRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<AliasRoutes>(m_entities, m_accounts));
    auto imports = std::make_unique<ImportRoutes>(m_store, m_entities, m_accounts);
    m_imports = imports.get();
    addFamily(std::move(imports));
    addFamily(std::make_unique<KnowledgeRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<FeedRoutes>(m_changeLog, m_entities, m_accounts));
    addFamily(std::make_unique<UsageRoutes>(m_accounts, m_usage));
    addFamily(std::make_unique<DateRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<WeatherRoutes>(
        m_accounts, [this] { return m_accounts.tokens().now().toUTC().date(); }));
    auto attachments = std::make_unique<AttachmentRoutes>(m_store, m_accounts);
    m_attachments = attachments.get();
    addFamily(std::move(attachments));
    // After the families with routes of their own under "/tags/".
    addFamily(std::make_unique<TagRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<TrashRoutes>(m_entities, m_accounts));
    addFamily(std::make_unique<PeopleRoutes>(QStringLiteral("organizations"), m_entities, m_accounts));
    addFamily(std::make_unique<PeopleRoutes>(QStringLiteral("people"), m_entities, m_accounts));
    auto actionPermissions = std::make_unique<ActionPermissionRoutes>(m_store, m_accounts);
    m_actionPermissions = actionPermissions.get();
    auto chat = std::make_unique<ChatRoutes>(
        m_store, m_accounts, m_entities,
        [taskRoutes](const QString &userId, const nlohmann::ordered_json &fields) {
            return taskRoutes->createTask(userId, fields);
        });
    chat->setCompletionAward([this](const QString &userId) { m_gamification->awardCompletion(userId); });
    m_chat = chat.get();
    addFamily(std::move(chat));
    addFamily(std::move(actionPermissions));
    addFamily(std::make_unique<TestControlRoutes>(m_rateLimits, m_entities, m_changeLog, m_accounts));
    addFamily(std::make_unique<FaultInjectionRoutes>(*m_faults));
    addFamily(std::make_unique<PushDeviceRoutes>(m_accounts, m_realtime));
    auto appVersion = std::make_unique<AppVersionRoutes>();
    m_appVersion = appVersion.get();
    addFamily(std::move(appVersion));
}

void StandInService::addFamily(std::unique_ptr<EndpointFamily> family)
{
    family->registerRoutes(m_router);
    m_families.push_back(std::move(family));
}

QUrl StandInService::start(quint16 port)
{
    stop();
    auto server = std::make_unique<LoopbackHttpServer>(*this);
    auto *listener = new PacedTcpServer(m_readPace, server.get());
    if (!listener->listenWithRelay(listenAddress(), port))
        throw std::runtime_error("cannot listen on 127.0.0.1 port " + std::to_string(port));
    server->bind(listener);
    server->bind(listener->relayEnd());
    const quint16 bound = listener->serverPort();
    m_server = std::move(server);
    m_listener = listener;
    m_port = bound;
    return baseUrl();
}

void StandInService::stop()
{
    m_realtime.closeAll();
    m_listener = nullptr;
    m_server.reset();
    m_port = 0;
}

void StandInService::setReadRate(qint64 bytesPerSecond)
{
    m_readPace->setBytesPerSecond(bytesPerSecond);
    if (m_listener)
        m_listener->closeConnections();
}

QUrl StandInService::restart()
{
    if (!isListening())
        throw std::logic_error("restart needs a listening service");
    const quint16 port = m_port;
    stop();
    return start(port);
}

QUrl StandInService::baseUrl() const
{
    if (!isListening())
        return {};
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

ServiceResponse StandInService::handle(const ServiceRequest &request)
{
    ServiceResponse response = answer(request);
    log(request, response.status);
    return response;
}

std::optional<ServiceResponse> StandInService::openStream(const ServiceRequest &request, QTcpSocket *socket)
{
    auto refusal = m_rateLimits.intercept(request);
    if (!refusal)
        refusal = m_realtime.open(request, socket);
    log(request, refusal ? refusal->status : 200);
    return refusal;
}

std::optional<ServiceResponse> StandInService::openChatReply(const ServiceRequest &request, QTcpSocket *socket)
{
    auto refusal = m_rateLimits.intercept(request);
    if (!refusal)
        refusal = m_chat->openReply(request, socket);
    log(request, refusal ? refusal->status : 200);
    return refusal;
}

bool StandInService::needsControlSecret(const QString &path)
{
    return path == QLatin1String("/test-control") || path.startsWith(QLatin1String("/test-control/"));
}

void StandInService::log(const ServiceRequest &request, int status)
{
    m_log.append(LoggedRequest{request.method, request.path, loggedQuery(request.query),
                               loggedHeaders(request.headers), loggedBody(request.body), status});
    if (m_log.size() > kRequestLogCapacity)
        m_log.removeFirst();
    ++m_requestsLogged;
    emit requestLogged();
}

void StandInService::announceChanges(const ServiceRequest &request, const QString &userId,
                                     qint64 sequenceBefore)
{
    if (userId.isEmpty() || m_changeLog.newestSequence() == sequenceBefore)
        return;
    const QStringList collections = m_changeLog.collectionsChangedAfter(userId, sequenceBefore);
    if (!collections.isEmpty())
        m_realtime.publishInvalidation(userId, collections,
                                       QString::fromUtf8(request.header("X-Device-Id").trimmed()));
}

ServiceResponse StandInService::answer(const ServiceRequest &request)
{
    if (needsControlSecret(request.path) &&
        !equalInConstantTime(request.header(kControlSecretHeader).trimmed(), m_controlSecret))
        return ServiceResponse::error(403, QStringLiteral("test controls need this run's secret"));
    if (auto limited = m_rateLimits.intercept(request))
        return *limited;
    try {
        // Keys are per user: two accounts may well pick the same key.
        const QString userScope = m_accounts.userOf(request).value_or(QString());
        if (auto repeated = m_ledger.replay(request, userScope))
            return *repeated;
        const qint64 sequenceBefore = m_changeLog.newestSequence();
        ServiceResponse response = m_router.dispatch(request);
        m_ledger.record(request, userScope, response);
        announceChanges(request, userScope, sequenceBefore);
        return response;
    } catch (const std::exception &e) {
        return ServiceResponse::error(500, QString::fromUtf8(e.what()));
    }
}

} // namespace quellory
