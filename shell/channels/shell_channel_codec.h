#pragma once

#include "platform/channels/channel_error.h"

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

namespace quellory {

// Channel and method names the shell answers; the library calls them by the same texts.
namespace shell_channels {
inline constexpr auto badge = "app.getquellory/badge";
inline constexpr auto sharedState = "app.getquellory/shared_state";
inline constexpr auto widgets = "app.getquellory/widgets";
inline constexpr auto launchAtStartup = "launch_at_startup";
inline constexpr auto updateSettings = "app.getquellory/sparkle_settings";
} // namespace shell_channels

// Error codes of the shell's replies; the library branches on them.
namespace shell_error_codes {
inline constexpr auto invalidArgs = "INVALID_ARGS";
inline constexpr auto keychain = "KEYCHAIN";
inline constexpr auto unsupportedOs = "UNSUPPORTED_OS";
inline constexpr auto loginItemFailed = "SMAPPSERVICE_FAILED";
inline constexpr auto inProgress = "IN_PROGRESS";
inline constexpr auto canceled = "CANCELED";
inline constexpr auto failed = "FAILED";
} // namespace shell_error_codes

// An error reply of the shell: an upper-case code, a message and empty details.
MethodChannelError shellError(const char *code, const QString &message);

// The reply the library sees as a missing handler.
MethodChannelError notImplementedReply();

// The arguments as a map whose keys and values are all strings. Anything else (no arguments,
// not a map, a value that is a number or a null) counts as missing arguments.
std::optional<QCborMap> stringOnlyMap(const QCborValue &arguments);

// The string under `key` of a string-only map, or none when it is absent.
std::optional<QString> stringEntry(const QCborMap &map, const char *key);

// The value under `key` when the arguments are a map holding a boolean there.
std::optional<bool> boolArgument(const QCborValue &arguments, const char *key);

// The value under `key` when the arguments are a map holding an integer (64-bit) there.
std::optional<qint64> integerArgument(const QCborValue &arguments, const char *key);

} // namespace quellory
