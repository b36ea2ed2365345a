/*
 * Builds the on/off preferences that live both in the server document and under a local key. A
 * BoolPreference carries the two keys and the default; switchProvider() wraps it in a keep-alive
 * provider, and syncedBool() turns it into the callbacks SyncedPreferenceNotifier is given: read
 * the document, read and write the local mirror, build the patch. The two keys are separate
 * strings and differ for several switches, so one can't stand in for the other.
 */
#include "features/preferences/public/bool_preference.h"

#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"

namespace quellory {

// For ai_enabled, an empty document or a null entry gives the default false, a boolean entry gives
// itself, and an entry such as "yes" gives no value. That keeps an entry of the wrong type apart
// from an absent one.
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
    // The factory holds its own copy of the preference, because it outlives the local variable
    // here.
    return BoolPreferenceProvider(
        QString::fromLatin1(name), [preference] { return std::make_unique<BoolPreferenceNotifier>(preference); },
        KeepAlive::yes);
}

} // namespace

const BoolPreferenceProvider aiEnabledProvider = switchProvider("aiEnabledProvider", "ai_enabled", "ai_enabled", false);
const Provider<bool> aiAssistantAvailableProvider(QStringLiteral("aiAssistantAvailableProvider"),
                                                  [](Ref &ref) { return ref.watch(aiEnabledProvider); });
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

// Holds the addresses of the providers above, which live until the program ends. A new switch
// isn't picked up by itself; it has to be added to this list.
const std::vector<const BoolPreferenceProvider *> &allBoolPreferences()
{
    static const std::vector<const BoolPreferenceProvider *> all{
        &aiEnabledProvider,          &habitTrackingSwitchProvider, &riseEnabledProvider,
        &memorySwitchProvider,      &dailyNoteEnabledProvider,    &systemTraySwitchProvider,
        &taskReminderSwitchProvider, &overdueTaskAlertsProvider,   &badgeIncludesHabitsProvider,
        &completionSoundsProvider};
    return all;
}

namespace {

SyncedPreference<bool> syncedBool(const BoolPreference &preference)
{
    // Each callback copies the preference, so none depends on the caller's object. For
    // taskReminderSwitchProvider set to false, the patch is {"notify_task_reminders": false} while
    // the mirror writes notif_task_reminders.
    return SyncedPreference<bool>{
        preference.serverKey,
        preference.localKey,
        [preference](const Json &document) { return preference.readServerValue(document); },
        [preference](Ref &ref) { return readBoolMirror(ref, preference.localKey, preference.defaultValue); },
        [preference](Ref ref, bool value) { return writeBoolMirror(std::move(ref), preference.localKey, value); },
        [preference](const bool &value) { return Json{{preference.serverKey.toStdString(), value}}; },
    };
}

} // namespace

// The base is initialised before m_bool, so syncedBool() still sees the full preference and the
// move comes last.
BoolPreferenceNotifier::BoolPreferenceNotifier(BoolPreference preference)
    : SyncedPreferenceNotifier<bool>(syncedBool(preference)), m_bool(std::move(preference))
{
}

} // namespace quellory
