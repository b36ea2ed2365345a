/*
 * Checks the controllers behind the mark-complete button and the two bursts, and the feedback a
 * row gives on a tap. The button's controller reports a tap through its callbacks and leaves its
 * value alone until setValue is called. The burst tests count signals, so a burst that is refused
 * or repeated shows up as a wrong count. The feedback test replaces the sound player and the
 * haptics with recorders that write into local lists.
 */
#include "features/tasks/row/completion_controls.h"

#include "ui/audio/audio_service.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(MarkCompleteButton, TapAsksForTheNegatedValueWithTheRightFeedback)
{
    struct Case {
        const char *name;
        bool value;
        bool enabled;
        // Lists rather than single values, so a tap that asks or ticks twice fails as well as one
        // that stays silent.
        std::vector<bool> asked;
        std::vector<std::pair<HapticKind, bool>> feedback;
    };
    const Case cases[] = {
        {"unchecked completes with the confirm tick and sound", false, true, {true}, {{HapticKind::confirm, true}}},
        {"checked reopens with the soft tick", true, true, {false}, {{HapticKind::soft, false}}},
        {"disabled ignores the tap", false, false, {}, {}},
    };
    for (const Case &c : cases) {
        VirtualScheduler scheduler;
        MarkCompleteController button(scheduler, c.value);
        button.setEnabled(c.enabled);
        std::vector<bool> asked;
        std::vector<std::pair<HapticKind, bool>> feedback;
        button.onChange = [&asked](bool value) { asked.push_back(value); };
        button.feedback = [&feedback](HapticKind kind, bool sound) { feedback.emplace_back(kind, sound); };
        // The result of tap tells whether it was accepted, which here is the same as being
        // enabled; a refused tap must also leave both lists empty.
        EXPECT_EQ(button.tap(), c.enabled) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(feedback, c.feedback) << c.name;
        EXPECT_EQ(button.value(), c.value) << c.name << ": the owner sets the value";
        EXPECT_DOUBLE_EQ(button.opacity(), c.enabled ? 1.0 : 0.5) << c.name;
    }
}

TEST(MarkCompleteButton, MadeCheckedShowsTheEndStateAndAnimatesLaterChanges)
{
    VirtualScheduler scheduler;
    // Made with true, the controller has nothing to animate from: fill and mark are at 1 with no
    // time advanced. The motion starts with the first change after that.
    MarkCompleteController button(scheduler, true);
    EXPECT_EQ(button.fill(), 1);
    EXPECT_EQ(button.mark(), 1);
    EXPECT_FALSE(button.animating());

    button.setValue(false);
    EXPECT_TRUE(button.animating());
    EXPECT_EQ(button.mark(), 0);
    EXPECT_EQ(button.fill(), 1) << "the fill follows 50 ms later";
    scheduler.advance(50ms);
    EXPECT_EQ(button.fill(), 0);

    // From here a change jumps: no time is advanced before the sum of 3 shows that fill, mark and
    // pop are all at 1.
    button.setReducedMotion(true);
    button.setValue(true);
    EXPECT_FALSE(button.animating());
    EXPECT_EQ(button.fill() + button.mark() + button.pop(), 3);
    EXPECT_EQ(button.accessibleName(), "Mark complete");
    button.setPlain(true);
    EXPECT_EQ(button.accessibleName(), "Done");
}

TEST(CompletionBurstView, FiresWithNewAnglesButNotUnderReducedMotion)
{
    double next = 0.1;
    CompletionBurstController burst([&next] { return next; });
    int fired = 0;
    QObject::connect(&burst, &CompletionBurstController::fired, [&fired] { ++fired; });
    ASSERT_TRUE(burst.fire());
    const auto first = burst.burst().angles();
    next = 0.6;
    ASSERT_TRUE(burst.fire());
    EXPECT_NE(burst.burst().angles(), first);
    EXPECT_EQ(burst.serial(), 2);
    EXPECT_EQ(burst.dots(0.5, 20, QColor("#E2725B")).size(), 8);
    EXPECT_TRUE(burst.dots(1.0, 20, QColor("#E2725B")).isEmpty());

    burst.setReducedMotion(true);
    EXPECT_FALSE(burst.fire());
    // The two accepted bursts sent one signal each; the refused one sent none.
    EXPECT_EQ(fired, 2);
}

