/*
 * Covers a toast from its creation to its dismissal, and the way a failure becomes one. The
 * controller holds at most one current toast, which the fixture reads back from the container
 * after each step. The small coroutines below serve as undo and guarded actions that succeed or
 * throw, and testing::runToEnd drives a task to its end so that the outcome can be checked right
 * after it. The ErrorSnackbar tests add the choice of where a failure is shown when the view that
 * started the action may be gone.
 */
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quellory {
namespace {

QCoro::Task<> succeed()
{
    co_return;
}

// Needs a non-null exception, because rethrowing a null exception_ptr is undefined. The argument
// is taken by value, so the coroutine keeps its own copy.
QCoro::Task<> failWith(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself instead of being delivered through the task.
    co_return;
}

std::exception_ptr presentationFailure(ErrorPresentationKind kind, const char *message, bool retryable)
{
    // The presentation is itself the thrown object, so the code under test receives kind, message
    // and retryable ready-made.
    return std::make_exception_ptr(ErrorPresentation{kind, QString::fromUtf8(message), retryable});
}

// Fails with only an error code; the wording and the tone of the toast have to come from the code
// that translates it.
const auto offlineQueued = [] {
    return std::make_exception_ptr(ApiError(QString::fromLatin1("OFFLINE_QUEUED")));
};

class ToastControllerTest : public ::testing::Test {
protected:
    ToastController &controller() { return container.notifier(toastControllerProvider); }
    // Returns a copy of the state at the time of the call, so each use in a test sees the latest
    // toast.
    std::optional<Toast> current() { return container.read(toastControllerProvider); }

    VirtualScheduler scheduler;
    // Built from the scheduler, so it must stay declared after it: members are constructed in
    // order and destroyed in reverse.
    ProviderContainer container{scheduler};
};

TEST_F(ToastControllerTest, NewToastReplacesCurrentAndOnlyItsOwnIdentityDismissesIt)
{
    std::vector<QString> published;
    auto subscription =
        container.listen(toastControllerProvider, [&](const auto &, const std::optional<Toast> &toast) {
            published.push_back(toast ? toast->message : QString::fromLatin1("-"));
        });
    const ToastIdentity first = controller().show(QStringLiteral("Saved"));
    const ToastIdentity second = controller().show(QStringLiteral("Saved"));
    EXPECT_NE(first, second) << "the same text is a new toast";
    // Equal text still publishes twice, and there is no "-" in between: the old toast is replaced
    // directly, without an empty state.
    EXPECT_EQ(published, (std::vector<QString>{QStringLiteral("Saved"), QStringLiteral("Saved")}));

    // This is what a timer of the replaced toast would do. Matching by identity and not by text
    // keeps the second toast alive.
    controller().dismiss(first);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->identity, second) << "a late dismissal of the old toast leaves the new one";

    controller().dismiss(second);
    EXPECT_FALSE(current());
}

TEST_F(ToastControllerTest, ShowHelpersBuildTheirToasts)
{
    struct Case {
        const char *name;
        std::function<void(ToastController &)> show;
        ToastTone tone;
        Duration duration;
        bool retry;
        bool undo;
    };
    const Case cases[] = {
        {"show", [](auto &c) { showToast(c, QStringLiteral("m")); }, ToastTone::success,
         std::chrono::seconds(4), false, false},
        {"show with tone", [](auto &c) { c.show(QStringLiteral("m"), ToastTone::warning); },
         ToastTone::warning, std::chrono::seconds(4), false, false},
        {"undo", [](auto &c) { c.showUndo(QStringLiteral("m"), succeed); }, ToastTone::destructive,
         std::chrono::seconds(4), false, true},
        {"undo with tone and duration",
         [](auto &c) {
             c.showUndo(QStringLiteral("m"), succeed, ToastTone::success, std::chrono::seconds(6));
         },
         ToastTone::success, std::chrono::seconds(6), false, true},
        {"error", [](auto &c) { showErrorToast(c, QStringLiteral("m")); }, ToastTone::error,
         std::chrono::seconds(4), false, false},
        {"error with retry",
         [](auto &c) {
             showErrorToast(
                 c, QStringLiteral("m"), [] {}, std::chrono::seconds(8));
         },
         ToastTone::error, std::chrono::seconds(8), true, false},
        {"save failed", [](auto &c) { showSaveFailedToast(c, [] {}); }, ToastTone::error,
         std::chrono::seconds(4), true, false},
    };
    // The cases share one controller, and nothing is dismissed in between: each toast simply
    // replaces the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show(controller());
        ASSERT_TRUE(current());
        EXPECT_EQ(current()->tone, c.tone);
        EXPECT_EQ(current()->duration, c.duration);
        EXPECT_EQ(std::holds_alternative<ToastRetryAction>(current()->action), c.retry);
        EXPECT_EQ(current()->hasUndo(), c.undo);
    }
    // Checks the toast left over from the last row, so "save failed" has to stay at the end of the
    // table.
    EXPECT_EQ(current()->message,
              QStringLiteral("Couldn't save that change, check your connection and try again."));
}

