#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quellory {

// Thrown by awaitables that stop because their CancelToken was cancelled.
class OperationCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "operation cancelled"; }
};

namespace detail {
struct CancelState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
} // namespace detail

// Unregisters a cancellation callback when destroyed.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : m_state(std::move(state)), m_id(id) {}
    CancelRegistration(CancelRegistration &&other) noexcept
        : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}
    CancelRegistration &operator=(CancelRegistration &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_state = std::move(other.m_state);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    CancelRegistration(const CancelRegistration &) = delete;
    CancelRegistration &operator=(const CancelRegistration &) = delete;
    ~CancelRegistration() { reset(); }

    void reset()
    {
        if (auto state = m_state.lock(); state && m_id) {
            std::erase_if(state->callbacks, [id = m_id](const auto &entry) { return entry.first == id; });
        }
        m_state.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<detail::CancelState> m_state;
    std::uint64_t m_id = 0;
};

// The reading side of a cancellation: cheap to copy, passed by value into coroutines.
// A default-constructed token can never be cancelled.
class CancelToken {
public:
    CancelToken() = default;

    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool canBeCancelled() const { return bool(m_state); }
    void throwIfCancelled() const
    {
        if (isCancelled())
            throw OperationCancelled();
    }

    // Runs `callback` once on cancellation (at once if already cancelled). Keep the returned
    // registration alive for as long as the callback may run.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const
    {
        if (!m_state)
            return {};
        if (m_state->cancelled) {
            callback();
            return {};
        }
        const auto id = m_state->nextId++;
        m_state->callbacks.emplace_back(id, std::move(callback));
        return CancelRegistration(m_state, id);
    }

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> m_state;
};

// The owning side: cancel() flips every token made from it and runs their callbacks in order.
class CancelSource {
public:
    CancelSource() : m_state(std::make_shared<detail::CancelState>()) {}

    CancelToken token() const { return CancelToken(m_state); }
    bool isCancelled() const { return m_state->cancelled; }

    void cancel()
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        auto callbacks = std::move(m_state->callbacks);
        m_state->callbacks.clear();
        for (auto &[id, callback] : callbacks)
            callback();
    }

private:
    std::shared_ptr<detail::CancelState> m_state;
};

} // namespace quellory
