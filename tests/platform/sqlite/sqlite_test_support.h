#pragma once

#include "platform/sqlite/sqlite_error.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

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

// The SqliteError `action` throws; a test failure when it throws none.
inline SqliteError sqliteErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const SqliteError &error) {
        return error;
    }
    ADD_FAILURE() << "expected a SqliteError";
    return SqliteError(0, QStringLiteral("no error"));
}

// Runs `task` to its end and returns the SqliteError it finished with.
template <typename T> SqliteError sqliteErrorOf(QCoro::Task<T> task)
{
    return sqliteErrorOf([&] { runToEnd(std::move(task)); });
}

} // namespace quellory::testing
