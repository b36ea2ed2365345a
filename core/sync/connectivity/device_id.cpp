/*
 * Keeps one identifier per installation in the preferences, reusing a stored value only if it is
 * text that passes the format check.
 */
#include "core/sync/connectivity/device_id.h"

#include <QRegularExpression>
#include <QUuid>

namespace quellory {

bool isValidDeviceId(const QString &value)
{
    // The anchors bind the whole text; "$" would also let a trailing newline through.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9._-]{1,64}\\z"));
    return pattern.match(value).hasMatch();
}

QCoro::Task<QString> loadOrCreateDeviceId(std::shared_ptr<LocalPreferences> preferences)
{
    const QString key = QString::fromLatin1(deviceIdPreferenceKey);
    const auto stored = co_await preferences->get(key);
    if (stored && stored->typeId() == QMetaType::QString) {
        QString value = stored->toString();
        if (isValidDeviceId(value))
            co_return value;
    }
    // Without braces the UUID is 36 hex digits and hyphens, so it passes isValidDeviceId() on the
    // next load.
    QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await preferences->set(key, created);
    co_return created;
}

} // namespace quellory
