/*
 * Checks the timing of the skeleton loader and the arithmetic behind its shimmer and layouts,
 * without opening a window. The loader tests move a virtual clock by hand: building a loader
 * starts its delay, and at 150 ms it becomes visible, announces its label and starts to sweep
 * unless motion is reduced. The other tests call plain functions with values in and values out.
 * There a highlight colour is worked out from two palette overlays and then spread over the
 * gradient stops of a box according to where the moving band crosses it.
 */
#include "ui/widgets/skeleton_loader.h"

#include "ui/theme/app_palette.h"
#include "ui/widgets/skeleton_layouts.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Every test starts with a new clock and no timers. Loaders are locals of the test body, so they
// are gone before the scheduler they refer to.
class SkeletonLoaderTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
};

TEST_F(SkeletonLoaderTest, StaysInvisibleAndSilentForItsFirst150Ms)
{
    SkeletonLoader loader(scheduler, QStringLiteral("your statistics"));
    int shownSignals = 0;
    QObject::connect(&loader, &SkeletonLoader::shownChanged, [&] { ++shownSignals; });

    // Stopping at 149 ms and then adding 1 ms pins both sides of the limit.
    scheduler.advance(149ms);
    EXPECT_FALSE(loader.shown());
    EXPECT_EQ(loader.opacity(), 0.0);
    EXPECT_TRUE(loader.announcement().isEmpty());
    EXPECT_FALSE(loader.shimmerRunning());

    scheduler.advance(1ms);
    EXPECT_TRUE(loader.shown());
    EXPECT_EQ(loader.opacity(), 1.0);
    EXPECT_EQ(loader.announcement(), QStringLiteral("Loading your statistics"));
    EXPECT_TRUE(loader.shimmerRunning());

    // It never hides again by itself.
    scheduler.advance(10s);
    EXPECT_TRUE(loader.shown());
    EXPECT_EQ(shownSignals, 1);
}

TEST_F(SkeletonLoaderTest, DataArrivingWithin150MsLeavesNothingBehind)
{
    // Held by pointer so that it can be destroyed in the middle of its delay. The timer count then
    // shows that the destructor cancelled the reveal.
    auto loader = std::make_unique<SkeletonLoader>(scheduler, QStringLiteral("this task"));
    scheduler.advance(100ms);
    loader.reset(); // the screen swaps in its content
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advance(1s); // a reveal firing now would touch a dead loader
}

TEST_F(SkeletonLoaderTest, ShimmerSweepsEvery1200Ms)
{
    SkeletonLoader loader(scheduler, QStringLiteral("tags"));
    scheduler.advance(150ms);
    ASSERT_TRUE(loader.shimmerRunning());
    EXPECT_EQ(loader.shimmerPeriodMs(), 1200);

    // The expected value is the time since the reveal, modulo 1200, divided by 1200: 1500 ms
    // leaves 300, which is 0.25, and 3000 ms leaves 600, which is 0.5.
    const struct {
        std::chrono::milliseconds sinceShown;
        double value;
    } cases[] = {{0ms, 0.0}, {300ms, 0.25}, {900ms, 0.75}, {1200ms, 0.0}, {1500ms, 0.25}, {3000ms, 0.5}};
    std::chrono::milliseconds elapsed{0};
    for (const auto &c : cases) {
        // Times in the table count from the reveal while advance takes a step, so going from 300
        // ms to 900 ms moves the clock by 600. The rows must stay in ascending order or a step
        // would be negative.
        scheduler.advance(c.sinceShown - elapsed);
        elapsed = c.sinceShown;
        EXPECT_NEAR(loader.shimmerValue(), c.value, 1e-9) << c.sinceShown.count() << " ms";
    }
}

TEST_F(SkeletonLoaderTest, ReducedMotionShowsWithoutSweepButStillAnnounces)
{
    SkeletonLoader loader(scheduler, QStringLiteral("reminders"), true);
    scheduler.advance(150ms);
    EXPECT_TRUE(loader.shown());
    EXPECT_EQ(loader.announcement(), QStringLiteral("Loading reminders"));
    EXPECT_FALSE(loader.shimmerRunning());
}

