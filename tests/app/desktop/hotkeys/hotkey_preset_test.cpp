/*
 * Checks the two fixed preset lists and the functions that show a preset, find its index and pick
 * one by a stored index. The index is what links them: a lookup must give back the position a
 * preset was taken from, and a stored number must lead to a preset even when it fits no entry.
 * Reordering a list would therefore change which preset a stored number selects.
 */
#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_preset.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(HotkeyPresetTest, EveryPresetReadsAsItsKeyCapsInListOrder)
{
    struct Case {
        HotkeyTarget target;
        int index;
        const char *caps;
        std::uint32_t key;
    };
    const Case cases[] = {
        {HotkeyTarget::scratchPad, 0, "Super+Shift+Space", 0x7002C},
        {HotkeyTarget::scratchPad, 1, "Ctrl+Shift+Space", 0x7002C},
        {HotkeyTarget::scratchPad, 2, "Super+Shift+.", 0x70037},
        {HotkeyTarget::createTask, 0, "Super+Shift+A", 0x70004},
        {HotkeyTarget::createTask, 1, "Ctrl+Shift+A", 0x70004},
        {HotkeyTarget::createTask, 2, "Super+Shift+T", 0x70017},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caps);
        // Uses at, so a list that is too short throws here rather than reading past its end.
        const HotkeyPreset &preset = hotkeyPresetsFor(c.target).at(static_cast<std::size_t>(c.index));
        EXPECT_EQ(hotkeyDisplayText(preset), QString::fromUtf8(c.caps));
        EXPECT_EQ(preset.key, c.key);
        EXPECT_EQ(hotkeyPresetIndex(c.target, preset), c.index);
    }
    EXPECT_EQ(hotkeyPresetsFor(HotkeyTarget::scratchPad).size(), 3u);
    EXPECT_EQ(hotkeyPresetsFor(HotkeyTarget::createTask).size(), 3u);
}

TEST(HotkeyPresetTest, KeyCapsKeepTheModifierOrderAndNameEveryModifierTheDesktopWay)
{
    using enum HotkeyModifier;
    // Holds all six modifiers, so each gets its cap text checked, such as Super for meta and Ctrl
    // for control.
    const HotkeyPreset every{{alt, capsLock, control, fn, meta, shift}, hidUsage::keyT, QStringLiteral("T")};
    EXPECT_EQ(hotkeyKeyCaps(every),
              (QStringList{QStringLiteral("Alt"), QStringLiteral("CapsLock"), QStringLiteral("Ctrl"),
                           QStringLiteral("Fn"), QStringLiteral("Super"), QStringLiteral("Shift"),
                           QStringLiteral("T")}));
    // Shift comes before meta here, unlike in the lists. The text keeps the given order and is not
    // sorted.
    const HotkeyPreset reversed{{shift, meta}, hidUsage::keyA, QStringLiteral("A")};
    EXPECT_EQ(hotkeyDisplayText(reversed), QStringLiteral("Shift+Super+A"));
}

TEST(HotkeyPresetTest, APresetOfTheOtherListOrOfNoListHasNoIndex)
{
    EXPECT_FALSE(hotkeyPresetIndex(HotkeyTarget::createTask, scratchPadHotkeyPresets()[0]));
    HotkeyPreset otherKey = createTaskHotkeyPresets()[1];
    // Turns Ctrl+Shift+A into Ctrl+Shift+., which is in neither list.
    otherKey.key = hidUsage::period;
    EXPECT_FALSE(hotkeyPresetIndex(HotkeyTarget::createTask, otherKey));
    // The key's label is for showing only: a relabelled preset is still the same preset.
    HotkeyPreset relabelled = createTaskHotkeyPresets()[1];
    relabelled.keyLabel = QStringLiteral("a");
    EXPECT_EQ(hotkeyPresetIndex(HotkeyTarget::createTask, relabelled), 1);
}

TEST(HotkeyPresetTest, AStoredIndexOutsideTheListSelectsTheFirstPreset)
{
    struct Case {
        std::optional<qint64> stored;
        std::size_t expected;
    };
    // Each list has three entries, so 0 to 2 select themselves, while a missing, negative or
    // larger value such as 3 falls back to 0.
    const Case cases[] = {{std::nullopt, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {7, 0}};
    for (const HotkeyTarget target : {HotkeyTarget::scratchPad, HotkeyTarget::createTask}) {
        for (const Case &c : cases) {
            // Only a trace label: -99 marks the case with no stored value.
            SCOPED_TRACE(c.stored ? *c.stored : -99);
            EXPECT_EQ(hotkeyPresetForIndex(target, c.stored), hotkeyPresetsFor(target)[c.expected]);
        }
    }
}

} // namespace
} // namespace quellory
