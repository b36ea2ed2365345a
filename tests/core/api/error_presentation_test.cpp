/*
 * Pins down how errors become what the user sees, and when a failed provider is tried again.
 * ApiErrors are mapped by subtype, status and message to a kind, a sentence and a retry flag, with
 * rate limits adding a wait phrase. Other thrown values go through toUserFacingError, which falls
 * back to a general message. The retry tests cover the delay for each attempt number and the check
 * that a provider's state holds a settled, retryable error.
 */
#include "core/api/error_presentation.h"
#include "platform/providers/provider_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using Kind = ErrorPresentationKind;

// Leaving out the status describes a request that got no answer; the network flag is separate,
// because a cancelled request has neither.
ApiError errorWith(QString message, std::optional<int> status = std::nullopt, bool network = false)
{
    ApiError error(std::move(message));
    error.statusCode = status;
    error.isNetworkFailure = network;
    return error;
}

TEST(ErrorPresentationFromApiError, KindSentenceAndRetryByCase)
{
    struct Case {
        const char *name;
        ApiError error;
        Kind kind;
        QString message;
        bool retryable;
    };
    // A status, when present, decides before the message does: OFFLINE_QUEUED with 404 is a plain
    // notFound and shows its text as it is. 401 and 403 replace the message with a fixed sentence,
    // while the other statuses here pass it through. Without a status, the wording of a network
    // failure separates a timeout from being offline.
    const Case cases[] = {
        {"queued", errorWith("OFFLINE_QUEUED"), Kind::queuedOffline,
         "Saved offline. Will sync when connected.", true},
        {"queued code with a status follows the status", errorWith("OFFLINE_QUEUED", 404), Kind::notFound,
         "OFFLINE_QUEUED", false},
        {"cancelled", errorWith("Request was cancelled."), Kind::network, "Request was cancelled.", true},
        {"timed out", errorWith("Connection timed out. Try again.", std::nullopt, true), Kind::network,
         "The server took too long to answer. Try again.", true},
        {"offline", errorWith("Could not reach the server. Check your connection.", std::nullopt, true),
         Kind::network, "No internet connection. Check your network and try again.", true},
        {"400", errorWith("Bad input", 400), Kind::invalidRequest, "Bad input", false},
        {"422", errorWith("Bad date", 422), Kind::invalidRequest, "Bad date", false},
        {"401", errorWith("x", 401), Kind::accessDenied, "Your session expired. Sign in again to continue.",
         false},
        {"403", errorWith("x", 403), Kind::accessDenied, "You don't have permission to perform this action.",
         false},
        {"404", errorWith("That did not go through. Try again.", 404), Kind::notFound,
         "That did not go through. Try again.", false},
        {"409", errorWith("Changed elsewhere", 409), Kind::conflict, "Changed elsewhere", true},
        {"500", errorWith("The server had a problem. Try again shortly.", 500), Kind::serverError,
         "The server had a problem. Try again shortly.", true},
        {"599", errorWith("down", 599), Kind::serverError, "down", true},
        {"418", errorWith("teapot", 418), Kind::general, "teapot", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = ErrorPresentation::fromApiError(c.error);
        // Compared by name so that a failed row prints a readable kind.
        EXPECT_EQ(kindName(shown.kind), kindName(c.kind));
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.isRetryable, c.retryable);
    }
    // The subtype wins over its status.
    const auto unavailable =
        ErrorPresentation::fromApiError(FeatureUnavailableError(errorWith("Not yet", 404)));
    EXPECT_EQ(unavailable.kind, Kind::unavailable);
    EXPECT_EQ(unavailable.message, "Not yet");
    EXPECT_FALSE(unavailable.isRetryable);
}

