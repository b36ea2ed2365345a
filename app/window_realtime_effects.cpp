#include "app/window_realtime_effects.h"

#include "core/store/collections/refresh_groups.h"
#include "features/preferences/public/server_preferences.h"
#include "features/preferences/service_notice.h"
#include "features/reminders/remote_reminders.h"
#include "features/reminders/public/reminders_wiring.h"
#include "features/updates/public/update_controller.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"

namespace quellory {

// A reminder the service found due: shown here unless something else already delivers it.
void WindowRealtimeEffects::onReminder(const RealtimeReminder &reminder)
{
    if (!m_container.isDisposed())
        detach(showRemoteReminder(m_container.read(reminderNotificationServiceProvider), reminder),
               QStringLiteral("RemoteReminder"));
}

// The service published a release: a check that sets the daily throttle aside.
void WindowRealtimeEffects::onUpdateAvailable()
{
    if (!m_container.isDisposed())
        detach(m_container.notifier(updateControllerProvider).checkNow(true), QStringLiteral("UpdateController.check"));
}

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
