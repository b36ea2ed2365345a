// The login logo's motion on a virtual clock: where the eyes look, the blink's timing, the squash,
// and reduced motion.
#include "features/account/login/app_logo_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Distance from the eye's centre, used to check how far a pupil turns apart from the direction it
// turns in.
double length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

// The eye centres as fractions of the logo's side: the two x values lie 0.125 either side of the
// middle and both eyes share one height.
constexpr double kLeftX = 0.375 * AppLogoModel::kSize;
constexpr double kRightX = 0.625 * AppLogoModel::kSize;
constexpr double kEyeY = 0.518 * AppLogoModel::kSize;

// The reach grows with distance d as rim × (1 - e^(-d/200)): zero on the centre, about 63 % of the
// rim at 200 px, and the full rim, to within rounding, at 1e6 px.
TEST(AppLogoEyeTargetTest, pupilsTurnTowardsThePointerWithinTheRim)
{
    const double rim = 0.03 * AppLogoModel::kSize;
    const struct {
        const char *name;
        QPointF pointer;
        double reach; // the target's length
        QPointF direction;
    } cases[] = {
        {"on the eye centre: centred", {kLeftX, kEyeY}, 0, {0, 0}},
        {"far to the right: at the rim", {kLeftX + 1e6, kEyeY}, rim, {1, 0}},
        {"far above: at the rim, upwards", {kLeftX, kEyeY - 1e6}, rim, {0, -1}},
        {"200 px left: 1 - 1/e of the rim", {kLeftX - 200, kEyeY}, rim * (1 - std::exp(-1.0)), {-1, 0}},
    };
    for (const auto &row : cases) {
        const QPointF target = logoEyeTarget({kLeftX, kEyeY}, row.pointer, AppLogoModel::kSize);
        EXPECT_NEAR(length(target), row.reach, 1e-6) << row.name;
        // A centred pupil has no direction, and dividing by its zero reach would give NaN.
        if (row.reach > 0) {
            EXPECT_NEAR(target.x() / row.reach, row.direction.x(), 1e-6) << row.name;
            EXPECT_NEAR(target.y() / row.reach, row.direction.y(), 1e-6) << row.name;
        }
    }
}

// The model takes the scheduler by reference and its draw callback reads this object, so both
// members stand before the model and a Logo must not be copied or moved.
struct Logo {
    VirtualScheduler scheduler;
    int draws = 1200; // what the blink spread draws: 0 … 2999
    AppLogoModel model{scheduler, false, [this](int bound) {
                           EXPECT_EQ(bound, 3000);
                           return draws;
                       }};
};

TEST(AppLogoModelTest, eyesFollowThePointerAndRestWhenItLeaves)
{
    Logo logo;
    logo.model.setPointer({kRightX + 1e6, kEyeY});
    // Two advances give one frame's worth of travel: the first tick has no earlier frame to
    // measure from. One 16 ms step covers about 73 % of the way.
    logo.scheduler.advance(16ms);
    logo.scheduler.advance(16ms);
    // One 16 ms frame covers 1 - 0.001^(12 × 0.016) of the way.
    const double rim = 0.03 * AppLogoModel::kSize;
    EXPECT_NEAR(logo.model.rightPupil().x(), rim * (1 - std::pow(0.001, 12 * 0.016)), 1e-3);
    logo.scheduler.advance(500ms);
    EXPECT_NEAR(logo.model.leftPupil().x(), rim, 1e-9);
    EXPECT_NEAR(logo.model.rightPupil().x(), rim, 1e-9);
    EXPECT_FALSE(logo.model.isTicking()) << "no frames while nothing moves";

    logo.model.clearPointer();
    logo.scheduler.advance(500ms);
    EXPECT_EQ(logo.model.leftPupil(), QPointF());
    EXPECT_EQ(logo.model.rightPupil(), QPointF());
    EXPECT_FALSE(logo.model.isTicking());
}

