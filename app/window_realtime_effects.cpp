#include "app/window_realtime_effects.h"

#include "core/store/collections/refresh_groups.h"
#include "features/preferences/server_preferences.h"
#include "features/preferences/service_notice.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"

namespace quellory {

// The notification service has no realtime reminder handler yet.
void WindowRealtimeEffects::onReminder(const RealtimeReminder &) {}

// No update controller on this desktop yet.
void WindowRealtimeEffects::onUpdateAvailable() {}

// The service published, changed or withdrew its notice.
void WindowRealtimeEffects::onNoticeChanged()
{
    if (!m_container.isDisposed())
        (void)m_container.notifier(serviceNoticeControllerProvider).refreshOnce();
}

// Another device changed the account's preferences.
void WindowRealtimeEffects::onPreferencesChanged()
{
    if (!m_container.isDisposed())
        detach(m_container.notifier(serverPreferencesProvider).refetch(), QStringLiteral("ServerPreferences.refetch"));
}

// The dropped stream may have carried link and preference changes.
void WindowRealtimeEffects::onStreamReopened()
{
    if (m_container.isDisposed())
        return;
    invalidateLinkProviders(m_container);
    onPreferencesChanged();
}

} // namespace quellory
