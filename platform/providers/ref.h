#pragma once

#include "platform/providers/element.h"
#include "platform/providers/provider_future.h"
#include "platform/providers/provider_subscription.h"

#include <functional>
#include <memory>

namespace quellory {

template <class P, class R> struct Selection;

// What a builder (or a notifier) uses to reach other providers. A small handle tied to one build
// of one provider: once that provider rebuilds or is disposed, mounted() turns false and using the
// ref throws ProviderDisposedError. Async builders take it by value and check mounted() (or an
// aliveToken()) after each co_await.
class Ref {
public:
    Ref(std::shared_ptr<detail::ElementBase> element, std::uint64_t generation)
        : m_element(std::move(element)), m_generation(generation)
    {
    }

    // The provider's value, and rebuild this one when it changes.
    template <class P> typename P::Value watch(const P &provider) const;
    // Only the selected part; rebuild this one only when that part changes (by ==).
    template <class P, class R> R watch(const Selection<P, R> &selection) const;
    // The value now, without depending on it.
    template <class P> typename P::Value read(const P &provider) const;
    // The notifier object of a notifier provider (no dependency).
    template <class P> auto &notifier(const P &provider) const;
    // Calls back with (previous, next) on changes, for as long as this build lasts.
    template <class P, class F> void listen(const P &provider, F onChange, ListenOptions options = {}) const;
    // Awaits an async provider's next settled value and rebuilds this one when it changes.
    template <class P> auto watchFuture(const P &provider) const;
    template <class P> auto readFuture(const P &provider) const;
    template <class P> void invalidate(const P &provider) const;

    // Runs when this build ends: on rebuild or disposal.
    void onDispose(std::function<void()> callback) const;
    // Keeps this provider alive while the link is held, even without watchers.
    [[nodiscard]] KeepAliveLink keepAlive() const;
    // State this provider keeps across its builds, made on first use and dropped when the provider
    // is disposed: for caches that let a rebuild reuse the last one's work. One type per provider.
    template <class T> std::shared_ptr<T> kept() const;
    // Rebuilds this provider (ignored while it builds).
    void invalidateSelf() const;

    bool mounted() const;
    ProviderAliveToken aliveToken() const { return ProviderAliveToken(m_element, m_generation); }
    // Cancelled when this build ends.
    CancelToken cancelToken() const;
    ProviderContainer &container() const;
    Scheduler &scheduler() const;
    const QString &providerName() const { return m_element->name(); }

private:
    detail::ElementBase &checkedElement() const;

    std::shared_ptr<detail::ElementBase> m_element;
    std::uint64_t m_generation;
};

template <class T> std::shared_ptr<T> Ref::kept() const
{
    return checkedElement().template kept<T>();
}

} // namespace quellory
