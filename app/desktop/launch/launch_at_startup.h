#pragma once

// The "Launch at startup" switch. It is a server-synced preference, but once the system's
// login-item state has been read the system decides what the switch shows: a user who turned it
// on at another computer still sees it off here until this computer has a login item.

#include "app/desktop/launch/launch_at_startup_plugin.h"
#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

inline constexpr auto launchAtStartupLocalKey = "launch_at_startup_enabled";
inline constexpr auto launchAtStartupServerKey = "desktop_launch_at_startup";
inline constexpr auto launchAtStartupFailedText = "Couldn't change launch-at-startup on this device.";

// What the switch needs of the preferences and toast subsystems.
struct LaunchAtStartupDeps {
    std::shared_ptr<LocalPreferences> preferences;
    std::shared_ptr<LaunchAtStartupPlugin> plugin;
    // Saves top-level keys of the service's preferences document; true when saved, and at once
    // when signed out. Logs its own failure. Empty: nothing is sent.
    std::function<QCoro::Task<bool>(QJsonObject)> saveServerPreferences;
    // The error toast with "Retry"; no message means the default save-failed sentence.
    std::function<void(std::function<void()> retry, std::optional<QString> message)> showSaveFailedToast;
};

// The server document's value: the key when it is a boolean, false when absent, none otherwise.
std::optional<bool> launchAtStartupFromServer(const QJsonObject &document);

class LaunchAtStartup : public std::enable_shared_from_this<LaunchAtStartup> {
public:
    // Builds the switch from the server document when it is loaded, else from the local
    // preference, and starts reading the system's state without awaiting it.
    static QCoro::Task<std::shared_ptr<LaunchAtStartup>> create(LaunchAtStartupDeps deps,
                                                                std::optional<QJsonObject> serverDocument);

    bool value() const { return m_value; }
    bool osStateRead() const { return m_osStateRead; }
    // Called with every change of the value.
    void setOnChanged(std::function<void(bool)> onChanged) { m_onChanged = std::move(onChanged); }

    // A changed server document; followed only until the system's state has been read.
    void applyServerDocument(const QJsonObject &document);

    // Reads the login-item state; a failure is logged and leaves the preferences in charge.
    QCoro::Task<> readOsState();
    // The settings switch: changes the login item and the preferences. Never throws.
    QCoro::Task<> setEnabled(bool wanted);

    // For the coroutines, which hold the switch only weakly.
    void setValue(bool value);
    void markOsStateRead() { m_osStateRead = true; }
    // Moves on with every switch change, so a read begun before it cannot undo it.
    quint64 changeGeneration() const { return m_changeGeneration; }
    void noteChange() { ++m_changeGeneration; }
    const LaunchAtStartupDeps &deps() const { return m_deps; }

private:
    // A value the switch took from the server document goes to the local preference until the
    // system's state has been read.
    void mirrorLocal(bool value);

    LaunchAtStartup(LaunchAtStartupDeps deps, bool initial) : m_deps(std::move(deps)), m_value(initial) {}

    LaunchAtStartupDeps m_deps;
    bool m_value = false;
    bool m_osStateRead = false;
    quint64 m_changeGeneration = 0;
    std::function<void(bool)> m_onChanged;
};

// "<directory>/install-autostart.flag".
QString installerMarkerPath(const QString &executableDirectory);

// When the installer left its marker beside the executable: deletes it, registers the login item
// and records the switch as on. Never throws; a failure is logged and the marker may stay for the
// next start.
QCoro::Task<> applyInstallerAutostartMarker(std::shared_ptr<LocalPreferences> preferences,
                                            std::shared_ptr<LaunchAtStartupPlugin> plugin,
                                            QString executableDirectory);

} // namespace quellory
