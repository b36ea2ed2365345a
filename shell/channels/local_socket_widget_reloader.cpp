// The widget program's reload socket, and the list of reloaders the shell tells.
#include "shell/channels/desktop_backends.h"

#include "shared-native/widget_reload_socket.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTimer>

namespace quellory {

namespace {

constexpr int giveUpMs = 2000;

} // namespace

LocalSocketWidgetReloader::LocalSocketWidgetReloader(QString socketPath)
    : m_socketPath(socketPath.isEmpty() ? widget_reload::socketPath() : std::move(socketPath))
{
}

void LocalSocketWidgetReloader::reload(const std::optional<QString> &kind)
{
    // Owned by the application object, so a socket still connecting at exit goes with it.
    auto *socket = new QLocalSocket(QCoreApplication::instance());
    const auto line = widget_reload::encode(kind);
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, line] {
        socket->write(line);
        socket->disconnectFromServer();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [socket](QLocalSocket::LocalSocketError) {
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    });
    QTimer::singleShot(giveUpMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->connectToServer(m_socketPath);
}

WidgetReloaders::WidgetReloaders(std::vector<std::shared_ptr<WidgetReloader>> reloaders)
    : m_reloaders(std::move(reloaders))
{
}

void WidgetReloaders::reload(const std::optional<QString> &kind)
{
    for (const auto &reloader : m_reloaders)
        reloader->reload(kind);
}

} // namespace quellory
