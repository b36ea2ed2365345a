#pragma once

// The settings home ("/settings"): which rows show under which conditions, their texts, and what
// each one does. The page holds no state of its own; it follows the session, the feature switches
// and the window's width, and rebuilds when one changes.

#include "ui/pages/window_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;
class MeetingNoteLocationModel;
class SwitchRowModel;
struct AuthState;
struct AiDataKinds;

// A shortcut row as QML binds it.
class SettingsShortcutModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QStringList presets READ presets NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)

public:
    using QObject::QObject;

    bool shown() const { return m_row.has_value(); }
    QStringList presets() const { return m_row ? m_row->presets : QStringList(); }
    int current() const { return m_row ? m_row->current : 0; }
    bool active() const { return m_row && m_row->active; }
    void setRow(std::optional<SettingsShortcutRow> row);

signals:
    void changed();

private:
    std::optional<SettingsShortcutRow> m_row;
};

// What the window lends the home.
struct SettingsHomeSeams {
    // Pushes a settings page (or another page) over the home, so that back returns to it.
    std::function<void(const QString &route)> push;
    // The sign-out with its question ("Are you sure you want to sign out?").
    std::function<void()> confirmSignOut;
    // The window's theme mode ("system", "light", "dark"), and storing a new one.
    std::function<QString()> themeMode;
    std::function<void(const QString &mode)> setThemeMode;
    // The assistant's consent question over the kinds of data that would be sent: true only for "Allow".
    std::function<QCoro::Task<bool>(const AiDataKinds &kinds)> askAssistantConsent;
    // Adds the assistant to the bottom bar once it was turned on; none while the bar cannot.
    std::function<void()> addAssistantToBottomBar;
    // An outside page or a new mail; a failure shows `failureText`.
    std::function<void(const QString &address, const QString &failureText)> openExternal;
    std::function<void()> hapticFeedback;
    // The scratch-pad (false) or create-task (true) shortcut's row; none where the window has no
    // global shortcuts (the rows are hidden), and picking a preset by its index.
    std::function<std::optional<SettingsShortcutRow>(bool createTask)> shortcut;
    std::function<void(bool createTask, int index)> chooseShortcut;
    // The packaged changelog, cut to its releases (may throw), and its reading surface.
    std::function<QString()> loadChangelog;
    std::function<void(const QString &changelogText)> showChangelog;
    // The keyboard shortcuts sheet.
    std::function<void()> showKeyboardShortcuts;
    // The account's password dialog and its deletion dialog; a row stays disabled without one.
    std::function<void()> openPasswordDialog;
    std::function<void()> openDeleteAccount;
    // The data export and import dialogs (true: import).
    std::function<void(bool import)> openDataTransfer;
    // The verify-your-e-mail card's "Resend" (a VerificationResender), owned by `owner`.
    std::function<QObject *(QObject *owner)> makeVerificationResender;
};

// The version footer's changelog: the loaded text, or empty without one. A failure is logged as
// "[SettingsVersionFooter] Changelog load failed: " and the error.
QString footerChangelogText(const std::function<QString()> &load);

// "Unknown" without a user or an e-mail.
QString signedInAsText(const AuthState &state);
// The password sheet's form: setting a first password only for a signed-in user known to have none;
// no user, or a user whose flag is unknown (read as having one), changes the password.
enum class PasswordSheetForm { changePassword, setPassword };
PasswordSheetForm passwordSheetForm(const AuthState &state);
// "Set a password" for a user without one, else "Change password".
QString passwordRowLabel(const AuthState &state);
// A time-zone name as the Regional row shows it: every "_" a space.
QString timeZoneDisplayName(const QString &zone);
// The "MCP access" section's subtitle around the endpoint's address.
QString mcpAccessSubtitle(const QString &endpoint);

class SettingsHomeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(QString signedInAs READ signedInAs NOTIFY accountChanged)
    Q_PROPERTY(QString passwordLabel READ passwordLabel NOTIFY accountChanged)
    // The verify card shows for a signed-in user whose address is not confirmed yet.
    Q_PROPERTY(bool verifyEmailShown READ verifyEmailShown NOTIFY accountChanged)
    Q_PROPERTY(QObject *verification READ verification CONSTANT)
    Q_PROPERTY(bool passwordDialogAvailable READ passwordDialogAvailable CONSTANT)
    Q_PROPERTY(bool deleteAccountAvailable READ deleteAccountAvailable CONSTANT)
    Q_PROPERTY(bool dataTransferAvailable READ dataTransferAvailable CONSTANT)
    Q_PROPERTY(bool assistantAvailable READ assistantAvailable NOTIFY featuresChanged)
    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString timeZoneName READ timeZoneName NOTIFY timeZoneChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    // Non-empty while the footer's version line opens the changelog.
    Q_PROPERTY(QString changelogText READ changelogText CONSTANT)
    Q_PROPERTY(QString mcpSubtitle READ mcpSubtitle CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *riseSwitch READ riseSwitch CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *habitTrackingSwitch READ habitTrackingSwitch CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *assistantSwitch READ assistantSwitch CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *lookingBackSwitch READ lookingBackSwitch CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *trayIconSwitch READ trayIconSwitch CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *dailyNoteSwitch READ dailyNoteSwitch CONSTANT)
    // Shown only where this desktop can start the application at login.
    Q_PROPERTY(quellory::SwitchRowModel *launchAtStartupSwitch READ launchAtStartupSwitch CONSTANT)
    Q_PROPERTY(bool launchAtStartupAvailable READ launchAtStartupAvailable NOTIFY featuresChanged)
    Q_PROPERTY(quellory::MeetingNoteLocationModel *meetingNoteLocation READ meetingNoteLocation CONSTANT)
    Q_PROPERTY(quellory::SettingsShortcutModel *scratchPadShortcut READ scratchPadShortcut CONSTANT)
    Q_PROPERTY(quellory::SettingsShortcutModel *createTaskShortcut READ createTaskShortcut CONSTANT)
    // The "AI privacy" switches, in display order: {title, description, sensitive, model}.
    Q_PROPERTY(QVariantList privacyRows READ privacyRows CONSTANT)
    // The "Updates" section where the application updates itself, and its button's label.
    Q_PROPERTY(bool updatesShown READ updatesShown CONSTANT)
    Q_PROPERTY(QString checkForUpdatesLabel READ checkForUpdatesLabel NOTIFY updateCheckChanged)
    // "Automatic updates", only where the updater installs on its own.
    Q_PROPERTY(bool autoUpdatesShown READ autoUpdatesShown CONSTANT)
    Q_PROPERTY(quellory::SwitchRowModel *autoUpdatesSwitch READ autoUpdatesSwitch CONSTANT)
    Q_MOC_INCLUDE("ui/widgets/small_widgets.h")
    Q_MOC_INCLUDE("features/settings/public/meeting_note_location.h")

