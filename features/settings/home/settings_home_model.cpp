/*
 * Binds the settings page to the provider container and to the callbacks the window lends it. A
 * press on a switch row goes out as a detached write to a provider; the provider's change comes
 * back through a held subscription, which reads all switch rows again and tells QML. So the rows
 * follow the stored values and not the presses. Shortcut rows have no subscription and are read
 * again on request. Members that go on after a co_await hold a copy of the alive flag and test it
 * before they touch the model.
 */
#include "features/settings/home/settings_home_model.h"

#include "features/preferences/public/auto_update.h"

#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/device_timezone_provider.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/launch_at_startup_switch.h"
#include "features/preferences/public/privacy_toggle.h"
#include "features/settings/home/assistant_consent.h"
#include "features/settings/public/meeting_note_location.h"
#include "features/settings/home/settings_links.h"
#include "features/organisation/public/area_tree.h"
#include "features/updates/public/update_controller.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "ui/theme/layout_tokens.h"
#include "ui/widgets/small_widgets.h"

#include <QVariantMap>

namespace quellory {

namespace {

// Works on the container and the provider and not on the model, so the write needs no alive check
// when the page closes before it ends. The provider is kept as a pointer across the call, so it
// must be an object that stays, as the callers' providers do.
template <class P> QCoro::Task<> setSwitch(ProviderContainer *providers, const P *provider, bool value)
{
    co_await providers->notifier(*provider).set(value);
}

// The daily-note switch: turned on, and still on once saved (a refused save turns it back), it makes
// sure the journal area exists. Turning it off provisions nothing.
QCoro::Task<> setDailyNoteEnabled(ProviderContainer *providers, bool value)
{
    // The reference is used up to the first co_await only; afterwards the token tells whether the
    // notifier is still there.
    auto &notifier = providers->notifier(dailyNoteEnabledProvider);
    const auto alive = notifier.aliveToken();
    co_await notifier.set(value);
    // The tests run left to right: turning off ends here first, then a notifier or container that
    // is gone, and only then is the stored value read. That read tells a saved switch from a
    // refused one: with value true and a refused save it gives false, and no area is made.
    if (!value || !alive.isAlive() || providers->isDisposed() || !providers->read(dailyNoteEnabledProvider))
        co_return;
    // A task of its own, so that the switch's write ends without waiting for the journal area.
    detach(provisionJournalArea(providers), QStringLiteral("DailyNoteEnabled.provisionJournal"));
}

// The privacy switches' rows, in the order of allPrivacyToggles().
struct PrivacyRowText {
    // Plain character pointers let the table be constexpr. The constructor turns them into strings
    // with fromLatin1, so the texts must stay in Latin-1: a UTF-8 "é" has two bytes and would show
    // as two characters.
    const char *title;
    const char *description;
    bool sensitive;
};
// Matched to the toggles by index alone, so adding, removing or moving an entry here needs the
// same change in allPrivacyToggles(); otherwise a text would stand beside another kind's switch.
constexpr PrivacyRowText kPrivacyRows[] = {
    {"Tasks", "Tasks, due dates, and priorities.", false},
    {"Notes", "Your notes and their content.", false},
    {"Knowledge", "Learned facts and context about you.", false},
    {"People", "Contacts and relationships.", true},
    {"Calendar", "Google Calendar events.", false},
};

} // namespace

// Signals only on a real difference, so refreshShortcuts() can be called freely without making QML
// bind the presets again.
void SettingsShortcutModel::setRow(std::optional<SettingsShortcutRow> row)
{
    // With both sides empty, !row ends the test before m_row is dereferenced; with a row given,
    // the first comparison has already shown that m_row holds one too. Going from current 1 to 2
    // differs and signals; going from no row to no row does not.
    const bool same = row.has_value() == m_row.has_value() &&
                      (!row || (row->presets == m_row->presets && row->current == m_row->current &&
                                row->active == m_row->active));
    if (same)
        return;
    m_row = std::move(row);
    emit changed();
}

QString signedInAsText(const AuthState &state)
{
    if (!state.user || state.user->email.isEmpty())
        return QStringLiteral("Unknown");
    return state.user->email;
}

PasswordSheetForm passwordSheetForm(const AuthState &state)
{
    return state.user && !state.user->hasPassword ? PasswordSheetForm::setPassword : PasswordSheetForm::changePassword;
}

// Asks passwordSheetForm() instead of testing the user again, so the label and the form cannot
// disagree.
QString passwordRowLabel(const AuthState &state)
{
    return passwordSheetForm(state) == PasswordSheetForm::setPassword ? QStringLiteral("Set a password")
                                                                      : QStringLiteral("Change password");
}

QString timeZoneDisplayName(const QString &zone)
{
    // replace() changes the string in place, hence the copy. "America/New_York" becomes
    // "America/New York"; the result is for display and is no longer a valid zone id.
    QString shown = zone;
    return shown.replace(u'_', u' ');
}

QString mcpAccessSubtitle(const QString &endpoint)
{
    return QStringLiteral(
               "External clients (Claude, ChatGPT, Codex, Cursor, VS Code) connect to your Quellory data "
               "via OAuth, add ") +
           endpoint + QStringLiteral(" in the client and sign in when your browser opens.");
}

// The initialisers rely on the members' order in the class: m_seams and m_version are filled
// before m_changelog reads them, and the moved-from parameters are not read again. Without a
// version the changelog is not loaded at all. The row models are children of this object, which
// deletes them.
SettingsHomeModel::SettingsHomeModel(ProviderContainer &providers, SettingsHomeSeams seams, QString version,
                                     QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams)), m_version(std::move(version)),
      m_changelog(m_version.isEmpty() ? QString() : footerChangelogText(m_seams.loadChangelog)),
      m_rise(new SwitchRowModel(this)), m_habitTracking(new SwitchRowModel(this)),
      m_assistant(new SwitchRowModel(this)), m_lookingBack(new SwitchRowModel(this)),
      m_trayIcon(new SwitchRowModel(this)), m_dailyNote(new SwitchRowModel(this)),
      m_launchAtStartup(new SwitchRowModel(this)), m_autoUpdates(new SwitchRowModel(this)),
      m_meetingNoteLocation(new MeetingNoteLocationModel(providers, this)),
      m_scratchPadShortcut(new SettingsShortcutModel(this)),
      m_createTaskShortcut(new SettingsShortcutModel(this))
{
    // Without this callback m_verification stays null, and verifyEmailShown() then keeps the card
    // hidden for everyone.
    if (m_seams.makeVerificationResender)
        m_verification = m_seams.makeVerificationResender(this);
    // Each switch asks for haptic feedback, then acts without waiting; a refused save puts the
    // provider (and so the row) back on its own.
    const auto afterHaptic = [this](auto act) {
        // The action is copied into the returned handler, because the handler outlives this call.
        // The haptic callback is looked up at each press and may be absent; the action runs either
        // way.
        return [this, act](bool value) {
            if (m_seams.hapticFeedback)
                m_seams.hapticFeedback();
            act(value);
        };
    };
    // Generic over the provider's type, since the plain preferences and the privacy toggles go
    // through the same path. Only the pointer is captured.
    const auto writer = [this, afterHaptic](const auto *provider) {
        return afterHaptic([this, provider](bool value) {
            detach(setSwitch(&m_providers, provider, value), QStringLiteral("SettingsHome.setSwitch"));
        });
    };
    m_rise->setOnChanged(writer(&riseEnabledProvider));
    m_habitTracking->setOnChanged(writer(&habitTrackingSwitchProvider));
    m_lookingBack->setOnChanged(writer(&memorySwitchProvider));
    m_trayIcon->setOnChanged(writer(&systemTraySwitchProvider));
    m_dailyNote->setOnChanged(afterHaptic([this](bool value) {
        detach(setDailyNoteEnabled(&m_providers, value), QStringLiteral("DailyNoteEnabled.set"));
    }));
    m_launchAtStartup->setOnChanged(afterHaptic([this](bool value) {
        // The setter is read at the moment of the press; when the provider gives none, the press
        // does nothing.
        if (const auto set = m_providers.read(setLaunchAtStartupProvider))
            set(value);
    }));
    m_autoUpdates->setOnChanged(afterHaptic([this](bool value) { setAutomaticUpdates(m_providers, value); }));
    // Does not use the plain writer, because turning the assistant on has to pass the consent
    // question first.
    m_assistant->setOnChanged(afterHaptic([this](bool value) {
        detach(setAssistantEnabled(value), QStringLiteral("SettingsHome.setAssistantEnabled"));
    }));

    const auto &toggles = allPrivacyToggles();
    // Stops at the shorter of the two lists. With five texts and six toggles, the sixth would get
    // no row, though it would still be watched below. This also keeps m_privacy no longer than the
    // toggles, which syncSwitches() counts on.
    for (std::size_t i = 0; i < toggles.size() && i < std::size(kPrivacyRows); ++i) {
        auto *row = new SwitchRowModel(this);
        row->setOnChanged(writer(toggles[i]));
        m_privacy.push_back(row);
        m_privacyRows.append(
            QVariantMap{{QStringLiteral("title"), QString::fromLatin1(kPrivacyRows[i].title)},
                        {QStringLiteral("description"), QString::fromLatin1(kPrivacyRows[i].description)},
                        {QStringLiteral("sensitive"), kPrivacyRows[i].sensitive},
                        {QStringLiteral("model"), QVariant::fromValue<QObject *>(row)}});
    }

    // One handler for providers of different value types, hence the auto parameters; it ignores
    // the values and reads everything again. featuresChanged goes out too because
    // assistantAvailable and launchAtStartupAvailable depend on the same providers.
    const auto switchesChanged = [this](const auto &, const auto &) {
        syncSwitches();
        emit featuresChanged();
    };
    for (const BoolPreferenceProvider *provider :
         {&riseEnabledProvider, &habitTrackingSwitchProvider, &aiEnabledProvider, &memorySwitchProvider,
          &systemTraySwitchProvider, &dailyNoteEnabledProvider})
        m_watches.push_back(holdSubscription(m_providers.listen(*provider, switchesChanged)));
    for (const PrivacyToggleProvider *provider : toggles)
        m_watches.push_back(holdSubscription(m_providers.listen(*provider, switchesChanged)));
    m_watches.push_back(holdSubscription(m_providers.listen(launchAtStartupSwitchProvider, switchesChanged)));
    m_watches.push_back(holdSubscription(m_providers.listen(autoUpdateEnabledProvider, switchesChanged)));
    m_watches.push_back(holdSubscription(
        m_providers.listen(authStateProvider, [this](const std::optional<AuthState> &, const AuthState &) {
            emit accountChanged();
        })));
    m_watches.push_back(holdSubscription(
        m_providers.listen(deviceTimezoneProvider, [this](const std::optional<QString> &, const QString &) {
            emit timeZoneChanged();
        })));
    // The first fill, after the handlers and subscriptions are in place; later switch changes
    // arrive through switchesChanged.
    syncSwitches();
    refreshShortcuts();
}

