/*
 * Moves title parsing texts to and from a preference store in coroutines that turn a failed read
 * into nothing stored and a failed write into a log line. The free functions work on the store
 * interface and also accept no store; the scoped store puts the user id into the key and works on
 * LocalPreferences. Arguments are taken by value so that they live in the coroutine frame, since
 * references could dangle after a suspension.
 */
#include "features/tasks/parsing/title_parsing_settings.h"

#include "platform/log/log.h"

namespace quellory {

QCoro::Task<std::optional<QString>>
readTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key, QString label)
{
    if (!store) {
        co_return std::nullopt;
    }
    try {
        co_return co_await store->read(key, label);
    } catch (...) {
        co_return std::nullopt; // the store logged it; the default applies
    }
}

QCoro::Task<> writeTitleParsingPreference(std::shared_ptr<TitleParsingPreferenceStore> store, QString key,
                                          QString value, QString label)
{
    if (!store) {
        co_return;
    }
    try {
        co_await store->write(key, value, label);
    } catch (...) {
        logLine(label + QStringLiteral(": write failed: ") + exceptionMessage(std::current_exception()));
    }
}

ScopedTitleParsingStore::ScopedTitleParsingStore(std::shared_ptr<LocalPreferences> preferences, QString userId)
    : m_preferences(std::move(preferences)), m_userId(std::move(userId))
{
}

// The prefix is optional on input: for user 7, both "title_parsing_times" and "times" give
// "title_parsing_u_7_times".
QString ScopedTitleParsingStore::scopedKey(const QString &key) const
{
    const QLatin1String prefix(kTitleParsingPrefix);
    const QString name = key.startsWith(prefix) ? key.mid(prefix.size()) : key;
    return prefix + QStringLiteral("u_") + m_userId + QLatin1Char('_') + name;
}

QCoro::Task<std::optional<QString>> ScopedTitleParsingStore::read(QString key, QString label)
{
    // The local copy keeps the preferences alive across the await. No member is touched after the
    // suspension, so this object may be gone by then.
    const auto preferences = m_preferences;
    try {
        const std::optional<QVariant> stored = co_await preferences->get(scopedKey(key));
        // A value of another type counts as nothing stored and is not converted to text.
        if (!stored || stored->typeId() != QMetaType::QString) {
            co_return std::nullopt;
        }
        co_return stored->toString();
    } catch (...) {
        logLine(label + QStringLiteral(": cache read failed: ") + exceptionMessage(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> ScopedTitleParsingStore::write(QString key, QString value, QString label)
{
    // Held locally for the same reason as in read(); the scoped key is built before the
    // suspension.
    const auto preferences = m_preferences;
    try {
        co_await preferences->set(scopedKey(key), value);
    } catch (...) {
        logLine(label + QStringLiteral(": cache write failed: ") + exceptionMessage(std::current_exception()));
    }
}

} // namespace quellory
