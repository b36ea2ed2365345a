#include "tools/stand-in-service/paced_reads.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

namespace quellory {

namespace {

// The segment size the listening socket announces: the client's kernel sizes its send buffer by
// it (some ten segments, twice over).
constexpr int kAnnouncedSegmentBytes = 1400;

qint64 shareOfATick(qint64 bytesPerSecond)
{
    return std::max<qint64>(1, bytesPerSecond * PacedRelay::kTickMs / 1000);
}

} // namespace

PacedRelay::PacedRelay(QTcpSocket *client, quint16 serverPort, std::shared_ptr<const ReadPace> pace,
                       QObject *parent)
    : QObject(parent), m_client(client), m_server(new QTcpSocket(this)), m_pace(std::move(pace))
{
    client->setParent(this);
    // Unread bytes beyond one share stay in the kernel, which holds the client back: in a small
    // buffer, as a slow server's, so that the kernel cannot take most of an upload at once.
    client->setReadBufferSize(shareOfATick(m_pace->bytesPerSecond()));
    client->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kKernelReceiveBytes);
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &PacedRelay::passOnToServer);
    connect(m_server, &QTcpSocket::connected, &m_tick, qOverload<>(&QTimer::start));
    connect(m_server, &QIODevice::readyRead, this, &PacedRelay::passOnToClient);
    // The server's close (or its refusal) ends the relay once its last bytes are passed on.
    const auto serverGone = [this] {
        passOnToClient();
        closeBoth();
    };
    connect(m_server, &QAbstractSocket::disconnected, this, serverGone);
    connect(m_server, &QAbstractSocket::errorOccurred, this, serverGone);
    connect(client, &QAbstractSocket::disconnected, this, &PacedRelay::closeBoth);
    m_server->connectToHost(QHostAddress(QHostAddress::LocalHost), serverPort);
}

void PacedRelay::passOnToServer()
{
    if (!m_client || !m_server)
        return;
    const qint64 rate = m_pace->bytesPerSecond();
    // Unset meanwhile: what is left goes at once.
    const qint64 share = rate > 0 ? shareOfATick(rate) : m_client->bytesAvailable();
    m_client->setReadBufferSize(rate > 0 ? share : 0);
    const QByteArray bytes = m_client->read(share);
    if (!bytes.isEmpty())
        m_server->write(bytes);
}

void PacedRelay::passOnToClient()
{
    if (m_client && m_server)
        m_client->write(m_server->readAll());
}

void PacedRelay::closeBoth()
{
    m_tick.stop();
    if (m_server)
        m_server->disconnectFromHost();
    if (m_client)
        m_client->disconnectFromHost();
    // A client still taking the last answer closes once it has it all; its disconnected comes here.
    if (!m_client || m_client->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}

PacedTcpServer::PacedTcpServer(std::shared_ptr<const ReadPace> pace, QObject *parent)
    : QTcpServer(parent), m_pace(std::move(pace)), m_relayEnd(new QTcpServer(this))
{
}

bool PacedTcpServer::listenWithRelay(const QHostAddress &address, quint16 port)
{
    if (!listen(address, port) || !m_relayEnd->listen(address, 0))
        return false;
    // Taken over by the connections accepted from now on.
    const int segment = kAnnouncedSegmentBytes;
    ::setsockopt(int(socketDescriptor()), IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    return true;
}

void PacedTcpServer::closeConnections()
{
    for (const QPointer<PacedRelay> &relay : m_relays)
        if (relay)
            relay->deleteLater();
    m_relays.clear();
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->disconnectFromHost();
}

void PacedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    if (m_pace->bytesPerSecond() > 0) {
        std::erase_if(m_relays, [](const QPointer<PacedRelay> &relay) { return relay.isNull(); });
        m_relays.emplace_back(new PacedRelay(socket, m_relayEnd->serverPort(), m_pace, this));
    } else
        addPendingConnection(socket);
}

} // namespace quellory
