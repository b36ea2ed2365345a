/*
 * Keeps two small markers in the local preferences, one for the install and one for the last
 * active user, and sweeps out keys that are no longer used. The coroutines log failures derived
 * from std::exception instead of passing them on.
 */
#include "core/session/user_markers.h"

#include "platform/log/log.h"

#include <array>

namespace quellory {

namespace {

// Matched as prefixes, so a new preference key must not begin with one of these or the sweep will
// delete it.
constexpr std::array retiredPrefixes{"editor_width_v1_",          "sidebar_item_", "sidebar_section_",
                                     "sidebar_collapsed_nodes",   "bottom_bar_enabled_order",
                                     "gcal_event_cache_v1"};

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<> InstallHistory::markInstall(std::shared_ptr<LocalPreferences> preferences)
{
    const auto key = QString::fromLatin1(markerKey);
    try {
        const auto marker = co_await preferences->get(key);
        // Written only when absent, so a later call leaves the stored marker as it is.
        if (!marker)
            co_await preferences->set(key, true);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[InstallHistory] could not mark the install: ") + errorText(error));
    }
}

QCoro::Task<> CacheBootScope::mirrorScope(std::shared_ptr<LocalPreferences> preferences, std::optional<QString> userId)
{
    const auto key = QString::fromLatin1(lastActiveUserKey);
    try {
        // Having no user removes the key, so no earlier user's id is left behind.
        if (userId)
            co_await preferences->set(key, *userId);
        else
            co_await preferences->remove(key);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[cacheBootScope] could not record the active user: ") + errorText(error));
    }
}

bool isRetiredPreferenceKey(const QString &key)
{
    for (const char *prefix : retiredPrefixes) {
        // "sidebar_item_7" matches and is retired, while "sidebar_width" matches no entry and
        // stays.
        if (key.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QCoro::Task<> sweepRetiredPreferences(std::shared_ptr<LocalPreferences> preferences)
{
    try {
        // The keys are collected first, so the loop walks its own list while remove() changes the
        // store.
        const auto keys = co_await preferences->keys();
        int removed = 0;
        for (const auto &key : keys) {
            if (!isRetiredPreferenceKey(key))
                continue;
            co_await preferences->remove(key);
            ++removed;
        }
        if (removed > 0)
            logLine(QStringLiteral("[Preferences] removed %1 retired key(s)").arg(removed));
    } catch (const std::exception &error) {
        // A failure ends the sweep at that key. Keys already removed stay removed, and a later
        // sweep finds the rest again by prefix.
        logLine(QStringLiteral("[Preferences] retired-key sweep failed: ") + errorText(error));
    }
}

} // namespace quellory
