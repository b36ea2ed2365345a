#pragma once

// The colour theme: system, light or dark. It follows the account ("theme_mode" in the preferences
// document) and keeps a local mirror under the same key, read at start before the document arrives.
// A change applies at once; a refused save takes it back (unless something changed it since) and
// offers Retry.

#include "features/preferences/synced_preference.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace quellory {

enum class ThemeMode { light, dark, system };

inline constexpr auto kThemeModeKey = "theme_mode";

// The stored word: "light", "dark", anything else follows the system.
ThemeMode themeModeFromPreference(const QString &stored);
QString themeModePreference(ThemeMode mode);
// The document's value: absent or null the system mode, a string read as above, any other type none.
std::optional<ThemeMode> readServerThemeMode(const Json &document);

using ThemeModeNotifier = SyncedPreferenceNotifier<ThemeMode>;
extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

} // namespace quellory
