/*
 * Checks what the empty state computes for its layout, icon colour, logo size and entrance,
 * without drawing anything. A view takes its clock on construction and its entrance runs from
 * then, so a test creates the view, advances the scheduler and reads the opacity and scale of that
 * moment. The setters only change which parts count as shown, and the gaps follow from that.
 */
#include "ui/widgets/empty_state_view.h"

#include "ui/theme/app_palette.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

TEST(EmptyStateViewTest, GapsFollowThePartsThatAreShown)
{
    // A gap exists only together with its part: 24 below the icon or logo, 8 above the subtitle,
    // 24 above the action, and otherwise 0. In the last row an icon is set but hidden, so it takes
    // no gap either.
    const struct {
        bool showIcon;
        QString icon;
        QString subtitle;
        bool hasAction;
        bool showsLogo;
        EmptyStateGaps gaps;
    } cases[] = {
        {true, QString(), QString(), false, true, {24, 0, 0}},
        {true, QStringLiteral("\ue8b6"), QStringLiteral("Add one"), true, false, {24, 8, 24}},
        // showIcon false starts directly with the title, even without an icon (no logo).
        {false, QString(), QStringLiteral("Try again"), false, false, {0, 8, 0}},
        {false, QStringLiteral("\ue8b6"), QString(), true, false, {0, 0, 24}},
    };
    VirtualScheduler scheduler;
    for (const auto &c : cases) {
        EmptyStateView view(scheduler.clock());
        view.setTitle(QStringLiteral("No tags yet"));
        view.setShowIcon(c.showIcon);
        view.setIcon(c.icon);
        view.setSubtitle(c.subtitle);
        view.setHasAction(c.hasAction);
        SCOPED_TRACE((c.subtitle + QStringLiteral("/") + QString::number(c.showIcon)).toStdString());
        EXPECT_EQ(view.showsLogo(), c.showsLogo);
        EXPECT_EQ(view.gaps().afterIcon, c.gaps.afterIcon);
        EXPECT_EQ(view.gaps().beforeSubtitle, c.gaps.beforeSubtitle);
        EXPECT_EQ(view.gaps().beforeAction, c.gaps.beforeAction);
    }
}

TEST(EmptyStateViewTest, IconColourDefaultsToInkMutedOfTheCurrentPalette)
{
    VirtualScheduler scheduler;
    EmptyStateView view(scheduler.clock());
    // The palette is an argument, so one view answers for light and dark alike until a colour of
    // its own is set, which then wins over both.
    EXPECT_EQ(view.effectiveIconColor(AppPalette::light()), AppPalette::light().inkMuted.color());
    EXPECT_EQ(view.effectiveIconColor(AppPalette::dark()), AppPalette::dark().inkMuted.color());
    view.setIconColor(QColor(0xE5, 0x48, 0x4D));
    EXPECT_EQ(view.effectiveIconColor(AppPalette::dark()), QColor(0xE5, 0x48, 0x4D));
    EXPECT_EQ(view.iconSize(), 64);
}

TEST(EmptyStateViewTest, LogoIsDecodedAtItsSizeTimesThePixelRatio)
{
    VirtualScheduler scheduler;
    EmptyStateView view(scheduler.clock());
    EXPECT_EQ(view.logoDecodeSize(1.0), 88);
    // The logo is 88 wide in logical pixels: 88 x 1.25 = 110 device pixels. Decoding at that size
    // keeps it sharp without holding a larger image than is drawn.
    EXPECT_EQ(view.logoDecodeSize(1.25), 110);
    EXPECT_EQ(view.logoDecodeSize(1.5), 132);
    EXPECT_EQ(view.logoDecodeSize(2.0), 176);
}

TEST(EmptyStateViewTest, EntersWithA400MsFadeAndScale)
{
    VirtualScheduler scheduler;
    EmptyStateView view(scheduler.clock());
    EXPECT_EQ(view.opacity(), 0.0);
    EXPECT_DOUBLE_EQ(view.scale(), 0.9);
    EXPECT_EQ(view.entranceDurationMs(), 400);

    scheduler.advance(200ms);
    EXPECT_GT(view.opacity(), 0.5); // ease-out is past half way at half time
    EXPECT_LT(view.opacity(), 1.0);
    // The scale runs from 0.9 to 1, so 0.95 is its half way mark. An ease-out-cubic has covered
    // 0.875 of the way at half time, which is about 0.9875.
    EXPECT_GT(view.scale(), 0.95); // ease-out-cubic runs ahead of the fade
    EXPECT_LT(view.scale(), 1.0);

    scheduler.advance(200ms);
    EXPECT_DOUBLE_EQ(view.opacity(), 1.0);
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    // Time past the end must not carry the value beyond 1.
    scheduler.advance(1s);
    EXPECT_DOUBLE_EQ(view.opacity(), 1.0);
}

TEST(EmptyStateViewTest, ReducedMotionShowsFullyOnTheFirstFrame)
{
    VirtualScheduler scheduler;
    // The second argument asks for reduced motion. The clock is not advanced here, so the end
    // values have to hold from construction.
    EmptyStateView view(scheduler.clock(), true);
    EXPECT_DOUBLE_EQ(view.opacity(), 1.0);
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    EXPECT_EQ(view.entranceDurationMs(), 0);
}

TEST(EmptyStateViewTest, ScalesDownToFitButNeverUp)
{
    // The scale is the smaller of the two ratios of available to content size, capped at 1. For
    // 400 x 400 in 200 x 300 these are 0.5 and 0.75, so 0.5 is used. Empty content has no ratio
    // and keeps 1.
    const struct {
        QSizeF content;
        QSizeF available;
        double scale;
    } cases[] = {
        {{200, 100}, {400, 400}, 1.0}, {{400, 100}, {200, 400}, 0.5}, {{100, 400}, {400, 100}, 0.25},
        {{400, 400}, {200, 300}, 0.5}, {{0, 0}, {100, 100}, 1.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(scaleDownToFit(c.content, c.available), c.scale)
            << c.content.width() << "x" << c.content.height();
}

} // namespace
} // namespace quellory
