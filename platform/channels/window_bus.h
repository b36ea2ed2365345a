#pragma once

#include "platform/channels/channel_error.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace quellory {

// The window channels the windows of one process talk over.
namespace window_channels {
inline const QString authBridge = QStringLiteral("quellory.auth_bridge");
inline const QString syncBridge = QStringLiteral("quellory.sync_bridge");
inline const QString exitBridge = QStringLiteral("quellory.exit_bridge");
} // namespace window_channels

// A message as its receiver sees it: decoded from the bytes encoded when it was sent.
struct WindowMessage {
    QString channel;
    QString senderId;
    QCborValue payload;
};

class WindowBusEndpoint;

namespace window_bus_detail {
struct BusState;
struct ReplySlot;
} // namespace window_bus_detail

// Connects the windows of one process. Each window creates its own WindowBusEndpoint; messages are
// encoded to CBOR bytes when sent and decoded when delivered, queued on the receiving endpoint's
// thread, so windows share no memory and a send never runs a receiver's code. The bus may be
// destroyed before its endpoints.
class WindowBus {
public:
    WindowBus();
    ~WindowBus();
    WindowBus(const WindowBus &) = delete;
    WindowBus &operator=(const WindowBus &) = delete;

    // The windows that have an endpoint, sorted.
    QStringList windowIds() const;

private:
    friend class WindowBusEndpoint;
    std::shared_ptr<window_bus_detail::BusState> m_state;
};

// One window's end of the bus. Lives on the window's thread; handlers run there.
class WindowBusEndpoint : public QObject {
    Q_OBJECT
public:
    // Receives one-way messages and answers requests on a channel. The result is ignored for
    // one-way messages; for requests it is the reply, and a thrown ChannelError reaches the
    // requester with its code, message and details.
    using Handler = std::function<QCoro::Task<QCborValue>(WindowMessage message)>;
    using SyncHandler = std::function<QCborValue(const WindowMessage &message)>;

    // Throws std::invalid_argument when `windowId` is empty or already has an endpoint.
    WindowBusEndpoint(WindowBus &bus, QString windowId, QObject *parent = nullptr);
    // Stops receiving. Requests this endpoint still had to answer fail with "windowClosed" for
    // their requesters, and so do its own requests that are still waiting.
    ~WindowBusEndpoint() override;

    const QString &windowId() const { return m_windowId; }

    void setHandler(const QString &channel, Handler handler);
    void setSyncHandler(const QString &channel, SyncHandler handler);
    void removeHandler(const QString &channel);

    // One-way message to one window (which may be this one). Returns false when that window has no
    // endpoint. A window without a handler for the channel drops the message.
    bool send(const QString &windowId, const QString &channel, const QCborValue &payload);
    // One-way message to every other window. Returns how many windows it was queued to.
    int broadcast(const QString &channel, const QCborValue &payload);
    // Asks one window and waits for its reply. Fails with WindowBusError "noSuchWindow",
    // "noListener", "windowClosed" or the handler's own error.
    QCoro::Task<QCborValue> request(const QString &windowId, const QString &channel,
                                    const QCborValue &payload);

private:
    friend struct window_bus_detail::BusState;
    void deliver(const QString &channel, const QString &senderId, const QByteArray &payload,
                 std::uint64_t requestId);
    void completeRequest(std::uint64_t requestId, bool failed, const QByteArray &outcome);

    std::shared_ptr<window_bus_detail::BusState> m_bus;
    QString m_windowId;
    std::map<QString, Handler> m_handlers;
    // Replies this endpoint is waiting for, by request id.
    std::map<std::uint64_t, std::shared_ptr<window_bus_detail::ReplySlot>> m_waiting;
};

} // namespace quellory
