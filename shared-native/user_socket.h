#pragma once

#include <QString>

#include <optional>

class QLocalServer;

namespace quellory::user_socket {

// "$XDG_RUNTIME_DIR/<name>" (the runtime location Qt reports when that is unset).
QString path(const QString &name);
// Listens at `path` for this user only; a socket left behind by a program that crashed is replaced.
// The server's error text when it cannot listen.
std::optional<QString> listen(QLocalServer &server, const QString &path);

} // namespace quellory::user_socket
