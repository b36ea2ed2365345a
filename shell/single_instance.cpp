/*
 * Implements both ends of a protocol of one request line and one answer line over a local socket.
 * A later start calls one of the hand-off methods, which connect, write the line and block until
 * an answer or a timeout. The running instance calls listen(), and acceptConnections() then
 * decodes each line and either emits a signal or runs the sync handler from the event loop. A
 * start should try its hand-off first and listen only when nobody answered. The static encoders
 * and decoders are pairs: change one and its partner must follow.
 */
#include "shell/single_instance.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "shared-native/user_socket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace quellory {

namespace {
constexpr auto activateWord = "activate";
constexpr auto syncNowWord = "sync-now";
constexpr auto shareWord = "share";
// The newline is part of the answer: the waiting side reads only once canReadLine() sees a
// complete line.
constexpr auto acknowledgement = "ok\n";
constexpr auto notSyncedWord = "not synced: ";
const QString kStillStarting = QStringLiteral("the application is still starting");
// Counted as sent, after percent-encoding: "é" is two bytes in UTF-8 and takes six here, as
// "%C3%A9".
constexpr qint64 maxRequestBytes = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    return user_socket::path(QStringLiteral("quellory.sock"));
}

QByteArray SingleInstance::encodeRequest(const std::optional<QUrl> &link)
{
    QByteArray line(activateWord);
    if (link)
        line += ' ' + link->toEncoded();
    return line + '\n';
}

// The two layers of optional mean different things: an empty outer one says the line is no
// activate request, an empty inner one says it is, but without a link. "activate" gives the
// second; "activated" gives the first, because a space must follow the word.
std::optional<std::optional<QUrl>> SingleInstance::decodeRequest(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (text == activateWord)
        return std::optional<QUrl>();
    if (!text.startsWith(QByteArray(activateWord) + ' '))
        return std::nullopt;
    const QUrl link = QUrl::fromEncoded(text.mid(qsizetype(qstrlen(activateWord)) + 1), QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return std::optional<QUrl>(link);
}

QByteArray SingleInstance::syncNowRequest()
{
    return QByteArray(syncNowWord) + '\n';
}

bool SingleInstance::isSyncNowRequest(const QByteArray &line)
{
    return line.trimmed() == syncNowWord;
}

QByteArray SingleInstance::syncNowAnswer(const QString &notSyncedReason)
{
    if (notSyncedReason.isEmpty())
        return acknowledgement;
    // One line, whatever the failure's text holds.
    QString reason = notSyncedReason;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QByteArray(notSyncedWord) + reason.toUtf8() + '\n';
}

// Undoes syncNowAnswer: "ok" becomes an empty text and "not synced: offline" becomes "offline". An
// answer of neither form is reported as a failure, not taken for a sync.
QString SingleInstance::decodeSyncNowAnswer(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (text == QByteArray(acknowledgement).trimmed())
        return {};
    if (text.startsWith(notSyncedWord))
        return QString::fromUtf8(text.mid(qsizetype(qstrlen(notSyncedWord))));
    return QStringLiteral("unexpected answer from the running instance");
}

void SingleInstance::setSyncNowHandler(std::function<QCoro::Task<QString>()> handler)
{
    m_syncNow = std::move(handler);
}

// Encoding the text keeps blanks and line breaks out of the line, which decodeShareRequest needs
// to split it: "Buy milk" for today is sent as "share today Buy%20milk".
QByteArray SingleInstance::shareRequest(const QString &text, bool toToday)
{
    return QByteArray(shareWord) + (toToday ? " today " : " note ") + QUrl::toPercentEncoding(text) + '\n';
}

std::optional<SingleInstance::ShareRequest> SingleInstance::decodeShareRequest(const QByteArray &line)
{
    // An empty text leaves only two parts once the line is trimmed, so it is refused here; a text
    // of encoded blanks gets through and is refused by the check after decoding.
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 3 || parts[0] != shareWord || (parts[1] != "today" && parts[1] != "note"))
        return std::nullopt;
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(parts[2]));
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return ShareRequest{text, parts[1] == "today"};
}

