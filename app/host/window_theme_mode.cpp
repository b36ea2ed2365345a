/*
 * Works out whether a theme draws dark and writes the answer into it. Construction, set(), store()
 * and a change of the system's scheme all end in apply(), which recomputes the flag from the
 * stored mode and the platform's scheme. The motion settings reach the same theme separately,
 * through followDesktopMotion().
 */
#include "app/host/window_theme_mode.h"

#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"
#include "ui/theme/desktop_motion.h"
#include "ui/theme/theme.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QStyleHints>
#include <QtConcurrent/QtConcurrentRun>

namespace quellory {

bool themeModeIsDark(ThemeMode mode, std::optional<bool> systemDark)
{
    switch (mode) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        break;
    }
    return systemDark.value_or(false);
}

std::optional<bool> systemPrefersDark()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        switch (application->styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return true;
        case Qt::ColorScheme::Light:
            return false;
        // An unknown scheme is reported as none rather than as light, which leaves the choice to
        // themeModeIsDark().
        default:
            break;
        }
    }
#endif
    return std::nullopt;
}

WindowThemeMode::WindowThemeMode(Theme &theme, QObject *parent) : QObject(parent), m_theme(theme)
{
    followDesktopMotion();
    apply();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A scheme change only runs apply(): `changed` is not emitted, since the chosen mode stays the
    // same.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application->styleHints(), &QStyleHints::colorSchemeChanged, this, [this] { apply(); });
#endif
}

void WindowThemeMode::set(ThemeMode mode)
{
    // apply() reads m_mode, so it is stored first; `changed` comes last, so listeners find the
    // theme already switched.
    m_mode = mode;
    apply();
    emit changed();
}

void WindowThemeMode::store(ThemeMode mode, ProviderContainer *providers)
{
    set(mode);
    if (!providers || providers->isDisposed())
        return;
    detach(providers->notifier(themeModeProvider).set(mode), QStringLiteral("WindowContext.storeThemeMode"));
}

void WindowThemeMode::apply()
{
    m_theme.setDark(themeModeIsDark(m_mode, systemPrefersDark()));
}

// The desktop's motion setting is asked of gsettings (or the settings portal) off the GUI thread, so a
// window never waits on a desktop service to start; the override applies at once.
void WindowThemeMode::followDesktopMotion()
{
    // Returning here means no later desktop reading can overwrite the forced settings.
    if (const auto forced = forcedAccessibilitySettings()) {
        m_theme.setAccessibilitySettings(*forced);
        return;
    }
    auto *asked = new QFutureWatcher<AccessibilitySettings>(this);
    connect(asked, &QFutureWatcherBase::finished, this, [this, asked] {
        m_theme.setAccessibilitySettings(asked->result());
        asked->deleteLater();
    });
    // The future is set after the connection is made, so even one that finishes at once is
    // noticed.
    asked->setFuture(QtConcurrent::run(readDesktopAccessibilitySettings));
}

} // namespace quellory
