#include "core/session/bridge/sync_bridge_client.h"

#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {
const QString kAskFailed = QStringLiteral("[SyncBridge] get_connectivity failed, assuming online: ");
} // namespace

QCoro::Task<bool> SyncBridgeClient::isOnline() const
{
    return ask(m_link);
}

QCoro::Task<bool> SyncBridgeClient::ask(MainWindowLink link)
{
    std::exception_ptr failure;
    try {
        const QCborValue reply =
            co_await link.call(window_channels::syncBridge, sync_bridge_methods::getConnectivity);
        co_return !(reply.isBool() && !reply.toBool());
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(kAskFailed + exceptionMessage(failure));
    co_return true;
}

} // namespace quellory