// Coroutines still waiting hold their own pointer to this flag, so it outlives the model and they
// read false when they resume.
SettingsHomeModel::~SettingsHomeModel()
{
    *m_alive = false;
}

void SettingsHomeModel::setWindowWidth(double width)
{
    // Stops repeated writes of the same width from signalling. The width starts at 0, so compact()
    // answers for 0 until the window reports one.
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    emit layoutChanged();
}

bool SettingsHomeModel::compact() const
{
    return isCompactWidth(m_windowWidth);
}

QString SettingsHomeModel::signedInAs() const
{
    return signedInAsText(m_providers.read(authStateProvider));
}

QString SettingsHomeModel::passwordLabel() const
{
    return passwordRowLabel(m_providers.read(authStateProvider));
}

// Needs all three: a resender to offer, a signed-in user and an unconfirmed address.
bool SettingsHomeModel::verifyEmailShown() const
{
    const AuthState state = m_providers.read(authStateProvider);
    return m_verification && state.user && !state.user->emailVerified;
}

bool SettingsHomeModel::launchAtStartupAvailable() const
{
    // No value means that the row is hidden; a value of false means that it is shown and off.
    return m_providers.read(launchAtStartupSwitchProvider).has_value();
}

bool SettingsHomeModel::assistantAvailable() const
{
    return m_providers.read(aiEnabledProvider);
}

