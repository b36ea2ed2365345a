#pragma once

// What the app trusts an address from outside for, and how it writes one to the log.

#include <QString>
#include <QUrl>

#include <optional>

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

// The schemes the system hands to the desktop's opener: "http", "https", "mailto" and "tel", in any
// letter case.
bool isOpenableLinkScheme(const QString &scheme);

// The text trimmed and parsed, whatever its scheme; none when it is empty, does not parse or has no
// scheme.
std::optional<QUrl> parsedLinkUrl(const QString &text);

// The text trimmed and parsed, when it parses and its scheme is openable; otherwise none. Never fails.
std::optional<QUrl> parseLinkUrl(const QString &text);

} // namespace quellory
