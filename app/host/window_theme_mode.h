#pragma once

#include "features/preferences/theme_mode_preference.h"

#include <QObject>

#include <optional>

namespace quellory {

class ProviderContainer;
class Theme;

// Whether the window draws dark: the system's own scheme (none when the platform does not say)
// counts only in system mode, and an unknown one is light.
bool themeModeIsDark(ThemeMode mode, std::optional<bool> systemDark);
// The platform's colour scheme, when this Qt can read it.
std::optional<bool> systemPrefersDark();

// The light or dark mode a window's theme follows: the user's choice (read at boot from
// "theme_mode", then from the account), the system's scheme in system mode, and the desktop's
// motion setting.
class WindowThemeMode : public QObject {
    Q_OBJECT

public:
    explicit WindowThemeMode(Theme &theme, QObject *parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    // The theme follows `mode` from now on.
    void set(ThemeMode mode);
    // The palette's and the settings' switch: applied at once, then mirrored and saved to the
    // account through `providers` (null or disposed: only applied).
    void store(ThemeMode mode, ProviderContainer *providers);
    void storeDark(bool dark, ProviderContainer *providers)
    {
        store(dark ? ThemeMode::dark : ThemeMode::light, providers);
    }

signals:
    void changed();

private:
    void apply();
    void followDesktopMotion();

    Theme &m_theme;
    ThemeMode m_mode = ThemeMode::system;
};

} // namespace quellory