// With 1200 drawn, the first blink is due at exactly 4200 ms, so the checks stand 1 ms either side
// of it.
TEST(AppLogoModelTest, blinksAfterThePauseAndTheRandomSpreadThenSchedulesTheNext)
{
    Logo logo;
    logo.scheduler.advance(4199ms); // 3000 ms + the drawn 1200 ms
    EXPECT_FALSE(logo.model.isBlinking());
    logo.scheduler.advance(1ms);
    EXPECT_TRUE(logo.model.isBlinking());
    // Closes in 80 ms, holds 40 ms, opens in 120 ms (a frame of slack each way).
    logo.scheduler.advance(16ms + 96ms);
    EXPECT_EQ(logo.model.lid(), 1.0);
    // Now 160 ms into the blink, at most 40 ms into the 120 ms opening, so the lid must still be
    // mostly closed.
    logo.scheduler.advance(48ms);
    EXPECT_GT(logo.model.lid(), 0.8);
    logo.draws = 0; // the next blink's spread, drawn when this one ends
    logo.scheduler.advance(160ms);
    EXPECT_FALSE(logo.model.isBlinking());
    EXPECT_EQ(logo.model.lid(), 0.0);
    // The next blink waits the full pause again.
    logo.scheduler.advance(2900ms);
    EXPECT_FALSE(logo.model.isBlinking());
    logo.scheduler.advance(200ms);
    EXPECT_TRUE(logo.model.isBlinking());
}

TEST(AppLogoModelTest, aTapSquashesOnceAndBlinksUnlessAlreadyBlinking)
{
    Logo logo;
    logo.model.tap();
    EXPECT_TRUE(logo.model.isSquashing());
    EXPECT_TRUE(logo.model.isBlinking()) << "a tap blinks too";
    logo.scheduler.advance(16ms * 8);
    const double squashed = logo.model.scaleX();
    EXPECT_GT(squashed, 1.0);
    EXPECT_NEAR(logo.model.scaleX() - 1, 1 - logo.model.scaleY(), 1e-12) << "wider by what it loses in height";
    // A tap during the squash changes nothing.
    logo.model.tap();
    logo.scheduler.advance(16ms);
    EXPECT_TRUE(logo.model.isSquashing());
    logo.scheduler.advance(500ms);
    EXPECT_FALSE(logo.model.isSquashing());
    EXPECT_EQ(logo.model.scaleX(), 1.0);
    EXPECT_EQ(logo.model.scaleY(), 1.0);

    // A tap during a blink squashes without restarting the blink.
    for (int frame = 0; frame < 400 && !logo.model.isBlinking(); ++frame)
        logo.scheduler.advance(16ms);
    ASSERT_TRUE(logo.model.isBlinking());
    // 64 ms is still within the 80 ms closing, so one more frame can only close the lid further,
    // while a restarted blink would show a lower value.
    logo.scheduler.advance(16ms * 4);
    const double lidBefore = logo.model.lid();
    ASSERT_GT(lidBefore, 0.5);
    logo.model.tap();
    logo.scheduler.advance(16ms);
    EXPECT_TRUE(logo.model.isSquashing());
    EXPECT_GE(logo.model.lid(), lidBefore) << "the blink goes on where it was";
}

TEST(AppLogoModelTest, reducedMotionSnapsTheEyesAndNeverBlinksOrSquashes)
{
    VirtualScheduler scheduler;
    AppLogoModel model(scheduler, true, [](int) { return 0; });
    QSignalSpy frames(&model, &AppLogoModel::frameChanged);
    model.setPointer({kLeftX + 1e6, kEyeY});
    EXPECT_NEAR(model.leftPupil().x(), 0.03 * AppLogoModel::kSize, 1e-9) << "at once, without frames";
    EXPECT_EQ(frames.count(), 1);
    model.tap();
    // Ten seconds would hold several blinks at the shortest pause, so this is no lucky gap.
    scheduler.advance(10s);
    EXPECT_FALSE(model.isSquashing());
    EXPECT_FALSE(model.isBlinking());
    EXPECT_FALSE(model.isTicking());

    // Motion switched back on: blinking resumes after the pause.
    model.setReducedMotion(false);
    scheduler.advance(2999ms);
    EXPECT_FALSE(model.isBlinking());
    scheduler.advance(1ms);
    EXPECT_TRUE(model.isBlinking());
}

} // namespace
