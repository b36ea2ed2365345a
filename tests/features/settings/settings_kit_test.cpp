// The settings kit's texts and layout rules.
#include "features/settings/kit/settings_kit.h"

#include "core/time/date_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellory {
namespace {

// Calls the settings kit's free functions directly and compares their texts and sizes with fixed
// expectations, mostly on both sides of a threshold. The functions take what they need as
// arguments, except the time text, which asks a clock source installed for the whole process. The
// test for it therefore installs its own source before each call and hands back an empty one at
// the end.
TEST(SettingsKit, ThePercentLabelRoundsDownBelowOneAndSpinsOtherwise)
{
    const struct {
        std::optional<double> fraction;
        std::optional<QString> text;
    } cases[] = {
        {0.0, QStringLiteral("0%")},
        {0.425, QStringLiteral("42%")},
        {0.999, QStringLiteral("99%")},
        {1.0, std::nullopt},
        {1.5, std::nullopt},
        {std::nullopt, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto &c : cases) {
        // A missing fraction is traced as -1, a value that no case uses.
        SCOPED_TRACE(c.fraction ? *c.fraction : -1);
        // 0.425 is 42.5 percent and reads 42%, and 0.999 reads 99%, so unfinished work is not
        // shown as complete. From 1.0 up, and for a missing or NaN fraction, there is no text.
        EXPECT_EQ(progressPercentText(c.fraction), c.text);
    }
}

TEST(SettingsKit, TheFieldRowStacksBelowSixHundredAndIndentsFollowDepth)
{
    // The limit belongs to the wide layout: 599 stacks and 600 does not. The minimum height
    // switches at the same width, from 56 to 48.
    EXPECT_TRUE(settingsFieldRowStacked(599));
    EXPECT_FALSE(settingsFieldRowStacked(600));
    EXPECT_EQ(settingsFieldRowMinimumHeight(599), 56);
    EXPECT_EQ(settingsFieldRowMinimumHeight(600), 48);
    EXPECT_EQ(saveLocationIndent(0), 0);
    // Depth 2 gives 32, which is 16 for each level.
    EXPECT_EQ(saveLocationIndent(2), 32);
    EXPECT_EQ(choiceChipAccessibleName(QStringLiteral("Week ends on"), QStringLiteral("Sunday")),
              QStringLiteral("Week ends on, Sunday"));
}

TEST(SettingsKit, AHotkeyRowWarnsWhileItsShortcutIsNotRegistered)
{
    EXPECT_EQ(hotkeyRowSubtitle(QStringLiteral("Opens quick add task from anywhere."), true),
              QStringLiteral("Opens quick add task from anywhere."));
    // The warning replaces the description instead of being added to it.
    EXPECT_EQ(hotkeyRowSubtitle(QStringLiteral("Opens quick add task from anywhere."), false),
              QStringLiteral("Not active, another app may be using this shortcut."));
}

TEST(SettingsKit, TimesFollowTheClockSetting)
{
    setUses24HourClockSource([] { return true; });
    EXPECT_EQ(settingsTimeText(QTime(17, 30)), QStringLiteral("17:30"));
    setUses24HourClockSource([] { return false; });
    EXPECT_EQ(settingsTimeText(QTime(17, 30)), QStringLiteral("5:30 PM"));
    setUses24HourClockSource({});
}

} // namespace
} // namespace quellory
