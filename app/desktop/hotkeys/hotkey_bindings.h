#pragma once

// The chosen preset of each global shortcut, and the settings page's pick of a new one.

#include "app/desktop/hotkeys/hotkey_preset.h"
#include "core/session/local_preferences.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class QuickCaptureService;

// The stored preset indexes as read at start (none: absent or unreadable). The boot overrides
// this with what it read; by default both are none.
struct StoredHotkeyPresetIndexes {
    std::optional<qint64> scratchPad;
    std::optional<qint64> createTask;

    bool operator==(const StoredHotkeyPresetIndexes &) const = default;
};
extern const Provider<StoredHotkeyPresetIndexes> storedHotkeyPresetIndexesProvider;

// The chosen presets: initially the preset at the stored index, the first for a missing,
// negative or too large one.
extern const StateProvider<HotkeyPreset> scratchPadBindingProvider;
extern const StateProvider<HotkeyPreset> createTaskBindingProvider;
const StateProvider<HotkeyPreset> &hotkeyBindingProvider(HotkeyTarget target);

// The preset for a stored index in the target's list.
const HotkeyPreset &hotkeyPresetForIndex(HotkeyTarget target, std::optional<qint64> index);

// Reads both stored indexes; a failed read is logged as "[Preferences] Mirror read failed for "
// + key + ": " + error and counts as absent.
QCoro::Task<StoredHotkeyPresetIndexes>
readStoredHotkeyPresetIndexes(std::shared_ptr<LocalPreferences> preferences);

// What picking a preset touches.
struct HotkeySelectionContext {
    std::function<void(HotkeyTarget, const HotkeyPreset &)> setBinding;
    std::shared_ptr<LocalPreferences> preferences;
    std::weak_ptr<QuickCaptureService> quickCapture;
};

// setBinding over the two binding providers of `container`, which must outlive the calls.
std::function<void(HotkeyTarget, const HotkeyPreset &)> hotkeyBindingSetter(ProviderContainer &container);

// The settings page's pick: ignores a preset that is not in the target's list; otherwise sets the
// binding, stores the index (a failure is logged as "[DesktopProviders] Failed to save preset index
// for " + key + ": " + error and the preset still applies for this run) and re-registers the
// shortcut when quick capture is initialised.
QCoro::Task<> selectHotkeyPreset(HotkeySelectionContext context, HotkeyTarget target, HotkeyPreset preset);

} // namespace quellory
