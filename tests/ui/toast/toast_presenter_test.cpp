/*
 * Checks the presenter's timing and input rules without a window, then the plain functions that
 * choose buttons, icons, offset and width. Toasts enter through the controller, the presenter
 * reacts through the container both share, and the virtual scheduler moves time by exact amounts.
 * Many checks therefore stand 1 ms before a limit and then on it. A toast first becomes dismissing
 * and is removed after the exit duration, and a new toast may replace it at either stage.
 */
#include "ui/toast/toast_presenter.h"

#include "ui/toast/toast_controller.h"

#include "core/api/error_presentation.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> succeed()
{
    co_return;
}

// The co_return is never reached, but it makes this function a coroutine. Without it the exception
// would leave the call directly instead of being stored in the task and raised when the task is
// awaited.
QCoro::Task<> failAtOnce()
{
    throw ErrorPresentation{ErrorPresentationKind::network, QStringLiteral("Could not restore."), true};
    co_return;
}

class ToastPresenterTest : public ::testing::Test {
protected:
    ToastController &controller() { return container.notifier(toastControllerProvider); }
    std::optional<Toast> current() { return container.read(toastControllerProvider); }
    // Compares identities because two toasts may carry the same message. With no current toast the
    // result is false.
    bool showing(ToastIdentity identity) { return current() && current()->identity == identity; }

    // The presenter is declared last because it is built from the other two and has to be
    // destroyed before them.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
    ToastPresenter presenter{container, scheduler};
};

TEST_F(ToastPresenterTest, ToastLeavesAfterItsDurationAndItsExit)
{
    const Duration durations[] = {kDefaultToastDuration, 6s, 10s};
    for (const Duration duration : durations) {
        SCOPED_TRACE(duration.count());
        const ToastIdentity id =
            controller().present(Toast{.message = QStringLiteral("Saved"), .duration = duration});
        EXPECT_EQ(presenter.message(), QStringLiteral("Saved"));
        scheduler.advance(duration - 1ms);
        EXPECT_FALSE(presenter.dismissing());
        scheduler.advance(1ms);
        EXPECT_TRUE(presenter.dismissing());
        scheduler.advance(kToastExitDuration - 1ms);
        EXPECT_TRUE(showing(id)) << "still playing its exit";
        scheduler.advance(1ms);
        EXPECT_FALSE(current());
        EXPECT_FALSE(presenter.visible());
    }
}

// The first toast would expire at 4 s and the second appears at 3 s, so it must stay until 7 s.
// Both have the same text, which leaves the identity as the only way to tell them apart.
TEST_F(ToastPresenterTest, NewToastNearTheOldOnesExpiryStaysItsFullDuration)
{
    controller().show(QStringLiteral("Task deleted"));
    scheduler.advance(3s);
    const ToastIdentity second = controller().show(QStringLiteral("Task deleted"));
    EXPECT_FALSE(presenter.dismissing()) << "the new toast plays its own entry";
    scheduler.advance(1s + kToastExitDuration);
    EXPECT_TRUE(showing(second)) << "the old toast's timer died with its view";
    // 1 s plus the exit has already passed since the second toast appeared, so this step ends 1 ms
    // short of its 4 s.
    scheduler.advance(4s - 1s - kToastExitDuration - 1ms);
    EXPECT_FALSE(presenter.dismissing());
    scheduler.advance(1ms);
    EXPECT_TRUE(presenter.dismissing()) << "4 s after it appeared";
}

TEST_F(ToastPresenterTest, LateExitOfAReplacedToastLeavesTheNewOne)
{
    controller().show(QStringLiteral("first"));
    presenter.dismiss();
    scheduler.advance(100ms);
    const ToastIdentity second = controller().show(QStringLiteral("second"));
    // Time now stands 100 ms past the moment when the first toast's exit would have ended, so a
    // removal that ignored identity would have taken the second toast.
    scheduler.advance(kToastExitDuration);
    EXPECT_TRUE(showing(second));
}

