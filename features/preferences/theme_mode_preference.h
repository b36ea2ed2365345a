#pragma once

// The colour theme: system, light or dark. It follows the account ("theme_mode" in the preferences
// document) and keeps a local mirror under the same key, read at start before the document arrives.
// A change applies at once; a refused save takes it back (unless something changed it since) and
// offers Retry.

#include "features/preferences/change_rollback.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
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

class ThemeModeNotifier final : public Notifier<ThemeMode> {
public:
    ThemeMode build(Ref &ref) override;
    // Never raises; a refused save rolls back and shows the save-failure toast with Retry.
    QCoro::Task<> set(ThemeMode mode);

private:
    bool m_building = false;
    std::optional<ThemeMode> m_fromDocument;
    PreferenceChanges m_changes;
};

extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

} // namespace quellory
