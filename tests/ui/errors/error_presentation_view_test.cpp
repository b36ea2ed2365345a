/*
 * Checks how a failure held as an exception_ptr becomes what the user sees, in an error state and
 * in a toast. One table of failures drives both the full and the inline state, so the two forms
 * are compared on the same input. The toast test has a shorter table of its own, because a toast
 * offers retry by different rules, and it reads the result back through a provider container. It
 * ends by destroying the view, after which no toast may be shown.
 */
#include "ui/errors/error_state_view_model.h"
#include "ui/theme/material_icons.h"
#include "ui/errors/error_toast.h"

#include "ui/toast/toast_controller.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

// Wraps an ApiError the way a failed request would carry it. A missing status stands for a failure
// without an HTTP answer, and the network flag is set apart from it, since the queued offline case
// has neither.
std::exception_ptr apiFailure(std::optional<int> status, const char *message, bool network = false,
                              std::optional<std::chrono::seconds> retryAfter = std::nullopt)
{
    ApiError error{QString::fromUtf8(message)};
    error.statusCode = status;
    error.isNetworkFailure = network;
    error.retryAfter = retryAfter;
    return std::make_exception_ptr(error);
}

struct StateCase {
    const char *name;
    // Kept as a pointer because the model must hand back this very exception: exception_ptr
    // equality compares the object referred to, not its message.
    std::exception_ptr failure;
    char16_t icon;
    QString message;
    // Whether the kind of failure can be retried at all. The full state follows it directly, while
    // the inline row also needs a callback.
    bool retryable;
    std::optional<std::chrono::seconds> retryAfter;
};

std::vector<StateCase> stateCases()
{
    using namespace std::chrono_literals;
    // The cases with the message "x" (401, 403, 429) prove that a fixed text replaces the
    // server's, while 503, 404 and 422 show the message they came with. The runtime_error case
    // proves that internal text does not reach the user. Queued offline is recognised by its
    // message, as it has no status and no network flag.
    return {
        {"network", apiFailure(std::nullopt, "Could not reach the server.", true), ErrorStateIcons::wifiOff,
         "No internet connection. Check your network and try again.", true, std::nullopt},
        {"server error", apiFailure(503, "The server had a problem."), ErrorStateIcons::cloudOff,
         "The server had a problem.", true, std::nullopt},
        {"unsupported", std::make_exception_ptr(FeatureUnavailableError(QStringLiteral("Not offered yet."))),
         ErrorStateIcons::cloudOff, "Not offered yet.", false, std::nullopt},
        {"not found", apiFailure(404, "Task not found."), ErrorStateIcons::searchOff, "Task not found.",
         false, std::nullopt},
        {"session", apiFailure(401, "x"), ErrorStateIcons::lockOutline,
         "Your session expired. Sign in again to continue.", false, std::nullopt},
        {"permission", apiFailure(403, "x"), ErrorStateIcons::lockOutline,
         "You don't have permission to perform this action.", false, std::nullopt},
        {"rate limited", apiFailure(429, "x", false, 30s), ErrorStateIcons::errorOutline,
         "Too many requests, try again in a moment.", true, 30s},
        {"validation", apiFailure(422, "Title is required."), ErrorStateIcons::errorOutline,
         "Title is required.", false, std::nullopt},
        {"queued offline", apiFailure(std::nullopt, "OFFLINE_QUEUED"), ErrorStateIcons::errorOutline,
         "Saved offline. Will sync when connected.", true, std::nullopt},
        {"not an application error", std::make_exception_ptr(std::runtime_error("segfault-ish internals")),
         ErrorStateIcons::errorOutline, "That did not go through. Try again.", true, std::nullopt},
    };
}

TEST(ErrorStateViewModelTest, FullStateShowsTheKindsIconMessageAndRetry)
{
    for (const auto &c : stateCases()) {
        ErrorStateViewModel model;
        model.setError(c.failure);
        EXPECT_FALSE(model.isInline()) << c.name;
        EXPECT_EQ(model.content().icon, c.icon) << c.name;
        // QML draws the font's glyph, never the design code point itself.
        EXPECT_EQ(model.iconGlyph(), materialIcon(c.icon)->text()) << c.name;
        EXPECT_NE(model.iconGlyph(), QString(QChar(c.icon))) << c.name;
        EXPECT_EQ(model.iconSize(), 48) << c.name;
        EXPECT_EQ(model.message(), c.message) << c.name;
        // The full state keeps its button for a retryable failure even without a callback.
        EXPECT_EQ(model.showsRetry(), c.retryable) << c.name;
        EXPECT_EQ(model.content().retryAfter, c.retryAfter) << c.name;
        // A wait of 30s reads as 30; no wait reads as -1, which keeps it distinct from a wait of
        // zero seconds.
        EXPECT_EQ(model.retryAfterSeconds(), c.retryAfter ? int(c.retryAfter->count()) : -1) << c.name;
        EXPECT_EQ(model.error(), c.failure) << c.name;
    }
}

