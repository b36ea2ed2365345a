/*
 * Runs scripted HTTP servers inside the test process and gives tests a client over the real
 * transport. Bytes arriving on a connection collect in a buffer kept per socket until a full
 * request is there; it is then parsed, recorded and passed to the test's handler, which writes its
 * answer to that same socket. The work hangs on Qt signals, so a request is served only while the
 * test lets the event loop run.
 */
#pragma once

#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quellory::testing {

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A tiny HTTP/1.1 server on 127.0.0.1 whose answers the test scripts. Requests with a
// Content-Length body only; each answer closes the connection unless the handler keeps it.
class LocalServer {
public:
    using Handler = std::function<void(const ReceivedRequest &, QTcpSocket &)>;

    explicit LocalServer(Handler handler) : m_handler(std::move(handler))
    {
        // Port 0 lets the system pick a free port, so several servers can run side by side; url()
        // reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    const std::vector<ReceivedRequest> &requests() const { return m_requests; }

    static void respond(QTcpSocket &socket, int status, const QByteArray &body,
                        const QByteArray &contentType = "application/json",
                        const QByteArray &extraHeaders = {})
    {
        // extraHeaders is pasted in just before the Connection line, so each header in it must end
        // with its own CRLF.
        socket.write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
                     "Connection: close\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    static QByteArray chunk(const QByteArray &data)
    {
        // The size is written in hex: nine bytes of data give "9", CRLF, the data, CRLF. Empty
        // data would give the zero chunk that ends a body.
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }

private:
    void read(QTcpSocket &socket)
    {
        QByteArray &buffer = m_buffers[&socket];
        buffer += socket.readAll();
        const auto headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        ReceivedRequest request;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes
        // off.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With headerEnd at 20 and a length of 5, 29 bytes are needed; until then the buffer stays
        // and the next read parses it afresh.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Emptied before the handler runs, so a further request on a kept connection starts from
        // nothing.
        buffer.clear();
        m_requests.push_back(request);
        m_handler(request, socket);
    }

    QTcpServer m_server;
    Handler m_handler;
    std::vector<ReceivedRequest> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};

// A client over the real network transport, for tests against a LocalServer.
class NetworkClientFixture : public ::testing::Test {
protected:
    // Replies are released with deleteLater.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before client, whose initializer copies this pointer.
    std::shared_ptr<NetworkTransport> transport = std::make_shared<NetworkTransport>();
    HttpClient client{transport};
};

} // namespace quellory::testing
