/*
 * Checks how a failed HTTP exchange becomes an ApiError with a sentence for the user, flags,
 * status, body and waiting time. The helpers build the input: answered() makes a failure that has
 * a response, withInner() one that wraps another exception. The tests pass these to
 * fromHttpFailure and compare the resulting fields, mostly from tables of cases. The rest covers
 * the code that marks a request as queued offline, and the error for an unreadable response.
 */
#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "core/api/handlers/circuit_breaker.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Passed as the second argument of fromHttpFailure in place of the default classifier, to show
// what remains when no inner error is recognised.
HandlerFailure recogniseNothing(const std::exception_ptr &)
{
    return HandlerFailure::none;
}

// The extras go on the request and not on the response, because that is where fromHttpFailure
// finds the transient refresh mark. The default body is JSON null, which stands for no body.
HttpError answered(int status, Json body = nullptr, HttpHeaders headers = {}, RequestExtras extras = {})
{
    Response response;
    response.statusCode = status;
    response.data = std::move(body);
    response.headers = std::move(headers);
    RequestOptions request;
    request.extras = std::move(extras);
    return HttpError(HttpErrorKind::badResponse, QStringLiteral("status %1").arg(status), request, response);
}

HttpError withInner(HttpErrorKind kind, std::exception_ptr inner, QString message = {})
{
    HttpError failure(kind, std::move(message));
    failure.setInner(std::move(inner));
    return failure;
}