TEST(ErrorStateViewModelTest, InlineRowUsesTheErrorIconAndNeedsACallbackForRetry)
{
    for (const auto &c : stateCases()) {
        for (const bool withCallback : {false, true}) {
            ErrorStateViewModel model;
            model.setInline(true);
            if (withCallback)
                model.setRetry([] {});
            model.setError(c.failure);
            // Holds for the network case too, whose full state shows wifiOff.
            EXPECT_EQ(model.content().icon, ErrorStateIcons::errorOutline) << c.name;
            EXPECT_EQ(model.iconSize(), 16) << c.name;
            EXPECT_EQ(model.showsRetry(), c.retryable && withCallback) << c.name << withCallback;
        }
    }
}

TEST(ErrorStateViewModelTest, RetryRunsOnlyWhenOfferedAndANewErrorRestartsTheCooldown)
{
    int retries = 0;
    ErrorStateViewModel model;
    model.setRetry([&] { ++retries; });
    model.setError(apiFailure(404, "Gone."));
    // A callback is set, so it is the kind of failure alone that stops this call.
    model.retry();
    EXPECT_EQ(retries, 0) << "not-found is not retryable";

    // Just the change of key matters, not its value: a new key marks a new error.
    const int keyBefore = model.retryKey();
    model.setError(apiFailure(503, "Down."));
    EXPECT_NE(model.retryKey(), keyBefore);
    model.retry();
    EXPECT_EQ(retries, 1);
}

class ShowErrorToastForTest : public ::testing::Test {
protected:
    std::optional<Toast> current() { return container.read(toastControllerProvider); }

    // The container is built on the scheduler, so the scheduler must be declared first; members
    // are destroyed in reverse order, which lets it outlive the container.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
};

TEST_F(ShowErrorToastForTest, ShowsOnTheViewsWindowWhileTheViewLives)
{
    // Held by a unique_ptr so that the test can end the view's life while the context is still in
    // use.
    auto view = std::make_unique<QObject>();
    const ViewContext context(view.get(), container);

    struct Case {
        const char *name;
        std::exception_ptr failure;
        ToastTone tone;
        bool offersRetry;
    };
    // Rate limited and queued offline count as retryable in the error state, yet their toasts
    // carry no retry action. Queued offline also gets the info tone, since the change was saved.
    const Case cases[] = {
        {"queued offline", apiFailure(std::nullopt, "OFFLINE_QUEUED"), ToastTone::info, false},
        {"rate limited", apiFailure(429, "x"), ToastTone::error, false},
        {"server error", apiFailure(500, "Down."), ToastTone::error, true},
        {"not found", apiFailure(404, "Gone."), ToastTone::error, false},
    };
    for (const auto &[name, failure, tone, offersRetry] : cases) {
        // The callback is passed in each case, so a missing retry action comes from the failure
        // and not from the caller. Toasts are not cleared between cases, so the newest must become
        // the current one at once.
        ASSERT_TRUE(showErrorToastFor(context, failure, ToastCallback([] {}))) << name;
        ASSERT_TRUE(current()) << name;
        EXPECT_EQ(current()->tone, tone) << name;
        EXPECT_EQ(std::holds_alternative<ToastRetryAction>(current()->action), offersRetry) << name;
        EXPECT_EQ(current()->duration, kDefaultToastDuration) << name;
    }

    // Cleared before the view goes, so that the empty current() at the end proves the refused call
    // added nothing.
    container.notifier(toastControllerProvider).clear();
    view.reset();
    EXPECT_FALSE(context.isMounted());
    EXPECT_FALSE(showErrorToastFor(context, apiFailure(500, "Down.")));
    EXPECT_FALSE(context.toastLookup()());
    EXPECT_FALSE(current());
}

} // namespace
} // namespace quellory