QString SettingsHomeModel::themeMode() const
{
    return m_seams.themeMode ? m_seams.themeMode() : QStringLiteral("system");
}

QString SettingsHomeModel::timeZoneName() const
{
    return timeZoneDisplayName(m_providers.read(deviceTimezoneProvider));
}

// Runs while the constructor initialises its members, so an exception let through here would stop
// the whole settings home from being built. Any failure becomes an empty text, and openChangelog()
// then does nothing.
QString footerChangelogText(const std::function<QString()> &load)
{
    if (!load)
        return QString();
    try {
        return load();
    } catch (...) {
        logLine(QStringLiteral("[SettingsVersionFooter] Changelog load failed: ") +
                exceptionMessage(std::current_exception()));
        return QString();
    }
}

void SettingsHomeModel::openChangelog()
{
    if (!m_changelog.isEmpty() && m_seams.showChangelog)
        m_seams.showChangelog(m_changelog);
}

QString SettingsHomeModel::versionText() const
{
    return m_version.isEmpty() ? QString() : QStringLiteral("Quellory ") + m_version;
}

QString SettingsHomeModel::mcpSubtitle() const
{
    return mcpAccessSubtitle(QString::fromLatin1(kMcpEndpointAddress));
}

void SettingsHomeModel::showKeyboardShortcuts()
{
    if (m_seams.showKeyboardShortcuts)
        m_seams.showKeyboardShortcuts();
}

