#include "core/session/refresh/session_revocations.h"

#include "core/api/api_config.h"
#include "core/session/key_store.h"
#include "core/time/date_time.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

#include <QCryptographicHash>

#include <algorithm>

namespace quellory {

namespace {

const QString kLogTag = QStringLiteral("[SessionRevocations] ");

std::optional<QString> textField(const Json &object, const char *name)
{
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

QString PendingRevocation::keyFor(const QString &refreshToken)
{
    const QByteArray digest = QCryptographicHash::hash(refreshToken.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(keyPrefix) + QString::fromLatin1(digest.toHex());
}

QString PendingRevocation::toJsonText() const
{
    Json json = Json::object();
    json["server"] = server.toStdString();
    json["refresh_token"] = refreshToken.toStdString();
    json["signed_out_at"] = DateTime::fromTimePoint(signedOutAt, true).toIso8601String().toStdString();
    return QString::fromStdString(json.dump());
}

std::optional<PendingRevocation> PendingRevocation::fromJsonText(const QString &text)
{
    try {
        const Json json = parseJson(text);
        if (!json.is_object())
            return std::nullopt;
        const auto server = textField(json, "server");
        const auto token = textField(json, "refresh_token");
        const auto signedOutAt = textField(json, "signed_out_at");
        if (!server || !token || !signedOutAt)
            return std::nullopt;
        return PendingRevocation{*server, *token, DateTime::parse(*signedOutAt).toTimePoint()};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

SessionRevocations::SessionRevocations(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    if (!m_deps.keyStore || !m_deps.client || !m_deps.baseUrl || !m_deps.scheduler)
        throw std::invalid_argument(
            "SessionRevocations needs a key store, a client, a base URL and a scheduler");
}

SessionRevocations::~SessionRevocations() = default;

void SessionRevocations::start(Stream<ConnectivityStatus> connectivity)
{
    if (!m_connectivity.isActive())
        m_connectivity =
            connectivity.listen([this](const ConnectivityStatus &status) { onConnectivity(status); });
    detach(drain(), QStringLiteral("SessionRevocations"));
}

void SessionRevocations::onConnectivity(ConnectivityStatus status)
{
    if (status != ConnectivityStatus::online)
        return;
    m_failedDrains = 0;
    detach(drain(), QStringLiteral("SessionRevocations"));
}

QCoro::Task<> SessionRevocations::record(QString refreshToken)
{
    const auto alive = m_alive.token();
    const auto keyStore = m_deps.keyStore;
    const PendingRevocation revocation{ApiConfig::normalizeServerOrigin(m_deps.baseUrl()), refreshToken,
                                       m_deps.scheduler->now()};
    ++m_recordCount;
    m_isClean = false;
    std::exception_ptr error;
    try {
        co_await keyStore->write(revocation.key(), revocation.toJsonText());
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive || !error)
        co_return;
    logLine(kLogTag + QStringLiteral("could not record a revocation: ") + exceptionMessage(error));
    const bool known = std::ranges::any_of(
        m_unrecorded, [&](const PendingRevocation &kept) { return kept.refreshToken == refreshToken; });
    if (!known)
        m_unrecorded.push_back(revocation);
}

QCoro::Task<> SessionRevocations::drain()
{
    if (m_isClean)
        co_return;
    if (m_runningDrain.isValid() && !m_runningDrain.isReady()) {
        m_drainAgain = true;
    } else {
        m_runningDrain = SharedFuture<>(runDrain());
    }
    const SharedFuture<> running = m_runningDrain;
    co_await running;
}

QCoro::Task<> SessionRevocations::runDrain()
{
    const auto alive = m_alive.token();
    m_retryTimer.cancel();
    bool settled = false;
    std::uint64_t recordsAtPass = 0;
    do {
        m_drainAgain = false;
        recordsAtPass = m_recordCount;
        settled = co_await runPass();
        if (!alive)
            co_return;
    } while (m_drainAgain);
    m_isClean = settled && recordsAtPass == m_recordCount;
    if (settled)
        m_failedDrains = 0;
    else
        scheduleRetry();
}

QCoro::Task<bool> SessionRevocations::runPass()
{
    const auto alive = m_alive.token();
    const auto keyStore = m_deps.keyStore;
    bool settledAll = true;
    std::exception_ptr error;
    try {
        const auto unrecorded = m_unrecorded;
        for (const auto &revocation : unrecorded) {
            const bool settled = co_await revoke(revocation);
            if (!alive)
                co_return false;
            if (settled)
                std::erase(m_unrecorded, revocation);
            else
                settledAll = false;
        }
        const auto stored = co_await loadStored();
        for (const auto &revocation : stored) {
            if (!alive)
                co_return false;
            const bool settled = co_await revoke(revocation);
            if (settled)
                co_await keyStore->remove(revocation.key());
            else
                settledAll = false;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logLine(kLogTag + QStringLiteral("drain failed: ") + exceptionMessage(error));
        co_return false;
    }
    co_return settledAll;
}

QCoro::Task<std::vector<PendingRevocation>> SessionRevocations::loadStored()
{
    const auto keyStore = m_deps.keyStore;
    const TimePoint oldestKept = m_deps.scheduler->now() - kMaxAge;
    const auto entries = co_await keyStore->readAll(QString::fromLatin1(PendingRevocation::keyPrefix));

    std::vector<PendingRevocation> kept;
    for (const auto &[key, text] : entries) {
        const auto revocation = PendingRevocation::fromJsonText(text);
        if (revocation && revocation->signedOutAt > oldestKept)
            kept.push_back(*revocation);
        else
            co_await keyStore->remove(key);
    }
    std::ranges::stable_sort(kept, std::ranges::greater(), &PendingRevocation::signedOutAt);
    while (kept.size() > kMaxKept) {
        co_await keyStore->remove(kept.back().key());
        kept.pop_back();
    }
    co_return kept;
}

QCoro::Task<bool> SessionRevocations::revoke(PendingRevocation revocation)
{
    const auto client = m_deps.client;
    Json json = Json::object();
    json["refresh_token"] = revocation.refreshToken.toStdString();
    // Built before the co_await: g++ 12 frees aggregate temporaries inside one twice.
    const RequestBody body = JsonBody{json};
    const QString url = revocation.server + QString::fromLatin1(logoutPath);
    std::optional<HttpError> failure;
    try {
        co_await client->post(url, body);
    } catch (const HttpError &error) {
        failure.emplace(error);
    }
    if (!failure)
        co_return true;
    const bool refused = failure->statusCode() == 422;
    const QString detail =
        failure->response() ? QString::number(failure->statusCode()) : kindName(failure->kind());
    logLine(kLogTag + QStringLiteral("revocation ") +
            (refused ? QStringLiteral("refused") : QStringLiteral("failed")) + QStringLiteral(": ") + detail);
    co_return refused;
}

void SessionRevocations::scheduleRetry()
{
    const int exponent = std::clamp(m_failedDrains, 0, 6);
    const Duration delay = std::min<Duration>(kFirstRetry * (1 << exponent), kMaxRetry);
    ++m_failedDrains;
    m_retryTimer = m_deps.scheduler->singleShot(
        delay, [this] { detach(drain(), QStringLiteral("SessionRevocations")); });
}

} // namespace quellory
