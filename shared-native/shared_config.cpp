/*
 * Reads and changes a small JSON settings file in the shared container, and keeps the service base
 * URL in it. Changes read the whole object, alter one key and write the whole object back through
 * SharedSessionStore::write. Changing the URL also ends the shared session through
 * SharedAuthManager, which itself reads the URL from here to judge whether a session still
 * applies.
 */
#include "shared-native/shared_config.h"

#include "shared-native/native_log.h"
#include "shared-native/shared_auth_manager.h"
#include "shared-native/shared_session_store.h"

#include <QFile>
#include <QJsonDocument>

namespace quellory {

namespace {

std::optional<QString> defaultsPath()
{
    const auto *store = SharedSessionStore::shared();
    if (!store)
        return std::nullopt;
    return store->filePath(SharedDefaults::fileName);
}

// Takes the already read values so that setServerUrl can compare against the same read it checked.
// A value that is not text counts as not stored.
QString serverUrlIn(const std::optional<QJsonObject> &values)
{
    if (values) {
        const auto value = values->value(QLatin1String(SharedConfig::serverUrlKey));
        if (value.isString())
            return value.toString();
    }
    return QString::fromLatin1(SharedConfig::defaultServerUrl);
}

} // namespace

std::optional<QJsonObject> SharedDefaults::read()
{
    const auto path = defaultsPath();
    if (!path)
        return std::nullopt;
    QFile file(*path);
    // A missing file gives an empty object rather than none, otherwise the first key could never
    // be stored.
    if (!file.exists())
        return QJsonObject{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

bool SharedDefaults::write(const QJsonObject &values)
{
    const auto path = defaultsPath();
    if (!path)
        return false;
    try {
        SharedSessionStore::write(*path, QJsonDocument(values).toJson(QJsonDocument::Compact));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool SharedDefaults::removeKey(const QString &key)
{
    auto values = read();
    if (!values)
        return false;
    // An absent key is already the wanted result, so the file is not rewritten.
    if (!values->contains(key))
        return true;
    values->remove(key);
    return write(*values);
}

QString SharedConfig::serverUrl()
{
    return serverUrlIn(SharedDefaults::read());
}

void SharedConfig::setServerUrl(const QString &url)
{
    const auto values = SharedDefaults::read();
    if (!values) {
        NativeLog::write(QStringLiteral("[SharedConfig] Failed to access App Group UserDefaults"));
        return;
    }
    // Clearing comes before storing, so the new URL is not written while tokens of the old server
    // are still waiting to be removed. The comparison uses the effective URL: storing the default
    // where nothing was stored clears nothing.
    if (url != serverUrlIn(values))
        SharedAuthManager::clearTokens();
    // Read again: clearing may have changed other keys of the suite.
    auto updated = SharedDefaults::read().value_or(*values);
    updated.insert(QLatin1String(serverUrlKey), url);
    SharedDefaults::write(updated);
}

} // namespace quellory
