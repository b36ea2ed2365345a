#pragma once

// What the app trusts an address from outside for, and how it writes one to the log.

#include <QString>
#include <QUrl>

namespace quellory {

// "localhost", or an address in 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString &host);

// An address a page may be opened at: https, or plain http to this machine (a local service).
bool isSecureOrLoopback(const QUrl &url);

// Whether both addresses have the same origin: scheme and host (any case) and port (the scheme's
// own when none is written). Invalid or host-less addresses have no origin and match nothing.
bool isSameOrigin(const QUrl &a, const QUrl &b);

// A link as the log keeps it: scheme, host and path; user info, query and fragment (where sign-in
// codes and tokens travel) are left out.
QString linkForLog(const QUrl &link);

} // namespace quellory
