#include "platform/async/finally_after.h"

#include <exception>

namespace quellory {

QCoro::Task<> finallyAfter(QCoro::Task<> task, std::function<void()> after)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    after();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quellory
