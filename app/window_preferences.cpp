/*
 * Builds the provider overrides that tie a window's preferences to the session and the account.
 * The session's store is the base: the shared preferences resolve to it and the device preferences
 * resolve to the shared ones, so both give the same object. The other overrides mostly forward an
 * account switch to the provider older readers use. They watch their source instead of reading it
 * once, so a change there reaches those readers.
 */
#include "app/window_preferences.h"

#include "app/root/root_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/account_values.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/public/task_reminders.h"
#include "ui/audio/audio_providers.h"

#include <stdexcept>

namespace quellory {

namespace {

// The sidebar's part of the account's preferences document.
class SidebarConfigOfDocument final : public SidebarConfigDocument {
public:
    // Both calls only delegate to the shared document functions, passing the caller's Ref along.
    // The object keeps no state.
    QCoro::Task<std::optional<Json>> fetch(Ref caller) override
    {
        return fetchSidebarConfigDocument(std::move(caller), QStringLiteral("SidebarConfig"));
    }
    QCoro::Task<bool> patch(Ref caller, Json entries) override
    {
        return patchSidebarConfigDocument(std::move(caller), std::move(entries), QStringLiteral("SidebarConfig"));
    }
};

} // namespace

std::vector<Override> windowPreferenceOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(sidebarConfigDocumentProvider.overrideWith(
        [](Ref &) -> std::shared_ptr<SidebarConfigDocument> { return std::make_shared<SidebarConfigOfDocument>(); }));
    overrides.push_back(sharedPreferencesProvider.overrideWith([](Ref &ref) {
        // The cast gives null both when the session has no store and when it holds another kind of
        // object. Either way the override throws, so readers never receive a null store.
        auto store = std::dynamic_pointer_cast<PreferenceStore>(ref.watch(sessionPreferencesProvider));
        if (!store)
            throw std::logic_error("the session has no loaded preference store");
        return store;
    }));
    overrides.push_back(devicePreferencesProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<LocalPreferences> { return ref.watch(sharedPreferencesProvider); }));
    overrides.push_back(habitTrackingProvider.overrideWith(
        [](Ref &ref) { return ref.watch(habitTrackingSwitchProvider); }));
    overrides.push_back(systemTrayEnabledProvider.overrideWith(
        [](Ref &ref) { return ref.watch(systemTraySwitchProvider); }));
    overrides.push_back(memoryEnabledProvider.overrideWith([](Ref &ref) { return ref.watch(memorySwitchProvider); }));
    overrides.push_back(taskReminderNotificationsProvider.overrideWith(
        [](Ref &ref) { return ref.watch(taskReminderSwitchProvider); }));
    // The setting holds int values and the readers expect qint64, and the two list types do not
    // convert as a whole. Each value is widened in turn: 10 and 60 stay 10 and 60, with order and
    // duplicates kept and an empty list staying empty.
    overrides.push_back(defaultReminderOffsetsProvider.overrideWith([](Ref &ref) {
        QList<qint64> offsets;
        for (int offset : ref.watch(defaultReminderOffsetsSettingProvider))
            offsets.append(offset);
        return offsets;
    }));
    overrides.push_back(completionSoundsEnabledProvider.overrideWith(
        [](Ref &ref) { return ref.watch(completionSoundsProvider); }));
    return overrides;
}

} // namespace quellory
