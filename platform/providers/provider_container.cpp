/*
 * Keeps one element per provider key, creates it on first request with overrides applied, and
 * drops it when unobserved or when everything is torn down. A change marks dependents stale and
 * queues just the listened ones. Queued notifications and rebuilds wait until the outermost Batch
 * closes and calls drain(). Mount order, not the unordered map's order, decides the sequence of
 * teardown, family invalidation and the debug text.
 */
#include "platform/providers/provider_container.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

namespace quellory {

Q_DECLARE_LOGGING_CATEGORY(lcProviders)

ProviderContainer::ProviderContainer(Scheduler &scheduler, std::vector<Override> overrides)
    : m_scheduler(scheduler)
{
    // When two overrides name the same provider or family, the later one in the list wins.
    for (auto &override : overrides) {
        if (override.isWholeFamily())
            m_familyOverrides.insert_or_assign(override.key().id, std::move(override));
        else
            m_overrides.insert_or_assign(override.key(), std::move(override));
    }
}

ProviderContainer::~ProviderContainer()
{
    disposeAll();
}

void ProviderContainer::reset()
{
    if (!m_disposed)
        disposeAll();
}

void ProviderContainer::dispose()
{
    disposeAll();
    // Set after the teardown; until then m_disposingAll is what makes reads from dispose callbacks
    // throw.
    m_disposed = true;
}

std::shared_ptr<detail::ElementBase>
ProviderContainer::obtainElement(const std::shared_ptr<const detail::ProviderDefBase> &def)
{
    const auto &meta = def->meta();
    if (m_disposed || m_disposingAll)
        throw ProviderDisposedError(meta.name + QStringLiteral(" was read from a disposed container"));
    if (const auto it = m_elements.find(meta.key); it != m_elements.end())
        return it->second;
    auto element = effectiveDef(def)->createElement(*this);
    m_elements.emplace(meta.key, element);
    // Asked for at creation too, so that an auto-dispose provider that is read once and never
    // observed still goes away.
    scheduleDisposeCheck(*element);
    return element;
}

std::shared_ptr<const detail::ProviderDefBase>
ProviderContainer::effectiveDef(const std::shared_ptr<const detail::ProviderDefBase> &def) const
{
    // An override of one member beats an override of its family; the family's applies just to keys
    // that carry an argument.
    const auto &key = def->meta().key;
    if (const auto it = m_overrides.find(key); it != m_overrides.end())
        return it->second.replace(*def);
    if (key.arg) {
        if (const auto it = m_familyOverrides.find(key.id); it != m_familyOverrides.end())
            return it->second.replace(*def);
    }
    return def;
}

bool ProviderContainer::hasOverride(const detail::ProviderKey &key) const
{
    // Looks at overrides of the exact key alone: a member replaced through its family's override
    // answers false.
    return m_overrides.contains(key);
}

void ProviderContainer::invalidateKey(const detail::ProviderKey &key)
{
    const auto it = m_elements.find(key);
    if (it == m_elements.end())
        return;
    Batch batch(*this);
    it->second->invalidate();
}

void ProviderContainer::invalidateFamily(std::uint64_t familyId)
{
    // Members are collected as owning pointers first, so the loop that invalidates them doesn't
    // depend on m_elements staying unchanged.
    std::vector<std::shared_ptr<detail::ElementBase>> members;
    for (const auto &[key, element] : m_elements) {
        if (key.id == familyId && key.arg)
            members.push_back(element);
    }
    std::sort(members.begin(), members.end(),
              [](const auto &a, const auto &b) { return a->mountOrder() < b->mountOrder(); });
    // One batch around the loop puts off rebuilds until every member has been invalidated.
    Batch batch(*this);
    for (const auto &member : members)
        member->invalidate();
}

void ProviderContainer::disposeAll()
{
    if (m_disposingAll)
        return;
    m_disposingAll = true;
    std::vector<std::shared_ptr<detail::ElementBase>> elements;
    elements.reserve(m_elements.size());
    for (const auto &[key, element] : m_elements)
        elements.push_back(element);
    // The map is emptied before any element is disposed, while the local vector keeps the elements
    // alive, so callbacks never meet a half-disposed map.
    m_elements.clear();
    // Providers still in their first build have no mount order yet; they go first.
    const auto rank = [](const detail::ElementBase &e) {
        return e.isMounted() ? e.mountOrder() : std::numeric_limits<std::uint64_t>::max();
    };
    // Descending, so dependents go before what they watch: mount orders 1, 2, 3 are disposed as 3,
    // 2, 1.
    std::sort(elements.begin(), elements.end(),
              [&rank](const auto &a, const auto &b) { return rank(*a) > rank(*b); });
    for (const auto &element : elements)
        element->dispose();
    m_refreshQueue.clear();
    m_notifications.clear();
    m_disposingAll = false;
}

void ProviderContainer::disposeIfUnused(detail::ElementBase &element)
{
    // Checked again here because the element may have gained an observer or started building since
    // the check was scheduled.
    if (element.isDisposed() || element.isObserved() || element.isBuilding())
        return;
    Batch batch(*this);
    // Erasing may drop the last other owner, so this pointer keeps the element alive through
    // dispose().
    const auto self = element.shared_from_this();
    m_elements.erase(element.key());
    element.dispose();
}

void ProviderContainer::scheduleDisposeCheck(detail::ElementBase &element)
{
    if (m_disposingAll || element.isDisposed() || element.isObserved())
        return;
    const auto &lifetime = element.meta().lifetime;
    // Held weakly, so a waiting check doesn't prolong the element's life.
    std::weak_ptr<detail::ElementBase> weak = element.weak_from_this();
    const auto check = [weak] {
        const auto target = weak.lock();
        if (!target)
            return;
        target->m_disposeCheckPending = false;
        // A live element implies a live container: the container disposes all before it goes.
        if (!target->isDisposed())
            target->container().disposeIfUnused(*target);
    };
    switch (lifetime.kind()) {
    case Lifetime::Kind::keepAlive:
        return;
    case Lifetime::Kind::autoDispose:
        // Several requests before the microtask runs share one check; the check clears the flag,
        // so a later request can schedule another.
        if (std::exchange(element.m_disposeCheckPending, true))
            return;
        m_scheduler.microtask(check);
        return;
    case Lifetime::Kind::keepAliveFor:
        // A timer already running is left as it is, not restarted.
        if (!element.m_disposeTimer.isActive())
            element.m_disposeTimer = m_scheduler.singleShot(lifetime.duration(), check);
        return;
    }
}

void ProviderContainer::markDependentsStale(detail::ElementBase &source)
{
    using Freshness = detail::ElementBase::Freshness;
    std::vector<detail::ElementBase *> pending;
    for (const auto &[serial, dependent] : source.m_dependents)
        pending.push_back(dependent);
    while (!pending.empty()) {
        auto *element = pending.back();
        pending.pop_back();
        // An element that isn't clean has been visited already, which ends the walk where paths
        // meet: if B and C both depend on A, and D on both, D is pushed twice but handled once.
        if (element->m_disposed || element->m_freshness != Freshness::clean)
            continue;
        element->m_freshness = Freshness::check;
        // Unlistened elements are just marked and wait for the next read to bring them up to date.
        if (element->hasListeners())
            queueRefresh(*element);
        for (const auto &[serial, dependent] : element->m_dependents)
            pending.push_back(dependent);
    }
}

void ProviderContainer::queueRefresh(detail::ElementBase &element)
{
    if (std::exchange(element.m_queued, true))
        return;
    m_refreshQueue.push_back(element.weak_from_this());
}

void ProviderContainer::queueNotification(std::function<void()> notification)
{
    m_notifications.push_back(std::move(notification));
}

void ProviderContainer::drain()
{
    // A batch closing inside a listener or a rebuild returns here at once; the outer loop picks up
    // whatever it queued.
    if (m_draining || m_disposingAll)
        return;
    m_draining = true;
    // Notifications first, so listeners see changes in the order they happened; then rebuild the
    // listened providers that became stale, which may queue more notifications.
    while (true) {
        if (!m_notifications.empty()) {
            // Taken off the queue before the call, because the listener may queue more or reset
            // the container, which clears the queue.
            const auto notification = std::move(m_notifications.front());
            m_notifications.pop_front();
            try {
                // An exception must not escape: drain() runs from Batch's destructor, where it
                // would end the program, and the remaining listeners would miss their calls.
                notification();
            } catch (...) {
                qCWarning(lcProviders).noquote()
                    << "a provider listener threw:" << exceptionMessage(std::current_exception());
            }
            continue;
        }
        if (!m_refreshQueue.empty()) {
            const auto element = m_refreshQueue.front().lock();
            m_refreshQueue.pop_front();
            if (!element)
                continue;
            // Cleared before the rebuild, so that the element can be queued again if it goes stale
            // meanwhile.
            element->m_queued = false;
            try {
                element->ensureFresh();
            } catch (...) {
                qCWarning(lcProviders).noquote() << "refreshing" << element->name()
                                                 << "failed:" << exceptionMessage(std::current_exception());
            }
            // Back to the top, so what this rebuild queued is delivered before the next element is
            // rebuilt.
            continue;
        }
        break;
    }
    m_draining = false;
}

QString ProviderContainer::describeCycle(const detail::ElementBase &element) const
{
    QStringList names;
    // Starts at the element's first place on the build stack, leaving out builds that merely led
    // to the cycle: with A, B, C on the stack and B requested again, the text reads B -> C -> B.
    const auto start = std::find(m_buildStack.begin(), m_buildStack.end(), &element);
    for (auto it = start; it != m_buildStack.end(); ++it)
        names << (*it)->name();
    names << element.name();
    return QStringLiteral("Circular dependency between providers: ") + names.join(QStringLiteral(" -> "));
}

QString ProviderContainer::debugDescription() const
{
    std::vector<const detail::ElementBase *> elements;
    for (const auto &[key, element] : m_elements)
        elements.push_back(element.get());
    std::sort(elements.begin(), elements.end(),
              [](const auto *a, const auto *b) { return a->mountOrder() < b->mountOrder(); });
    QStringList lines;
    for (const auto *element : elements) {
        lines << QStringLiteral("%1: %2 (listeners: %3, dependents: %4)")
                     .arg(element->name(), element->describeState())
                     .arg(element->listenerCount())
                     .arg(element->dependentCount());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace quellory
