#pragma once

#include "platform/providers/element.h"

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct ListenOptions {
    // Call back at once with (no previous, current value).
    bool fireImmediately = false;
    // Called when a plain provider's builder throws; without it such changes are not reported.
    std::function<void(std::exception_ptr)> onError;
};

// An open listen() or watch() from outside the providers: keeps the provider alive and calls back on
// changes until closed or destroyed. Move-only. After the container is disposed or its root scope
// rebuilt, the subscription is inactive and read() throws ProviderDisposedError.
template <class V> class ProviderSubscription final : public detail::SubscriptionBase {
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<detail::ElementBase> element,
                         std::shared_ptr<detail::ListenerBase> listener,
                         std::function<V(detail::ElementBase &)> reader)
        : m_element(std::move(element)), m_listener(std::move(listener)), m_reader(std::move(reader))
    {
    }
    ProviderSubscription(ProviderSubscription &&other) noexcept
        : m_element(std::move(other.m_element)), m_listener(std::move(other.m_listener)),
          m_reader(std::move(other.m_reader))
    {
    }
    ProviderSubscription &operator=(ProviderSubscription &&other) noexcept
    {
        if (this != &other) {
            close();
            m_element = std::move(other.m_element);
            m_listener = std::move(other.m_listener);
            m_reader = std::move(other.m_reader);
        }
        return *this;
    }
    ~ProviderSubscription() override { close(); }

    // The provider's current value (rebuilt first if stale).
    V read() const;
    bool isActive() const
    {
        const auto element = m_element.lock();
        return m_listener && m_listener->active && element && !element->isDisposed();
    }
    void close()
    {
        auto listener = std::exchange(m_listener, nullptr);
        if (!listener)
            return;
        listener->active = false;
        if (const auto element = m_element.lock())
            element->removeListener(*listener);
    }

private:
    std::weak_ptr<detail::ElementBase> m_element;
    std::shared_ptr<detail::ListenerBase> m_listener;
    std::function<V(detail::ElementBase &)> m_reader;
};

// Keeps a provider alive while held (ref.keepAlive()); dropping it lets the provider be disposed
// again once nothing watches it. Move-only.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    explicit KeepAliveLink(std::weak_ptr<detail::ElementBase> element);
    KeepAliveLink(KeepAliveLink &&other) noexcept : m_element(std::move(other.m_element)) {}
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept;
    KeepAliveLink(const KeepAliveLink &) = delete;
    KeepAliveLink &operator=(const KeepAliveLink &) = delete;
    ~KeepAliveLink() { close(); }

    void close();
    bool isActive() const { return !m_element.expired(); }

private:
    std::weak_ptr<detail::ElementBase> m_element;
};

// Says whether a provider (optionally: one build of it) is still current. Cheap to copy, safe to
// test after the provider or the container is gone; async code checks it after each co_await.
class ProviderAliveToken {
public:
    ProviderAliveToken() = default;
    ProviderAliveToken(std::weak_ptr<detail::ElementBase> element, std::optional<std::uint64_t> generation)
        : m_element(std::move(element)), m_generation(generation)
    {
    }

    bool isAlive() const
    {
        const auto element = m_element.lock();
        return element && !element->isDisposed() && (!m_generation || *m_generation == element->generation());
    }
    explicit operator bool() const { return isAlive(); }

private:
    std::weak_ptr<detail::ElementBase> m_element;
    std::optional<std::uint64_t> m_generation;
};

} // namespace quellory
