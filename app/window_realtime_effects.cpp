#include "app/window_realtime_effects.h"

#include "core/store/collections/refresh_groups.h"
#include "platform/providers/provider_container.h"

namespace quellory {

// The notification service has no realtime reminder handler yet.
void WindowRealtimeEffects::onReminder(const RealtimeReminder &) {}

// No update controller on this desktop yet.
void WindowRealtimeEffects::onUpdateAvailable() {}

// No service notice controller yet.
void WindowRealtimeEffects::onNoticeChanged() {}

// The server preferences document is not read by this window yet.
void WindowRealtimeEffects::onPreferencesChanged() {}

void WindowRealtimeEffects::onStreamReopened()
{
    if (!m_container.isDisposed())
        invalidateLinkProviders(m_container);
}

} // namespace quellory
