#pragma once

// The preference chores of the main boot: the install marker, the sweep of retired keys, the
// choice of a stored hotkey preset, and the cache scope's view of the preferences store.

#include "core/session/local_preferences.h"
#include "core/store/cache_boot_scope.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// Keys that earlier versions wrote and nothing reads any more; a key is retired when it begins
// with one of these (a key equal to a prefix included).
const QStringList &retiredPreferencePrefixes();
bool isRetiredPreferenceKey(const QString &key);

// Removes every retired key, one after the other. Never fails: a failure is logged and the keys
// removed before it stay removed.
QCoro::Task<> sweepRetiredPreferences(std::shared_ptr<LocalPreferences> preferences);

class InstallHistory {
public:
    static constexpr auto markerKey = "install_marker_v1";

    // Starts recording that the application has run on this machine, unless it is recorded
    // already; the write is not awaited and its failure is only logged. Never fails.
    static QCoro::Task<> markInstalled(std::shared_ptr<LocalPreferences> preferences);
};

// The preset at `index` when that is a valid position, else the first. `presets` must not be empty.
template <typename T> const T &pickHotkeyPreset(std::optional<qint64> index, const std::vector<T> &presets)
{
    if (index && *index >= 0 && *index < static_cast<qint64>(presets.size()))
        return presets[static_cast<std::size_t>(*index)];
    return presets.front();
}

// An integer preference as an index; none when absent or not a whole number.
QCoro::Task<std::optional<qint64>> readPresetIndex(std::shared_ptr<LocalPreferences> preferences,
                                                   QString key);
// A boolean preference with a default for an absent or non-boolean value.
QCoro::Task<bool> readFlag(std::shared_ptr<LocalPreferences> preferences, QString key, bool fallback);

// The cache scope's texts over the preferences store.
std::shared_ptr<ScopePreferences> scopePreferencesOver(std::shared_ptr<LocalPreferences> preferences);

} // namespace quellory
