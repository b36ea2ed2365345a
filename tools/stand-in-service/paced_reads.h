#pragma once

// Slow reads of what clients send, for tests that watch an upload's progress. While a rate is set,
// each new connection goes through a relay that takes the client's bytes at most at that rate and
// hands them to the HTTP server over a connection of its own; the answers go back as they come.
// The client's sending then waits on the service as it would on a slow link. The service also
// announces a small segment size, so the client's kernel holds only some tens of kilobytes
// ahead of the reads (with loopback's 64 KB segments it would take megabytes at once).

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

namespace quellory {

// The rate new connections of one service are read at; 0: as fast as the bytes come.
class ReadPace {
public:
    void setBytesPerSecond(qint64 rate) { m_bytesPerSecond = rate > 0 ? rate : 0; }
    qint64 bytesPerSecond() const { return m_bytesPerSecond; }

private:
    qint64 m_bytesPerSecond = 0;
};

// One paced connection: the client's socket, read a share of the rate every tick, and the socket
// to the HTTP server. Either side closing closes the other once what it sent has been passed on.
class PacedRelay final : public QObject {
public:
    PacedRelay(QTcpSocket *client, quint16 serverPort, std::shared_ptr<const ReadPace> pace, QObject *parent);

    static constexpr int kTickMs = 20;
    static constexpr int kKernelReceiveBytes = 64 * 1024;

private:
    void passOnToServer();
    void passOnToClient();
    void closeBoth();

    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_server;
    std::shared_ptr<const ReadPace> m_pace;
    QTimer m_tick;
};

// Listens for the service. Unpaced connections go straight to the HTTP server; paced ones reach
// it through a relay and relayEnd(), which the HTTP server also serves.
class PacedTcpServer final : public QTcpServer {
public:
    PacedTcpServer(std::shared_ptr<const ReadPace> pace, QObject *parent);

    // Listens on `address`:`port` and, for the relays, on a free port of the same address.
    bool listenWithRelay(const QHostAddress &address, quint16 port);
    QTcpServer *relayEnd() { return m_relayEnd; }
    // Closes the connections open now, relayed or not; a client opens new ones for its next
    // requests, which are then read at the pace set meanwhile.
    void closeConnections();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    std::shared_ptr<const ReadPace> m_pace;
    QTcpServer *m_relayEnd; // a child: the HTTP server may adopt it
    std::vector<QPointer<PacedRelay>> m_relays;
};

} // namespace quellory
