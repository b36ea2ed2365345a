#pragma once

#include "core/api/api_error.h"
#include "platform/providers/async_value.h"

#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace quellory {

enum class ErrorPresentationKind {
    queuedOffline,
    network,
    accessDenied,
    invalidRequest,
    notFound,
    conflict,
    rateLimited,
    unavailable,
    serverError,
    general,
};

// "queuedOffline", "rateLimited", ...
QString kindName(ErrorPresentationKind kind);

// The user-facing form of any failure; toasts and error views show only this. It may itself be
// thrown, and toUserFacingError passes it on unchanged.
struct ErrorPresentation {
    ErrorPresentationKind kind = ErrorPresentationKind::general;
    QString message;
    bool isRetryable = true;
    // invalidRequest and conflict: the text form of the error's data.
    std::optional<QString> details;
    // rateLimited only.
    std::optional<std::chrono::seconds> retryAfter;
    bool isBusy = false;

    static ErrorPresentation fromApiError(const ApiError &error);

    bool operator==(const ErrorPresentation &) const = default;
};

inline constexpr auto genericFailureSentence = "That did not go through. Try again.";

// Any thrown value as a presentation: ApiError mapped, ErrorPresentation unchanged, else `general`.
ErrorPresentation toUserFacingError(const std::exception_ptr &error);

// "The server is busy, try again in about 10 minutes." / "Too many requests, try again in a moment."
QString rateLimitMessage(const ErrorPresentation &presentation);

// The wait part of a rate-limit sentence: "a moment", "about a minute", "a few minutes",
// "about 6 minutes", "about an hour", "about 2 hours".
QString waitPhrase(std::optional<std::chrono::milliseconds> wait);

// The container-wide retry policy for failed providers: the delay before attempt `attempt` + 1
// (attempts count from 0), or none to stop.
std::optional<std::chrono::milliseconds> providerRetryPolicy(int attempt, const std::exception_ptr &error);

// A settled error state whose error would be retried at attempt 0.
template <class T> bool isRetryableProviderError(const AsyncValue<T> &value)
{
    return !value.isLoading() && value.hasError() && providerRetryPolicy(0, value.error()).has_value();
}

} // namespace quellory
