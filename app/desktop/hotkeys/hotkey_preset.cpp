#include "app/desktop/hotkeys/hotkey_preset.h"

#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

using enum HotkeyModifier;

HotkeyPreset preset(QList<HotkeyModifier> modifiers, std::uint32_t key, const char *label)
{
    return HotkeyPreset{std::move(modifiers), key, QString::fromLatin1(label)};
}

} // namespace

const std::vector<HotkeyPreset> &scratchPadHotkeyPresets()
{
    static const std::vector<HotkeyPreset> presets{
        preset({meta, shift}, hidUsage::space, "Space"),
        preset({control, shift}, hidUsage::space, "Space"),
        preset({meta, shift}, hidUsage::period, "."),
    };
    return presets;
}

const std::vector<HotkeyPreset> &createTaskHotkeyPresets()
{
    static const std::vector<HotkeyPreset> presets{
        preset({meta, shift}, hidUsage::keyA, "A"),
        preset({control, shift}, hidUsage::keyA, "A"),
        preset({meta, shift}, hidUsage::keyT, "T"),
    };
    return presets;
}

const std::vector<HotkeyPreset> &hotkeyPresetsFor(HotkeyTarget target)
{
    return target == HotkeyTarget::scratchPad ? scratchPadHotkeyPresets() : createTaskHotkeyPresets();
}

QString hotkeyPresetKeyFor(HotkeyTarget target)
{
    return QString::fromLatin1(target == HotkeyTarget::scratchPad ? kScratchPadHotkeyPresetKey
                                                                  : kCreateTaskHotkeyPresetKey);
}

QString hotkeyLogName(HotkeyTarget target)
{
    return QString::fromLatin1(target == HotkeyTarget::scratchPad ? "scratch-pad" : "create-task");
}

std::optional<int> hotkeyPresetIndex(HotkeyTarget target, const HotkeyPreset &preset)
{
    const auto &presets = hotkeyPresetsFor(target);
    const auto found = std::find(presets.begin(), presets.end(), preset);
    if (found == presets.end())
        return std::nullopt;
    return static_cast<int>(found - presets.begin());
}

QStringList hotkeyKeyCaps(const HotkeyPreset &preset)
{
    QStringList caps;
    for (const HotkeyModifier modifier : preset.modifiers)
        caps.append(hotkeyModifierName(modifier));
    caps.append(preset.keyLabel);
    return caps;
}

QString hotkeyDisplayText(const HotkeyPreset &preset)
{
    return hotkeyCapsLabel(hotkeyKeyCaps(preset));
}

} // namespace quellory
