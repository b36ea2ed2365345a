#pragma once

// The selectable global shortcuts: three presets for the scratch pad and three for creating a
// task. The stored choice is a preset's index in its list.

#include "core/model/screen_state.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellory {

// USB HID keyboard usage codes (page 7) of the keys the presets use.
namespace hidUsage {
inline constexpr std::uint32_t keyA = 0x70004;
inline constexpr std::uint32_t keyT = 0x70017;
inline constexpr std::uint32_t space = 0x7002C;
inline constexpr std::uint32_t period = 0x70037;
} // namespace hidUsage

// Which of the two global shortcuts.
enum class HotkeyTarget { scratchPad, createTask };

inline constexpr auto kScratchPadHotkeyPresetKey = "scratch_pad_hotkey_preset";
inline constexpr auto kCreateTaskHotkeyPresetKey = "create_task_hotkey_preset";

const std::vector<HotkeyPreset> &scratchPadHotkeyPresets();
const std::vector<HotkeyPreset> &createTaskHotkeyPresets();
const std::vector<HotkeyPreset> &hotkeyPresetsFor(HotkeyTarget target);
QString hotkeyPresetKeyFor(HotkeyTarget target);
// "scratch-pad" or "create-task", as the log lines name them.
QString hotkeyLogName(HotkeyTarget target);

// The position of `preset` in its list, or none when it is not one of them.
std::optional<int> hotkeyPresetIndex(HotkeyTarget target, const HotkeyPreset &preset);

// The preset's modifier names (hotkeyModifierName) in its order, then the key label:
// {"Super", "Shift", "Space"}, {"Ctrl", "Shift", "A"}.
QStringList hotkeyKeyCaps(const HotkeyPreset &preset);
// The key caps joined by "+", as log lines and the settings page show a preset: "Ctrl+Shift+A".
QString hotkeyDisplayText(const HotkeyPreset &preset);

} // namespace quellory