bool SingleInstance::handOffShare(const QString &text, bool toToday, int timeoutMs)
{
    return sendRequest(shareRequest(text, toToday), timeoutMs);
}

bool SingleInstance::handOff(const std::optional<QUrl> &link, int timeoutMs)
{
    return sendRequest(encodeRequest(link), timeoutMs);
}

std::optional<QString> SingleInstance::handOffSyncNow(int connectTimeoutMs, int answerTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return std::nullopt;
    socket.write(syncNowRequest());
    socket.waitForBytesWritten(connectTimeoutMs);
    QDeadlineTimer deadline(answerTimeoutMs);
    // One deadline covers the whole wait, so an answer that arrives in pieces cannot stretch it.
    // From here on the result is always a text, since no value is kept for "no instance answered
    // the connection".
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return QStringLiteral("no answer from the running instance");
    }
    return decodeSyncNowAnswer(socket.readLine(maxRequestBytes));
}

// Static and given its arguments by value, so the coroutine owns what it uses while suspended and
// does not depend on the SingleInstance. An exception from the sync is sent as the reason.
QCoro::Task<> SingleInstance::answerSyncNow(QPointer<QLocalSocket> socket, QCoro::Task<QString> sync)
{
    QString reason;
    try {
        reason = co_await std::move(sync);
    } catch (const std::exception &error) {
        reason = QString::fromUtf8(error.what());
    }
    // The asking process may have given up during the sync; its socket then deletes itself on
    // disconnect and the QPointer reads null.
    if (!socket)
        co_return;
    socket->write(syncNowAnswer(reason));
    socket->flush();
}

bool SingleInstance::sendRequest(const QByteArray &line, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line);
    // Connected means an instance runs: even when it is too busy to confirm, starting a second
    // one would be worse.
    if (!socket.waitForBytesWritten(timeoutMs))
        logLine(QStringLiteral("[Shell] the running instance did not take the request"));
    // The limit applies to each wait: with the default of 2000 ms that is 10 s. The wait also ends
    // when the other side closes the connection.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs * 5)) {
            logLine(QStringLiteral("[Shell] the running instance did not confirm the request"));
            break;
        }
    }
    return true;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    // Nobody answered the hand-off, so a socket there is left over from a crash.
    if (const auto error = user_socket::listen(*m_server, m_socketPath)) {
        logLine(QStringLiteral("[Shell] single-instance socket failed: ") + *error);
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
            if (!socket)
                return;
            // Part of a line may arrive first; the rest triggers readyRead again. More than 65536
            // bytes without a line end drops the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxRequestBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(maxRequestBytes);
            if (const auto share = decodeShareRequest(line)) {
                // Confirmed before the signal, because directly connected slots run inside the
                // emit while the other process is blocked waiting.
                socket->write(acknowledgement);
                socket->flush();
                Q_EMIT shareRequested(share->text, share->toToday);
                return;
            }
            if (isSyncNowRequest(line)) {
                if (!m_syncNow) {
                    socket->write(syncNowAnswer(kStillStarting));
                    socket->flush();
                    return;
                }
                // No "ok" is sent up front: the single answer line follows when the sync ends,
                // which is why handOffSyncNow has a separate, longer timeout for it.
                detach(answerSyncNow(socket, m_syncNow()), QStringLiteral("SingleInstance"));
                return;
            }
            const auto request = decodeRequest(line);
            if (!request) {
                socket->abort();
                return;
            }
            socket->write(acknowledgement);
            socket->flush();
            // A start without a link arrives as an empty QUrl, so receivers have to test for that.
            Q_EMIT activationRequested(request->value_or(QUrl()));
        });
    }
}

} // namespace quellory
