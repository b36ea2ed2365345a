/*
 * Answers calls from secondary windows on the main window's endpoint and sends connectivity
 * changes the other way. A message is unpacked into method and arguments, handleCall dispatches it
 * to the callbacks, and the reply or ChannelError travels back in the returned task. The installed
 * handler shares ownership of the bridge, so a call in progress can outlast uninstall. Broadcasts
 * read the window list afresh and go out one window at a time.
 */
#include "core/sync/bridge/sync_bridge.h"

#include "platform/log/log.h"

#include <QCborArray>
#include <QCborMap>

#include <exception>

namespace quellory {

namespace {

const QString kMethodKey = QStringLiteral("method");
const QString kArgumentsKey = QStringLiteral("arguments");
const QString kNotDelivered = QStringLiteral("[SyncBridge] connectivity not delivered: ");
const QString kNoWindows = QStringLiteral("[SyncBridge] no windows to tell: ");

ChannelError bridgeError(const char *code, const QString &what)
{
    return ChannelError(QString::fromLatin1(code), QStringLiteral("sync bridge: ") + what);
}

// Carries the error inside the task, so it appears when the task is awaited instead of being
// thrown by handleCall, which is not a coroutine. The co_return after the throw is what makes this
// function one.
QCoro::Task<QCborValue> failWith(ChannelError error)
{
    throw error;
    co_return QCborValue();
}

QCoro::Task<QCborValue> answerNow(QCborValue value)
{
    co_return value;
}

QCoro::Task<QCborValue> answer(std::shared_ptr<const SyncBridge> bridge, WindowMessage message)
{
    const QString method = message.payload.toMap().value(kMethodKey).toString();
    QCborValue reply = co_await bridge->handleCall(method, syncBridgeArguments(message.payload));
    co_return reply;
}

} // namespace

QCborValue syncBridgePayload(const QString &method, const QCborValue &arguments)
{
    QCborMap map;
    map.insert(kMethodKey, method);
    if (!arguments.isUndefined())
        map.insert(kArgumentsKey, arguments);
    return map;
}

QCborValue syncBridgeArguments(const QCborValue &payload)
{
    // A payload that is not a map, or lacks the key, yields undefined and no error.
    return payload.toMap().value(kArgumentsKey);
}

SecondaryWindowList secondaryWindowsOf(const WindowBus &bus, QString mainWindowId)
{
    // The bus is asked at each call, so windows opened or closed later are reflected. With ids
    // main, a and b, the result is a and b.
    return [&bus, mainWindowId] {
        QStringList windows = bus.windowIds();
        windows.removeAll(mainWindowId);
        return windows;
    };
}

SyncBridge::SyncBridge(SyncBridgeCallbacks callbacks, SecondaryWindowList secondaryWindows)
    : m_callbacks(std::move(callbacks)), m_secondaryWindows(std::move(secondaryWindows))
{
}

std::shared_ptr<SyncBridge> SyncBridge::install(WindowBusEndpoint &endpoint, SyncBridgeCallbacks callbacks,
                                                SecondaryWindowList secondaryWindows)
{
    auto bridge = std::make_shared<SyncBridge>(std::move(callbacks), std::move(secondaryWindows));
    bridge->m_endpoint = &endpoint;
    const std::shared_ptr<const SyncBridge> handler = bridge;
    endpoint.setHandler(window_channels::syncBridge,
                        [handler](WindowMessage message) { return answer(handler, std::move(message)); });
    return bridge;
}

// Clearing the endpoint turns isInstalled false and makes a second call do nothing.
void SyncBridge::uninstall()
{
    if (m_endpoint)
        m_endpoint->removeHandler(window_channels::syncBridge);
    m_endpoint = nullptr;
}

QCoro::Task<QCborValue> SyncBridge::handleCall(QString method, QCborValue arguments) const
{
    if (method == sync_bridge_calls::getConnectivity) {
        // Any status but online answers false, and so does a missing callback.
        const bool online =
            m_callbacks.connectivity && m_callbacks.connectivity() == ConnectivityStatus::online;
        return answerNow(QCborValue(online));
    }
    if (method == sync_bridge_calls::outboxChanged)
        return outboxChanged(m_callbacks.outboxChanged);
    if (method == sync_bridge_calls::windowFocus) {
        // Values are read first and checked afterwards: {"id": "w2"} leaves focused undefined, so
        // the call fails and the callback does not run.
        const QCborMap map = arguments.toMap();
        const QCborValue id = map.value(QStringLiteral("id"));
        const QCborValue focused = map.value(QStringLiteral("focused"));
        if (!arguments.isMap() || !id.isString() || !focused.isBool())
            return failWith(bridgeError(channel_error_codes::error,
                                        method + QStringLiteral(" needs \"id\" and \"focused\"")));
        if (m_callbacks.focusChanged)
            m_callbacks.focusChanged(id.toString(), focused.toBool());
        return answerNow(QCborValue(nullptr));
    }
    return failWith(bridgeError(channel_error_codes::notImplemented, method));
}

// Static, with the callback passed by value, so the frame owns all it needs during the reload. The
// reply waits for the callback, and an exception from it reaches the caller.
QCoro::Task<QCborValue> SyncBridge::outboxChanged(std::function<QCoro::Task<>()> callback)
{
    if (callback)
        co_await callback();
    co_return QCborValue(nullptr);
}

QCoro::Task<> SyncBridge::broadcastConnectivity(ConnectivityStatus status) const
{
    QStringList windows;
    try {
        windows = m_secondaryWindows ? m_secondaryWindows() : QStringList();
    } catch (...) {
        logLine(kNoWindows + exceptionMessage(std::current_exception()));
        return tellWindows(nullptr, {}, false);
    }
    return tellWindows(m_endpoint, std::move(windows), status == ConnectivityStatus::online);
}

QCoro::Task<> SyncBridge::tellWindows(QPointer<WindowBusEndpoint> endpoint, QStringList windows, bool online)
{
    // The flag travels as a one-element array, such as [true], because the secondary window reads
    // element 0 of the arguments.
    const QCborValue payload = syncBridgePayload(sync_bridge_calls::connectivity, QCborArray{online});
    for (const QString &window : windows) {
        std::exception_ptr failure;
        try {
            // Checked for each window because the endpoint can be destroyed while an earlier
            // request is awaited.
            if (!endpoint)
                throw WindowBusError(QString::fromLatin1(channel_error_codes::windowClosed),
                                     QString::fromLatin1("the main window's endpoint is gone"));
            co_await endpoint->request(window, window_channels::syncBridge, payload);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logLine(kNotDelivered + exceptionMessage(failure));
    }
}

} // namespace quellory
