/*
 * Decides whether animations are off by asking, in order, an environment variable, gsettings and
 * the settings portal. outputOf runs one program and blocks until it ends or times out;
 * accessibilitySettingsFrom only interprets text, so it works without a desktop.
 * accessibleNavigation is not read here and keeps its default of false.
 */
#include "ui/theme/desktop_motion.h"

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

namespace quellory {

namespace {

// Applies to each program: if both time out, the two waits and the 100 ms after each kill add up
// to about 3.2 seconds.
constexpr int kAskLimitMs = 1500;

std::optional<QString> outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    // A program that cannot be started fails this wait too, so a missing gsettings is treated like
    // a timeout.
    if (!process.waitForFinished(kAskLimitMs)) {
        process.kill();
        // Collects the killed process now, since destroying a QProcess that is still running warns
        // and waits.
        process.waitForFinished(100);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

AccessibilitySettings accessibilitySettingsFrom(const std::optional<QString> &override,
                                                const std::optional<QString> &enableAnimations)
{
    AccessibilitySettings settings;
    const QString forced = override.value_or(QString()).trimmed();
    if (forced == QLatin1String("1") || forced == QLatin1String("0")) {
        settings.disableAnimations = forced == QLatin1String("1");
        return settings;
    }
    if (enableAnimations) {
        // gsettings prints a bare boolean; the portal wraps it in variants.
        QString value = *enableAnimations;
        // Stripping brackets, commas and spaces reduces "(<<false>>,)" to "false", so one
        // comparison serves both sources.
        value.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        value.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
        settings.disableAnimations = value == QLatin1String("false");
    }
    return settings;
}

std::optional<AccessibilitySettings> forcedAccessibilitySettings()
{
    const QString forced = qEnvironmentVariable(kReducedMotionVariable).trimmed();
    if (forced == QLatin1String("1") || forced == QLatin1String("0"))
        return accessibilitySettingsFrom(forced, std::nullopt);
    return std::nullopt;
}

AccessibilitySettings readDesktopAccessibilitySettings()
{
    // A forced value returns before any program is started.
    if (const auto forced = forcedAccessibilitySettings())
        return *forced;

    auto answer = outputOf(QStringLiteral("gsettings"),
                           {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                            QStringLiteral("enable-animations")});
    // Only a failed run leads here. If gsettings succeeds with empty or unknown output, that
    // counts as its answer and the portal is not asked.
    if (!answer) {
        // Inside a sandbox the portal answers for the desktop.
        answer = outputOf(QStringLiteral("gdbus"),
                          {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                           QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
                           QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
                           QStringLiteral("org.freedesktop.portal.Settings.Read"),
                           QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")});
    }
    return accessibilitySettingsFrom(std::nullopt, answer);
}

} // namespace quellory