TEST_F(ToastControllerTest, FailedUndoBecomesAToastAndIsNotPassedOn)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        std::optional<ToastTone> tone; // none: the undo toast stays
        const char *message;
    };
    const Case cases[] = {
        {"success", nullptr, std::nullopt, "Task deleted"},
        {"network", presentationFailure(ErrorPresentationKind::network, "No internet connection.", true),
         ToastTone::error, "No internet connection."},
        {"kept offline", offlineQueued(), ToastTone::info, "Saved offline. Will sync when connected."},
        {"not an application error", std::make_exception_ptr(std::runtime_error("boom")), ToastTone::error,
         "That did not go through. Try again."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null failure stands for success and must take the other branch, since failWith cannot
        // rethrow it. The exception is captured by value, so the action does not depend on the
        // loop variable.
        const UndoAction undo = [failure = c.failure] { return failure ? failWith(failure) : succeed(); };
        const ToastIdentity undoToast = controller().showUndo(QStringLiteral("Task deleted"), undo);
        // runUndo must swallow the failure and show it. Showing the undo toast and running the
        // undo are separate calls, so on success the toast from the line above is still there.
        EXPECT_NO_THROW(testing::runToEnd(controller().runUndo(undo)));
        ASSERT_TRUE(current());
        EXPECT_EQ(current()->message, QString::fromUtf8(c.message));
        if (c.tone) {
            // A new identity proves that the failure came as a toast of its own and did not just
            // rewrite the old one.
            EXPECT_NE(current()->identity, undoToast);
            EXPECT_EQ(current()->tone, *c.tone);
            EXPECT_TRUE(std::holds_alternative<std::monostate>(current()->action))
                << "an undo is not retried";
        }
    }
}

TEST_F(ToastControllerTest, UndoShortcutClearsAndUndoesOnlyAnUndoToast)
{
    int undone = 0;
    const UndoAction undo = [&undone] {
        ++undone;
        return succeed();
    };
    controller().show(QStringLiteral("Saved"));
    // With no undo to run, the shortcut answers false and leaves the ordinary toast in place.
    EXPECT_FALSE(controller().runUndoShortcut());
    EXPECT_TRUE(current());

    controller().showUndo(QStringLiteral("Task deleted"), undo);
    EXPECT_TRUE(controller().runUndoShortcut());
    EXPECT_FALSE(current());
    // The task is not driven with runToEnd here, so the action has to start within the shortcut
    // call itself, and exactly once.
    EXPECT_EQ(undone, 1);
}

TEST(FailureToast, ToneAndRetryFollowTheFailure)
{
    using K = ErrorPresentationKind;
    struct Case {
        const char *name;
        ErrorPresentation failure;
        bool retryGiven;
        ToastTone tone;
        bool retryOffered;
    };
    // A retry needs three things: a failure marked retryable, a callback, and a kind that allows
    // it. queuedOffline and rateLimited are refused even with the other two, and queuedOffline is
    // also the one row with the info tone.
    const Case cases[] = {
        {"retryable with callback", {K::network, QStringLiteral("n"), true}, true, ToastTone::error, true},
        {"retryable without callback",
         {K::network, QStringLiteral("n"), true},
         false,
         ToastTone::error,
         false},
        {"not retryable", {K::notFound, QStringLiteral("n"), false}, true, ToastTone::error, false},
        {"kept offline", {K::queuedOffline, QStringLiteral("n"), true}, true, ToastTone::info, false},
        {"rate limited", {K::rateLimited, QStringLiteral("n"), true}, true, ToastTone::error, false},
        {"server error", {K::serverError, QStringLiteral("n"), true}, true, ToastTone::error, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Left empty when no callback is given; this is how the caller says that there is nothing
        // to retry.
        std::optional<ToastCallback> retry;
        if (c.retryGiven)
            retry = [] {};
        const Toast toast = failureToast(c.failure, retry);
        EXPECT_EQ(toast.tone, c.tone);
        EXPECT_EQ(std::holds_alternative<ToastRetryAction>(toast.action), c.retryOffered);
        EXPECT_EQ(toast.duration, kDefaultToastDuration);
    }
    // An explicit duration replaces the default that the rows above rely on.
    EXPECT_EQ(
        failureToast({K::network, QStringLiteral("n"), true}, std::nullopt, std::chrono::seconds(8)).duration,
        std::chrono::seconds(8));
}

TEST_F(ToastControllerTest, OfflineQueuedFailureIsAnInfoToastWithoutRetry)
{
    int retried = 0;
    // A retry callback is passed, yet the toast must end up without an action.
    showFailureToast(controller(), offlineQueued(), [&retried] { ++retried; });
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->message, QStringLiteral("Saved offline. Will sync when connected."));
    EXPECT_EQ(current()->tone, ToastTone::info);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(current()->action));
}

