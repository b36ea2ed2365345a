#pragma once

#include "platform/sqlite/sqlite_error.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace quellory::testing {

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
