// Linked into every program of an instrumented build (QUELLORY_RECORD_START_UP): each function the
// program runs is noted at its first call, in that order, and at exit the list is written to
// "$QUELLORY_START_UP_RECORD.<pid>" as addresses within the executable, after a first line that gives
// the program's arguments. scripts/start-up-order turns the list of a start-up into the link order of
// the optimised build, so the code a start-up runs lies together and is read in few pages.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <link.h>
#include <unistd.h>

#define QUELLORY_NOT_RECORDED __attribute__((no_instrument_function))

namespace {

constexpr std::size_t kSlotBits = 21;
constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
constexpr std::size_t kMaxFunctions = kSlots / 2;

// Zero in static storage, so usable before any constructor has run.
std::atomic<void *> g_seen[kSlots];
void *g_order[kMaxFunctions];
std::atomic<std::size_t> g_count;

QUELLORY_NOT_RECORDED std::size_t slotOf(void *function)
{
    const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(function));
    return std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
}

QUELLORY_NOT_RECORDED void remember(void *function)
{
    for (std::size_t slot = slotOf(function);; slot = (slot + 1) & (kSlots - 1)) {
        void *held = g_seen[slot].load(std::memory_order_acquire);
        if (held == function)
            return;
        if (held != nullptr)
            continue;
        if (g_seen[slot].compare_exchange_strong(held, function, std::memory_order_acq_rel)) {
            const std::size_t place = g_count.fetch_add(1, std::memory_order_relaxed);
            if (place < kMaxFunctions)
                g_order[place] = function;
            return;
        }
        if (held == function)
            return;
    }
}

QUELLORY_NOT_RECORDED int findProgramBase(dl_phdr_info *info, std::size_t, void *base)
{
    // The first object listed is the program itself.
    *static_cast<ElfW(Addr) *>(base) = info->dlpi_addr;
    return 1;
}

QUELLORY_NOT_RECORDED void writeArguments(std::FILE *out)
{
    std::FILE *arguments = std::fopen("/proc/self/cmdline", "rb");
    if (!arguments)
        return;
    for (int c = std::fgetc(arguments); c != EOF; c = std::fgetc(arguments))
        std::fputc(c == 0 ? ' ' : c, out);
    std::fclose(arguments);
}

std::atomic<bool> g_written;

__attribute__((destructor)) QUELLORY_NOT_RECORDED void writeRecord()
{
    const char *prefix = std::getenv("QUELLORY_START_UP_RECORD");
    if (!prefix || g_written.exchange(true))
        return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s.%d", prefix, int(getpid()));
    std::FILE *out = std::fopen(path, "w");
    if (!out)
        return;
    ElfW(Addr) base = 0;
    dl_iterate_phdr(findProgramBase, &base);
    writeArguments(out);
    std::fputc('\n', out);
    const std::size_t count = std::min(g_count.load(), kMaxFunctions);
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(out, "%lx\n",
                     static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(g_order[i]) - base));
    std::fclose(out);
}

} // namespace

// For a program that leaves by _Exit, which runs no destructors: writes the record now.
extern "C" QUELLORY_NOT_RECORDED void quellory_write_function_record()
{
    writeRecord();
}

extern "C" QUELLORY_NOT_RECORDED void __cyg_profile_func_enter(void *function, void *)
{
    remember(function);
}

extern "C" QUELLORY_NOT_RECORDED void __cyg_profile_func_exit(void *, void *) {}