TEST(ErrorPresentationFromApiError, DetailsOnlyForInvalidRequestAndConflict)
{
    auto invalid = errorWith("Bad input", 422);
    invalid.data = Json{{"field", "title"}};
    // An object is shown as compact JSON, whereas the JSON string further down appears as bare
    // text without quotes.
    EXPECT_EQ(ErrorPresentation::fromApiError(invalid).details, R"({"field":"title"})");
    auto conflict = errorWith("Changed", 409);
    conflict.data = toJson(QStringLiteral("version 3"));
    EXPECT_EQ(ErrorPresentation::fromApiError(conflict).details, "version 3");
    // A conflict without data has no details at all, not an empty string.
    EXPECT_FALSE(ErrorPresentation::fromApiError(errorWith("Changed", 409)).details);
    auto server = errorWith("down", 503);
    server.data = Json{{"x", 1}};
    // The data is present but left out, since a server error is not a kind that shows details.
    EXPECT_FALSE(ErrorPresentation::fromApiError(server).details);
}

TEST(RateLimitPresentation, SentenceFromScopeAndRetryAfter)
{
    struct Case {
        std::optional<std::chrono::seconds> retryAfter;
        bool unscoped;
        QString sentence;
    };
    // The scope picks the opening words and retryAfter picks the ending. 90 s and 120 s share one
    // phrase, 600 s is named as 10 minutes, and a missing wait reads "in a moment".
    const Case cases[] = {
        {600s, true, "The server is busy, try again in about 10 minutes."},
        {120s, true, "The server is busy, try again in a few minutes."},
        {90s, true, "The server is busy, try again in a few minutes."},
        {600s, false, "Too many requests, try again in about 10 minutes."},
        {std::nullopt, false, "Too many requests, try again in a moment."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        // The message is never shown for a 429; the sentence is built from the two fields set
        // below.
        auto error = errorWith("ignored", 429);
        error.retryAfter = c.retryAfter;
        error.isUnscopedRateLimit = c.unscoped;
        const auto shown = ErrorPresentation::fromApiError(error);
        EXPECT_EQ(shown.kind, Kind::rateLimited);
        EXPECT_EQ(shown.message, c.sentence);
        EXPECT_EQ(shown.retryAfter, c.retryAfter);
        EXPECT_EQ(shown.isBusy, c.unscoped);
        EXPECT_TRUE(shown.isRetryable);
    }
}

TEST(WaitPhrase, Boundaries)
{
    struct Case {
        std::optional<std::chrono::milliseconds> wait;
        QString phrase;
    };
    // Minutes round up: 301 s is just over 5 minutes and reads 6, and 3541 s would reach 60, so it
    // becomes an hour. Hours round to the nearest: 5399 s is just under one and a half and stays
    // at one, 5400 s gives 2. Missing and negative waits read like a very short one.
    const Case cases[] = {
        {std::nullopt, "a moment"},  {59'999ms, "a moment"},   {60s, "about a minute"},
        {61s, "a few minutes"},      {300s, "a few minutes"},  {301s, "about 6 minutes"},
        {3540s, "about 59 minutes"}, {3541s, "about an hour"}, {5399s, "about an hour"},
        {5400s, "about 2 hours"},    {-5s, "a moment"},
    };
    for (const auto &c : cases) {
        // -1 marks the row without a wait in the trace.
        SCOPED_TRACE(c.wait ? c.wait->count() : -1);
        EXPECT_EQ(waitPhrase(c.wait), c.phrase);
    }
}

TEST(ToUserFacingError, MapsAnyThrownValue)
{
    EXPECT_EQ(toUserFacingError(std::make_exception_ptr(errorWith("x", 403))).kind, Kind::accessDenied);
    const ErrorPresentation own{
        Kind::accessDenied, "That email and password don't match. Try again, or reset your password.", false};
    // A presentation that was itself thrown comes back unchanged, so code that already chose its
    // sentence keeps it.
    EXPECT_EQ(toUserFacingError(std::make_exception_ptr(own)), own);
    for (const auto &other :
         {std::make_exception_ptr(std::runtime_error("boom")), std::make_exception_ptr(42)}) {
        const auto shown = toUserFacingError(other);
        EXPECT_EQ(shown.kind, Kind::general);
        EXPECT_EQ(shown.message, "That did not go through. Try again.");
        EXPECT_TRUE(shown.isRetryable);
    }
}

TEST(ProviderRetryPolicy, ApiErrorsRetryAtMostThreeTimes)
{
    const auto unavailable = std::make_exception_ptr(errorWith("down", 503));
    // Attempts count from 0. The delay doubles from 2000 ms, but the third would be 8000 ms and is
    // capped at 6400 ms; attempt 3 gets no delay, which ends the retries.
    EXPECT_EQ(providerRetryPolicy(0, unavailable), 2000ms);
    EXPECT_EQ(providerRetryPolicy(1, unavailable), 4000ms);
    EXPECT_EQ(providerRetryPolicy(2, unavailable), 6400ms);
    EXPECT_EQ(providerRetryPolicy(3, unavailable), std::nullopt);

    auto limited = errorWith("x", 429);
    limited.retryAfter = 42s;
    // The server's wait replaces the computed delay and isn't held to the 6400 ms cap, but it
    // doesn't raise the limit on attempts.
    EXPECT_EQ(providerRetryPolicy(1, std::make_exception_ptr(limited)), 42000ms);
    EXPECT_EQ(providerRetryPolicy(3, std::make_exception_ptr(limited)), std::nullopt);

    const auto denied = errorWith("x", 401);
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(denied)), std::nullopt);
    auto transientDenied = denied;
    // A 401 is normally final. This flag says that only the token refresh failed for the moment,
    // so the same error becomes worth another try.
    transientDenied.isAuthRefreshTransient = true;
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(transientDenied)), 2000ms);
}