TEST_F(ToastPresenterTest, ButtonsRunTheirCallbackOnceThenDismiss)
{
    int retried = 0;
    int viewed = 0;
    int wrongPerson = 0;
    int undone = 0;
    // This is not a coroutine itself: the count goes up as soon as it is called, and a finished
    // task is handed back.
    const UndoAction undo = [&undone] {
        ++undone;
        return succeed();
    };
    struct Case {
        const char *name;
        ToastAction action;
        bool secondary;
        // Points to the counter that this case's button must raise. The table holds addresses, so
        // the counters have to outlive it.
        const int *counter;
    };
    const Case cases[] = {
        {"retry", ToastRetryAction{[&] { ++retried; }}, false, &retried},
        {"labelled", ToastLabelledAction{QStringLiteral("View"), [&] { ++viewed; }}, false, &viewed},
        {"undo", ToastUndoAction{undo, std::nullopt}, false, &undone},
        {"wrong person", ToastUndoAction{undo, [&] { ++wrongPerson; }}, true, &wrongPerson},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ToastIdentity id =
            controller().present(Toast{.message = QStringLiteral("m"), .action = c.action});
        // The count is compared with its value before the presses, since counters are not reset
        // between cases.
        const int before = *c.counter;
        // The second press lands while the toast is already dismissing and must not run the
        // callback again.
        for (int press = 0; press < 2; ++press)
            c.secondary ? presenter.pressSecondary() : presenter.pressAction();
        EXPECT_EQ(*c.counter, before + 1);
        EXPECT_TRUE(presenter.dismissing());
        scheduler.advance(kToastExitDuration);
        EXPECT_FALSE(showing(id));
    }
    EXPECT_EQ(undone, 1) << "Wrong person does not undo";
}

// The undo fails without suspending, so the error toast is already current when pressAction
// returns. The press also dismisses the undo toast, and that dismissal must not carry over to the
// error that replaced it.
TEST_F(ToastPresenterTest, UndoThatFailsAtOnceShowsItsErrorForTheFullDuration)
{
    controller().showUndo(QStringLiteral("Task deleted"), failAtOnce);
    presenter.pressAction();
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->message, QStringLiteral("Could not restore."));
    EXPECT_EQ(current()->tone, ToastTone::error);
    EXPECT_FALSE(presenter.dismissing()) << "the undo toast's dismissal is not the error toast's";
    scheduler.advance(kDefaultToastDuration - 1ms);
    EXPECT_EQ(presenter.message(), QStringLiteral("Could not restore."));
    EXPECT_FALSE(presenter.dismissing());
}

TEST_F(ToastPresenterTest, CountdownEmptiesExactlyWhenTheUndoToastStartsToLeave)
{
    controller().showUndo(QStringLiteral("Task deleted"), succeed, ToastTone::destructive, 6s);
    EXPECT_DOUBLE_EQ(presenter.countdownRemaining(), 1.0);
    scheduler.advance(3s);
    // 3 s of 6 s are left, giving 0.5.
    EXPECT_DOUBLE_EQ(presenter.countdownRemaining(), 0.5);
    scheduler.advance(3s - 1ms);
    EXPECT_GT(presenter.countdownRemaining(), 0.0);
    EXPECT_FALSE(presenter.dismissing());
    scheduler.advance(1ms);
    EXPECT_TRUE(presenter.dismissing());
    EXPECT_DOUBLE_EQ(presenter.countdownRemaining(), 0.0);

    controller().showUndo(QStringLiteral("Task deleted"), succeed, ToastTone::destructive, 4s);
    scheduler.advance(1s);
    presenter.endDrag(500);
    // The swipe came after 1 s of 4 s, so the value is frozen at 3 / 4 = 0.75. Had the ring kept
    // running, 200 ms more would have made it 0.70.
    scheduler.advance(200ms);
    EXPECT_DOUBLE_EQ(presenter.countdownRemaining(), 0.75) << "the ring stops when the toast is swiped away";
}

