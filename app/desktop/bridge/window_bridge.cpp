/*
 * Connects named window channels to method handlers over the window bus. Installing a handler
 * records a fresh id for its channel in a process-wide table, and uninstalling acts only while
 * that id is still the channel's latest, so a late uninstall cannot remove its successor's
 * handler. Calls travel as a CBOR map holding a method name and optional arguments, which the
 * sending side builds and dispatchCall unpacks. Failures to attach or detach are logged, while
 * failures of a call reach whoever awaits its task.
 */
#include "app/desktop/bridge/window_bridge.h"

#include "platform/log/log.h"

#include <QCborMap>

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace quellory {

namespace {

const QString kMethodKey = QStringLiteral("method");
const QString kArgumentsKey = QStringLiteral("arguments");

// The process-wide table of current handles, by channel name.
struct HandleRegistry {
    // Guards both the table and nextId; each method takes it for its whole body.
    std::mutex mutex;
    std::map<QString, std::uint64_t> current;
    // Ids grow across all channels and start at 1, so 0 is never the first one issued.
    std::uint64_t nextId = 1;

    std::uint64_t record(const QString &channel)
    {
        std::lock_guard lock(mutex);
        const std::uint64_t id = nextId++;
        // Replaces an earlier install's id. If two installs on one channel get 1 and 2, handle 1
        // is stale from here on and its uninstall does nothing.
        current[channel] = id;
        return id;
    }

    bool isCurrent(const QString &channel, std::uint64_t id)
    {
        std::lock_guard lock(mutex);
        const auto it = current.find(channel);
        return it != current.end() && it->second == id;
    }

    // Forgets the channel's handle when it is still `id`; says whether it did.
    bool forget(const QString &channel, std::uint64_t id)
    {
        // Comparing and erasing under one lock keeps another install from recording its id in
        // between and having it erased.
        std::lock_guard lock(mutex);
        const auto it = current.find(channel);
        if (it == current.end() || it->second != id)
            return false;
        current.erase(it);
        return true;
    }
};

HandleRegistry &registry()
{
    static HandleRegistry instance;
    return instance;
}

void logBridgeFailure(const QString &channel, const char *what, const std::exception_ptr &error)
{
    logLine(QStringLiteral("[%1] %2: %3").arg(channel, QString::fromLatin1(what), exceptionMessage(error)));
}

// Handler and message are taken by value so that they live in the coroutine's frame until the
// handler's task ends, even if the channel's handler is removed meanwhile.
QCoro::Task<QCborValue> dispatchCall(WindowMethodHandler handler, WindowMessage message)
{
    const QString method = windowMethodName(message.payload);
    const QCborValue arguments = windowMethodArguments(message.payload);
    QCborValue answer = co_await handler(method, arguments);
    co_return answer;
}

QCoro::Task<QCborValue> failNow(WindowBusError error)
{
    throw error;
    // Never reached, but co_return makes this function a coroutine: the error is stored in the
    // task and thrown at co_await, not at the call.
    co_return QCborValue();
}

} // namespace

WindowBusEndpoint &WindowBusChannelHost::endpoint() const
{
    if (!m_endpoint)
        throw std::runtime_error("the window's bus endpoint is gone");
    return *m_endpoint;
}

void WindowBusChannelHost::setChannelHandler(const WindowChannel &channel, WindowMethodHandler handler)
{
    // Refused here, when the channel is set up, instead of failing at the first message;
    // WindowBridge::install catches and logs it.
    if (!handler)
        throw std::invalid_argument("a window channel needs a handler");
    endpoint().setHandler(channel.name, [handler = std::move(handler)](WindowMessage message) {
        return dispatchCall(handler, std::move(message));
    });
}

void WindowBusChannelHost::removeChannelHandler(const WindowChannel &channel)
{
    endpoint().removeHandler(channel.name);
}

// The id is recorded before the handler is attached, and a failure to attach is only logged. The
// returned handle is therefore current even when no handler was set, and older handles for the
// channel are stale either way.
BridgeHandle WindowBridge::install(std::shared_ptr<WindowChannelHost> host, WindowChannel channel,
                                   WindowMethodHandler handler)
{
    BridgeHandle handle{channel, registry().record(channel.name), std::move(host)};
    try {
        if (!handle.host)
            throw std::invalid_argument("no window channel host");
        handle.host->setChannelHandler(channel, std::move(handler));
    } catch (...) {
        logBridgeFailure(channel.name, "handler not installed", std::current_exception());
    }
    return handle;
}

BridgeHandle WindowBridge::install(WindowBusEndpoint &endpoint, WindowChannel channel,
                                   WindowMethodHandler handler)
{
    return install(std::make_shared<WindowBusChannelHost>(endpoint), std::move(channel), std::move(handler));
}

// The handle is forgotten before the handler is removed, so a second call with it does nothing,
// even when the removal failed and was logged.
void WindowBridge::uninstall(const BridgeHandle &handle)
{
    if (!registry().forget(handle.channel.name, handle.id))
        return; // a newer install owns the channel now
    try {
        if (!handle.host)
            throw std::invalid_argument("no window channel host");
        handle.host->removeChannelHandler(handle.channel);
    } catch (...) {
        logBridgeFailure(handle.channel.name, "handler not uninstalled", std::current_exception());
    }
}

// Answers from the table alone; it does not tell whether the handler was attached.
bool WindowBridge::isCurrent(const BridgeHandle &handle)
{
    return registry().isCurrent(handle.channel.name, handle.id);
}

QCborValue windowMethodPayload(const QString &method, const QCborValue &arguments)
{
    QCborMap map;
    map.insert(kMethodKey, method);
    // Undefined means "no arguments" and the key is left out, so windowMethodArguments reads
    // undefined back. A null argument is kept and arrives as null.
    if (!arguments.isUndefined())
        map.insert(kArgumentsKey, arguments);
    return map;
}

QString windowMethodName(const QCborValue &payload)
{
    // QCborValue's conversions do not throw: a payload that is not a map, or a name that is not a
    // string, gives an empty name.
    return payload.toMap().value(kMethodKey).toString();
}

QCborValue windowMethodArguments(const QCborValue &payload)
{
    return payload.toMap().value(kArgumentsKey);
}

QCoro::Task<QCborValue> callWindowMethod(QPointer<WindowBusEndpoint> endpoint, QString windowId,
                                         QString channel, QString method, QCborValue arguments)
{
    // The QPointer is null once the endpoint has been destroyed. The caller then gets the
    // window-closed error through the task, the same way as a failure while awaiting.
    if (!endpoint) {
        return failNow(WindowBusError(QString::fromLatin1(channel_error_codes::windowClosed),
                                      QStringLiteral("window closed")));
    }
    return endpoint->request(windowId, channel, windowMethodPayload(method, arguments));
}

} // namespace quellory
