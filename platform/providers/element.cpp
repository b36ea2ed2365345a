/*
 * Keeps one provider's state current inside its container and tears it down at the end. Staleness
 * is pushed downstream as marks, while the work is pulled: ensureFresh() settles a mark by
 * refreshing upstreams and comparing versions, and rebuild() runs only when something relevant
 * changed. A rebuild ends the old generation, runs the builder, drops dependencies it no longer
 * used, then publishes the staged result. The generation number ties refs and retry timers to one
 * build, so those left from an earlier build can be recognised. Changes from outside a build run
 * inside a container batch.
 */
#include "platform/providers/element.h"

#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

#include <QLoggingCategory>

#include <atomic>

namespace quellory {

Q_LOGGING_CATEGORY(lcProviders, "quellory.providers")

namespace detail {

std::uint64_t nextProviderId()
{
    // Starts at 1, so no issued id equals the default 0 of a ProviderKey. Being function-local,
    // the counter is ready even when providers are defined as globals in other source files.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

namespace {

// Swallows and logs whatever the callback throws, so one failing callback can't stop the rest of a
// teardown.
void runGuarded(const std::function<void()> &callback, const QString &providerName, const char *what)
{
    try {
        callback();
    } catch (...) {
        qCWarning(lcProviders).noquote()
            << what << "of" << providerName << "threw:" << exceptionMessage(std::current_exception());
    }
}

} // namespace

ElementBase::ElementBase(ProviderContainer &container, std::shared_ptr<const ProviderDefBase> definition)
    : m_container(container), m_definition(std::move(definition)), m_serial(container.m_nextSerial++)
{
}

ElementBase::~ElementBase() = default;

void ElementBase::ensureFresh()
{
    if (m_disposed)
        return;
    // Tested before the clean check because rebuild() marks the element clean before its builder
    // runs; the other way round, a provider that reads itself through a cycle would return quietly
    // instead of throwing.
    if (m_building)
        throw CircularDependencyError(m_container.describeCycle(*this));
    if (m_freshness == Freshness::clean)
        return;
    // Refreshing upstreams can run callbacks that drop other owners, so the element holds itself
    // until it is done.
    const auto self = shared_from_this();
    if (m_freshness == Freshness::check) {
        if (dependencyChanged()) {
            // If the mark is no longer "check" here, an invalidation or a lost upstream made it
            // dirty during the comparison, and control falls through to the rebuild.
            m_freshness = Freshness::dirty;
        } else if (m_freshness == Freshness::check) {
            m_freshness = Freshness::clean;
            return;
        }
    }
    if (m_disposed || m_freshness != Freshness::dirty)
        return;
    rebuild();
}

// Refreshes upstreams in order and stops at the first relevant change. Example: seenVersion is 3
// and the upstream rebuilds to 4. A whole watch reports a change at once; a select-watcher reports
// one only if a selector does. An upstream that rebuilt to an equal value normally keeps its
// version and is skipped.
bool ElementBase::dependencyChanged()
{
    for (std::size_t i = 0; i < m_dependencies.size(); ++i) {
        // A copy, since the refresh may alter the vector and leave a reference into it dangling.
        const auto upstream = m_dependencies[i].element;
        upstream->ensureFresh();
        if (m_disposed)
            return false;
        // The list changed while the upstream rebuilt: rebuild rather than guess.
        if (i >= m_dependencies.size() || m_dependencies[i].element != upstream)
            return true;
        auto &dependency = m_dependencies[i];
        if (upstream->m_version == dependency.seenVersion)
            continue;
        dependency.seenVersion = upstream->m_version;
        if (dependency.watchesWhole)
            return true;
        for (const auto &selector : dependency.selectors) {
            if (selector->changed(*upstream))
                return true;
        }
    }
    return false;
}

namespace {
// Undoes the building flag and the stack entry on every exit, including a throwing builder.
struct BuildScope {
    BuildScope(bool &building, std::vector<const ElementBase *> &stack, const ElementBase *element)
        : m_building(building), m_stack(stack)
    {
        m_building = true;
        m_stack.push_back(element);
    }
    ~BuildScope()
    {
        m_stack.pop_back();
        m_building = false;
    }
    bool &m_building;
    std::vector<const ElementBase *> &m_stack;
};
} // namespace

void ElementBase::rebuild()
{
    const auto self = shared_from_this();
    m_retryTimer.cancel();
    // Only a rebuild requested by the retry timer keeps the attempt count; any other starts again
    // from 0.
    if (!std::exchange(m_rebuildIsRetry, false))
        m_retryAttempt = 0;
    endGeneration();
    // Entries are marked unused rather than removed, so an upstream watched again keeps its link
    // and isn't considered for disposal in between.
    for (auto &dependency : m_dependencies) {
        dependency.used = false;
        dependency.watchesWhole = false;
        dependency.selectors.clear();
    }
    // Set before the builder runs, so that a dirty mark made by forgetDependency() during the
    // build survives it.
    m_freshness = Freshness::clean;
    {
        BuildScope scope(m_building, m_container.m_buildStack, this);
        Ref ref(self, m_generation);
        try {
            runBuild(ref);
        } catch (...) {
            // Builder failures, a circular dependency among them, become the provider's staged
            // error instead of reaching the reader.
            stageError(std::current_exception());
        }
    }
    if (m_disposed)
        return;
    dropUnusedDependencies();
    if (!m_mounted) {
        m_mounted = true;
        m_mountOrder = m_container.m_nextMountOrder++;
    }
    publishStaged();
}

void ElementBase::retryAfterFailure(const std::exception_ptr &error)
{
    const auto &policy = m_container.retryPolicy();
    if (!policy || m_disposed)
        return;
    // The policy receives the number of earlier retries: 0 for the first failure, 1 if that retry
    // fails too. An empty delay means giving up.
    const auto delay = policy(m_retryAttempt, error);
    if (!delay)
        return;
    ++m_retryAttempt;
    const std::weak_ptr<ElementBase> weak = weak_from_this();
    const std::uint64_t generation = m_generation;
    m_retryTimer = m_container.scheduler().singleShot(*delay, [weak, generation] {
        const auto self = weak.lock();
        // A rebuild meanwhile (a dependency, an invalidation) already tried again.
        if (!self || self->m_disposed || self->m_generation != generation)
            return;
        ProviderContainer::Batch batch(self->m_container);
        // Stays set until the next rebuild consumes it, which for a provider without listeners may
        // be a later read.
        self->m_rebuildIsRetry = true;
        self->invalidate();
    });
}

// Order matters: the token is cancelled and the generation raised first, so the ended build's ref
// already throws when its onDispose callbacks run. Each list is emptied before it is walked, so a
// callback can't disturb the iteration.
void ElementBase::endGeneration()
{
    if (auto cancel = std::exchange(m_cancel, std::nullopt))
        cancel->cancel();
    ++m_generation;
    onGenerationEnd();
    const auto callbacks = std::exchange(m_onDispose, {});
    for (const auto &callback : callbacks)
        runGuarded(callback, name(), "an onDispose callback");
    // Closes the ref.listen subscriptions of the build that ended.
    auto subscriptions = std::exchange(m_ownedSubscriptions, {});
    subscriptions.clear();
}

void ElementBase::dropUnusedDependencies()
{
    // Holds the upstreams until both sides are unlinked, and delays removeDependent() until the
    // vector is consistent again.
    std::vector<std::shared_ptr<ElementBase>> dropped;
    std::erase_if(m_dependencies, [&dropped](const Dependency &dependency) {
        if (dependency.used)
            return false;
        dropped.push_back(dependency.element);
        return true;
    });
    for (const auto &upstream : dropped)
        upstream->removeDependent(*this);
}

void ElementBase::invalidate()
{
    // Ignored during a build, so a provider can't restart itself from its own builder.
    if (m_disposed || m_building || m_freshness == Freshness::dirty)
        return;
    m_freshness = Freshness::dirty;
    m_container.markDependentsStale(*this);
    if (hasListeners())
        m_container.queueRefresh(*this);
}

void ElementBase::dispose()
{
    if (m_disposed)
        return;
    const auto self = shared_from_this();
    // Set first, so a callback that calls dispose() again returns at once.
    m_disposed = true;
    m_disposeTimer.cancel();
    endGeneration();
    m_kept.reset();
    const auto dependencies = std::exchange(m_dependencies, {});
    for (const auto &dependency : dependencies)
        dependency.element->removeDependent(*this);
    const auto dependents = std::exchange(m_dependents, {});
    for (const auto &[serial, dependent] : dependents)
        dependent->forgetDependency(*this);
    const auto listeners = std::exchange(m_listeners, {});
    for (const auto &listener : listeners) {
        listener->active = false;
        if (listener->onProviderDisposed)
            runGuarded(listener->onProviderDisposed, name(), "a disposal callback");
    }
}

// Watching the same upstream twice reuses one entry. The returned reference is valid only until
// another dependency is added.
Dependency &ElementBase::dependOn(const std::shared_ptr<ElementBase> &upstream)
{
    for (auto &dependency : m_dependencies) {
        if (dependency.element == upstream) {
            dependency.used = true;
            dependency.seenVersion = upstream->m_version;
            return dependency;
        }
    }
    m_dependencies.push_back(Dependency{upstream, upstream->m_version});
    upstream->m_dependents.emplace(m_serial, this);
    upstream->m_disposeTimer.cancel();
    return m_dependencies.back();
}

void ElementBase::removeDependent(ElementBase &dependent)
{
    m_dependents.erase(dependent.m_serial);
    m_container.scheduleDisposeCheck(*this);
}

void ElementBase::forgetDependency(ElementBase &upstream)
{
    std::erase_if(m_dependencies, [&upstream](const Dependency &d) { return d.element.get() == &upstream; });
    if (!m_disposed)
        m_freshness = Freshness::dirty;
}

void ElementBase::addListener(std::shared_ptr<ListenerBase> listener)
{
    m_listeners.push_back(std::move(listener));
    m_disposeTimer.cancel();
}

void ElementBase::removeListener(const ListenerBase &listener)
{
    if (m_disposed)
        return;
    // The list is matched by address, and the subscription's own shared pointer may outlive the
    // entry.
    std::erase_if(m_listeners, [&listener](const auto &entry) { return entry.get() == &listener; });
    m_container.scheduleDisposeCheck(*this);
}

CancelToken ElementBase::cancelToken()
{
    if (!m_cancel)
        m_cancel.emplace();
    return m_cancel->token();
}

void ElementBase::addOnDispose(std::function<void()> callback)
{
    m_onDispose.push_back(std::move(callback));
}

void ElementBase::adoptSubscription(std::unique_ptr<SubscriptionBase> subscription)
{
    m_ownedSubscriptions.push_back(std::move(subscription));
}

void ElementBase::retainKeepAlive()
{
    ++m_keepAliveLinks;
    m_disposeTimer.cancel();
}

void ElementBase::releaseKeepAlive()
{
    if (m_disposed || m_keepAliveLinks == 0)
        return;
    // With two links open, the first release changes nothing; the second brings the count to 0 and
    // asks for a disposal check.
    if (--m_keepAliveLinks == 0)
        m_container.scheduleDisposeCheck(*this);
}

void ElementBase::markChanged()
{
    // Dependents compare this number with their seenVersion, so a change that doesn't raise it
    // goes unnoticed.
    ++m_version;
    m_container.markDependentsStale(*this);
}

void ElementBase::queueNotification(std::function<void()> notification)
{
    m_container.queueNotification(std::move(notification));
}

void ElementBase::publishNow()
{
    // Declared before the batch, hence released after the batch has ended.
    const auto self = shared_from_this(); // a listener may dispose this provider during delivery
    ProviderContainer::Batch batch(m_container);
    publishStaged();
}

void ElementBase::forEachListener(
    const std::function<void(const std::shared_ptr<ListenerBase> &)> &visit) const
{
    // Walks the live list, so a visitor must not add or remove listeners; ValueElement only queues
    // notifications here.
    for (const auto &listener : m_listeners)
        visit(listener);
}

} // namespace detail

// --- KeepAliveLink -------------------------------------------------------------------------------

KeepAliveLink::KeepAliveLink(std::weak_ptr<detail::ElementBase> element) : m_element(std::move(element))
{
    if (const auto target = m_element.lock())
        target->retainKeepAlive();
}

KeepAliveLink &KeepAliveLink::operator=(KeepAliveLink &&other) noexcept
{
    if (this != &other) {
        // Gives up the link held so far before taking the other. The moved-from link is left empty
        // and releases nothing.
        close();
        m_element = std::move(other.m_element);
    }
    return *this;
}

void KeepAliveLink::close()
{
    // Emptying the pointer first makes a second close() do nothing, so each link is released once.
    if (const auto target = std::exchange(m_element, {}).lock())
        target->releaseKeepAlive();
}

// --- Ref -----------------------------------------------------------------------------------------

bool Ref::mounted() const
{
    return m_element && !m_element->isDisposed() && m_element->generation() == m_generation;
}

// Gate for the calls below: a ref kept past its build throws instead of acting on the newer
// generation.
detail::ElementBase &Ref::checkedElement() const
{
    if (!mounted())
        throw ProviderDisposedError(
            m_element->name() + QStringLiteral(" was rebuilt or disposed; its ref can no longer be used"));
    return *m_element;
}

void Ref::onDispose(std::function<void()> callback) const
{
    checkedElement().addOnDispose(std::move(callback));
}

KeepAliveLink Ref::keepAlive() const
{
    return KeepAliveLink(checkedElement().weak_from_this());
}

void Ref::invalidateSelf() const
{
    auto &self = checkedElement();
    ProviderContainer::Batch batch(self.container());
    self.invalidate();
}

CancelToken Ref::cancelToken() const
{
    return checkedElement().cancelToken();
}

ProviderContainer &Ref::container() const
{
    return checkedElement().container();
}

Scheduler &Ref::scheduler() const
{
    return checkedElement().container().scheduler();
}

} // namespace quellory
