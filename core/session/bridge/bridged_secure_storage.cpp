#include "core/session/bridge/bridged_secure_storage.h"

#include "platform/log/log.h"

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

const QString kReadFailed = QStringLiteral("[AuthBridge] get_session failed: ");
const QString kSaveIgnored = QStringLiteral("[AuthBridge] saveAuthData ignored in secondary window");
const QString kClearIgnored = QStringLiteral("[AuthBridge] clearAuthData ignored in secondary window");

AuthBlobRead decodeSessionReply(const QCborValue &reply)
{
    if (reply.isNull() || reply.isUndefined())
        return AuthBlobRead::none();
    if (!reply.isString())
        throw std::invalid_argument("get_session reply is not a text");
    return AuthBlobRead::present(AuthBlob::fromJsonText(reply.toString()));
}

QCoro::Task<> nothing()
{
    co_return;
}

} // namespace

BridgedSecureStorage::BridgedSecureStorage(MainWindowLink link, Scheduler &scheduler)
    // An empty store of its own: the key store is the main window's alone.
    : SecureStorage(
          std::make_shared<InMemoryKeyStore>(), [] { return QString(); }, scheduler),
      m_link(std::move(link))
{
}

QCoro::Task<AuthBlobRead> BridgedSecureStorage::readAuthBlob()
{
    return readOverBridge(m_link);
}

QCoro::Task<AuthBlobRead> BridgedSecureStorage::readOverBridge(MainWindowLink link)
{
    std::exception_ptr failure;
    try {
        const QCborValue reply =
            co_await link.call(window_channels::authBridge, auth_bridge_methods::getSession);
        co_return decodeSessionReply(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(kReadFailed + exceptionMessage(failure));
    co_return AuthBlobRead::unreadable();
}

QCoro::Task<> BridgedSecureStorage::saveAuthData(QString, QString, User)
{
    logLine(kSaveIgnored);
    return nothing();
}

QCoro::Task<bool> BridgedSecureStorage::updateUser(User)
{
    co_return false;
}

QCoro::Task<TokenPersistOutcome> BridgedSecureStorage::updateTokens(QString, bool, std::optional<User>,
                                                                    SessionCheck, QString)
{
    co_return TokenPersistOutcome::declinedNoSession;
}

QCoro::Task<> BridgedSecureStorage::clearAuthData()
{
    logLine(kClearIgnored);
    return nothing();
}

QCoro::Task<> BridgedSecureStorage::writeBlob(AuthBlob)
{
    // Like saveAuthData: only the main window writes the stored session.
    return nothing();
}

} // namespace quellory