// Where ErrorSnackbar::guard shows a failure: the context, the root overlay, the controller read
// before the action started, or the toolkit's error channel.
TEST(ErrorSnackbar, GuardShowsTheFailureOnTheFirstTargetStillThere)
{
    enum class Target { context, rootOverlay, early, reported };
    struct Case {
        const char *name;
        bool contextStaysMounted;
        bool rootOverlayThere;
        bool windowSurvives;
        Target expected;
    };
    const Case cases[] = {
        {"context mounted", true, true, true, Target::context},
        {"dialog closed", false, true, true, Target::rootOverlay},
        {"no overlay", false, false, true, Target::early},
        {"window gone", false, false, false, Target::reported},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        // Held in an optional so that the action can destroy it while guard is still running.
        std::optional<ProviderContainer> window(std::in_place, scheduler);
        // A container of its own, so a toast on the root overlay cannot be mistaken for one in the
        // window.
        ProviderContainer overlayWindow(scheduler);
        // Dangles once the window is reset, so a row without a surviving window must also have its
        // context unmounted; otherwise the lookup below would hand out a destroyed controller.
        ToastController &windowToasts = window->notifier(toastControllerProvider);
        bool mounted = true;
        std::vector<QString> reports;

        ErrorSnackbarTargets targets;
        // Looked up on each call. It gives the controller before the action and nothing after an
        // unmount, so in the "no overlay" row guard can only reach the window through the
        // controller it read beforehand.
        targets.context = [&]() -> ToastController * { return mounted ? &windowToasts : nullptr; };
        if (c.rootOverlayThere)
            targets.rootOverlay = [&] { return &overlayWindow.notifier(toastControllerProvider); };
        targets.reportUnshown = [&](const std::exception_ptr &, const QString &library, const QString &) {
            reports.push_back(library);
        };
        // The surroundings change while the action runs and before it fails, so a target chosen
        // only at the start would be wrong in the later rows.
        const GuardedAction action = [&] {
            mounted = c.contextStaysMounted;
            if (!c.windowSurvives)
                window.reset();
            return failWith(presentationFailure(ErrorPresentationKind::network, "Offline.", true));
        };
        EXPECT_NO_THROW(testing::runToEnd(ErrorSnackbar::guard(targets, action)));

        // The window may be gone by now, so it is tested before it is read.
        const bool onWindow = window && window->read(toastControllerProvider).has_value();
        const bool onOverlay = overlayWindow.read(toastControllerProvider).has_value();
        // Context and early both lead to the window's controller; they differ only in whether the
        // context was still mounted at the time of the failure.
        EXPECT_EQ(onWindow, c.expected == Target::context || c.expected == Target::early);
        EXPECT_EQ(onOverlay, c.expected == Target::rootOverlay);
        // The whole list is compared: one report when no target is left, and none when a toast was
        // shown.
        EXPECT_EQ(reports, c.expected == Target::reported
                               ? std::vector<QString>{QStringLiteral("quellory error feedback")}
                               : std::vector<QString>{});
    }
}

TEST_F(ToastControllerTest, GuardAndSucceededOnShowNothingOnSuccessAndOneToastOnFailure)
{
    ErrorSnackbarTargets targets;
    targets.context = [this] { return &controller(); };
    testing::runToEnd(ErrorSnackbar::guard(targets, succeed));
    EXPECT_TRUE(testing::runToEnd(ErrorSnackbar::succeededOn(controller(), succeed)));
    // Checked after both successful runs, so neither guard nor succeededOn may leave a toast
    // behind.
    EXPECT_FALSE(current());

    std::vector<QString> shown;
    // Starts listening only after the successful half, so shown holds nothing but the toasts of
    // the failure.
    auto subscription =
        container.listen(toastControllerProvider, [&](const auto &, const std::optional<Toast> &t) {
            shown.push_back(t ? t->message : QString());
        });
    const GuardedAction failing = [] {
        return failWith(
            presentationFailure(ErrorPresentationKind::serverError, "The server had a problem.", true));
    };
    // The failure comes back as false and is not thrown, so a caller can branch on it without a
    // try block.
    EXPECT_FALSE(testing::runToEnd(ErrorSnackbar::succeededOn(controller(), failing)));
    // Exactly one entry: the failure is published once and not cleared afterwards.
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("The server had a problem.")});
}

} // namespace
} // namespace quellory
