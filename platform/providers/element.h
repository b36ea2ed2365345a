#pragma once

// The untyped core of the provider container: keys, definitions and the element that holds one
// provider's state inside a container. Include "platform/providers/providers.h" instead.

#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_arg.h"
#include "platform/providers/provider_errors.h"

#include <QString>

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace quellory {

class ProviderContainer;
class Ref;

enum class KeepAlive { no, yes };

// How long a provider stays once nothing watches or listens to it: disposed after a microtask
// (KeepAlive::no), as long as the container (KeepAlive::yes), or for a set time (a duration).
class Lifetime {
public:
    enum class Kind { autoDispose, keepAlive, keepAliveFor };

    Lifetime(KeepAlive keepAlive = KeepAlive::no)
        : m_kind(keepAlive == KeepAlive::yes ? Kind::keepAlive : Kind::autoDispose)
    {
    }
    template <class Rep, class Period>
    Lifetime(std::chrono::duration<Rep, Period> keepFor)
        : m_kind(Kind::keepAliveFor), m_duration(std::chrono::duration_cast<Duration>(keepFor))
    {
    }

    Kind kind() const { return m_kind; }
    Duration duration() const { return m_duration; }

private:
    Kind m_kind;
    Duration m_duration{0};
};

// Whether a rebuild that yields an equal value still notifies.
enum class Notify { onChange, always };

namespace detail {

struct ProviderKey {
    std::uint64_t id = 0;
    std::shared_ptr<const ArgBase> arg; // set for family members

    bool operator==(const ProviderKey &other) const
    {
        return id == other.id && (arg == other.arg || (arg && other.arg && arg->equals(*other.arg)));
    }
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey &key) const
    {
        auto hash = std::hash<std::uint64_t>{}(key.id);
        if (key.arg)
            hash ^= key.arg->hash() + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        return hash;
    }
};

struct ProviderMeta {
    ProviderKey key;
    QString name;
    Lifetime lifetime;
    Notify notify = Notify::onChange;
};

std::uint64_t nextProviderId();

class ElementBase;

// What a provider declaration carries: its key, name, options and how to make its element.
class ProviderDefBase : public std::enable_shared_from_this<ProviderDefBase> {
public:
    explicit ProviderDefBase(ProviderMeta meta) : m_meta(std::move(meta)) {}
    virtual ~ProviderDefBase() = default;
    const ProviderMeta &meta() const { return m_meta; }
    virtual std::shared_ptr<ElementBase> createElement(ProviderContainer &container) const = 0;

private:
    ProviderMeta m_meta;
};

// Shared by an element and the subscription that owns the listener. Closing only flips `active`
// and unlinks it: the callbacks stay intact while a delivery in progress still holds them.
struct ListenerBase {
    virtual ~ListenerBase() = default;
    bool active = true;
    std::function<void()> onProviderDisposed;
};

template <class V> struct Listener final : ListenerBase {
    std::function<void(const std::optional<V> &previous, const V &next)> onValue;
    std::function<void(std::exception_ptr)> onError;
};

// Anything a provider owns for one generation and drops on rebuild (ref.listen subscriptions).
class SubscriptionBase {
public:
    virtual ~SubscriptionBase() = default;
};

// Decides whether a change upstream changed the part a select-watcher uses.
class SelectorBase {
public:
    virtual ~SelectorBase() = default;
    virtual bool changed(ElementBase &upstream) = 0;
};

struct Dependency {
    std::shared_ptr<ElementBase> element;
    std::uint64_t seenVersion = 0;
    bool watchesWhole = false;
    bool used = true;
    std::vector<std::unique_ptr<SelectorBase>> selectors;
};

// One provider's live state in one container. Dependencies are pushed as "maybe stale" marks and
// pulled on read, so a diamond rebuilds its bottom once per change and unwatched providers only
// rebuild when someone reads them.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ProviderContainer &container, std::shared_ptr<const ProviderDefBase> definition);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    const ProviderMeta &meta() const { return m_definition->meta(); }
    const QString &name() const { return meta().name; }
    const ProviderKey &key() const { return meta().key; }
    // Valid while the element is not disposed.
    ProviderContainer &container() const { return m_container; }

    bool isDisposed() const { return m_disposed; }
    bool isBuilding() const { return m_building; }
    bool isMounted() const { return m_mounted; }
    std::uint64_t generation() const { return m_generation; }
    std::uint64_t version() const { return m_version; }
    std::uint64_t mountOrder() const { return m_mountOrder; }
    bool hasListeners() const { return !m_listeners.empty(); }
    std::size_t listenerCount() const { return m_listeners.size(); }
    std::size_t dependentCount() const { return m_dependents.size(); }
    bool isObserved() const { return !m_dependents.empty() || !m_listeners.empty() || m_keepAliveLinks > 0; }
    CancelToken cancelToken();

    // Rebuilds now if this provider or something it watches changed since the last build.
    void ensureFresh();
    // Forces a rebuild: right away for a listened provider, on the next read otherwise.
    void invalidate();
    // Ends this provider for good: onDispose callbacks run, links to others are cut.
    void dispose();

    Dependency &dependOn(const std::shared_ptr<ElementBase> &upstream);
    void addListener(std::shared_ptr<ListenerBase> listener);
    void removeListener(const ListenerBase &listener);
    void addOnDispose(std::function<void()> callback);
    void adoptSubscription(std::unique_ptr<SubscriptionBase> subscription);
    void retainKeepAlive();
    void releaseKeepAlive();
    // What the provider keeps from one build to the next (see Ref::kept).
    template <class T> std::shared_ptr<T> kept()
    {
        if (!m_kept) {
            m_kept = std::make_shared<T>();
            m_keptType = &typeid(T);
        } else if (*m_keptType != typeid(T)) {
            throw std::logic_error("a provider keeps one type of state across builds");
        }
        return std::static_pointer_cast<T>(m_kept);
    }

    virtual QString describeState() const = 0;

protected:
    const ProviderDefBase &definition() const { return *m_definition; }
    // Runs the builder and stages its outcome; publishStaged() then commits it.
    virtual void runBuild(Ref &ref) = 0;
    virtual void stageError(std::exception_ptr error) = 0;
    virtual void publishStaged() = 0;
    // Drops what one build started (stream subscriptions), before onDispose callbacks run.
    virtual void onGenerationEnd() {}

    // For subclasses whose published value changed.
    void markChanged();
    void queueNotification(std::function<void()> notification);
    // Publishes a value staged outside a build (notifier state, async results) and delivers the
    // resulting rebuilds and notifications.
    void publishNow();
    void forEachListener(const std::function<void(const std::shared_ptr<ListenerBase> &)> &visit) const;
    // Asynchronous results: a failure asks the container's retry policy for a later rebuild, and
    // data makes the next failure count from the first attempt again.
    void retryAfterFailure(const std::exception_ptr &error);
    void resetRetries() { m_retryAttempt = 0; }

private:
    friend class quellory::ProviderContainer;
    enum class Freshness { clean, check, dirty };

    bool dependencyChanged();
    void rebuild();
    void endGeneration();
    void dropUnusedDependencies();
    void removeDependent(ElementBase &dependent);
    void forgetDependency(ElementBase &upstream);

    ProviderContainer &m_container;
    std::shared_ptr<const ProviderDefBase> m_definition;
    std::uint64_t m_serial;
    std::uint64_t m_mountOrder = 0;
    std::uint64_t m_generation = 0;
    std::uint64_t m_version = 0;
    Freshness m_freshness = Freshness::dirty;
    bool m_building = false;
    bool m_disposed = false;
    bool m_mounted = false;
    bool m_queued = false;
    bool m_disposeCheckPending = false;
    int m_keepAliveLinks = 0;
    std::vector<Dependency> m_dependencies;
    std::map<std::uint64_t, ElementBase *> m_dependents; // by serial: stable, creation order
    std::vector<std::shared_ptr<ListenerBase>> m_listeners;
    std::vector<std::function<void()>> m_onDispose;
    std::vector<std::unique_ptr<SubscriptionBase>> m_ownedSubscriptions;
    std::shared_ptr<void> m_kept;
    const std::type_info *m_keptType = nullptr;
    std::optional<CancelSource> m_cancel; // made on first use: most builds never ask for it
    // Failures retried since the last data or the last rebuild that the retry did not ask for.
    int m_retryAttempt = 0;
    bool m_rebuildIsRetry = false;
    Timer m_retryTimer;
    Timer m_disposeTimer;
};