TEST_F(ToastPresenterTest, OnlyAFastDownwardFlingDismisses)
{
    // Positive velocity is downward. The limit is strict: 100 keeps the toast and 101 dismisses
    // it.
    const std::pair<double, bool> cases[] = {{-500, false}, {50, false}, {100, false}, {101, true}};
    for (const auto &[velocity, dismisses] : cases) {
        SCOPED_TRACE(velocity);
        controller().show(QStringLiteral("m"));
        presenter.endDrag(velocity);
        EXPECT_EQ(presenter.dismissing(), dismisses);
    }
}

// Other modifiers, such as the keypad one, do not block the shortcut.
TEST_F(ToastPresenterTest, UndoShortcutNeedsControlWithoutShiftOrAlt)
{
    int undone = 0;
    const UndoAction undo = [&undone] {
        ++undone;
        return succeed();
    };
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_Z, Qt::NoModifier, false},
        {Qt::Key_Y, Qt::ControlModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers.toInt());
        const int before = undone;
        controller().showUndo(QStringLiteral("Task deleted"), undo);
        EXPECT_EQ(presenter.handleKey(c.key, c.modifiers.toInt()), c.handled);
        EXPECT_EQ(undone, before + (c.handled ? 1 : 0));
        // A handled shortcut is expected to leave no current toast straight away, with no time
        // advanced for an exit.
        EXPECT_EQ(current().has_value(), !c.handled);
    }
    controller().show(QStringLiteral("Saved"));
    EXPECT_FALSE(presenter.handleKey(Qt::Key_Z, Qt::ControlModifier)) << "nothing to undo";
}

TEST(ToastLook, ButtonsFollowTheAction)
{
    const UndoAction undo = succeed;
    struct Case {
        const char *name;
        ToastAction action;
        // Order counts in the comparison: the secondary button comes before Undo. The second value
        // of a button is its shortcut hint, empty for buttons without one.
        std::vector<ToastButton> buttons;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"retry", ToastRetryAction{}, {{QStringLiteral("Retry"), {}}}},
        {"labelled", ToastLabelledAction{QStringLiteral("View"), {}}, {{QStringLiteral("View"), {}}}},
        {"undo", ToastUndoAction{undo, std::nullopt}, {{QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")}}},
        {"undo with secondary",
         ToastUndoAction{undo, [] {}},
         {{QStringLiteral("Wrong person"), {}}, {QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toastActionButtons(c.action), c.buttons);
    }
}

TEST(ToastLook, ToneIconsAndPlacement)
{
    const std::tuple<ToastTone, char16_t, const char *> icons[] = {
        {ToastTone::success, 0xE15A, "success"}, {ToastTone::destructive, 0xE1BB, "accent"},
        {ToastTone::info, 0xE33D, "info"},       {ToastTone::warning, 0xF4AE, "warning"},
        {ToastTone::error, 0xE238, "accent"},
    };
    for (const auto &[tone, codePoint, token] : icons) {
        EXPECT_EQ(toastToneIcon(tone).codePoint, codePoint);
        EXPECT_STREQ(toastToneIcon(tone).paletteToken, token);
    }

    // keyboard, safe area, bottom bar -> bottom offset
    const std::tuple<double, double, double, double> offsets[] = {
        {0, 0, 0, 24}, {0, 0, 56, 80}, {300, 34, 0, 324}, {10, 34, 56, 114}};
    // The keyboard and the safe area do not add up; the larger one counts, then the bar and a gap
    // of 24 are added. For the last row that is 34 + 56 + 24 = 114, and for the third 300 + 0 + 24
    // = 324.
    for (const auto &[keyboard, safeArea, inset, expected] : offsets)
        EXPECT_DOUBLE_EQ(toastBottomOffset(keyboard, safeArea, inset), expected);
    // The width is the window less 32, capped at 400 and never below 0: 432 gives exactly 400, 360
    // gives 328, and 20 would give -12 but yields 0.
    const std::pair<double, double> widths[] = {{1200, 400}, {432, 400}, {360, 328}, {20, 0}};
    for (const auto &[window, expected] : widths)
        EXPECT_DOUBLE_EQ(toastWidth(window), expected);
}

} // namespace
} // namespace quellory
