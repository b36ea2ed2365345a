// The floating scratch pad: its size and first place in the content area, the clamp that keeps it
// reachable, dragging, and the saved position written once after the last drag.

#include "core/session/local_preferences.h"
#include "features/notes/scratch_pad/scratch_pad_panel.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Checks the scratch pad panel on virtual time in three layers: the geometry, the position that
// loads and saves two offsets, and the model that joins them. This class stands in for the
// preferences store, keeping values in memory, logging each accepted write as key=value and
// throwing from reads and writes on demand. The position tests share one store and one scheduler
// through their fixture, so a delayed save reaches the log only once a test advances the clock.
class RecordingPreferences final : public LocalPreferences {
public:
    QStringList writes;
    InMemoryLocalPreferences values;
    bool failing = false;

    QCoro::Task<std::optional<QVariant>> get(QString key) override
    {
        // Neither this function nor set is a coroutine, so the exception leaves at the call
        // itself, before any task exists to await.
        if (failing)
            throw std::runtime_error("disk gone");
        return values.get(std::move(key));
    }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        if (failing)
            throw std::runtime_error("disk gone");
        // The entry must be built before the next line moves key and value away. A failing write
        // throws earlier and leaves no entry.
        writes.append(key + QLatin1Char('=') + value.toString());
        return values.set(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override { return values.remove(std::move(key)); }
    QCoro::Task<QStringList> keys() override { return values.keys(); }
};

TEST(ScratchPadPanelLayoutTest, SizeAndFirstPlaceFollowTheContentArea)
{
    struct Case {
        const char *what;
        ScratchPadArea area;
        std::optional<QPointF> stored;
        QSizeF size;
        QPointF offset;
    };
    // Sides are 85% of the area, capped at 900 by 800: 1400 x 900 gives 1190, cut to 900, and 765.
    // The clamp keeps 100 pixels in reach, so x runs from 100 - 900 = -800 to 1400 - 100 = 1300,
    // and y from 0 to 900 - 100 = 800.
    const Case cases[] = {
        {"a large area caps both sides and centres", {2000, 1200}, std::nullopt, {900, 800}, {550, 200}},
        {"a short area keeps the minimum height", {500, 200}, std::nullopt, {425, 200}, {37.5, 0}},
        {"a stored place far outside is pulled back", {1400, 900}, QPointF(-2000, 5000), {900, 765}, {-800, 800}},
        {"a stored place inside is kept", {1400, 900}, QPointF(40, 60), {900, 765}, {40, 60}},
        {"the other corner is clamped too", {1400, 900}, QPointF(5000, -50), {900, 765}, {1300, 0}},
    };
    for (const Case &c : cases) {
        // Each case needs a new layout, because a stored place is taken only by the first call.
        ScratchPadPanelLayout layout;
        layout.layout(c.area, c.stored);
        EXPECT_EQ(layout.size(), c.size) << c.what;
        EXPECT_EQ(layout.offset(), c.offset) << c.what;
    }
}

TEST(ScratchPadPanelLayoutTest, LaterLayoutsKeepTheDraggedPlaceWithinReach)
{
    ScratchPadPanelLayout layout;
    layout.layout({1400, 900}, std::nullopt);
    // The panel starts centred at (250, 67.5), so this drag aims at (-1750, -1932.5) and both axes
    // hit the clamp.
    layout.dragBy({-2000, -2000});
    EXPECT_EQ(layout.offset(), QPointF(-800, 0)) << "100 pixels stay reachable, the top stays below the inset";
    layout.layout({1600, 1000}, QPointF(300, 300));
    EXPECT_EQ(layout.offset(), QPointF(-800, 0)) << "the stored place counts on the first layout only";

    // A keyboard covering the bottom lifts a panel that would sit under it, never above the inset.
    ScratchPadPanelLayout lifted;
    lifted.layout({1000, 1000}, QPointF(0, 600));
    // With 300 covered at the bottom, 700 remain: the height becomes 85% of that, 595, and the top
    // moves from 600 up to 700 - 595 = 105, still below the inset of 50.
    lifted.layout({1000, 1000, 50, 300}, std::nullopt);
    EXPECT_EQ(lifted.size().height(), 595);
    EXPECT_EQ(lifted.offset().y(), 105);
}

class ScratchPadPositionTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingPreferences> preferences = std::make_shared<RecordingPreferences>();
    VirtualScheduler scheduler;
};