// An element whose state is one value of type V, or the error its builder threw.
template <class V> class ValueElement : public ElementBase {
public:
    using Value = V;
    using ElementBase::ElementBase;

    // The value; rethrows the builder's error.
    const V &currentValue() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("provider read before its first build");
    }
    const std::optional<V> &valueOrNull() const { return m_value; }
    std::exception_ptr currentError() const { return m_error; }

    // Sets the value from outside a build (a notifier's state).
    void setFromOutside(V value)
    {
        if (isDisposed())
            throw ProviderDisposedError(name() +
                                        QStringLiteral(" was disposed; its state can no longer change"));
        if (isBuilding())
            throw std::logic_error(
                "a provider's state was set while it builds; return it from build() instead");
        stageValue(std::move(value));
        publishNow();
    }

    QString describeState() const override
    {
        return m_error ? QStringLiteral("error: ") + exceptionMessage(m_error) : QStringLiteral("value");
    }

protected:
    void stageValue(V value)
    {
        m_staged.emplace(std::move(value));
        m_stagedError = nullptr;
        m_hasStaged = true;
    }
    void stageError(std::exception_ptr error) override
    {
        m_staged.reset();
        m_stagedError = std::move(error);
        m_hasStaged = true;
    }

    void publishStaged() override
    {
        if (!std::exchange(m_hasStaged, false))
            return;
        auto next = std::exchange(m_staged, std::nullopt);
        auto nextError = std::exchange(m_stagedError, nullptr);
        bool same = false;
        if constexpr (std::equality_comparable<V>)
            same = !nextError && !m_error && next == m_value;
        if (same && meta().notify == Notify::onChange)
            return;
        auto previous = std::exchange(m_value, std::move(next));
        m_error = std::move(nextError);
        markChanged();
        notifyListeners(std::move(previous));
    }

    std::optional<V> m_value;
    std::exception_ptr m_error;

private:
    struct Change {
        std::optional<V> previous;
        std::optional<V> next;
        std::exception_ptr error;
    };

    void notifyListeners(std::optional<V> previous)
    {
        if (!hasListeners())
            return;
        auto change = std::make_shared<const Change>(Change{std::move(previous), m_value, m_error});
        forEachListener([&](const std::shared_ptr<ListenerBase> &base) {
            auto listener = std::static_pointer_cast<Listener<V>>(base);
            queueNotification([listener, change] {
                if (!listener->active)
                    return;
                if (change->next) {
                    if (listener->onValue)
                        listener->onValue(change->previous, *change->next);
                } else if (listener->onError) {
                    listener->onError(change->error);
                }
            });
        });
    }

    std::optional<V> m_staged;
    std::exception_ptr m_stagedError;
    bool m_hasStaged = false;
};

} // namespace detail
} // namespace quellory
