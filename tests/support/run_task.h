#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quellory::testing {

namespace detail {

// QCoro::waitFor never returns for a task that throws, so tasks are awaited through these.
// (A task cannot return an exception_ptr: QCoro keeps its own in the same variant.)
template <typename T>
QCoro::Task<bool> settle(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *failure)
{
    try {
        value->emplace(co_await task);
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return true;
}

inline QCoro::Task<bool> settle(QCoro::Task<> task, std::exception_ptr *failure)
{
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return true;
}

} // namespace detail

// Runs `task` to its end on a nested event loop; returns its value or rethrows its exception.
template <typename T> T runToEnd(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::settle(std::move(task), &failure));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> value;
        QCoro::waitFor(detail::settle(std::move(task), &value, &failure));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*value);
    }
}

} // namespace quellory::testing