void SettingsHomeModel::open(const QString &route)
{
    // Only absolute routes are pushed: "/settings" passes, while "settings" and an empty string
    // are dropped without a message.
    if (m_seams.push && route.startsWith(u'/'))
        m_seams.push(route);
}

void SettingsHomeModel::signOut()
{
    if (m_seams.confirmSignOut)
        m_seams.confirmSignOut();
}

void SettingsHomeModel::openPasswordDialog()
{
    if (m_seams.openPasswordDialog)
        m_seams.openPasswordDialog();
}

void SettingsHomeModel::openDeleteAccount()
{
    if (m_seams.openDeleteAccount)
        m_seams.openDeleteAccount();
}

void SettingsHomeModel::openDataTransfer(bool import)
{
    if (m_seams.openDataTransfer)
        m_seams.openDataTransfer(import);
}

void SettingsHomeModel::chooseThemeMode(const QString &mode)
{
    if (!m_seams.setThemeMode)
        return;
    m_seams.setThemeMode(mode); // the window announces the new mode
}

void SettingsHomeModel::openLegalPage(const QString &page)
{
    // Built once, at the first call. An unknown page name makes value() return a null pointer,
    // which the test below turns into doing nothing.
    static const QHash<QString, const char *> addresses{
        {QStringLiteral("privacy"), kPrivacyPolicyAddress},
        {QStringLiteral("terms"), kTermsOfServiceAddress},
        {QStringLiteral("security"), kSecurityPageAddress},
        {QStringLiteral("providers"), kServiceProvidersAddress}};
    const char *address = addresses.value(page);
    if (address && m_seams.openExternal)
        m_seams.openExternal(QString::fromLatin1(address), QStringLiteral("Could not open that link."));
}

void SettingsHomeModel::contactSupport()
{
    if (m_seams.openExternal)
        m_seams.openExternal(QString::fromLatin1(kSupportMailAddress),
                             QStringLiteral("Could not open your mail app."));
}

// A negative index, as a list without a selection gives, is ignored before any haptic feedback.
// There is no upper check here, so the callback gets the index as it came.
void SettingsHomeModel::chooseShortcut(bool createTask, int index)
{
    if (!m_seams.chooseShortcut || index < 0)
        return;
    if (m_seams.hapticFeedback)
        m_seams.hapticFeedback();
    m_seams.chooseShortcut(createTask, index);
    // Reads the rows back instead of assuming the choice was taken, so they show what the window
    // now reports.
    refreshShortcuts();
}

void SettingsHomeModel::refreshShortcuts()
{
    // Without this callback the rows keep no value, and shown() stays false for both.
    if (!m_seams.shortcut)
        return;
    m_scratchPadShortcut->setRow(m_seams.shortcut(false));
    m_createTaskShortcut->setRow(m_seams.shortcut(true));
}

bool SettingsHomeModel::updatesShown() const
{
    return updatesGroupShown(m_providers.read(updateMechanismProvider));
}

bool SettingsHomeModel::autoUpdatesShown() const
{
    return automaticUpdatesShown(m_providers);
}

QString SettingsHomeModel::checkForUpdatesLabel() const
{
    return QString::fromUtf8(m_checkingForUpdates ? kCheckingForUpdatesLabel : kCheckForUpdatesLabel);
}

