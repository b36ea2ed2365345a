#include "app/window_preferences.h"

#include "app/root/root_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "features/preferences/bool_preference.h"
#include "features/preferences/preference_scope.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "features/tasks/daysections/habits_today.h"
#include "features/tasks/daysections/today_memory.h"
#include "features/tasks/mutations/task_reminders.h"
#include "ui/audio/audio_providers.h"

#include <stdexcept>

namespace quellory {

std::vector<Override> windowPreferenceOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(sharedPreferencesProvider.overrideWith([](Ref &ref) {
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
    overrides.push_back(completionSoundsEnabledProvider.overrideWith(
        [](Ref &ref) { return ref.watch(completionSoundsProvider); }));
    return overrides;
}

} // namespace quellory
