/*
 * Answers a secondary window's connectivity question by awaiting the injected call and turning its
 * optional yes or no into the one-element list that ConnectivityService reads.
 */
#include "core/sync/connectivity/bridged_connectivity_probe.h"

#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

// Takes the callable by value, so the coroutine frame holds its own copy while suspended, even if
// the probe is destroyed meanwhile.
QCoro::Task<bool> askMainWindow(BridgedConnectivityProbe::Ask ask)
{
    try {
        const std::optional<bool> answer = co_await ask();
        co_return answer.value_or(true);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SyncBridge] get_connectivity failed, assuming online: ") +
                QString::fromUtf8(error.what()));
    }
    co_return true;
}

} // namespace

BridgedConnectivityProbe::BridgedConnectivityProbe(std::shared_ptr<BridgedConnectivitySource> relays, Ask ask)
    : m_relays(std::move(relays)), m_ask(std::move(ask))
{
}

QCoro::Task<ConnectivityResults> BridgedConnectivityProbe::check()
{
    const bool online = co_await askMainWindow(m_ask);
    co_return online ? ConnectivityResults{ConnectivityResult::wifi}
                     : ConnectivityResults{ConnectivityResult::none};
}

} // namespace quellory
