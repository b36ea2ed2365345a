#pragma once

#include "tools/stand-in-service/service_router.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <vector>

class QAbstractSocket;
class QTcpSocket;

namespace quellory {

class AccountStore;

// GET /realtime/events: a server-sent-events stream per signed-in connection. When a request changes an
// account's data, every other stream of that account gets
//   data: {"type": "sync_invalidate", "entities": [collections], "device": X-Device-Id of the writer}
// Streams opened with the writer's own "X-Device-Id" are skipped: that device knows already. A comment
// line keeps idle streams alive. QHttpServer of Qt 6.4 answers a request in one piece, so the stream
// takes over the request's socket and writes a chunked body to it itself.
class RealtimeEvents final : public QObject {
    Q_OBJECT
public:
    static constexpr auto defaultKeepAlive = std::chrono::seconds(20);

    explicit RealtimeEvents(AccountStore &accounts);
    ~RealtimeEvents() override;

    static bool isStreamRequest(const ServiceRequest &request);

    // Takes the socket for a stream, or answers why not (401 without a valid bearer token).
    std::optional<ServiceResponse> open(const ServiceRequest &request, QTcpSocket *socket);

    void publishInvalidation(const QString &userId, const QStringList &collections, const QString &deviceId);
    // Sends an event to every open stream of the account.
    void publish(const QString &userId, const nlohmann::ordered_json &event,
                 const QString &skipDeviceId = {});

    void setKeepAliveInterval(std::chrono::milliseconds interval) { m_keepAlive.setInterval(interval); }
    int streamCount() const;
    // Ends every stream; clients see the body end.
    void closeAll();

signals:
    void streamOpened();

private:
    struct Stream {
        QPointer<QAbstractSocket> socket; // the base class: a socket may report while its subclass is gone
        QString userId;
        QString deviceId;
    };
    void send(Stream &stream, const QByteArray &text);
    void sendKeepAlive();
    void dropClosed();

    AccountStore &m_accounts;
    std::vector<Stream> m_streams;
    QTimer m_keepAlive;
};

} // namespace quellory