void SettingsHomeModel::checkForUpdates()
{
    if (m_checkingForUpdates)
        return;
    // Set before the task is made: a QCoro task runs at once up to its first suspension, so a
    // check that finished immediately would clear the flag first and a later set would leave the
    // button stuck on its checking label.
    m_checkingForUpdates = true;
    Q_EMIT updateCheckChanged();
    detach(runUpdateCheck(), QStringLiteral("SettingsHome.checkForUpdates"));
}

// Copies the alive flag and the container's address into the coroutine's frame before waiting,
// since reading either through the model could come too late.
QCoro::Task<> SettingsHomeModel::runUpdateCheck()
{
    const std::shared_ptr<bool> alive = m_alive;
    ProviderContainer *providers = &m_providers;
    const std::optional<UpdateCheckStatus> status =
        co_await providers->notifier(updateControllerProvider).checkNow(true, true);
    // When the page closed during the check, the result is dropped without a toast.
    if (!*alive)
        co_return;
    // The button is released before the outcome is shown, so it is usable again by the time the
    // toast appears.
    m_checkingForUpdates = false;
    Q_EMIT updateCheckChanged();
    showUpdateCheckOutcome(providers->notifier(toastControllerProvider), status);
}

// Turning off goes straight to the write; turning on needs consent, then a write that sticks, and
// only then touches the bottom bar. The alive flag is tested after each wait.
QCoro::Task<> SettingsHomeModel::setAssistantEnabled(bool enabled)
{
    const std::shared_ptr<bool> alive = m_alive;
    if (enabled) {
        // No consent callback counts as a refusal, so the assistant cannot be turned on without
        // the question. The kinds are read at this moment, and the temporary lives until the whole
        // expression ends, so the reference stays valid while the question is open.
        const bool allowed =
            m_seams.askAssistantConsent ? co_await m_seams.askAssistantConsent(includedKinds()) : false;
        if (!*alive)
            co_return;
        if (!allowed) {
            // Nothing was written, so no subscription would fire; without this call the row could
            // stay on after a "Not now".
            syncSwitches(); // the row shows the stored value again
            co_return;
        }
    }
    ProviderContainer *providers = &m_providers;
    co_await providers->notifier(aiEnabledProvider).set(enabled);
    if (!*alive)
        co_return;
    // Reads the stored value again, because a refused save may have put it back: enabled is then
    // true, the provider gives false, and the bottom bar is left alone.
    if (enabled && providers->read(aiEnabledProvider) && m_seams.addAssistantToBottomBar)
        m_seams.addAssistantToBottomBar();
}

void SettingsHomeModel::syncSwitches()
{
    m_rise->setValue(m_providers.read(riseEnabledProvider));
    m_habitTracking->setValue(m_providers.read(habitTrackingSwitchProvider));
    m_assistant->setValue(m_providers.read(aiEnabledProvider));
    m_lookingBack->setValue(m_providers.read(memorySwitchProvider));
    m_trayIcon->setValue(m_providers.read(systemTraySwitchProvider));
    m_dailyNote->setValue(m_providers.read(dailyNoteEnabledProvider));
    // No value counts as off here, and launchAtStartupAvailable() hides the row in that case.
    m_launchAtStartup->setValue(m_providers.read(launchAtStartupSwitchProvider).value_or(false));
    m_autoUpdates->setValue(m_providers.read(autoUpdateEnabledProvider));
    const auto &toggles = allPrivacyToggles();
    // Row i belongs to toggle i, as the constructor paired them; the bound is the number of rows,
    // which never exceeds the number of toggles.
    for (std::size_t i = 0; i < m_privacy.size(); ++i)
        m_privacy[i]->setValue(m_providers.read(*toggles[i]));
}

AiDataKinds SettingsHomeModel::includedKinds() const
{
    // The values are handed over by position, so a swap of two lines would describe the wrong
    // kinds in the consent question.
    return {m_providers.read(aiIncludeTasksProvider), m_providers.read(aiIncludeNotesProvider),
            m_providers.read(aiIncludeKnowledgeProvider), m_providers.read(aiIncludePeopleProvider),
            m_providers.read(aiIncludeCalendarProvider)};
}

} // namespace quellory
