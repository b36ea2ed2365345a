#include "shared-native/user_socket.h"

#include <QDir>
#include <QLocalServer>
#include <QStandardPaths>

namespace quellory::user_socket {

QString path(const QString &name)
{
    QString directory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(directory).filePath(name);
}

std::optional<QString> listen(QLocalServer &server, const QString &path)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (server.listen(path))
        return std::nullopt;
    // Nobody answered on it, or the caller would not be listening: what is there is left over.
    QLocalServer::removeServer(path);
    if (server.listen(path))
        return std::nullopt;
    return server.errorString();
}

} // namespace quellory::user_socket
