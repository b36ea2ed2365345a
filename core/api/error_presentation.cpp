/*
 * Turns failures into the sentence, category and retry flag a user sees, and decides how long a
 * failed provider waits before it is built again. Both paths meet in
 * ErrorPresentation::fromApiError, which sorts an ApiError by its type, then by a missing status,
 * then by the HTTP status. The retry policy reads the resulting flag instead of keeping a status
 * table of its own, so a change to whether a status is retryable also changes which providers are
 * rebuilt. Nothing is kept between calls.
 */
#include "core/api/error_presentation.h"

#include "platform/providers/provider_errors.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace quellory {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Upper limit of the computed backoff delays; a wait that the error itself carries is not held to
// it.
constexpr milliseconds maxProviderRetryDelay{6400};

ErrorPresentation presentation(ErrorPresentationKind kind, QString message, bool retryable,
                               std::optional<QString> details = std::nullopt)
{
    return ErrorPresentation{kind, std::move(message), retryable, std::move(details)};
}

ErrorPresentation withoutStatus(const ApiError &error)
{
    if (error.message == QLatin1String(ApiError::offlineQueuedCode))
        return presentation(ErrorPresentationKind::queuedOffline,
                            QStringLiteral("Saved offline. Will sync when connected."), true);
    if (!error.isNetworkFailure)
        return presentation(ErrorPresentationKind::network, error.message, true);
    // A time-out is told apart by its message text alone, so rewording that text where the error
    // is made would turn this case into the no-connection sentence below.
    if (error.message.contains(QLatin1String("timed out")))
        return presentation(ErrorPresentationKind::network,
                            QStringLiteral("The server took too long to answer. Try again."), true);
    return presentation(ErrorPresentationKind::network,
                        QStringLiteral("No internet connection. Check your network and try again."), true);
}

ErrorPresentation byStatus(const ApiError &error, int status)
{
    switch (status) {
    case 400:
    case 422:
        // The same input would be refused again, hence no retry; the error's data goes along as
        // details.
        return presentation(ErrorPresentationKind::invalidRequest, error.message, false, error.dataText());
    case 401:
        return presentation(ErrorPresentationKind::accessDenied,
                            QStringLiteral("Your session expired. Sign in again to continue."), false);
    case 403:
        return presentation(ErrorPresentationKind::accessDenied,
                            QStringLiteral("You don't have permission to perform this action."), false);
    case 404:
        return presentation(ErrorPresentationKind::notFound, error.message, false);
    case 409:
        return presentation(ErrorPresentationKind::conflict, error.message, true, error.dataText());
    case 429: {
        ErrorPresentation limited{ErrorPresentationKind::rateLimited, {}, true};
        // rateLimitMessage reads retryAfter and isBusy from the object it is given, so both must
        // be set before the message is composed.
        limited.retryAfter = error.retryAfter;
        limited.isBusy = error.isUnscopedRateLimit;
        limited.message = rateLimitMessage(limited);
        return limited;
    }
    default:
        break;
    }
    if (status >= 500 && status <= 599)
        return presentation(ErrorPresentationKind::serverError, error.message, true);
    return presentation(ErrorPresentationKind::general, error.message, true);
}

// Faults of the program itself (a broken invariant, a bad cast) do not heal on retry.
bool isProgrammingFault(const std::exception_ptr &error)
{
    // The exception's type can only be tested by throwing it again. The pointer must not be null
    // here; providerRetryPolicy has ruled that out before it calls.
    try {
        std::rethrow_exception(error);
    } catch (const std::logic_error &) {
        return true;
    } catch (const std::bad_cast &) {
        return true;
    } catch (const ProviderError &) {
        // A provider nobody provided, a cycle, a disposed container: building again cannot help.
        return true;
    } catch (...) {
    }
    return false;
}

// Doubles the base once per earlier attempt, up to the limit. From 200 ms, attempts 0 to 5 give
// 200, 400, 800, 1600, 3200 and 6400 ms, and later ones stay at 6400. From 2000 ms, attempt 2
// reaches 8000 in the loop and is cut to 6400. Since the loop ends at the limit, a large attempt
// number cannot overflow the delay.
milliseconds doubledDelay(milliseconds base, int attempt)
{
    auto delay = base;
    for (int i = 0; i < attempt && delay < maxProviderRetryDelay; ++i)
        delay *= 2;
    return std::min(delay, maxProviderRetryDelay);
}

} // namespace

