#include "app/window_context_calendar.h"

#include "app/window_context.h"
#include "features/calendar/calendar_connection.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/calendar_settings_model.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

QCoro::Task<> completeIn(std::function<ProviderContainer *()> liveProviders, QString code, QString state)
{
    ProviderContainer *providers = liveProviders();
    if (!providers)
        co_return;
    co_await providers->read(calendarIntegrationActionsProvider)->completeConnect(std::move(code), std::move(state));
}

} // namespace

CalendarConnectPorts calendarConnectPorts(std::function<ProviderContainer *()> liveProviders,
                                          std::function<bool()> isSignedIn)
{
    CalendarConnectPorts ports;
    ports.isSignedIn = std::move(isSignedIn);
    ports.completeConnect = [liveProviders](QString code, QString state) {
        return completeIn(liveProviders, std::move(code), std::move(state));
    };
    ports.showSuccessToast = [liveProviders](QString message) {
        if (ProviderContainer *providers = liveProviders())
            showToast(providers->notifier(toastControllerProvider), message, ToastTone::success);
    };
    ports.showFailureToast = [liveProviders](std::exception_ptr failure) {
        if (ProviderContainer *providers = liveProviders())
            showErrorToast(providers->notifier(toastControllerProvider), googleConnectFailureText(failure));
    };
    return ports;
}

std::vector<Override> WindowContext::calendarOverrides()
{
    std::vector<Override> overrides = calendarSeamOverrides();
    // Only the callback of a connection this window started completes it.
    const QPointer<WindowContext> self(this);
    overrides.push_back(calendarConnectionExpectedProvider.overrideWithValue([self](QString state) {
        if (self && self->m_links)
            self->m_links->expectCalendarConnection(std::move(state));
    }));
    return overrides;
}

QObject *WindowContext::createCalendarSettingsModel(QObject *page)
{
    return new CalendarSettingsModel(providers(), qobject_cast<Surfaces *>(m_surfaces.get()), page);
}

} // namespace quellory
