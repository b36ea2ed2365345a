/*
 * Translates the colour theme between its enum, its stored word and its entry in the preferences
 * document, and hands these translations to the generic synced preference, which does the loading,
 * mirroring, saving and rollback.
 */
#include "features/preferences/theme_mode_preference.h"

#include "features/preferences/public/preference_scope.h"

namespace quellory {

namespace {

// Must stay above the provider, whose initializer copies it: objects at namespace scope in one
// file are initialized in the order they are defined.
const QString kKey = QString::fromLatin1(kThemeModeKey);

} // namespace

ThemeMode themeModeFromPreference(const QString &stored)
{
    if (stored == QLatin1String("light"))
        return ThemeMode::light;
    if (stored == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

QString themeModePreference(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<ThemeMode> readServerThemeMode(const Json &document)
{
    // A missing key yields a value, not none, so a document without it replaces a mirrored "dark"
    // with the system mode.
    if (!document.is_object() || !document.contains(kThemeModeKey) || document[kThemeModeKey].is_null())
        return ThemeMode::system;
    if (!document[kThemeModeKey].is_string())
        return std::nullopt;
    return themeModeFromPreference(QString::fromStdString(document[kThemeModeKey].get<std::string>()));
}

const NotifierProvider<ThemeModeNotifier> themeModeProvider = syncedPreferenceProvider<ThemeMode>({
    QStringLiteral("themeModeProvider"),
    kKey,
    readServerThemeMode,
    [](Ref &ref) { return themeModeFromPreference(readStringPreference(ref, kKey).value_or(QString())); },
    [](Ref ref, ThemeMode mode) { return writeStringPreference(std::move(ref), kKey, themeModePreference(mode)); },
    [](const ThemeMode &mode) { return Json{{kThemeModeKey, themeModePreference(mode).toStdString()}}; },
});

} // namespace quellory