TEST(ProviderRetryPolicy, OtherErrorsFollowTheStandardPolicy)
{
    const auto plain = std::make_exception_ptr(std::runtime_error("disk"));
    // The delay is 200 ms doubled per attempt: attempt 4 gives 200 × 16 = 3200 ms, attempt 5
    // reaches 6400 ms and later ones stay there. Attempts 0 to 9 get a delay, attempt 10 none.
    const std::pair<int, std::optional<std::chrono::milliseconds>> expected[] = {
        {0, 200ms}, {1, 400ms}, {4, 3200ms}, {5, 6400ms}, {9, 6400ms}, {10, std::nullopt}};
    for (const auto &[attempt, delay] : expected)
        EXPECT_EQ(providerRetryPolicy(attempt, plain), delay) << attempt;
    // A logic_error means a programming fault that a repeat won't cure; out_of_range derives from
    // it and is treated the same way.
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(std::logic_error("bug"))), std::nullopt);
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(std::out_of_range("index"))), std::nullopt);
    // The container's own failures (a provider nobody provided, a cycle) are wiring faults too.
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(ProviderError("xProvider was not provided"))),
              std::nullopt);
    EXPECT_EQ(providerRetryPolicy(0, std::make_exception_ptr(CircularDependencyError("cycle"))), std::nullopt);
}

TEST(IsRetryableProviderError, OnlySettledRetryableErrors)
{
    using Value = AsyncValue<int>;
    EXPECT_TRUE(isRetryableProviderError(Value::fromError(std::make_exception_ptr(errorWith("x", 503)))));
    EXPECT_FALSE(isRetryableProviderError(Value::fromError(std::make_exception_ptr(errorWith("x", 404)))));
    EXPECT_FALSE(isRetryableProviderError(Value::data(3)));
    EXPECT_FALSE(isRetryableProviderError(Value::loading()));
    // The earlier 503 is still carried along, but a new load is already running, so offering a
    // retry now would be out of place.
    const auto reloading =
        Value::loading().withPrevious(Value::fromError(std::make_exception_ptr(errorWith("x", 503))));
    EXPECT_FALSE(isRetryableProviderError(reloading));
}

} // namespace
} // namespace quellory
