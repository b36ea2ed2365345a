#pragma once

#include <mutex>
#include <utility>

namespace quellory {

// A process-wide setting read and replaced from any thread.
template <typename T> class LockedValue {
public:
    explicit LockedValue(T initial) : m_value(std::move(initial)) {}

    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

} // namespace quellory
