#include "core/session/auth/sign_in_history.h"

#include "core/session/shell_session_mirror.h"
#include "platform/log/log.h"

#include <QCryptographicHash>

namespace quellory {

SignInHistory::SignInHistory(std::shared_ptr<LocalPreferences> preferences)
    : m_preferences(std::move(preferences))
{
}

QCoro::Task<bool> SignInHistory::hasSignedIn()
{
    const auto value = co_await m_preferences->get(QString::fromLatin1(key));
    co_return value.has_value() && value->toBool();
}

QCoro::Task<> SignInHistory::markSignedIn()
{
    auto preferences = m_preferences;
    const auto value = co_await preferences->get(QString::fromLatin1(key));
    if (value.has_value() && value->toBool())
        co_return;
    co_await preferences->set(QString::fromLatin1(key), true);
}

QCoro::Task<> SignInHistory::clear()
{
    auto preferences = m_preferences;
    co_await preferences->remove(QString::fromLatin1(key));
}

QString leftoverSessionKey(const AuthBlob &session)
{
    if (const auto sid = sessionIdClaim(session.accessToken); sid && !sid->isEmpty())
        return QStringLiteral("sid:") + *sid;
    const QByteArray digest =
        QCryptographicHash::hash(session.refreshToken.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("rt:") + QString::fromLatin1(digest.toHex());
}

FreshInstallVerdict::FreshInstallVerdict(std::optional<QString> leftoverKey,
                                         std::shared_ptr<LocalPreferences> preferences)
    : m_leftoverKey(std::move(leftoverKey)), m_preferences(std::move(preferences))
{
}

QCoro::Task<bool> FreshInstallVerdict::decide(AuthBlobRead outcome)
{
    if (!m_leftoverKey || outcome.status == AuthBlobRead::Status::unreadable)
        co_return false;
    const QString consumed = *std::exchange(m_leftoverKey, std::nullopt);
    const bool fresh = outcome.status == AuthBlobRead::Status::present && outcome.blob &&
                       leftoverSessionKey(*outcome.blob) == consumed;
    if (!fresh)
        co_await clearPendingRecord();
    co_return fresh;
}

QCoro::Task<> FreshInstallVerdict::clearPendingRecord()
{
    if (!m_preferences)
        co_return;
    try {
        co_await m_preferences->remove(QString::fromLatin1(pendingKey));
    } catch (...) {
        logLine(QStringLiteral("[InstallHistory] could not clear the leftover record: ") +
                exceptionMessage(std::current_exception()));
    }
}

} // namespace quellory