QString kindName(ErrorPresentationKind kind)
{
    switch (kind) {
    case ErrorPresentationKind::queuedOffline:
        return QStringLiteral("queuedOffline");
    case ErrorPresentationKind::network:
        return QStringLiteral("network");
    case ErrorPresentationKind::accessDenied:
        return QStringLiteral("accessDenied");
    case ErrorPresentationKind::invalidRequest:
        return QStringLiteral("invalidRequest");
    case ErrorPresentationKind::notFound:
        return QStringLiteral("notFound");
    case ErrorPresentationKind::conflict:
        return QStringLiteral("conflict");
    case ErrorPresentationKind::rateLimited:
        return QStringLiteral("rateLimited");
    case ErrorPresentationKind::unavailable:
        return QStringLiteral("unavailable");
    case ErrorPresentationKind::serverError:
        return QStringLiteral("serverError");
    case ErrorPresentationKind::general:
        return QStringLiteral("general");
    }
    return {};
}

// The type is tested before the status, so a FeatureUnavailableError that carries a 404 becomes
// `unavailable` and not `notFound`.
ErrorPresentation ErrorPresentation::fromApiError(const ApiError &error)
{
    // An optional endpoint that does not exist yet will not appear on a retry.
    if (dynamic_cast<const FeatureUnavailableError *>(&error))
        return presentation(ErrorPresentationKind::unavailable, error.message, false);
    if (!error.statusCode)
        return withoutStatus(error);
    return byStatus(error, *error.statusCode);
}

ErrorPresentation toUserFacingError(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined behaviour, so null skips the throw and ends in the
    // general sentence, as an unknown type does.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return ErrorPresentation::fromApiError(apiError);
    } catch (const ErrorPresentation &shown) {
        return shown;
    } catch (...) {
    }
    return presentation(ErrorPresentationKind::general, QString::fromLatin1(genericFailureSentence), true);
}

QString rateLimitMessage(const ErrorPresentation &presentation)
{
    const auto who =
        presentation.isBusy ? QStringLiteral("The server is busy") : QStringLiteral("Too many requests");
    return who + QStringLiteral(", try again in ") + waitPhrase(presentation.retryAfter) + QLatin1Char('.');
}

QString waitPhrase(std::optional<milliseconds> wait)
{
    // Fractions of a second are dropped, and no wait counts as zero, so both a missing and a very
    // short wait read "a moment".
    const auto s = wait ? std::chrono::duration_cast<seconds>(*wait).count() : 0;
    if (s < 60)
        return QStringLiteral("a moment");
    // Rounded up, so that the phrase does not promise too short a wait: 60 s is 1 minute, 61 s is
    // already 2 ("a few minutes"), and 301 s is 6.
    const auto minutes = (s + 59) / 60;
    if (minutes == 1)
        return QStringLiteral("about a minute");
    if (minutes <= 5)
        return QStringLiteral("a few minutes");
    if (minutes < 60)
        return QStringLiteral("about %1 minutes").arg(minutes);
    // Rounded to the nearest hour. This point is reached from 3541 s on, which gives 1, so zero
    // hours cannot occur; 5399 s is still 1 and 5400 s is 2.
    const auto hours = (s + 1800) / 3600;
    if (hours == 1)
        return QStringLiteral("about an hour");
    return QStringLiteral("about %1 hours").arg(hours);
}

std::optional<milliseconds> providerRetryPolicy(int attempt, const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        // A transient failure of the sign-in refresh is retried even when its presentation, such
        // as that of a 401, says not to.
        const bool retryable =
            apiError.isAuthRefreshTransient || ErrorPresentation::fromApiError(apiError).isRetryable;
        // Attempts count from 0, so an ApiError gets at most three retries, after attempts 0, 1
        // and 2.
        if (!retryable || attempt >= 3)
            return std::nullopt;
        if (apiError.retryAfter)
            return std::chrono::duration_cast<milliseconds>(*apiError.retryAfter);
        return doubledDelay(milliseconds(2000), attempt);
    } catch (...) {
    }
    // Errors other than ApiError come here and get up to ten retries with a shorter first delay.
    if (isProgrammingFault(error) || attempt >= 10)
        return std::nullopt;
    return doubledDelay(milliseconds(200), attempt);
}

} // namespace quellory
