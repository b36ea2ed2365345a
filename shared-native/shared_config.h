#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quellory {

// The group's small key-value suite: a private JSON object file in the shared container, read and
// written without the session lock (each write replaces the file atomically).
class SharedDefaults {
public:
    static constexpr auto fileName = "shared-defaults.json";

    // The suite's keys; none when there is no container or the file cannot be read or decoded
    // (a missing file is an empty suite).
    static std::optional<QJsonObject> read();
    // False when there is no container or the write fails.
    static bool write(const QJsonObject &values);
    // Removes `key` when present; false when the suite cannot be used.
    static bool removeKey(const QString &key);
};

// The service base URL that the application last mirrored, so the widget program calls the same
// service.
class SharedConfig {
public:
    static constexpr auto serverUrlKey = "server_url";
    static constexpr auto defaultServerUrl = "https://api.quellory.app";

    // The stored text (an empty one unchanged); the default when none is stored or the suite is
    // unavailable.
    static QString serverUrl();
    // A URL other than the current one clears the shared tokens and files first; then stores it.
    // Logs "[SharedConfig] Failed to access App Group UserDefaults" and changes nothing when the
    // suite is unavailable.
    static void setServerUrl(const QString &url);
};

} // namespace quellory
