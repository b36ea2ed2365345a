#pragma once

#include "core/api/api_error.h"
#include "platform/http/http_error.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

// Awaits `task`, turning a failure of the HTTP client into the ApiError callers see; any other
// failure passes through as it is.
template <class T> QCoro::Task<T> withApiErrors(QCoro::Task<T> task)
{
    std::optional<HttpError> failure;
    try {
        auto value = co_await std::move(task);
        co_return value;
    } catch (const HttpError &error) {
        failure = error;
    }
    throw ApiError::fromHttpFailure(*failure);
}

} // namespace quellory
