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
        {HotkeyTarget::scratchPad, 0, "\u2318\u21E7Space", 0x7002C},
        {HotkeyTarget::scratchPad, 1, "\u2303\u21E7Space", 0x7002C},
        {HotkeyTarget::scratchPad, 2, "\u2318\u21E7.", 0x70037},
        {HotkeyTarget::createTask, 0, "\u2318\u21E7A", 0x70004},
        {HotkeyTarget::createTask, 1, "\u2303\u21E7A", 0x70004},
        {HotkeyTarget::createTask, 2, "\u2318\u21E7T", 0x70017},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caps);
        const HotkeyPreset &preset = hotkeyPresetsFor(c.target).at(static_cast<std::size_t>(c.index));
        EXPECT_EQ(hotkeyDisplayText(preset), QString::fromUtf8(c.caps));
        EXPECT_EQ(preset.key, c.key);
        EXPECT_EQ(hotkeyPresetIndex(c.target, preset), c.index);
    }
    EXPECT_EQ(hotkeyPresetsFor(HotkeyTarget::scratchPad).size(), 3u);
    EXPECT_EQ(hotkeyPresetsFor(HotkeyTarget::createTask).size(), 3u);
}

TEST(HotkeyPresetTest, KeyCapsKeepTheModifierOrderAndSymbolsOfEveryModifier)
{
    using enum HotkeyModifier;
    const HotkeyPreset every{{alt, capsLock, control, fn, meta, shift}, hidUsage::keyT, QStringLiteral("T")};
    EXPECT_EQ(hotkeyKeyCaps(every),
              (QStringList{QString::fromUtf8("\u2325"), QString::fromUtf8("\u21EA"),
                           QString::fromUtf8("\u2303"), QStringLiteral("fn"), QString::fromUtf8("\u2318"),
                           QString::fromUtf8("\u21E7"), QStringLiteral("T")}));
    const HotkeyPreset reversed{{shift, meta}, hidUsage::keyA, QStringLiteral("A")};
    EXPECT_EQ(hotkeyDisplayText(reversed), QString::fromUtf8("\u21E7\u2318A"));
}

TEST(HotkeyPresetTest, APresetOfTheOtherListOrOfNoListHasNoIndex)
{
    EXPECT_FALSE(hotkeyPresetIndex(HotkeyTarget::createTask, scratchPadHotkeyPresets()[0]));
    HotkeyPreset otherKey = createTaskHotkeyPresets()[1];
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
    const Case cases[] = {{std::nullopt, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {7, 0}};
    for (const HotkeyTarget target : {HotkeyTarget::scratchPad, HotkeyTarget::createTask}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.stored ? *c.stored : -99);
            EXPECT_EQ(hotkeyPresetForIndex(target, c.stored), hotkeyPresetsFor(target)[c.expected]);
        }
    }
}

} // namespace
} // namespace quellory