TEST(ApiErrorFromHttpFailure, SentenceAndNetworkFlagByKind)
{
    struct Case {
        HttpErrorKind kind;
        QString ownMessage;
        QString sentence;
        bool network;
    };
    // The failure's own message is shown only for a cancellation, and only when it is not empty;
    // "refused" and "boom" give way to fixed sentences. Timeouts and connection errors count as
    // network failures, a bad certificate does not.
    const Case cases[] = {
        {HttpErrorKind::connectTimeout, "x", "Connection timed out. Try again.", true},
        {HttpErrorKind::sendTimeout, "", "Connection timed out. Try again.", true},
        {HttpErrorKind::receiveTimeout, "", "Connection timed out. Try again.", true},
        {HttpErrorKind::badCertificate, "bad cert", "An unexpected error occurred.", false},
        {HttpErrorKind::cancelled, "", "Request was cancelled.", false},
        {HttpErrorKind::cancelled, "Stopped by the user", "Stopped by the user", false},
        {HttpErrorKind::connectionError, "refused", "Could not reach the server. Check your connection.",
         true},
        {HttpErrorKind::unknown, "boom", "An unexpected error occurred.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(kindName(c.kind).toStdString() + " " + c.ownMessage.toStdString());
        const auto error = ApiError::fromHttpFailure(HttpError(c.kind, c.ownMessage));
        EXPECT_EQ(error.message, c.sentence);
        EXPECT_EQ(error.isNetworkFailure, c.network);
        // These failures were built without a response, so there is no status and no body to carry
        // over.
        EXPECT_FALSE(error.statusCode);
        EXPECT_FALSE(error.data);
        EXPECT_FALSE(error.isCircuitOpen);
        EXPECT_FALSE(error.isUnreadableResponse);
    }
}

TEST(ApiErrorFromHttpFailure, ErrorAnswerSentences)
{
    struct Case {
        int status;
        Json body;
        QString sentence;
    };
    const Json serverSays = {{"message", "Title is too long"}};
    // The sentence is the first non-empty string among "message", "error" and "detail", in that
    // order. In the 422 row the message is empty and the error is a number, so the detail is used.
    // A body that is a list or plain text offers none, and the status then picks the general
    // sentence for server or request errors.
    const Case cases[] = {
        // 500 never shows the server's text; other statuses do.
        {500, serverSays, "The server had a problem. Try again shortly."},
        {503, serverSays, "Title is too long"},
        {503, nullptr, "The server had a problem. Try again shortly."},
        {404, nullptr, "That did not go through. Try again."},
        {422, {{"message", ""}, {"error", 7}, {"detail", "Due date is invalid"}}, "Due date is invalid"},
        {400, {{"error", "Bad input"}, {"detail", "later"}}, "Bad input"},
        {400, Json::array({"message"}), "That did not go through. Try again."},
        {409, "plain text body", "That did not go through. Try again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const auto error = ApiError::fromHttpFailure(answered(c.status, c.body));
        EXPECT_EQ(error.message, c.sentence);
        EXPECT_EQ(error.statusCode, c.status);
        EXPECT_FALSE(error.isNetworkFailure);
        // A null body is reported as no data; any other body is kept whole, even when no sentence
        // could be taken from it.
        if (c.body.is_null())
            EXPECT_FALSE(error.data);
        else
            EXPECT_EQ(error.data, c.body);
    }
}

TEST(ApiErrorFromHttpFailure, RetryAfterAndRateLimitScope)
{
    struct Case {
        HttpHeaders headers;
        std::optional<std::chrono::seconds> retryAfter;
        bool unscoped;
    };
    // Only whole, non-negative seconds count, after trimming: " 30 " gives 30s, while a date, "-5"
    // and "1.5" give no wait. Two Retry-After headers also give none, since neither can be
    // preferred. Header names match in any case, and a blank scope is treated as a missing one.
    const Case cases[] = {
        {{{"Retry-After", "600"}}, 600s, true},
        {{{"retry-after", " 30 "}, {"X-RateLimit-Scope", "   "}}, 30s, true},
        {{{"retry-after", "30"}, {"x-ratelimit-scope", "user"}}, 30s, false},
        {{{"retry-after", "Wed, 21 Oct 2015 07:28:00 GMT"}}, std::nullopt, true},
        {{{"retry-after", "-5"}}, std::nullopt, true},
        {{{"retry-after", "1.5"}}, std::nullopt, true},
        // A longer wait is cut to an hour, also past what seconds or milliseconds can hold.
        {{{"retry-after", "3600"}}, 1h, true},
        {{{"retry-after", "31536000"}}, 1h, true},
        {{{"retry-after", "9223372036854775807"}}, 1h, true},
        {{{"retry-after", "99999999999999999999999999"}}, 1h, true},
        {{{"retry-after", "10"}, {"retry-after", "20"}}, std::nullopt, true},
        {{}, std::nullopt, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Each row uses 429 because the unscoped flag belongs to that status. The 503 after the
        // loop keeps its 5s wait but must not set the flag.
        const auto error = ApiError::fromHttpFailure(answered(429, nullptr, cases[i].headers));
        EXPECT_EQ(error.retryAfter, cases[i].retryAfter);
        EXPECT_EQ(error.isUnscopedRateLimit, cases[i].unscoped);
    }
    const auto notLimited = ApiError::fromHttpFailure(answered(503, nullptr, {{"retry-after", "5"}}));
    EXPECT_EQ(notLimited.retryAfter, 5s);
    EXPECT_FALSE(notLimited.isUnscopedRateLimit);
}

TEST(ApiErrorFromHttpFailure, HandlerFailuresAndRequestExtras)
{
    const auto queued = ApiError::fromHttpFailure(
        withInner(HttpErrorKind::cancelled, std::make_exception_ptr(OfflineQueuedException()), "queued"));
    // The inner exception outranks the failure's own text "queued". The message becomes the code
    // that isOfflineQueued looks for, so the two have to stay in step.
    EXPECT_EQ(queued.message, "OFFLINE_QUEUED");
    EXPECT_TRUE(ApiError::isOfflineQueued(std::make_exception_ptr(queued)));

    const auto circuit = withInner(HttpErrorKind::cancelled, std::make_exception_ptr(CircuitOpenException()));
    // The kind alone would read as a cancelled request; the inner exception turns it into the
    // circuit sentence and flag.
    const auto open = ApiError::fromHttpFailure(circuit);
    EXPECT_EQ(open.message,
              "This feature is temporarily unavailable. It should recover in about 30 seconds.");
    EXPECT_TRUE(open.isCircuitOpen);
    EXPECT_FALSE(open.isNetworkFailure);
    // A classifier that knows no handler failure leaves an ordinary cancellation.
    EXPECT_EQ(ApiError::fromHttpFailure(circuit, recogniseNothing).message, "Request was cancelled.");
    // The flag follows the inner error whatever the kind.
    const auto openOther = ApiError::fromHttpFailure(
        withInner(HttpErrorKind::unknown, std::make_exception_ptr(CircuitOpenException())));
    EXPECT_TRUE(openOther.isCircuitOpen);
    EXPECT_EQ(openOther.message, "An unexpected error occurred.");

    RequestExtras transient;
    transient.set(QStringLiteral("authRefreshTransient"), true);
    EXPECT_TRUE(ApiError::fromHttpFailure(answered(401, nullptr, {}, transient)).isAuthRefreshTransient);
    RequestExtras notBool;
    // Only a real bool counts, so the string "true" leaves the flag off.
    notBool.set(QStringLiteral("authRefreshTransient"), QStringLiteral("true"));
    EXPECT_FALSE(ApiError::fromHttpFailure(answered(401, nullptr, {}, notBool)).isAuthRefreshTransient);
}

TEST(ApiErrorIsOfflineQueued, OnlyAnApiErrorWithTheCode)
{
    ApiError withStatus(QStringLiteral("OFFLINE_QUEUED"));
    // A status does not matter to the check; the type and the message code decide.
    withStatus.statusCode = 409;
    EXPECT_TRUE(ApiError::isOfflineQueued(std::make_exception_ptr(withStatus)));
    EXPECT_FALSE(ApiError::isOfflineQueued(std::make_exception_ptr(ApiError(QStringLiteral("Saved")))));
    EXPECT_FALSE(ApiError::isOfflineQueued(std::make_exception_ptr(std::runtime_error("OFFLINE_QUEUED"))));
    // The raw handler exception is not recognised; it has to pass through fromHttpFailure first.
    EXPECT_FALSE(ApiError::isOfflineQueued(std::make_exception_ptr(OfflineQueuedException())));
    // A null pointer must be answered with false before any rethrow, as std::rethrow_exception has
    // undefined behaviour on null.
    EXPECT_FALSE(ApiError::isOfflineQueued(nullptr));
}

TEST(ApiErrorUnreadableResponse, CarriesTheDetailAndOnlyItsFlag)
{
    const auto error = ApiError::unreadableResponse(QStringLiteral("TaskRepository.getTask: bad date"));
    EXPECT_EQ(error.message, "The server response could not be read.");
    // The technical detail travels in the data, while the message keeps the fixed sentence meant
    // for the user.
    EXPECT_EQ(error.dataText(), "TaskRepository.getTask: bad date");
    EXPECT_TRUE(error.isUnreadableResponse);
    EXPECT_FALSE(error.isNetworkFailure || error.isCircuitOpen || error.isUnscopedRateLimit ||
                 error.isAuthRefreshTransient);
    EXPECT_FALSE(error.statusCode);
    EXPECT_STREQ(error.what(), "ApiError: The server response could not be read.");
}

} // namespace
} // namespace quellory
