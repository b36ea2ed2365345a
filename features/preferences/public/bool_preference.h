#pragma once

// Switches that follow the account: each shows its local mirror at once, takes the preferences
// document's value when it is there, and follows the document afterwards. Changing one shows the new
// value at once, mirrors it and saves it; a refused save takes it back (unless something changed it
// since) and offers Retry.

#include "features/preferences/synced_preference.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>
#include <optional>

namespace quellory {

struct BoolPreference {
    QString serverKey;
    QString localKey;
    bool defaultValue = false;

    // The document's value: a boolean as it is, absent or null the default, any other type none.
    std::optional<bool> readServerValue(const Json &document) const;
};

class BoolPreferenceNotifier final : public SyncedPreferenceNotifier<bool> {
public:
    explicit BoolPreferenceNotifier(BoolPreference preference);

    const BoolPreference &preference() const { return m_bool; }

private:
    BoolPreference m_bool;
};

using BoolPreferenceProvider = NotifierProvider<BoolPreferenceNotifier>;

// The account's switches. Four of them stand behind older providers of their readers
// (habitTrackingProvider, systemTrayEnabledProvider, taskReminderNotificationsProvider,
// memoryEnabledProvider), which the window binds to these.
extern const BoolPreferenceProvider aiEnabledProvider;
extern const BoolPreferenceProvider habitTrackingSwitchProvider;
extern const BoolPreferenceProvider riseEnabledProvider;
extern const BoolPreferenceProvider memorySwitchProvider;
extern const BoolPreferenceProvider dailyNoteEnabledProvider;
extern const BoolPreferenceProvider systemTraySwitchProvider;
extern const BoolPreferenceProvider taskReminderSwitchProvider;
extern const BoolPreferenceProvider overdueTaskAlertsProvider;
extern const BoolPreferenceProvider badgeIncludesHabitsProvider;
extern const BoolPreferenceProvider completionSoundsProvider;

// Whether the assistant can be offered: exactly while its switch is on.
extern const Provider<bool> aiAssistantAvailableProvider;

// Every switch, in the order of the settings pages.
const std::vector<const BoolPreferenceProvider *> &allBoolPreferences();


} // namespace quellory
