/*
 * Holds the auto-update switch, which counts as on until the store says otherwise. build() answers
 * at once and leaves reading the store to a microtask, while set() changes the state first and
 * writes the store in a detached coroutine. Failed reads and writes are logged and leave the state
 * as it is.
 */
#include "features/preferences/public/auto_update.h"

#include "features/preferences/public/preference_scope.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

const QString kKey = QString::fromLatin1(kAutoUpdateEnabledKey);

} // namespace

bool AutoUpdateEnabledNotifier::build(Ref &ref)
{
    // A rebuild raises the number, so a microtask queued by an earlier build finds a mismatch and
    // drops its read.
    const std::uint64_t generation = ++m_generation;
    ref.scheduler().microtask([this, alive = ref.aliveToken(), generation] {
        if (alive.isAlive() && generation == m_generation)
            loadStored(generation);
    });
    return true;
}

void AutoUpdateEnabledNotifier::loadStored(std::uint64_t generation)
{
    try {
        // An unset key reads as true, the same value build() returns, so a stored false is what
        // moves a freshly built state.
        const auto stored = ref().read(sharedPreferencesProvider)->getBool(kKey).value_or(true);
        if (generation == m_generation && stored != state())
            setState(stored);
    } catch (...) {
        logLine(QStringLiteral("[AutoUpdate] pref read failed: ") + exceptionMessage(std::current_exception()));
    }
}

void AutoUpdateEnabledNotifier::set(bool enabled)
{
    setState(enabled);
    detach(store(ref(), enabled), QStringLiteral("AutoUpdate.store"));
}

// Takes the Ref by value: the coroutine frame owns it across the suspension, when set() has
// already returned.
QCoro::Task<> AutoUpdateEnabledNotifier::store(Ref ref, bool enabled)
{
    std::exception_ptr failure;
    try {
        const auto preferences = ref.read(sharedPreferencesProvider);
        co_await preferences->setValue(kKey, enabled);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[AutoUpdate] pref write failed: ") + exceptionMessage(failure));
}

const NotifierProvider<AutoUpdateEnabledNotifier> autoUpdateEnabledProvider(QStringLiteral("autoUpdateEnabledProvider"),
                                                                            KeepAlive::yes);

void setAutoUpdateEnabled(ProviderContainer &container, bool enabled)
{
    container.notifier(autoUpdateEnabledProvider).set(enabled);
}

} // namespace quellory
