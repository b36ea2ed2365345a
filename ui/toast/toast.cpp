/*
 * Numbers toasts from one process-wide atomic counter, so identities start at 1 and are unique
 * across threads.
 */
#include "ui/toast/toast.h"

#include <atomic>

namespace quellory {

ToastIdentity ToastIdentity::fresh()
{
    static std::atomic<std::uint64_t> next{0};
    return ToastIdentity(++next);
}

} // namespace quellory
