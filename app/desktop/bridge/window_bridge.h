#pragma once

// Handlers of named window channels ("quellory.exit_bridge" and the other bridges between windows),
// with one current handle per channel for the whole process, so that a late uninstall of an old
// handle never removes a newer handler.
#include "platform/channels/window_bus.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace quellory {

// A window channel: its name and whether it is one-way (one handler, in one window).
struct WindowChannel {
    QString name;
    bool oneWay = true;
};

// Answers one method call on a window channel. Throws ChannelError for its own failures, which
// the caller receives.
using WindowMethodHandler = std::function<QCoro::Task<QCborValue>(QString method, QCborValue arguments)>;

// The window's side of the multi-window facility: where channel handlers are registered.
// Both operations throw when the facility refuses.
class WindowChannelHost {
public:
    virtual ~WindowChannelHost() = default;
    virtual void setChannelHandler(const WindowChannel &channel, WindowMethodHandler handler) = 0;
    virtual void removeChannelHandler(const WindowChannel &channel) = 0;
};

// Registers handlers on a window's bus endpoint. Calls arrive as {"method", "arguments"} payloads.
// Throws std::runtime_error once the endpoint is gone.
class WindowBusChannelHost final : public WindowChannelHost {
public:
    explicit WindowBusChannelHost(WindowBusEndpoint &endpoint) : m_endpoint(&endpoint) {}

    void setChannelHandler(const WindowChannel &channel, WindowMethodHandler handler) override;
    void removeChannelHandler(const WindowChannel &channel) override;

private:
    WindowBusEndpoint &endpoint() const;
    QPointer<WindowBusEndpoint> m_endpoint;
};

// What WindowBridge::install hands back; uninstall takes it again. Copyable.
struct BridgeHandle {
    WindowChannel channel;
    std::uint64_t id = 0;
    std::shared_ptr<WindowChannelHost> host;
};

class WindowBridge {
public:
    // Records the handle as the channel's current one (replacing any earlier one), then registers
    // the handler. A refused registration is logged as "[<channel>] handler not installed: <error>";
    // the handle is answered either way.
    static BridgeHandle install(std::shared_ptr<WindowChannelHost> host, WindowChannel channel,
                                WindowMethodHandler handler);
    static BridgeHandle install(WindowBusEndpoint &endpoint, WindowChannel channel,
                                WindowMethodHandler handler);

    // Only while `handle` is still the channel's current one: forgets it and removes the channel's
    // handler. A refused removal is logged as "[<channel>] handler not uninstalled: <error>".
    static void uninstall(const BridgeHandle &handle);

    // Whether `handle` is the channel's current one.
    static bool isCurrent(const BridgeHandle &handle);
};

// The payload of a method call on a window channel: {"method": name, "arguments": arguments},
// without "arguments" when they are undefined.
QCborValue windowMethodPayload(const QString &method, const QCborValue &arguments = {});
QString windowMethodName(const QCborValue &payload);
QCborValue windowMethodArguments(const QCborValue &payload);

// Calls `method` on `channel` in window `windowId` and waits for its answer. Fails with the
// handler's ChannelError, or WindowBusError ("noSuchWindow", "noListener", "windowClosed") when
// nobody answers, also when `endpoint` is already gone.
QCoro::Task<QCborValue> callWindowMethod(QPointer<WindowBusEndpoint> endpoint, QString windowId,
                                         QString channel, QString method, QCborValue arguments = {});

} // namespace quellory