TEST(HeaderProgressBurst, FiresOnlyWhenTheCountFirstReachesTheTotal)
{
    struct Case {
        const char *name;
        HeaderProgress before;
        HeaderProgress after;
        bool bursts;
    };
    // The fields are hidden, done and total. A burst needs a visible header before and after, a
    // count that rose, and a total reached that was not reached before. An empty list has 0 of 0
    // but does not count as complete, so going from there to 2 of 2 still bursts, while 3 of 3 to
    // 4 of 4 does not.
    const Case cases[] = {
        {"last task done", {false, 2, 3}, {false, 3, 3}, true},
        {"not there yet", {false, 1, 3}, {false, 2, 3}, false},
        {"empty list", {false, 0, 0}, {false, 0, 0}, false},
        {"was hidden", {true, 2, 3}, {false, 3, 3}, false},
        {"already complete, total shrank", {false, 3, 3}, {false, 3, 2}, false},
        {"already complete, more done", {false, 3, 3}, {false, 4, 4}, false},
        {"count fell", {false, 4, 5}, {false, 3, 3}, false},
        {"first load at full", {false, 0, 0}, {false, 2, 2}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerProgressBursts(c.before, c.after), c.bursts) << c.name;

    // The object compares each update with the one before: 1 of 2 to 2 of 2 asks for a burst, and
    // the repeated 2 of 2 finds the total already reached.
    HeaderProgressBurst progress;
    int requested = 0;
    QObject::connect(&progress, &HeaderProgressBurst::burstRequested, [&requested] { ++requested; });
    progress.update(false, 1, 2);
    progress.update(false, 2, 2);
    progress.update(false, 2, 2);
    EXPECT_EQ(requested, 1);
}

// A completion sounds and pulses; a confirm without sound only pulses; taking a mark back gives the
// selection tick and never a sound. With the sounds switched off the ticks stay.
TEST(RowFeedback, CompletionPlaysTheTapTakingItBackOnlyTicks)
{
    // Writes into a list owned by the test, because the player itself is handed over to the audio
    // service as a unique_ptr and the test keeps no pointer to it.
    struct Recorder final : SoundPlayer {
        explicit Recorder(QStringList &played) : played(played) {}
        void configure(double) override {}
        void play(const QString &path) override { played << path; }
        QStringList &played;
    };
    const struct {
        const char *name;
        HapticKind kind;
        bool withSound;
        bool soundsOn;
        QStringList felt;
        QStringList played;
    } cases[] = {
        {"completion", HapticKind::confirm, true, true, {QStringLiteral("pulse")}, {QString::fromLatin1(tapSoundPath)}},
        {"completion, sounds off", HapticKind::confirm, true, false, {QStringLiteral("pulse")}, {}},
        {"confirm without sound", HapticKind::confirm, false, true, {QStringLiteral("pulse")}, {}},
        {"taken back", HapticKind::soft, false, true, {QStringLiteral("selection")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the service, so the list the recorder refers to is destroyed after
        // `audio`, the test's own hold on the service.
        QStringList played;
        QStringList felt;
        auto audio = std::make_shared<AudioService>([&played] { return std::make_unique<Recorder>(played); },
                                                    [](const QString &) { return true; });
        audio->initialize();
        audio->setEnabled(c.soundsOn);
        // The middle callback stays empty: the cases expect a pulse or a selection tick, and each
        // of those writes its own word into `felt`.
        const Haptics haptics{[&felt] { felt << QStringLiteral("pulse"); }, {},
                              [&felt] { felt << QStringLiteral("selection"); }};
        // rowFeedback returns a callable that takes the same kind and sound flag as the button's
        // feedback callback; it is called here at once.
        rowFeedback(audio, haptics)(c.kind, c.withSound);
        EXPECT_EQ(felt, c.felt);
        EXPECT_EQ(played, c.played);
    }
}

} // namespace
} // namespace quellory::testing