public:
    SettingsHomeModel(ProviderContainer &providers, SettingsHomeSeams seams, QString version,
                      QObject *parent = nullptr);
    ~SettingsHomeModel() override;

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool compact() const;
    QString signedInAs() const;
    QString passwordLabel() const;
    bool verifyEmailShown() const;
    QObject *verification() const { return m_verification; }
    bool passwordDialogAvailable() const { return bool(m_seams.openPasswordDialog); }
    bool deleteAccountAvailable() const { return bool(m_seams.openDeleteAccount); }
    Q_INVOKABLE void openPasswordDialog();
    Q_INVOKABLE void openDeleteAccount();
    bool dataTransferAvailable() const { return bool(m_seams.openDataTransfer); }
    Q_INVOKABLE void openDataTransfer(bool import);
    bool assistantAvailable() const;
    QString themeMode() const;
    QString timeZoneName() const;
    // "Quellory " and the version; empty while the version is unknown.
    QString versionText() const;
    const QString &version() const { return m_version; }
    const QString &changelogText() const { return m_changelog; }
    Q_INVOKABLE void openChangelog();
    QString mcpSubtitle() const;
    SwitchRowModel *riseSwitch() const { return m_rise; }
    SwitchRowModel *habitTrackingSwitch() const { return m_habitTracking; }
    SwitchRowModel *assistantSwitch() const { return m_assistant; }
    SwitchRowModel *lookingBackSwitch() const { return m_lookingBack; }
    QVariantList privacyRows() const { return m_privacyRows; }
    SwitchRowModel *trayIconSwitch() const { return m_trayIcon; }
    SwitchRowModel *dailyNoteSwitch() const { return m_dailyNote; }
    SwitchRowModel *launchAtStartupSwitch() const { return m_launchAtStartup; }
    bool launchAtStartupAvailable() const;
    MeetingNoteLocationModel *meetingNoteLocation() const { return m_meetingNoteLocation; }
    SettingsShortcutModel *scratchPadShortcut() const { return m_scratchPadShortcut; }
    SettingsShortcutModel *createTaskShortcut() const { return m_createTaskShortcut; }
    // The shortcut rows read their state again (the system accepted or refused a shortcut).
    void refreshShortcuts();
    // The kinds of data the privacy switches include now.
    AiDataKinds includedKinds() const;

    // A row that names a route pushes it.
    Q_INVOKABLE void open(const QString &route);
    Q_INVOKABLE void showKeyboardShortcuts();
    Q_INVOKABLE void signOut();
    // Stores the mode even when it is the current one.
    Q_INVOKABLE void chooseThemeMode(const QString &mode);
    // "privacy", "terms", "security" or "providers": the page in the browser.
    Q_INVOKABLE void openLegalPage(const QString &page);
    Q_INVOKABLE void contactSupport();
    Q_INVOKABLE void chooseShortcut(bool createTask, int index);
    bool updatesShown() const;
    QString checkForUpdatesLabel() const;
    bool autoUpdatesShown() const;
    SwitchRowModel *autoUpdatesSwitch() const { return m_autoUpdates; }
    // A forced check asked by the user; presses while it runs are ignored.
    Q_INVOKABLE void checkForUpdates();

    // Turning the assistant on asks first; "Not now" leaves it off and writes nothing.
    QCoro::Task<> setAssistantEnabled(bool enabled);

signals:
    void layoutChanged();
    void accountChanged();
    void featuresChanged();
    void themeModeChanged();
    void timeZoneChanged();
    void updateCheckChanged();

private:
    void syncSwitches();
    QCoro::Task<> runUpdateCheck();

    ProviderContainer &m_providers;
    SettingsHomeSeams m_seams;
    QObject *m_verification = nullptr;
    QString m_version;
    QString m_changelog;
    double m_windowWidth = 0;
    bool m_checkingForUpdates = false;
    SwitchRowModel *m_rise;
    SwitchRowModel *m_habitTracking;
    SwitchRowModel *m_assistant;
    SwitchRowModel *m_lookingBack;
    SwitchRowModel *m_trayIcon;
    SwitchRowModel *m_dailyNote;
    SwitchRowModel *m_launchAtStartup;
    SwitchRowModel *m_autoUpdates;
    MeetingNoteLocationModel *m_meetingNoteLocation;
    SettingsShortcutModel *m_scratchPadShortcut;
    SettingsShortcutModel *m_createTaskShortcut;
    std::vector<SwitchRowModel *> m_privacy;
    QVariantList m_privacyRows;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
