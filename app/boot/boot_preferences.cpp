/*
 * Reads, cleans and adapts stored preferences during start-up, awaiting the shared store. The
 * sweep and the install marker log whatever the store throws, while readPresetIndex and readFlag
 * let it reach their caller. The coroutines take the store pointer and keys by value, so these
 * stay alive while a coroutine is suspended. The adapter at the end shows the same store as one
 * that yields texts only.
 */
#include "app/boot/boot_preferences.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

const QStringList &retiredPreferencePrefixes()
{
    // Matching is by beginning even for entries that look like whole names: a new key
    // "gcal_event_cache_v12" would be swept too. Check live keys against this list before adding
    // to either.
    static const QStringList prefixes{
        QStringLiteral("editor_width_v1_"),         QStringLiteral("sidebar_item_"),
        QStringLiteral("sidebar_section_"),         QStringLiteral("sidebar_collapsed_nodes"),
        QStringLiteral("bottom_bar_enabled_order"), QStringLiteral("gcal_event_cache_v1"),
    };
    return prefixes;
}

bool isRetiredPreferenceKey(const QString &key)
{
    const QStringList &prefixes = retiredPreferencePrefixes();
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&key](const QString &prefix) { return key.startsWith(prefix); });
}

QCoro::Task<> sweepRetiredPreferences(std::shared_ptr<LocalPreferences> preferences)
{
    try {
        const QStringList keys = co_await preferences->keys();
        QStringList retired;
        for (const QString &key : keys) {
            if (isRetiredPreferenceKey(key))
                retired.append(key);
        }
        // Leaves early so that a start with nothing to remove writes no log line.
        if (retired.isEmpty())
            co_return;
        for (const QString &key : retired)
            co_await preferences->remove(key);
        // Reached only when each removal succeeded, so the count is exact.
        logLine(QString::fromLatin1("[Preferences] removed %1 retired key(s)").arg(retired.size()));
    } catch (...) {
        logLine(QString::fromLatin1("[Preferences] retired-key sweep failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

namespace {

QCoro::Task<> writeInstallMarker(std::shared_ptr<LocalPreferences> preferences)
{
    try {
        co_await preferences->set(QString::fromLatin1(InstallHistory::markerKey), QVariant(true));
    } catch (...) {
        logLine(QString::fromLatin1("[InstallHistory] could not mark the install: ") +
                exceptionMessage(std::current_exception()));
    }
}

} // namespace

QCoro::Task<> InstallHistory::markInstalled(std::shared_ptr<LocalPreferences> preferences)
{
    try {
        const std::optional<QVariant> marker = co_await preferences->get(QString::fromLatin1(markerKey));
        // Only a stored boolean true counts as marked; any other value, such as the text "true",
        // is overwritten.
        if (marker && marker->typeId() == QMetaType::Bool && marker->toBool())
            co_return;
    } catch (...) {
        logLine(QString::fromLatin1("[InstallHistory] could not mark the install: ") +
                exceptionMessage(std::current_exception()));
        // After a failed read nothing is written.
        co_return;
    }
    detach(writeInstallMarker(preferences), QString::fromLatin1("install marker"));
}

QCoro::Task<std::optional<qint64>> readPresetIndex(std::shared_ptr<LocalPreferences> preferences, QString key)
{
    const std::optional<QVariant> value = co_await preferences->get(key);
    std::optional<qint64> index;
    if (value) {
        bool ok = false;
        const qint64 number = value->toLongLong(&ok);
        // Texts and booleans could convert to a number as well, so their types are ruled out. The
        // comparison drops fractions: 3.0 gives 3, while 2.5 no longer equals its converted number
        // and gives none. Negative numbers pass here; pickHotkeyPreset turns them down.
        const bool whole = value->typeId() != QMetaType::QString && value->typeId() != QMetaType::Bool &&
                           value->toDouble() == static_cast<double>(number);
        if (ok && whole)
            index = number;
    }
    co_return index;
}

QCoro::Task<bool> readFlag(std::shared_ptr<LocalPreferences> preferences, QString key, bool fallback)
{
    const std::optional<QVariant> value = co_await preferences->get(key);
    // Nothing is converted: a stored 1 or "true" yields the fallback.
    const bool flag = value && value->typeId() == QMetaType::Bool ? value->toBool() : fallback;
    co_return flag;
}

namespace {

class LocalScopePreferences final : public ScopePreferences {
public:
    explicit LocalScopePreferences(std::shared_ptr<LocalPreferences> preferences)
        : m_preferences(std::move(preferences))
    {
    }

    QCoro::Task<std::optional<QString>> text(QString key) override
    {
        const std::optional<QVariant> value = co_await m_preferences->get(key);
        std::optional<QString> result;
        // A value of another type reads as absent instead of being turned into text.
        if (value && value->typeId() == QMetaType::QString)
            result = value->toString();
        co_return result;
    }
    QCoro::Task<> setText(QString key, QString value) override
    {
        return m_preferences->set(key, QVariant(value));
    }
    QCoro::Task<> remove(QString key) override { return m_preferences->remove(key); }

private:
    std::shared_ptr<LocalPreferences> m_preferences;
};

} // namespace

std::shared_ptr<ScopePreferences> scopePreferencesOver(std::shared_ptr<LocalPreferences> preferences)
{
    return std::make_shared<LocalScopePreferences>(std::move(preferences));
}

} // namespace quellory
