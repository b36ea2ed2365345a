// The width of the panel beside the connections map: how a window shows the stored width, and a
// burst of drags saving once.

#include "features/map/graph_panel_width.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Counts the writes of the in-memory preferences.
class CountingPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString key) override { return inner.get(std::move(key)); }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        // Only set is counted; remove passes straight through.
        ++writes;
        return inner.set(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override { return inner.remove(std::move(key)); }
    QCoro::Task<QStringList> keys() override { return inner.keys(); }

    // Public so that a test can seed and read values here without raising writes.
    InMemoryLocalPreferences inner;
    int writes = 0;
};

TEST(GraphPanelWidthTest, AWindowShowsTheStoredWidthWithinItsLimits)
{
    // The results fit half the window, held between 320 and 560: 1600 / 2 = 800 is cut to 560, 900
    // / 2 = 450 stands, and 500 / 2 = 250 is raised to 320.
    EXPECT_EQ(graphPanelShownWidth(1000, 1600), 560);
    EXPECT_EQ(graphPanelShownWidth(1000, 900), 450);
    EXPECT_EQ(graphPanelShownWidth(100, 1600), 320);
    EXPECT_EQ(graphPanelMaxWidth(500), 320);
}

TEST(GraphPanelWidthTest, TheMapKeepsThePanelsShownWidthFreeOnlyOnWideWindowsWithASelection)
{
    struct Case {
        bool selectionShown;
        double window;
        double stored;
        double inset;
    };
    // A window of 1000 counts as wide and one of 900 does not, so the latter gives 0 even with a
    // selection. Where there is an inset it equals the shown width: 700 stored at window 1000
    // becomes 500, and 200 becomes 320.
    for (const Case &c : {Case{true, 1000, 700, 500}, Case{true, 1000, 200, 320}, Case{true, 1280, 360, 360},
                          Case{true, 900, 700, 0}, Case{true, 480, 360, 0}, Case{false, 1600, 400, 0}})
        EXPECT_EQ(graphPanelInset(c.selectionShown, c.window, c.stored), c.inset)
            << c.selectionShown << " " << c.window << " " << c.stored;
}

TEST(GraphPanelWidthTest, DragsWithinThreeHundredMillisecondsWriteOnceTheLastWidth)
{
    VirtualScheduler scheduler;
    const auto preferences = std::make_shared<CountingPreferences>();
    // Seeded through inner before the container exists, so the provider finds a stored width and
    // writes stays 0.
    runToEnd(preferences->inner.set(QString::fromLatin1(kGraphPanelWidthKey), 1000.0));
    ProviderContainer container(scheduler, {sessionPreferencesProvider.overrideWithValue(preferences)});
    auto watched = container.listen(graphPanelWidthProvider, [](const auto &, const auto &) {});
    // Reading the preferences is asynchronous; this lets it finish before the width is checked.
    scheduler.runUntilIdle();
    EXPECT_EQ(container.read(graphPanelWidthProvider), 560); // stored, limited to 560

    auto &width = container.notifier(graphPanelWidthProvider);
    // The drags come at 0, 100 and 200 ms and the loop ends at 300 ms. Nothing is written yet,
    // although 300 ms have passed since the first drag, because the wait runs from the last one.
    // The next 200 ms complete it.
    for (const double dragged : {400.0, 420.0, 440.0}) {
        width.setWidth(dragged, 560);
        scheduler.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(preferences->writes, 0);
    scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(preferences->writes, 1);
    EXPECT_EQ(runToEnd(preferences->inner.get(QString::fromLatin1(kGraphPanelWidthKey)))->toDouble(), 440);

    // The width it already has writes nothing.
    width.setWidth(440, 560);
    // A full second is well past the 300 ms wait, so a pending write would have shown up.
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(preferences->writes, 1);
}

} // namespace
} // namespace quellory::testing
