/*
 * Exercises the boot helpers that work on stored preferences: the sweep of retired keys, the
 * choice of a hotkey preset from a stored index, and the install marker. Each test fills a
 * FlakyPreferences, runs the helper to its end with runToEnd, then compares what is left in the
 * store or what was logged. Failures are switched on after the store is filled, so that the setup
 * itself cannot trip over them.
 */
#include "app/boot/boot_preferences.h"

#include "boot_fakes.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::FlakyPreferences;
using testing::runToEnd;

// The value 1 is a filler, because the sweep cases compare keys alone.
std::shared_ptr<FlakyPreferences> preferencesWith(const QStringList &keys)
{
    auto preferences = std::make_shared<FlakyPreferences>();
    for (const QString &key : keys)
        runToEnd(preferences->set(key, QVariant(1)));
    return preferences;
}

// The keys come out in the map's sorted order, not in the order they were stored, so the expected
// lists must be sorted too.
QStringList storedKeys(const FlakyPreferences &preferences)
{
    QStringList keys;
    for (const auto &[key, value] : preferences.values())
        keys.append(key);
    return keys;
}

TEST(RetiredPreferencesTest, SweepRemovesOnlyRetiredKeys)
{
    struct Case {
        const char *name;
        QStringList keys;
        // Copied into the fake's counter; -1 lets the whole sweep through.
        int removalsBeforeFailure;
        QStringList left;
        QString line; // empty: no line at all
    };
    // In the last row bottom_bar_enabled_order sorts first and is removed, which lowers the count
    // from 1 to 0. Removing sidebar_section_a then throws, so that key stays, and the failure line
    // takes the place of the "removed" line.
    const Case cases[] = {
        {"none retired",
         {QStringLiteral("theme_mode"), QStringLiteral("editor_width")},
         -1,
         {QStringLiteral("editor_width"), QStringLiteral("theme_mode")},
         QString()},
        {"two retired",
         {QStringLiteral("editor_width_v1_note"), QStringLiteral("sidebar_item_3"),
          QStringLiteral("theme_mode")},
         -1,
         {QStringLiteral("theme_mode")},
         QStringLiteral("[Preferences] removed 2 retired key(s)")},
        {"key equal to a prefix",
         {QStringLiteral("sidebar_collapsed_nodes"), QStringLiteral("gcal_event_cache_v1")},
         -1,
         {},
         QStringLiteral("[Preferences] removed 2 retired key(s)")},
        {"prefix not at the start",
         {QStringLiteral("old_sidebar_item_1")},
         -1,
         {QStringLiteral("old_sidebar_item_1")},
         QString()},
        {"failure keeps earlier removals",
         {QStringLiteral("bottom_bar_enabled_order"), QStringLiteral("sidebar_section_a")},
         1,
         {QStringLiteral("sidebar_section_a")},
         QStringLiteral("[Preferences] retired-key sweep failed: disk full")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto preferences = preferencesWith(c.keys);
        preferences->removalsBeforeFailure = c.removalsBeforeFailure;
        LogCapture log;
        runToEnd(sweepRetiredPreferences(preferences));
        // The sweep must end normally in the failing row as well, since an exception leaving
        // runToEnd would end the test before this check.
        EXPECT_EQ(storedKeys(*preferences), c.left);
        if (c.line.isEmpty())
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
        else
            EXPECT_EQ(log.lines(), QStringList{c.line});
    }
}

TEST(HotkeyPresetTest, InvalidIndexesPickTheFirstPreset)
{
    const std::vector<QString> presets{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Three presets make 0 to 2 valid. Index 3 is one past the end and, like -1 or no index, gives
    // "a".
    const std::pair<std::optional<qint64>, QString> cases[] = {
        {std::nullopt, QStringLiteral("a")},
        {-1, QStringLiteral("a")},
        {0, QStringLiteral("a")},
        {2, QStringLiteral("c")},
        {3, QStringLiteral("a")},
    };
    // The -99 appears only in the failure message and tells the missing index apart from the -1
    // row.
    for (const auto &[index, expected] : cases)
        EXPECT_EQ(pickHotkeyPreset(index, presets), expected) << index.value_or(-99);
}

TEST(HotkeyPresetTest, StoredIndexMustBeAWholeNumber)
{
    // The stored type counts as well as the value: 1.0 is accepted as 1, but the text "1" and the
    // boolean true are refused, although QVariant could convert both to a number.
    const std::pair<QVariant, std::optional<qint64>> cases[] = {
        {QVariant(2), 2},
        {QVariant(qint64(1)), 1},
        {QVariant(1.0), 1},
        {QVariant(1.5), std::nullopt},
        {QVariant(QStringLiteral("1")), std::nullopt},
        {QVariant(true), std::nullopt},
    };
    for (const auto &[stored, expected] : cases) {
        auto preferences = std::make_shared<FlakyPreferences>();
        runToEnd(preferences->set(QStringLiteral("k"), stored));
        EXPECT_EQ(runToEnd(readPresetIndex(preferences, QStringLiteral("k"))), expected)
            << stored.toString().toStdString();
    }
}

TEST(InstallHistoryTest, MarksOnceAndOnlyLogsAFailedWrite)
{
    auto preferences = std::make_shared<FlakyPreferences>();
    runToEnd(InstallHistory::markInstalled(preferences));
    // Runs what is still pending in the event loop before the store is inspected.
    QCoreApplication::processEvents();
    EXPECT_EQ(preferences->values().at(QStringLiteral("install_marker_v1")), QVariant(true));

    // Already marked: nothing is written, so a failing store stays silent.
    preferences->failWrites = true;
    LogCapture log;
    runToEnd(InstallHistory::markInstalled(preferences));
    EXPECT_TRUE(log.lines().isEmpty());

    // A store without the marker is needed here, because the first one would skip the write and so
    // never reach the failure.
    auto fresh = std::make_shared<FlakyPreferences>();
    fresh->failWrites = true;
    runToEnd(InstallHistory::markInstalled(fresh));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("[InstallHistory] could not mark the install: disk full")));
}

} // namespace
} // namespace quellory
