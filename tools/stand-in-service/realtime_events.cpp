/*
 * Holds HTTP responses open and writes server-sent events to them, chunk by chunk, on the
 * request's own socket. open() checks the user, writes the head and adds the stream to m_streams;
 * publish() and the keep-alive timer then walk that list and write through send(). dropClosed()
 * sweeps out dead sockets before those walks and after a disconnect. The timer runs from the first
 * stream until a tick finds the list empty or closeAll() stops it.
 */
#include "tools/stand-in-service/realtime_events.h"

#include "tools/stand-in-service/account_store.h"

#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace quellory {

namespace {

const QByteArray streamHead = "HTTP/1.1 200 OK\r\n"
                              "Content-Type: text/event-stream\r\n"
                              "Cache-Control: no-cache\r\n"
                              "Transfer-Encoding: chunked\r\n"
                              "\r\n";

// Frames text as one HTTP chunk, its byte count in hex first: the 13 bytes of ": connected\n\n" go
// out as "d\r\n", the text, "\r\n". The text must not be empty, as a chunk of size 0 ends the
// body.
QByteArray chunk(const QByteArray &text)
{
    return QByteArray::number(text.size(), 16) + "\r\n" + text + "\r\n";
}

} // namespace

RealtimeEvents::RealtimeEvents(AccountStore &accounts) : m_accounts(accounts)
{
    m_keepAlive.setInterval(defaultKeepAlive);
    connect(&m_keepAlive, &QTimer::timeout, this, &RealtimeEvents::sendKeepAlive);
}

RealtimeEvents::~RealtimeEvents()
{
    closeAll();
}

bool RealtimeEvents::isStreamRequest(const ServiceRequest &request)
{
    return request.method == QLatin1String("GET") && request.path == QLatin1String("/realtime/events");
}

// An empty optional means the socket now belongs to a stream; on a 401 nothing was written to it,
// so the caller can still answer.
std::optional<ServiceResponse> RealtimeEvents::open(const ServiceRequest &request, QTcpSocket *socket)
{
    const auto userId = m_accounts.userOf(request);
    if (!userId)
        return ServiceResponse::error(401, QStringLiteral("sign-in required"));
    socket->write(streamHead);
    Stream stream{socket, *userId, QString::fromUtf8(request.header("X-Device-Id").trimmed())};
    send(stream, ": connected\n\n"); // lets the client see the stream open before the first event
    // Queued: a socket also reports the disconnect from its destructor.
    connect(socket, &QAbstractSocket::disconnected, this, &RealtimeEvents::dropClosed, Qt::QueuedConnection);
    m_streams.push_back(std::move(stream));
    if (!m_keepAlive.isActive())
        m_keepAlive.start();
    // Comes after the stream is listed, so a directly connected slot can publish to it at once.
    emit streamOpened();
    return std::nullopt;
}

void RealtimeEvents::send(Stream &stream, const QByteArray &text)
{
    if (stream.socket)
        stream.socket->write(chunk(text));
}

void RealtimeEvents::publish(const QString &userId, const nlohmann::ordered_json &event,
                             const QString &skipDeviceId)
{
    dropClosed();
    // dump() without an indent gives one line and escapes line breaks inside strings, so the event
    // fits a single data line; the blank line ends it.
    const QByteArray text = "data: " + QByteArray::fromStdString(event.dump()) + "\n\n";
    for (Stream &stream : m_streams) {
        // An empty id skips nobody, not even streams opened without a device id.
        const bool sameDevice = !skipDeviceId.isEmpty() && stream.deviceId == skipDeviceId;
        if (stream.userId == userId && !sameDevice)
            send(stream, text);
    }
}

void RealtimeEvents::publishInvalidation(const QString &userId, const QStringList &collections,
                                         const QString &deviceId)
{
    nlohmann::ordered_json entities = nlohmann::ordered_json::array();
    for (const QString &collection : collections)
        entities.push_back(collection.toStdString());
    publish(userId,
            {{"type", "sync_invalidate"},
             {"entities", std::move(entities)},
             {"device", deviceId.isEmpty() ? nlohmann::ordered_json()
                                           : nlohmann::ordered_json(deviceId.toStdString())}},
            deviceId);
}

void RealtimeEvents::sendKeepAlive()
{
    dropClosed();
    for (Stream &stream : m_streams)
        send(stream, ": keep-alive\n\n");
    if (m_streams.empty())
        m_keepAlive.stop();
}

void RealtimeEvents::dropClosed()
{
    std::erase_if(m_streams, [](const Stream &stream) {
        return !stream.socket || stream.socket->state() != QAbstractSocket::ConnectedState;
    });
}

// Tests the state again instead of taking the list's size, since closed streams stay listed until
// the next dropClosed().
int RealtimeEvents::streamCount() const
{
    return int(std::count_if(m_streams.begin(), m_streams.end(), [](const Stream &stream) {
        return stream.socket && stream.socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void RealtimeEvents::closeAll()
{
    // Taken out first: a disconnect may report back at once and must not edit the list being walked.
    const std::vector<Stream> streams = std::exchange(m_streams, {});
    m_keepAlive.stop();
    for (const Stream &stream : streams) {
        if (!stream.socket)
            continue;
        // The zero-size chunk ends the body; disconnectFromHost() sends what is still buffered
        // before it closes.
        stream.socket->write("0\r\n\r\n");
        stream.socket->disconnectFromHost();
    }
}

} // namespace quellory
