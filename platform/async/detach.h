#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <type_traits>

namespace quellory {

// Lets `task` run to completion with nobody awaiting it. Its frame stays alive until it finishes;
// an exception escaping it is logged as "[<name>] task failed: <what()>" and goes no further.
void detach(QCoro::Task<> task, QString name);

template <typename T>
requires(!std::is_void_v<T>) void detach(QCoro::Task<T> task, QString name);

// "[<name>] task failed: <what()>", or "unknown error" for an exception not derived from
// std::exception. Shared by everything that swallows a task's failure.
void logTaskFailure(const QString &name, std::exception_ptr error);

namespace detail {
template <typename T> QCoro::Task<> discardValue(QCoro::Task<T> task)
{
    co_await task;
}
} // namespace detail

template <typename T>
requires(!std::is_void_v<T>) void detach(QCoro::Task<T> task, QString name)
{
    detach(detail::discardValue<T>(std::move(task)), std::move(name));
}

} // namespace quellory