TEST_F(SkeletonLoaderTest, TogglingReducedMotionStopsAndRestartsTheSweep)
{
    SkeletonLoader loader(scheduler, QStringLiteral("attachments"));
    // Before it shows, turning motion back on must not start a sweep on an invisible child.
    loader.setReducedMotion(true);
    loader.setReducedMotion(false);
    EXPECT_FALSE(loader.shimmerRunning());

    scheduler.advance(150ms + 300ms);
    loader.setReducedMotion(true);
    EXPECT_FALSE(loader.shimmerRunning());
    // The sweep has to resume from this value and not from zero. 300 ms of a 1200 ms period adds
    // 0.25, which is what the last check expects.
    const double frozen = loader.shimmerValue();
    scheduler.advance(500ms);
    EXPECT_EQ(loader.shimmerValue(), frozen);

    loader.setReducedMotion(false);
    EXPECT_TRUE(loader.shimmerRunning());
    scheduler.advance(300ms);
    EXPECT_NEAR(loader.shimmerValue(), frozen + 0.25, 1e-9);
}

TEST_F(SkeletonLoaderTest, RelabellingAShownLoaderChangesItsAnnouncement)
{
    SkeletonLoader loader(scheduler, QStringLiteral("your calendar"));
    scheduler.advance(150ms);
    int announcements = 0;
    // Connected after the reveal, so only the change of label can be counted.
    QObject::connect(&loader, &SkeletonLoader::announcementChanged, [&] { ++announcements; });
    loader.setLabel(QStringLiteral("your calendars"));
    EXPECT_EQ(loader.announcement(), QStringLiteral("Loading your calendars"));
    EXPECT_EQ(announcements, 1);
}

TEST(ShimmerHighlight, HighlightOverBaseComposesToThePressedOpacity)
{
    for (const AppPalette *palette : {&AppPalette::light(), &AppPalette::dark()}) {
        const QColor base = palette->hoverOverlay.color();
        const QColor pressed = palette->pressedOverlay.color();
        const QColor highlight = shimmerHighlightColor(base, pressed);
        // rgb() leaves the alpha out, so this compares the hue alone.
        EXPECT_EQ(highlight.rgb(), pressed.rgb());
        const double composed = highlight.alphaF() + base.alphaF() * (1 - highlight.alphaF());
        EXPECT_NEAR(composed, pressed.alphaF(), 1.0 / 255);
    }
}

TEST(ShimmerHighlight, DegenerateOverlaysGiveNoHighlightRatherThanGarbage)
{
    // An opaque base would make the divisor 1 - b zero, a pressed overlay weaker than the base
    // would give a negative alpha, and equal ones leave nothing to add.
    const struct {
        int baseAlpha;
        int pressedAlpha;
    } cases[] = {{255, 255}, {255, 40}, {40, 20}, {40, 40}};
    for (const auto &c : cases) {
        const QColor highlight =
            shimmerHighlightColor(QColor(0, 0, 0, c.baseAlpha), QColor(0, 0, 0, c.pressedAlpha));
        EXPECT_EQ(highlight.alpha(), 0) << c.baseAlpha << "/" << c.pressedAlpha;
    }
}

TEST(ShimmerBandTest, BandSweepsFromLeftToRightOnAnEasedCurve)
{
    // The centre runs from -1 at the left edge to 1 at the right, with 0.7 of band on either side.
    // A straight line would put the centre at -0.5 after a quarter of the time, so the eased curve
    // has to lie below that.
    const struct {
        double value;
        double centre;
    } cases[] = {{0.0, -1.0}, {0.5, 0.0}, {1.0, 1.0}};
    for (const auto &c : cases) {
        const ShimmerBand band = shimmerBand(c.value);
        EXPECT_NEAR(band.begin.x(), c.centre - 0.7, 1e-6) << c.value;
        EXPECT_NEAR(band.end.x(), c.centre + 0.7, 1e-6) << c.value;
        EXPECT_DOUBLE_EQ(band.begin.y(), -0.35);
        EXPECT_DOUBLE_EQ(band.end.y(), 0.35);
    }
    // Ease-in-out: slow at the edges, so a quarter of the time covers less than a quarter of the way.
    EXPECT_LT(shimmerBand(0.25).begin.x() + 0.7, -0.5);
}

