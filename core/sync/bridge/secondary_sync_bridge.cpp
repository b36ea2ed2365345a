/*
 * Sends a secondary window's messages to the main window over the window bus and handles the
 * connectivity relays that come back. Notifications run in a detached coroutine that logs
 * failures, while the connectivity question passes them to its caller. The link is copied into
 * those coroutines, so a send does not depend on the bridge object that started it.
 */
#include "core/sync/bridge/secondary_sync_bridge.h"

#include "core/sync/bridge/sync_bridge.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QCborArray>
#include <QCborMap>

#include <exception>

namespace quellory {

namespace {

const QString kTag = QStringLiteral("SyncBridge");
const QString kLogPrefix = QStringLiteral("[SyncBridge] ");
const QString kNotDelivered = QStringLiteral(" not delivered: ");

QCoro::Task<QCborValue> callMain(MainWindowLink link, QString method, QCborValue arguments)
{
    const QPointer<WindowBusEndpoint> own = link.endpoint;
    // Fails before anything is sent; tellMain logs this like any other delivery error, and ask
    // passes it on.
    if (!own)
        throw WindowBusError(QString::fromLatin1(channel_error_codes::windowClosed),
                             QString::fromLatin1("this window has no bus endpoint"));
    const QCborValue payload = syncBridgePayload(method, arguments);
    QCborValue reply = co_await own->request(link.mainWindowId, window_channels::syncBridge, payload);
    co_return reply;
}

// Calls the main window and logs "[SyncBridge] <method> not delivered: <error>" on failure.
QCoro::Task<> tellMain(MainWindowLink link, QString method, QCborValue arguments)
{
    std::exception_ptr failure;
    // Every exception type is caught because the coroutine runs detached and has no caller to take
    // the error.
    try {
        co_await callMain(link, method, arguments);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(kLogPrefix + method + kNotDelivered + exceptionMessage(failure));
}

QCoro::Task<std::optional<bool>> ask(MainWindowLink link)
{
    const QCborValue reply = co_await callMain(link, sync_bridge_calls::getConnectivity, QCborValue());
    // A reply of null or a string becomes no answer rather than false.
    co_return reply.isBool() ? std::optional<bool>(reply.toBool()) : std::nullopt;
}

QCborValue followRelay(const std::shared_ptr<BridgedConnectivitySource> &relays, const WindowMessage &message)
{
    const QString method = message.payload.toMap().value(QStringLiteral("method")).toString();
    if (method != sync_bridge_calls::connectivity)
        throw ChannelError(QString::fromLatin1(channel_error_codes::notImplemented),
                           QStringLiteral("sync bridge: ") + method);
    // A missing or non-array argument gives an undefined value here, which the bool check rejects:
    // [true] passes, while [] and a bare true fail.
    const QCborValue online = syncBridgeArguments(message.payload).toArray().at(0);
    if (!online.isBool())
        throw ChannelError(QString::fromLatin1(channel_error_codes::error),
                           QStringLiteral("sync bridge: ") + method + QStringLiteral(" needs a bool"));
    // Without a source the relay is still acknowledged with null, so the main window does not log
    // a failed delivery.
    if (relays)
        relays->setOnline(online.toBool());
    return QCborValue(nullptr);
}

} // namespace

SecondarySyncBridge::SecondarySyncBridge(MainWindowLink link,
                                         std::shared_ptr<BridgedConnectivitySource> relays)
    : m_link(std::move(link))
{
    if (m_link.endpoint)
        m_link.endpoint->setSyncHandler(window_channels::syncBridge, [relays](const WindowMessage &message) {
            return followRelay(relays, message);
        });
}

SecondarySyncBridge::~SecondarySyncBridge()
{
    if (m_link.endpoint)
        m_link.endpoint->removeHandler(window_channels::syncBridge);
}

void SecondarySyncBridge::notifyOutboxChanged() const
{
    detach(tellMain(m_link, sync_bridge_calls::outboxChanged, QCborValue()), kTag);
}

void SecondarySyncBridge::notifyFocus(bool focused) const
{
    // With no endpoint the id stays null, but it is not sent, as callMain then fails first.
    const QString id = m_link.endpoint ? m_link.endpoint->windowId() : QString();
    QCborMap arguments;
    arguments.insert(QStringLiteral("id"), id);
    arguments.insert(QStringLiteral("focused"), focused);
    detach(tellMain(m_link, sync_bridge_calls::windowFocus, arguments), kTag);
}

std::function<void()> SecondarySyncBridge::outboxChangedNotifier() const
{
    // Copies the link instead of capturing this, so the notifier can be called after the bridge is
    // gone.
    return [link = m_link] { detach(tellMain(link, sync_bridge_calls::outboxChanged, QCborValue()), kTag); };
}

QCoro::Task<std::optional<bool>> SecondarySyncBridge::askConnectivity() const
{
    return ask(m_link);
}

} // namespace quellory
