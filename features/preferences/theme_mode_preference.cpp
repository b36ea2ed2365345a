#include "features/preferences/theme_mode_preference.h"

#include "features/preferences/preference_scope.h"
#include "features/preferences/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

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
    if (!document.is_object() || !document.contains(kThemeModeKey) || document[kThemeModeKey].is_null())
        return ThemeMode::system;
    if (!document[kThemeModeKey].is_string())
        return std::nullopt;
    return themeModeFromPreference(QString::fromStdString(document[kThemeModeKey].get<std::string>()));
}

ThemeMode ThemeModeNotifier::build(Ref &ref)
{
    m_building = true;
    m_fromDocument.reset();
    followServerDocument(ref, [this](Ref ref, const Json &document) {
        const auto mode = readServerThemeMode(document);
        if (!mode)
            return;
        detach(writeStringPreference(ref, kKey, themeModePreference(*mode)), QStringLiteral("ThemeMode.mirror"));
        if (m_building)
            m_fromDocument = mode;
        else if (*mode != state())
            setState(*mode);
    });
    m_building = false;
    if (m_fromDocument)
        return *m_fromDocument;
    return themeModeFromPreference(readStringPreference(ref, kKey).value_or(QString()));
}

QCoro::Task<> ThemeModeNotifier::set(ThemeMode mode)
{
    Ref own = ref();
    const auto alive = own.aliveToken();
    const ThemeMode previous = state();
    const std::uint64_t change = m_changes.begin({kKey});
    setState(mode);
    co_await writeStringPreference(own, kKey, themeModePreference(mode));
    Json patch = Json::object();
    patch[kThemeModeKey] = themeModePreference(mode).toStdString();
    const bool saved = co_await PreferencesSync::saveServerPreferences(own, std::move(patch));
    if (saved || !alive.isAlive())
        co_return;
    if (m_changes.takesBack(change, kKey, state(), mode)) {
        setState(previous);
        co_await writeStringPreference(own, kKey, themeModePreference(previous));
        if (!alive.isAlive())
            co_return;
    }
    const auto notifierAlive = aliveToken();
    showSaveFailedToast(own.container().notifier(toastControllerProvider), [this, notifierAlive, mode] {
        if (notifierAlive.isAlive())
            detach(set(mode), QStringLiteral("ThemeMode.retry"));
    });
}

const NotifierProvider<ThemeModeNotifier> themeModeProvider(QStringLiteral("themeModeProvider"), KeepAlive::yes);

} // namespace quellory
