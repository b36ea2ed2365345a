/*
 * Connects the window to its data and to the application. The reload socket, the timer and a
 * finished completion all lead to fetch, which shows the new entry and arms the timer for the next
 * round. The callbacks in fetch, complete and activate hold a QPointer, because their answers may
 * come after the host is gone.
 */
#include "widget/widget_host.h"

#include "shared-native/native_log.h"
#include "shared-native/quellory_api_client.h"
#include "shared-native/user_socket.h"
#include "shared-native/widget_reload_socket.h"
#include "widget/today_window.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>

#include <utility>

namespace quellory {

namespace {

// Caps a single read of a line as well as the unread bytes a connection may pile up without a line
// break.
constexpr qint64 maxLineBytes = 4096;
constexpr int appAnswerMs = 2000;

} // namespace

WidgetHost::WidgetHost(TodayWindow &window, Options options, QObject *parent)
    : QObject(parent), m_window(window), m_options(std::move(options))
{
    // Empty options are replaced once, here, so socketPath() reports the path really used.
    if (m_options.socketPath.isEmpty())
        m_options.socketPath = widget_reload::socketPath();
    if (m_options.appSocketPath.isEmpty())
        m_options.appSocketPath = defaultAppSocketPath();
    if (m_options.appProgram.isEmpty())
        m_options.appProgram = QStringLiteral("quellory");
    // Single-shot because each timeline brings its own reload time, with which fetch arms the
    // timer again.
    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &WidgetHost::fetch);
    connect(&m_window, &TodayWindow::completeRequested, this, &WidgetHost::complete);
    connect(&m_window, &TodayWindow::activateRequested, this, &WidgetHost::activate);
}

// Defined here, where QLocalServer is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
WidgetHost::~WidgetHost() = default;

QString WidgetHost::defaultAppSocketPath()
{
    return user_socket::path(QStringLiteral("quellory.sock"));
}

bool WidgetHost::listen()
{
    m_server = std::make_unique<QLocalServer>();
    if (const auto error = user_socket::listen(*m_server, m_options.socketPath)) {
        NativeLog::write(
            QStringLiteral("[Widget] cannot listen on %1: %2").arg(m_options.socketPath, *error));
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &WidgetHost::acceptConnections);
    return true;
}

void WidgetHost::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
            // One signal may bring several lines or part of one. With "reload\nreload Quell" the
            // first line is handled and the remaining 12 bytes wait for their line break.
            while (socket && socket->canReadLine()) {
                const auto request = widget_reload::decode(socket->readLine(maxLineBytes));
                // An unknown request ends the connection, but reloads already queued from it still
                // run.
                if (!request) {
                    socket->abort();
                    return;
                }
                // After the socket's signal: a reload reads the session, which can turn the event
                // loop while this socket is still delivering its data.
                QMetaObject::invokeMethod(
                    this, [this, kind = *request] { reload(kind); }, Qt::QueuedConnection);
            }
            if (socket && socket->bytesAvailable() > maxLineBytes)
                socket->abort();
        });
    }
}

void WidgetHost::start()
{
    TodayProvider::getSnapshot(false, [this](TodayEntry entry) { show(entry); });
    fetch();
}

void WidgetHost::reload(const std::optional<QString> &kind)
{
    if (kind && *kind != QLatin1String(widget_reload::todayKind))
        return;
    fetch();
}

void WidgetHost::fetch()
{
    // Two overlapping fetches get, say, 1 and 2. The answer to 1 then finds the counter at 2 and
    // is dropped, whichever comes first.
    const quint64 generation = ++*m_generation;
    std::weak_ptr<quint64> current = m_generation;
    QPointer<WidgetHost> self(this);
    TodayProvider::getTimeline([self, current, generation](TodayTimeline timeline) {
        const auto latest = current.lock();
        if (!self || !latest || *latest != generation)
            return;
        self->m_nextReload = timeline.reloadAfter;
        // A time 5 seconds past gives -5000, which is raised to 0 and fetches on the next turn of
        // the event loop. Starting the timer again replaces any pending run.
        self->m_reloadTimer.start(
            std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(timeline.reloadAfter)));
        self->show(timeline.entry);
    });
}

void WidgetHost::show(const TodayEntry &entry)
{
    NativeLog::write(QStringLiteral("[Widget] showing %1: %2 of %3 tasks")
                         .arg(toString(entry.state))
                         .arg(entry.payload.tasks.size())
                         .arg(entry.payload.total));
    // The window is updated before the signal, so receivers of entryShown already see the new
    // layout.
    m_window.showEntry(entry);
    Q_EMIT entryShown();
}

void WidgetHost::complete(const QString &taskId)
{
    QPointer<WidgetHost> self(this);
    // Whatever the outcome, the list is fetched again; a failure leaves the task in it.
    QuelloryAPIClient::completeTask(taskId, [self](std::optional<APIError>) {
        if (self)
            self->reload(std::nullopt);
    });
}

// A reply line, a socket error and the timeout race to call finish; the first one decides and the
// others do nothing.
void WidgetHost::activate()
{
    auto *socket = new QLocalSocket(this);
    const auto program = m_options.appProgram;
    QPointer<WidgetHost> self(this);
    // Shared because each connection below holds its own copy of finish, and all copies must see
    // the same flag.
    auto done = std::make_shared<bool>(false);
    const auto finish = [self, socket, program, done](bool handed) {
        if (std::exchange(*done, true))
            return;
        socket->disconnect();
        // Deleted later because finish can be running inside one of this socket's own signals.
        socket->deleteLater();
        if (!handed && !QProcess::startDetached(program, {}))
            NativeLog::write(QStringLiteral("[Widget] cannot start %1").arg(program));
        if (self)
            Q_EMIT self->activationHandled(handed);
    };
    connect(socket, &QLocalSocket::connected, this, [socket] { socket->write("activate\n"); });
    connect(socket, &QLocalSocket::readyRead, this, [socket, finish] {
        if (socket->canReadLine())
            finish(true);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [socket, finish](QLocalSocket::LocalSocketError) {
        // Connected and then dropped still means an application runs.
        finish(socket->property("wrote").toBool());
    });
    // Tells a silent application from an absent one. A refused connection leaves this unset and
    // starts the program; bytes sent but unanswered for 2000 ms count as handed over, so no second
    // instance is started.
    connect(socket, &QLocalSocket::bytesWritten, this, [socket] { socket->setProperty("wrote", true); });
    QTimer::singleShot(appAnswerMs, socket, [socket, finish] { finish(socket->property("wrote").toBool()); });
    // Comes last because connecting can succeed or fail before this call returns, and the handlers
    // must be in place by then.
    socket->connectToServer(m_options.appSocketPath);
}

} // namespace quellory
