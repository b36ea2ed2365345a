#include "features/import/todoist/todoist_connector.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/model/failures.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "ui/links/external_link.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace quellory {

namespace {

constexpr char unreservedCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
constexpr int unreservedCount = 66;
// The largest multiple of 66 that a byte can hold: bytes from here on would favour the first characters.
constexpr int acceptedBytes = 198;

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString queryOf(const std::vector<std::pair<QString, QString>> &fields)
{
    QString query;
    for (const auto &[name, value] : fields) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query += encoded(name) + QLatin1Char('=') + encoded(value);
    }
    return query;
}

QString originOf(const QString &address)
{
    const QUrl url(address);
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin.toString();
}

QCoro::Task<WebAuthResult> openInBrowser(std::shared_ptr<UrlLauncher> launcher, QUrl url)
{
    const bool opened = launcher && ExternalLink::launch(*launcher, url);
    co_return WebAuthResult::of(opened ? WebAuthResult::Kind::openedInBrowser : WebAuthResult::Kind::failed);
}

std::optional<QString> parameter(const TodoistCallbackParameters &parameters, const char *name)
{
    const auto found = parameters.find(QString::fromLatin1(name));
    return found == parameters.end() ? std::nullopt : std::optional<QString>(found->second);
}

} // namespace

struct TodoistConnector::PendingWait {
    Completer<std::optional<TodoistCallbackParameters>> slot;
    QString state;
};

QString TodoistOAuthOrigins::clientId() const
{
    return serviceOrigin + QStringLiteral("/integrations/todoist/oauth-client.json");
}

QString TodoistOAuthOrigins::redirectUri() const
{
    return serviceOrigin + QStringLiteral("/integrations/todoist/callback");
}

TodoistOAuthOrigins builtInTodoistOrigins()
{
    const QString configured = qEnvironmentVariable("QUELLORY_TODOIST_WEB_URL").trimmed();
    return {configured.isEmpty() ? QStringLiteral("https://todoist.com") : originOf(configured),
            originOf(ApiConfig::builtInBaseUrl())};
}

QString todoistRandomString(int length, const std::function<quint8()> &randomByte)
{
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        const int byte = randomByte();
        if (byte < acceptedBytes)
            text += QLatin1Char(unreservedCharacters[byte % unreservedCount]);
    }
    return text;
}

TodoistConnector::TodoistConnector(Dependencies dependencies, Scheduler &scheduler)
    : m_deps(std::move(dependencies)), m_scheduler(scheduler)
{
    if (!m_deps.random)
        m_deps.random = [] { return quint8(QRandomGenerator::system()->bounded(256)); };
}

TodoistConnector::~TodoistConnector() = default;