TEST(ShimmerStopsTest, BandLandsOnTheBoxesItCrosses)
{
    const QColor base = AppPalette::light().hoverOverlay.color();
    const QColor highlight = shimmerHighlightColor(base, AppPalette::light().pressedOverlay.color());
    const QColor peak = shimmerBlend(base, highlight, 1.0);
    EXPECT_NEAR(peak.alphaF(), AppPalette::light().pressedOverlay.color().alphaF(), 1.0 / 255);

    // Half way the band is centred on the loader: from 15 % to 85 % of a 200 px loader.
    const struct {
        // On a 200 px loader the band covers 30 to 170 px with its peak at 100. For the box from
        // 100 to 200 the band ends at (170 - 100) / 100 = 0.7, and the peak falls exactly on its
        // left edge. For the box from 0 to 20 the band starts at 30 / 20 = 1.5, which is clamped
        // to 1.
        const char *name;
        double left;
        double width;
        std::array<double, 5> positions;
        bool peakInside;
        bool startsAtPeak;
    } cases[] = {
        {"box spanning the loader", 0, 200, {0, 0.15, 0.5, 0.85, 1}, true, false},
        {"box on the right half", 100, 100, {0, 0, 0, 0.7, 1}, true, true},
        {"box left of the band", 0, 20, {0, 1, 1, 1, 1}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto stops = shimmerStops(base, highlight, 0.5, c.left, c.width, 200);
        for (std::size_t i = 0; i < stops.size(); ++i)
            EXPECT_NEAR(stops[i].position, c.positions[i], 1e-6) << i;
        EXPECT_EQ(stops.front().color.alpha(), c.startsAtPeak ? peak.alpha() : base.alpha());
        EXPECT_EQ(stops.back().color.alpha(), base.alpha());
        // Stops clamped to an edge must not bring the peak colour with them, or a box the band has
        // not reached would light up.
        bool peakFound = false;
        for (const auto &stop : stops)
            peakFound = peakFound || stop.color.alpha() == peak.alpha();
        EXPECT_EQ(peakFound, c.peakInside);
    }
    // A box that has no width yet must not divide by zero.
    for (const auto &stop : shimmerStops(base, highlight, 0.5, 10, 0, 0))
        EXPECT_EQ(stop.color.alpha(), base.alpha());
}

TEST(SkeletonLayouts, ParagraphLinesFollowTheSixLinePattern)
{
    const std::vector<double> seven{1, 1, 0.72, 1, 0.88, 0.45, 1};
    EXPECT_EQ(skeletonParagraphLineFactors(7), seven);
    const auto thirteen = skeletonParagraphLineFactors(13);
    ASSERT_EQ(thirteen.size(), 13u);
    // Index modulo 6 picks the factor: 8 gives 2, 11 gives 5, and 12 starts the pattern again at
    // 0.
    EXPECT_EQ(thirteen[8], 0.72);
    EXPECT_EQ(thirteen[11], 0.45);
    EXPECT_EQ(thirteen[12], 1.0);
    EXPECT_TRUE(skeletonParagraphLineFactors(0).empty());
}

TEST(SkeletonLayouts, SizesOfCardsGapsAndSpinnerStrokes)
{
    EXPECT_EQ(skeletonStatCardHeight(0), 96);
    // The height does not grow with the argument: 0 and 4 give 96, and only 1 of these three gives
    // 112.
    EXPECT_EQ(skeletonStatCardHeight(1), 112);
    EXPECT_EQ(skeletonStatCardHeight(4), 96);
    EXPECT_EQ(skeletonRowLeadingGap(SkeletonLeading::none), 0);
    EXPECT_EQ(skeletonRowLeadingGap(SkeletonLeading::circle), 14);
    EXPECT_EQ(skeletonRowLeadingGap(SkeletonLeading::square), 14);

    // A size of exactly 16 still has the thin stroke and 16.5 already has the thick one. The
    // stroke does not scale any further, as 12 and 48 show.
    const struct {
        double size;
        double stroke;
    } spinners[] = {{12, 2.0}, {16, 2.0}, {16.5, 2.5}, {20, 2.5}, {48, 2.5}};
    for (const auto &s : spinners)
        EXPECT_EQ(appSpinnerStrokeWidth(s.size), s.stroke) << s.size;

    // Without a label a spinner is kept from screen readers, since it would have nothing to say.
    EXPECT_FALSE(appSpinnerAccessibility(QString()).exposed);
    const auto labelled = appSpinnerAccessibility(QStringLiteral("Saving"));
    EXPECT_TRUE(labelled.exposed);
    EXPECT_EQ(labelled.liveLabel, QStringLiteral("Saving"));
}

} // namespace
} // namespace quellory
