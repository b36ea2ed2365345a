#include "core/session/bridge/bridged_token_refresh_coordinator.h"

#include "core/types/enum_table.h"
#include "platform/log/log.h"

#include <QCborMap>

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

const QString kRefreshFailed = QStringLiteral("[AuthBridge] refresh_session failed: ");

// A text, or none when absent or null; anything else is a broken reply.
std::optional<QString> optionalText(const QCborMap &reply, const QString &key)
{
    const QCborValue value = reply.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::invalid_argument(key.toStdString() + " is not a text");
    return value.toString();
}

} // namespace

BridgedTokenRefreshCoordinator::BridgedTokenRefreshCoordinator(MainWindowLink link)
    : TokenRefreshCoordinator(DelegatedExchange{}), m_link(std::move(link))
{
}

RefreshResult BridgedTokenRefreshCoordinator::resultOfReply(const QCborValue &reply)
{
    const QCborMap map = reply.toMap();
    const auto outcome = enumFromName<RefreshOutcome>(map.value(QStringLiteral("outcome")).toString());
    const auto accessToken = optionalText(map, QStringLiteral("access_token"));
    const auto refreshToken = optionalText(map, QStringLiteral("refresh_token"));
    if (!outcome)
        return RefreshResult::transient();
    switch (*outcome) {
    case RefreshOutcome::refreshed:
        if (!accessToken || !refreshToken)
            return RefreshResult::transient();
        return RefreshResult::refreshed(TokenPair{*accessToken, *refreshToken});
    case RefreshOutcome::rejected:
        return RefreshResult::rejected();
    case RefreshOutcome::transient:
        break;
    }
    return RefreshResult::transient();
}

QCoro::Task<RefreshResult> BridgedTokenRefreshCoordinator::refresh(std::optional<QString>,
                                                                   std::optional<User>)
{
    if (!m_asking.isValid() || m_asking.isReady())
        m_asking = SharedFuture<RefreshResult>(askMainWindow());
    return m_asking.task();
}

QCoro::Task<RefreshResult> BridgedTokenRefreshCoordinator::askMainWindow()
{
    const auto alive = m_alive.token();
    const std::int64_t startEpoch = epoch();
    const RefreshResult result = co_await askOverBridge(m_link);
    if (!alive || epoch() != startEpoch)
        co_return RefreshResult::transient();
    if (result.outcome == RefreshOutcome::refreshed)
        tokenStream().add(TokenPair{*result.accessToken, *result.refreshToken});
    co_return result;
}

QCoro::Task<RefreshResult> BridgedTokenRefreshCoordinator::askOverBridge(MainWindowLink link)
{
    std::exception_ptr failure;
    try {
        const QCborValue reply =
            co_await link.call(window_channels::authBridge, auth_bridge_methods::refreshSession);
        co_return resultOfReply(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(kRefreshFailed + exceptionMessage(failure));
    co_return RefreshResult::transient();
}

QCoro::Task<> BridgedTokenRefreshCoordinator::startSession(QString, QString, User)
{
    co_return;
}

QCoro::Task<std::optional<TokenPersistOutcome>> BridgedTokenRefreshCoordinator::persistTokens(std::int64_t,
                                                                                              PersistRequest)
{
    co_return std::nullopt;
}

} // namespace quellory
