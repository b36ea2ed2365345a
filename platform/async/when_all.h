#pragma once

#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <type_traits>
#include <vector>

namespace quellory {

namespace detail {

// Awaits each item in turn. The items are already running, so this waits for the slowest one
// while they progress together; a failure is held back until every item has finished.
template <typename T, typename Awaitables> QCoro::Task<std::vector<T>> collectAll(Awaitables items)
{
    std::vector<T> values;
    values.reserve(items.size());
    std::exception_ptr firstError;
    for (auto &item : items) {
        try {
            values.push_back(co_await item);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
    co_return values;
}

template <typename Awaitables> QCoro::Task<> settleAll(Awaitables items)
{
    std::exception_ptr firstError;
    for (auto &item : items) {
        try {
            co_await item;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace detail

// Waits for every task (QCoro tasks start at once, so they run concurrently) and returns their
// values in input order. If any failed, the first failure in input order is rethrown, but only
// after all have finished, so nothing is left running unobserved.
template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::vector<T>> whenAll(std::vector<QCoro::Task<T>> tasks)
{
    return detail::collectAll<T>(std::move(tasks));
}

inline QCoro::Task<> whenAll(std::vector<QCoro::Task<>> tasks)
{
    return detail::settleAll(std::move(tasks));
}

template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::vector<T>> whenAll(std::vector<SharedFuture<T>> futures)
{
    return detail::collectAll<T>(std::move(futures));
}

inline QCoro::Task<> whenAll(std::vector<SharedFuture<>> futures)
{
    return detail::settleAll(std::move(futures));
}

} // namespace quellory
