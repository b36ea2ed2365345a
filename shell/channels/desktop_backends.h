#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The dock badge: a count to show, or none to remove the badge.
class DockBadge {
public:
    virtual ~DockBadge() = default;
    virtual void setBadge(std::optional<qint64> count) = 0;
};

// The text the badge shows for a count: its decimal form from 1 up, nothing for 0 or less.
QString badgeLabel(std::optional<qint64> count);

// The launcher badge of Linux desktops: the com.canonical.Unity.LauncherEntry "Update" signal on
// the session bus for "application://quellory.desktop", with "count" and "count-visible". Also
// hands the badge text to `tooltip` (the tray shows the same number). Without a session bus only
// the tooltip is told.
class LauncherEntryBadge : public DockBadge {
public:
    static constexpr auto appUri = "application://quellory.desktop";
    static constexpr auto objectPath = "/app/getquellory/LauncherEntry";
    static constexpr auto interfaceName = "com.canonical.Unity.LauncherEntry";
    static constexpr auto signalName = "Update";

    using TooltipCallback = std::function<void(const QString &label)>;

    explicit LauncherEntryBadge(TooltipCallback tooltip = {});
    void setBadge(std::optional<qint64> count) override;

private:
    TooltipCallback m_tooltip;
};

// Reloads of the desktop widgets' timelines: one kind, or every kind when none is given.
class WidgetReloader {
public:
    virtual ~WidgetReloader() = default;
    virtual void reload(const std::optional<QString> &kind) = 0;
};

// Tells widgets over the session bus: signal app.getquellory.Widgets.Reload(s kind) on
// /app/getquellory/Widgets; an empty kind means every kind. Does nothing without a session bus.
class DBusWidgetReloader : public WidgetReloader {
public:
    static constexpr auto objectPath = "/app/getquellory/Widgets";
    static constexpr auto interfaceName = "app.getquellory.Widgets";
    static constexpr auto signalName = "Reload";

    void reload(const std::optional<QString> &kind) override;
};

// Tells the desktop widget program over its socket (shared-native/widget_reload_socket.h): one
// "reload [kind]" line, sent without waiting. Nothing happens when no widget program runs.
class LocalSocketWidgetReloader : public WidgetReloader {
public:
    // Empty: the widget program's default socket.
    explicit LocalSocketWidgetReloader(QString socketPath = {});
    void reload(const std::optional<QString> &kind) override;

private:
    QString m_socketPath;
};

// Hands each reload to every reloader in turn.
class WidgetReloaders : public WidgetReloader {
public:
    explicit WidgetReloaders(std::vector<std::shared_ptr<WidgetReloader>> reloaders);
    void reload(const std::optional<QString> &kind) override;

private:
    std::vector<std::shared_ptr<WidgetReloader>> m_reloaders;
};

// The login item's state, numbered as the platforms report it.
enum class LoginItemStatus { NotRegistered = 0, Enabled = 1, RequiresApproval = 2, NotFound = 3 };

// Starting the application when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Whether this system can register a login item at all.
    virtual bool isSupported() const = 0;
    virtual LoginItemStatus status() const = 0;
    // None on success, else the failure's description for people.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

// An XDG autostart entry. Enabled means the file exists and does not say Hidden=true; the entry
// starts `executable` with "--autostart" so the boot knows it was started at login.
class XdgAutostartLoginItem : public LoginItem {
public:
    XdgAutostartLoginItem(QString desktopFilePath, QString executable);

    // $XDG_CONFIG_HOME/autostart/quellory.desktop (~/.config when unset).
    static QString defaultDesktopFilePath();
    // The file to start: the AppImage when running from one, else this executable.
    static QString defaultExecutable();
    // The Exec= value that starts `executable` with "--autostart", quoted and escaped for a
    // desktop entry.
    static QString execLine(const QString &executable);

    bool isSupported() const override { return true; }
    LoginItemStatus status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    const QString &desktopFilePath() const { return m_path; }

private:
    QString m_path;
    QString m_executable;
};

// The updater's stored switches. Only flags are kept; nothing is downloaded or run here.
class UpdateSettings {
public:
    virtual ~UpdateSettings() = default;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool enabled) = 0;
};

// The switches in a small JSON file, {"automaticallyDownloadsUpdates": bool}, read once when
// made. A missing or unreadable file means false; a failed write is logged and the value still
// holds for this run.
class FileUpdateSettings : public UpdateSettings {
public:
    explicit FileUpdateSettings(QString path);

    // <config location of the application>/update-settings.json
    static QString defaultPath();

    bool automaticallyDownloadsUpdates() const override { return m_automaticallyDownloads; }
    void setAutomaticallyDownloadsUpdates(bool enabled) override;

private:
    QString m_path;
    bool m_automaticallyDownloads = false;
};

} // namespace quellory
