#pragma once

#include <cstdint>
#include <memory>

namespace quellory {

// True while its Generation is alive and has not been bumped since the token was taken: the
// "is this still the latest request?" check after a co_await. Cheap to copy.
class GenerationToken {
public:
    // A default token belongs to no generation and is always false.
    GenerationToken() = default;
    explicit operator bool() const
    {
        const auto counter = m_counter.lock();
        return counter && *counter == m_value;
    }

private:
    friend class Generation;
    GenerationToken(std::weak_ptr<const std::uint64_t> counter, std::uint64_t value)
        : m_counter(std::move(counter)), m_value(value)
    {
    }
    std::weak_ptr<const std::uint64_t> m_counter;
    std::uint64_t m_value = 0;
};

// A counter owned by the object that starts overlapping work. Each new request bumps it, so the
// older requests' tokens go stale; destroying the owner makes every token false too.
// Used from the owner's thread only.
class Generation {
public:
    Generation() = default;
    // A copied owner starts a counter of its own.
    Generation(const Generation &) : Generation() {}
    Generation &operator=(const Generation &) { return *this; }
    ~Generation() = default;

    GenerationToken token() const { return GenerationToken(m_counter, *m_counter); }
    // Starts a new generation and returns its token.
    GenerationToken bump()
    {
        ++*m_counter;
        return token();
    }
    std::uint64_t current() const { return *m_counter; }

private:
    std::shared_ptr<std::uint64_t> m_counter = std::make_shared<std::uint64_t>(0);
};

} // namespace quellory
