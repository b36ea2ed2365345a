#pragma once

#include "platform/async/scheduler.h"
#include "platform/providers/provider_kinds.h"

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quellory {

// Holds the state of every provider read through it. Single-threaded (the GUI thread). Changes are
// delivered synchronously: when a call such as notifier(p).set(v) returns, listened providers that
// depend on p have rebuilt and listeners have been called, in order. The scheduler times
// dispose-when-unwatched (a microtask) and keep-alive durations; it must outlive the container.
class ProviderContainer {
public:
    explicit ProviderContainer(Scheduler &scheduler, std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The value now (building or rebuilding the provider first if needed). Rethrows a plain
    // provider's builder error.
    template <class P> typename P::Value read(const P &provider);
    template <class P, class R> R read(const Selection<P, R> &selection);
    // A notifier provider's notifier. It lives while the provider does: hold a subscription for a
    // provider that is disposed when unwatched.
    template <class P> auto &notifier(const P &provider);
    // Calls onChange(previous, next) on every published change until the subscription goes.
    template <class P, class F>
    [[nodiscard]] ProviderSubscription<typename P::Value> listen(const P &provider, F onChange,
                                                                 ListenOptions options = {});
    template <class P, class R, class F>
    [[nodiscard]] ProviderSubscription<R> listen(const Selection<P, R> &selection, F onChange,
                                                 ListenOptions options = {});
    // Keeps the provider alive and readable through the subscription, without a callback.
    template <class P> [[nodiscard]] ProviderSubscription<typename P::Value> watch(const P &provider);
    // The next settled value of an async provider (see ProviderFuture).
    template <class P> auto readFuture(const P &provider);

    // Rebuilds the provider if it is mounted (at once when listened, else on the next read);
    // does nothing for a provider that is not mounted.
    template <class P> void invalidate(const P &provider);
    // Invalidates every live member of the family.
    template <class P, class Arg> void invalidate(const Family<P, Arg> &family);
    // Invalidates, then reads at once.
    template <class P> typename P::Value refresh(const P &provider);
    // Whether the provider is mounted, without creating it.
    template <class P> bool exists(const P &provider) const;
    // Whether this container was made with an override of the provider itself.
    template <class P> bool isOverridden(const P &provider) const
    {
        return hasOverride(provider.def()->meta().key);
    }

    // Rebuilds the root scope whole (sign-out): every provider is disposed in reverse creation
    // order (the order providers finished their first build, so dependents go before what they
    // watch), onDispose callbacks run, open subscriptions end. Then the container starts fresh;
    // overrides stay.
    void reset();
    // Disposes everything like reset(); afterwards reading throws ProviderDisposedError.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    // Expires when the container is destroyed: work that may outlive it (what follows a request, say)
    // checks it before reaching in.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // When an asynchronous provider fails, how long to wait before it is built again: given the
    // attempt (0 for the first failure since the provider last had data or was rebuilt for another
    // reason) and the error; none stops retrying. Without a policy failures stay until something
    // rebuilds the provider.
    using RetryPolicy =
        std::function<std::optional<std::chrono::milliseconds>(int attempt, const std::exception_ptr &error)>;
    void setRetryPolicy(RetryPolicy policy) { m_retryPolicy = std::move(policy); }
    const RetryPolicy &retryPolicy() const { return m_retryPolicy; }

    Scheduler &scheduler() const { return m_scheduler; }
    std::size_t mountedCount() const { return m_elements.size(); }
    // One line per mounted provider in creation order: name, state, listeners and dependents.
    QString debugDescription() const;

    // Groups work so that rebuilds and notifications are delivered once, when the outermost batch
    // ends. Public for the provider internals; not needed by users.
    class Batch {
    public:
        explicit Batch(ProviderContainer &container) : m_container(container) { ++container.m_batchDepth; }
        ~Batch()
        {
            if (--m_container.m_batchDepth == 0)
                m_container.drain();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ProviderContainer &m_container;
    };

    template <class P> std::shared_ptr<typename P::Element> obtain(const P &provider)
    {
        return std::static_pointer_cast<typename P::Element>(obtainElement(provider.def()));
    }
    template <class Element> static typename Element::Value freshValue(Element &element)
    {
        ProviderContainer::Batch batch(element.container());
        element.ensureFresh();
        return element.currentValue();
    }

private:
    friend class detail::ElementBase;

    std::shared_ptr<detail::ElementBase>
    obtainElement(const std::shared_ptr<const detail::ProviderDefBase> &def);
    std::shared_ptr<const detail::ProviderDefBase>
    effectiveDef(const std::shared_ptr<const detail::ProviderDefBase> &def) const;
    void invalidateKey(const detail::ProviderKey &key);
    bool hasOverride(const detail::ProviderKey &key) const;
    void invalidateFamily(std::uint64_t familyId);
    void disposeAll();
    void disposeIfUnused(detail::ElementBase &element);
    void scheduleDisposeCheck(detail::ElementBase &element);
    void markDependentsStale(detail::ElementBase &source);
    void queueRefresh(detail::ElementBase &element);
    void queueNotification(std::function<void()> notification);
    void drain();
    QString describeCycle(const detail::ElementBase &element) const;

    template <class V, class F>
    std::shared_ptr<detail::Listener<V>>
    attachListener(const std::shared_ptr<detail::ValueElement<V>> &element, F onChange,
                   ListenOptions options);

    Scheduler &m_scheduler;
    RetryPolicy m_retryPolicy;
    std::unordered_map<detail::ProviderKey, Override, detail::ProviderKeyHash> m_overrides;
    std::unordered_map<std::uint64_t, Override> m_familyOverrides;
    std::unordered_map<detail::ProviderKey, std::shared_ptr<detail::ElementBase>, detail::ProviderKeyHash>
        m_elements;
    std::vector<const detail::ElementBase *> m_buildStack;
    std::deque<std::weak_ptr<detail::ElementBase>> m_refreshQueue;
    std::deque<std::function<void()>> m_notifications;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_nextMountOrder = 1;
    int m_batchDepth = 0;
    bool m_draining = false;
    bool m_disposingAll = false;
    bool m_disposed = false;
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

// --- ProviderContainer ---------------------------------------------------------------------------

template <class P> typename P::Value ProviderContainer::read(const P &provider)
{
    Batch batch(*this);
    return freshValue(*obtain(provider));
}

template <class P, class R> R ProviderContainer::read(const Selection<P, R> &selection)
{
    return selection.pick(read(selection.provider));
}

template <class P> auto &ProviderContainer::notifier(const P &provider)
{
    Batch batch(*this);
    auto element = obtain(provider);
    element->ensureFresh();
    return element->notifier();
}

template <class V, class F>
std::shared_ptr<detail::Listener<V>>
ProviderContainer::attachListener(const std::shared_ptr<detail::ValueElement<V>> &element, F onChange,
                                  ListenOptions options)
{
    element->ensureFresh();
    auto listener = std::make_shared<detail::Listener<V>>();
    listener->onValue = std::move(onChange);
    listener->onError = std::move(options.onError);
    element->addListener(listener);
    if (options.fireImmediately) {
        if (const auto &value = element->valueOrNull()) {
            if (listener->onValue)
                listener->onValue(std::nullopt, *value);
        } else if (listener->onError) {
            listener->onError(element->currentError());
        }
    }
    return listener;
}

template <class P, class F>
ProviderSubscription<typename P::Value> ProviderContainer::listen(const P &provider, F onChange,
                                                                  ListenOptions options)
{
    using V = typename P::Value;
    Batch batch(*this);
    std::shared_ptr<detail::ValueElement<V>> element = obtain(provider);
    auto listener = attachListener<V>(element, std::move(onChange), std::move(options));
    return ProviderSubscription<V>(element, std::move(listener), [](detail::ElementBase &base) {
        return freshValue(static_cast<detail::ValueElement<V> &>(base));
    });
}

template <class P, class R, class F>
ProviderSubscription<R> ProviderContainer::listen(const Selection<P, R> &selection, F onChange,
                                                  ListenOptions options)
{
    using V = typename P::Value;
    Batch batch(*this);
    std::shared_ptr<detail::ValueElement<V>> element = obtain(selection.provider);
    element->ensureFresh();
    auto last = std::make_shared<std::optional<R>>();
    if (const auto &value = element->valueOrNull())
        *last = selection.pick(*value);
    const bool fireNow = std::exchange(options.fireImmediately, false);
    auto listener = attachListener<V>(
        element,
        [pick = selection.pick, last, onChange](const std::optional<V> &, const V &next) {
            R picked = pick(next);
            if (*last && **last == picked)
                return;
            auto previous = std::exchange(*last, picked);
            onChange(previous, picked);
        },
        std::move(options));
    if (fireNow && *last)
        onChange(std::optional<R>(), **last);
    return ProviderSubscription<R>(element, std::move(listener),
                                   [pick = selection.pick](detail::ElementBase &base) {
                                       return pick(freshValue(static_cast<detail::ValueElement<V> &>(base)));
                                   });
}

template <class P> ProviderSubscription<typename P::Value> ProviderContainer::watch(const P &provider)
{
    return listen(provider, nullptr);
}

template <class P> auto ProviderContainer::readFuture(const P &provider)
{
    using T = typename P::Value::ValueType;
    using V = AsyncValue<T>;
    Batch batch(*this);
    std::shared_ptr<detail::ValueElement<V>> element = obtain(provider);
    auto wait = std::make_shared<detail::FutureWait<T>>();
    auto listener = attachListener<V>(
        element, [wait](const std::optional<V> &, const V &next) { wait->offer(next); }, {});
    listener->onProviderDisposed = [wait, &scheduler = m_scheduler, name = element->name()] {
        if (wait->settled)
            return;
        wait->settled = true;
        wait->error = std::make_exception_ptr(
            ProviderDisposedError(name + QStringLiteral(" was disposed while awaited")));
        // Not from inside the disposal: the awaiting code may use the container again.
        scheduler.microtask([wait] {
            if (wait->frameAlive && wait->waiting)
                std::exchange(wait->waiting, {}).resume();
        });
    };
    wait->offer(element->currentValue());
    return ProviderFuture<T>(
        wait, ProviderSubscription<V>(element, std::move(listener), [](detail::ElementBase &base) {
            return freshValue(static_cast<detail::ValueElement<V> &>(base));
        }));
}

template <class P> void ProviderContainer::invalidate(const P &provider)
{
    invalidateKey(provider.def()->meta().key);
}

template <class P, class Arg> void ProviderContainer::invalidate(const Family<P, Arg> &family)
{
    invalidateFamily(family.id());
}

template <class P> typename P::Value ProviderContainer::refresh(const P &provider)
{
    Batch batch(*this);
    invalidate(provider);
    return read(provider);
}

template <class P> bool ProviderContainer::exists(const P &provider) const
{
    return m_elements.contains(provider.def()->meta().key);
}

// --- ProviderSubscription ------------------------------------------------------------------------

template <class V> V ProviderSubscription<V>::read() const
{
    const auto element = m_element.lock();
    if (!m_listener || !element || element->isDisposed())
        throw ProviderDisposedError(QStringLiteral("read from a closed provider subscription"));
    return m_reader(*element);
}

// --- Ref -----------------------------------------------------------------------------------------

template <class P> typename P::Value Ref::watch(const P &provider) const
{
    auto &self = checkedElement();
    ProviderContainer::Batch batch(self.container());
    auto upstream = self.container().obtain(provider);
    upstream->ensureFresh();
    self.dependOn(upstream).watchesWhole = true;
    return upstream->currentValue();
}

namespace detail {
template <class V, class R> class Selector final : public SelectorBase {
public:
    Selector(std::function<R(const V &)> pick, R last) : m_pick(std::move(pick)), m_last(std::move(last)) {}
    bool changed(ElementBase &upstream) override
    {
        const auto &value = static_cast<ValueElement<V> &>(upstream).valueOrNull();
        if (!value)
            return true;
        try {
            R picked = m_pick(*value);
            if (picked == m_last)
                return false;
            m_last = std::move(picked);
        } catch (...) {
        }
        return true;
    }

private:
    std::function<R(const V &)> m_pick;
    R m_last;
};
} // namespace detail

template <class P, class R> R Ref::watch(const Selection<P, R> &selection) const
{
    using V = typename P::Value;
    auto &self = checkedElement();
    ProviderContainer::Batch batch(self.container());
    auto upstream = self.container().obtain(selection.provider);
    upstream->ensureFresh();
    auto &dependency = self.dependOn(upstream);
    R picked = selection.pick(upstream->currentValue());
    dependency.selectors.push_back(std::make_unique<detail::Selector<V, R>>(selection.pick, picked));
    return picked;
}

template <class P> typename P::Value Ref::read(const P &provider) const
{
    return checkedElement().container().read(provider);
}

template <class P> auto &Ref::notifier(const P &provider) const
{
    return checkedElement().container().notifier(provider);
}

template <class P, class F> void Ref::listen(const P &provider, F onChange, ListenOptions options) const
{
    auto &self = checkedElement();
    auto subscription = self.container().listen(provider, std::move(onChange), std::move(options));
    self.adoptSubscription(std::make_unique<decltype(subscription)>(std::move(subscription)));
}

template <class P> auto Ref::watchFuture(const P &provider) const
{
    auto &self = checkedElement();
    ProviderContainer::Batch batch(self.container());
    auto upstream = self.container().obtain(provider);
    upstream->ensureFresh();
    self.dependOn(upstream).watchesWhole = true;
    return self.container().readFuture(provider);
}

template <class P> auto Ref::readFuture(const P &provider) const
{
    return checkedElement().container().readFuture(provider);
}

template <class P> void Ref::invalidate(const P &provider) const
{
    checkedElement().container().invalidate(provider);
}

// --- Notifier ------------------------------------------------------------------------------------

template <class T> const T &Notifier<T>::state() const
{
    if (!m_element)
        throw std::logic_error("notifier used before its provider built it");
    if (!m_element->isDisposed() && !m_element->isBuilding()) {
        ProviderContainer::Batch batch(m_element->container());
        m_element->ensureFresh();
    }
    return m_element->currentValue();
}

template <class T> void Notifier<T>::setState(T value)
{
    if (!m_element)
        throw std::logic_error("notifier used before its provider built it");
    m_element->setFromOutside(std::move(value));
}

template <class T> ProviderAliveToken Notifier<T>::aliveToken() const
{
    return m_element ? ProviderAliveToken(m_element->weak_from_this(), std::nullopt) : ProviderAliveToken();
}

template <class T> Ref Notifier<T>::ref() const
{
    if (!m_element || m_element->isDisposed())
        throw ProviderDisposedError(
            QStringLiteral("a notifier's ref was used after its provider was disposed"));
    return Ref(m_element->shared_from_this(), m_element->generation());
}

} // namespace quellory
