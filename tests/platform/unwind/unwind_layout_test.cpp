// An exception thrown through a function must reach its handler wherever the link placed that
// function. layout.order puts it right after the resume part of a coroutine that never waits, which
// the compiler may leave without code: both then start at one address. The program exits 0 when the
// handler runs; it ends with "terminate called" when the unwinding cannot find the function's entry.
#include "answers_at_once.h"

#include <cstdio>
#include <stdexcept>

namespace {

[[gnu::noinline]] void fail(int value)
{
    if (value >= 0)
        throw std::runtime_error("expected failure");
}

} // namespace

// Not a tail call: this frame stays on the stack while the exception passes.
extern "C" [[gnu::noinline]] int quellory_unwind_passes_through(int value)
{
    fail(value);
    return value + 1;
}

int main(int argc, char **)
{
    const auto answer = answerOnce();
    try {
        quellory_unwind_passes_through(argc);
    } catch (const std::runtime_error &error) {
        std::printf("reached the handler: %s\n", error.what());
        return 0;
    }
    std::puts("the function returned instead of throwing");
    return 1;
}
