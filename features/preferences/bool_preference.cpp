#include "features/preferences/bool_preference.h"

#include "features/preferences/preference_scope.h"
#include "features/preferences/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

std::optional<bool> BoolPreference::readServerValue(const Json &document) const
{
    const std::string key = serverKey.toStdString();
    if (!document.is_object() || !document.contains(key) || document[key].is_null())
        return defaultValue;
    if (document[key].is_boolean())
        return document[key].get<bool>();
    return std::nullopt;
}

namespace {

BoolPreferenceProvider switchProvider(const char *name, const char *serverKey, const char *localKey, bool fallback)
{
    BoolPreference preference{QString::fromLatin1(serverKey), QString::fromLatin1(localKey), fallback};
    return BoolPreferenceProvider(
        QString::fromLatin1(name), [preference] { return std::make_unique<BoolPreferenceNotifier>(preference); },
        KeepAlive::yes);
}

} // namespace

const BoolPreferenceProvider aiEnabledProvider = switchProvider("aiEnabledProvider", "ai_enabled", "ai_enabled", false);
const BoolPreferenceProvider habitTrackingSwitchProvider =
    switchProvider("habitTrackingSwitchProvider", "habit_tracking_enabled", "habit_tracking_enabled_v2", true);
const BoolPreferenceProvider riseEnabledProvider =
    switchProvider("riseEnabledProvider", "gamification_enabled", "gamification_enabled", true);
const BoolPreferenceProvider memorySwitchProvider =
    switchProvider("memorySwitchProvider", "memory_enabled", "memory_enabled", true);
const BoolPreferenceProvider dailyNoteEnabledProvider =
    switchProvider("dailyNoteEnabledProvider", "daily_note_enabled", "daily_note_enabled", true);
const BoolPreferenceProvider systemTraySwitchProvider =
    switchProvider("systemTraySwitchProvider", "desktop_system_tray_enabled", "system_tray_enabled", true);
const BoolPreferenceProvider taskReminderSwitchProvider =
    switchProvider("taskReminderSwitchProvider", "notify_task_reminders", "notif_task_reminders", true);
const BoolPreferenceProvider overdueTaskAlertsProvider =
    switchProvider("overdueTaskAlertsProvider", "notify_overdue_alerts", "notif_overdue_alerts", true);
const BoolPreferenceProvider badgeIncludesHabitsProvider =
    switchProvider("badgeIncludesHabitsProvider", "badge_includes_habits", "badge_includes_habits", false);
const BoolPreferenceProvider completionSoundsProvider =
    switchProvider("completionSoundsProvider", "completion_sounds", "notif_completion_sounds", true);

const std::vector<const BoolPreferenceProvider *> &allBoolPreferences()
{
    static const std::vector<const BoolPreferenceProvider *> all{
        &aiEnabledProvider,          &habitTrackingSwitchProvider, &riseEnabledProvider,
        &memorySwitchProvider,      &dailyNoteEnabledProvider,    &systemTraySwitchProvider,
        &taskReminderSwitchProvider, &overdueTaskAlertsProvider,   &badgeIncludesHabitsProvider,
        &completionSoundsProvider};
    return all;
}

bool BoolPreferenceNotifier::build(Ref &ref)
{
    m_building = true;
    m_fromDocument.reset();
    followServerDocument(ref, [this](Ref ref, const Json &document) { onDocument(std::move(ref), document); });
    m_building = false;
    if (m_fromDocument)
        return *m_fromDocument;
    return readBoolMirror(ref, m_preference.localKey, m_preference.defaultValue);
}

void BoolPreferenceNotifier::onDocument(Ref ref, const Json &document)
{
    const auto value = m_preference.readServerValue(document);
    if (!value)
        return;
    detach(writeBoolMirror(ref, m_preference.localKey, *value), QStringLiteral("BoolPreference.mirror"));
    if (m_building)
        m_fromDocument = value;
    else
        setState(*value);
}

QCoro::Task<> BoolPreferenceNotifier::set(bool value)
{
    Ref own = ref();
    const auto alive = own.aliveToken();
    const bool previous = state();
    const BoolPreference preference = m_preference;
    const std::uint64_t change = m_changes.begin({preference.localKey});
    setState(value);
    co_await writeBoolMirror(own, preference.localKey, value);
    Json patch = Json::object();
    patch[preference.serverKey.toStdString()] = value;
    const bool saved = co_await PreferencesSync::saveServerPreferences(own, std::move(patch));
    if (saved || !alive.isAlive())
        co_return;
    // Taken back only while the switch still shows what this change set and nothing changed it since:
    // a later change, or a document that confirmed another value, stays.
    if (m_changes.takesBack(change, preference.localKey, state(), value)) {
        setState(previous);
        const auto mirrored = readPreferenceMirror<std::optional<bool>>(
            own, preference.localKey, std::nullopt,
            [&preference](PreferenceStore &store) -> std::optional<std::optional<bool>> {
                return store.getBool(preference.localKey);
            });
        if (mirrored == value)
            co_await writeBoolMirror(own, preference.localKey, previous);
    }
    if (!alive.isAlive())
        co_return;
    const auto notifierAlive = aliveToken();
    showSaveFailedToast(own.container().notifier(toastControllerProvider), [this, notifierAlive, value] {
        if (notifierAlive.isAlive())
            detach(set(value), QStringLiteral("BoolPreference.retry"));
    });
}

} // namespace quellory
