/*
 * Adds up the heights that bottom views claim and publishes the total as the provider's state. A
 * reporter passes its own address as the key, so a repeated report replaces its earlier height.
 * Reporters keep a plain pointer to the notifier and test its alive token before using it.
 */
#include "ui/toast/bottom_overlay_inset.h"

#include <numeric>

namespace quellory {

const NotifierProvider<BottomOverlayInsetNotifier>
    bottomOverlayInsetProvider(QStringLiteral("bottomOverlayInsetProvider"), KeepAlive::yes);

double BottomOverlayInsetNotifier::build(Ref &)
{
    m_insets.clear();
    return 0;
}

void BottomOverlayInsetNotifier::registerInset(const void *key, double height)
{
    m_insets[key] = height;
    publishSum();
}

void BottomOverlayInsetNotifier::removeInset(const void *key)
{
    m_insets.erase(key);
    publishSum();
}

void BottomOverlayInsetNotifier::publishSum()
{
    if (!mounted())
        return;
    // Summed afresh from the map: 56 and 24 publish 80, and removing the 24 publishes 56.
    setState(std::accumulate(m_insets.begin(), m_insets.end(), 0.0,
                             [](double sum, const auto &entry) { return sum + entry.second; }));
}

BottomInsetReporter::BottomInsetReporter(ProviderContainer &container)
    : m_notifier(&container.notifier(bottomOverlayInsetProvider)), m_alive(m_notifier->aliveToken())
{
}

BottomInsetReporter::~BottomInsetReporter()
{
    withdraw();
}

BottomOverlayInsetNotifier *BottomInsetReporter::liveNotifier() const
{
    return m_alive ? m_notifier : nullptr;
}

void BottomInsetReporter::report(double height)
{
    if (auto *notifier = liveNotifier()) {
        notifier->registerInset(this, height);
        m_registered = true;
    }
}

void BottomInsetReporter::withdraw()
{
    if (!m_registered)
        return;
    // Cleared first, so the destructor does nothing after an explicit withdraw.
    m_registered = false;
    if (auto *notifier = liveNotifier())
        notifier->removeInset(this);
}

} // namespace quellory