TodoistAuthorization TodoistConnector::authorizeUrl()
{
    TodoistAuthorization authorization;
    authorization.codeVerifier = todoistRandomString(64, m_deps.random);
    authorization.state = todoistRandomString(32, m_deps.random);
    const QByteArray challenge =
        QCryptographicHash::hash(authorization.codeVerifier.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QUrl url(m_deps.origins.webHost);
    url.setScheme(QStringLiteral("https"));
    url.setPath(QStringLiteral("/oauth/authorize"));
    url.setQuery(queryOf({{QStringLiteral("client_id"), m_deps.origins.clientId()},
                          {QStringLiteral("scope"), QStringLiteral("data:read")},
                          {QStringLiteral("state"), authorization.state},
                          {QStringLiteral("redirect_uri"), m_deps.origins.redirectUri()},
                          {QStringLiteral("response_type"), QStringLiteral("code")},
                          {QStringLiteral("code_challenge"), QString::fromLatin1(challenge)},
                          {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}}),
                 QUrl::StrictMode);
    authorization.url = url;
    return authorization;
}

void TodoistConnector::cancel()
{
    if (const auto pending = std::exchange(m_pendingBrowserWait, nullptr);
        pending && !pending->slot.isCompleted())
        pending->slot.complete(std::nullopt);
    if (m_exchangeCancel)
        m_exchangeCancel->cancel();
}

TodoistBrowserLink TodoistConnector::deliverCallback(const TodoistCallbackParameters &parameters)
{
    if (!m_pendingBrowserWait)
        return TodoistBrowserLink::nothingWaiting;
    if (parameter(parameters, "state") != m_pendingBrowserWait->state)
        return TodoistBrowserLink::ignored;
    const auto pending = std::exchange(m_pendingBrowserWait, nullptr);
    if (!pending->slot.isCompleted())
        pending->slot.complete(parameters);
    return TodoistBrowserLink::accepted;
}

QCoro::Task<std::optional<TodoistToken>> TodoistConnector::connect(std::function<void()> onBrowserWait)
{
    const auto self = shared_from_this();
    cancel();
    const TodoistAuthorization authorization = authorizeUrl();
    const WebAuthResult outcome = co_await m_deps.openAuthSession(authorization.url);
    switch (outcome.kind) {
    case WebAuthResult::Kind::completed: {
        TodoistCallbackParameters parameters;
        const QUrlQuery query(outcome.callbackUrl);
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            parameters.emplace(name, value);
        co_return co_await readCallback(authorization, std::move(parameters));
    }
    case WebAuthResult::Kind::openedInBrowser:
        break;
    case WebAuthResult::Kind::failed:
        throw TodoistException(TodoistFailure::couldNotOpen);
    case WebAuthResult::Kind::cancelled:
    case WebAuthResult::Kind::alreadyOpen:
        co_return std::nullopt;
    }

    const auto pending = std::make_shared<PendingWait>();
    pending->state = authorization.state;
    m_pendingBrowserWait = pending;
    if (onBrowserWait)
        onBrowserWait();
    Completer<std::optional<TodoistCallbackParameters>> slot = pending->slot;
    const Timer limit = m_scheduler.singleShot(todoistBrowserWaitLimit, [slot]() mutable {
        if (!slot.isCompleted())
            slot.complete(std::nullopt);
    });
    std::optional<TodoistCallbackParameters> delivered = co_await pending->slot.future();
    if (m_pendingBrowserWait == pending)
        m_pendingBrowserWait = nullptr;
    if (!delivered)
        co_return std::nullopt;
    co_return co_await readCallback(authorization, std::move(*delivered));
}

QCoro::Task<std::optional<TodoistToken>> TodoistConnector::readCallback(TodoistAuthorization authorization,
                                                                        TodoistCallbackParameters parameters)
{
    if (parameter(parameters, "state") == authorization.state) {
        const auto code = parameter(parameters, "code");
        if (code && !code->isEmpty())
            co_return co_await exchangeCode(std::move(authorization), *code);
        if (parameter(parameters, "error") == QLatin1String("access_denied"))
            co_return std::nullopt;
    }
    throw TodoistException(TodoistFailure::connectFailed);
}

QCoro::Task<std::optional<TodoistToken>> TodoistConnector::exchangeCode(TodoistAuthorization authorization,
                                                                        QString code)
{
    const auto self = shared_from_this();
    const auto handle = std::make_shared<CancelSource>();
    m_exchangeCancel = handle;
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/oauth/access_token");
    options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
    options.body = RawBody{queryOf({{QStringLiteral("client_id"), m_deps.origins.clientId()},
                                    {QStringLiteral("code"), code},
                                    {QStringLiteral("code_verifier"), authorization.codeVerifier},
                                    {QStringLiteral("redirect_uri"), m_deps.origins.redirectUri()}})
                               .toLatin1(),
                           QStringLiteral("application/x-www-form-urlencoded")};
    options.cancelToken = handle->token();

    std::optional<Response> answer;
    bool transportFailed = false;
    try {
        answer = co_await m_deps.httpClient->request(std::move(options));
    } catch (const HttpError &error) {
        if (error.response())
            answer = *error.response();
        else
            transportFailed = true;
    } catch (...) {
        transportFailed = true;
    }
    if (m_exchangeCancel == handle)
        m_exchangeCancel = nullptr;
    if (transportFailed) {
        if (handle->isCancelled())
            co_return std::nullopt;
        throw TodoistException(TodoistFailure::network);
    }
    const Json &body = answer->json();
    if (answer->statusCode == 200 && body.is_object() && body.contains("access_token") &&
        body["access_token"].is_string() && !jsonString(body["access_token"]).isEmpty())
        co_return TodoistToken{jsonString(body["access_token"])};
    throw TodoistException(TodoistFailure::connectFailed, answer->statusCode);
}

bool handleTodoistCallbackLink(TodoistConnector &connector, const TodoistCallbackParameters &parameters)
{
    return connector.deliverCallback(parameters) != TodoistBrowserLink::nothingWaiting;
}

const Provider<std::shared_ptr<TodoistConnector>> todoistConnectorProvider(
    QStringLiteral("todoistConnectorProvider"),
    [](Ref &ref) {
        const std::shared_ptr<UrlLauncher> launcher = ref.read(urlLauncherProvider);
        TodoistConnector::Dependencies deps;
        deps.httpClient = ref.read(todoistClientProvider);
        deps.openAuthSession = [launcher](QUrl url) { return openInBrowser(launcher, std::move(url)); };
        deps.origins = builtInTodoistOrigins();
        auto connector = std::make_shared<TodoistConnector>(std::move(deps), ref.scheduler());
        // A window that closes mid-connection ends the attempt: its wait would otherwise hold the
        // connector until the time limit.
        ref.onDispose([connector] { connector->cancel(); });
        return connector;
    },
    KeepAlive::yes);

} // namespace quellory
