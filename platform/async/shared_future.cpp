#include "platform/async/shared_future.h"

#include <algorithm>

namespace quellory::detail {

void FutureStateBase::addWaiter(FutureWaiter *waiter)
{
    waiters.push_back(waiter);
}

void FutureStateBase::removeWaiter(FutureWaiter *waiter)
{
    std::erase(waiters, waiter);
}

void FutureStateBase::finish()
{
    completed = true;
    // One at a time: a resumed waiter may destroy frames of later waiters, which unregister
    // themselves from this list.
    while (!waiters.empty()) {
        FutureWaiter *next = waiters.front();
        waiters.pop_front();
        next->handle.resume();
    }
}

void FutureStateBase::fail(std::exception_ptr e)
{
    error = std::move(e);
    finish();
}

} // namespace quellory::detail