TEST_F(ScratchPadPositionTest, ReadsBothOffsetsOrNothing)
{
    runToEnd(preferences->set(QString::fromLatin1(scratchPadOffsetDxKey), 12.5));
    // A new position per stage, so that each value comes from its own load and not from an earlier
    // one.
    ScratchPadPosition onlyDx(preferences, scheduler);
    runToEnd(onlyDx.load());
    EXPECT_FALSE(onlyDx.value()) << "only one offset stored: the panel is centred";

    runToEnd(preferences->set(QString::fromLatin1(scratchPadOffsetDyKey), -4.0));
    ScratchPadPosition both(preferences, scheduler);
    runToEnd(both.load());
    EXPECT_EQ(both.value(), QPointF(12.5, -4.0));

    LogCapture log;
    preferences->failing = true;
    ScratchPadPosition unreadable(preferences, scheduler);
    runToEnd(unreadable.load());
    EXPECT_FALSE(unreadable.value());
    EXPECT_TRUE(log.contains(QStringLiteral("[ScratchPadPosition] Stored position unreadable: disk gone")));
}

TEST_F(ScratchPadPositionTest, DragsWriteOnce300MsAfterTheLastAndNotAtTheStoredPlace)
{
    ScratchPadPosition position(preferences, scheduler);
    position.remember({10, 20});
    scheduler.advance(std::chrono::milliseconds(200));
    // This restarts the delay at 200 ms, so the save is due at 500 ms; a delay counted from the
    // first drag would have fired at 300 ms.
    position.remember({30, 40});
    EXPECT_EQ(position.value(), QPointF(30, 40)) << "the value moves at once";
    scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(preferences->writes.isEmpty());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(preferences->writes, (QStringList{QStringLiteral("scratch_pad_offset_dx=30"),
                                                QStringLiteral("scratch_pad_offset_dy=40")}));

    position.remember({30, 40});
    scheduler.advance(std::chrono::seconds(1));
    // One save makes two entries, one per offset, so a size of 2 still means a single save.
    EXPECT_EQ(preferences->writes.size(), 2) << "released where it is stored: nothing written";

    {
        // The inner scope destroys this position before its delay has run, while the scheduler
        // lives on and is advanced past it.
        ScratchPadPosition gone(preferences, scheduler);
        gone.remember({1, 2});
    }
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(preferences->writes.size(), 2) << "a pending write goes with its position";

    LogCapture log;
    preferences->failing = true;
    position.remember({5, 6});
    scheduler.advance(ScratchPadPosition::saveDelay);
    EXPECT_TRUE(log.contains(QStringLiteral("[ScratchPadPosition] Could not save the position: disk gone")));
    EXPECT_EQ(position.value(), QPointF(5, 6)) << "the value stays in memory";
}

TEST_F(ScratchPadPositionTest, ThePanelModelSavesWhereADragEnds)
{
    ScratchPadPosition position(preferences, scheduler);
    int closed = 0;
    ScratchPadPanelModel panel(position, [&] { ++closed; });
    panel.layout(2000, 1200);
    EXPECT_EQ(panel.panelX(), 550);
    // From the centred (550, 200) the two moves add up to (580, 190), and only that end point may
    // appear in the log.
    panel.dragBy(25, -10);
    panel.dragBy(5, 0);
    panel.dragEnd();
    scheduler.advance(ScratchPadPosition::saveDelay);
    EXPECT_EQ(preferences->writes, (QStringList{QStringLiteral("scratch_pad_offset_dx=580"),
                                                QStringLiteral("scratch_pad_offset_dy=190")}));
    panel.close();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace quellory::testing
