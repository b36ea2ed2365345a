#include "app/pages/feature_link_ports.h"

#include "features/calendar/calendar_connection.h"
#include "features/calendar/calendar_providers.h"
#include "features/import/todoist/todoist_account.h"
#include "features/import/todoist/todoist_connector.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Takes its arguments by value, so they live in the coroutine's frame. The container pointer is
// not used again after the await.
QCoro::Task<> completeIn(std::function<ProviderContainer *()> liveProviders, QString code, QString state)
{
    ProviderContainer *providers = liveProviders();
    if (!providers)
        co_return;
    co_await providers->read(calendarIntegrationActionsProvider)
        ->completeConnect(std::move(code), std::move(state));
}

} // namespace

CalendarConnectPorts calendarConnectPorts(std::function<ProviderContainer *()> liveProviders,
                                          std::function<bool()> isSignedIn)
{
    CalendarConnectPorts ports;
    ports.isSignedIn = std::move(isSignedIn);
    // A plain lambda that passes its capture on by value: were it a coroutine itself, it would
    // read the capture through the closure, which may be gone after a suspension.
    ports.completeConnect = [liveProviders](QString code, QString state) {
        return completeIn(liveProviders, std::move(code), std::move(state));
    };
    // Asks for the container again, since it may have gone while the connection was being
    // completed.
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

TodoistCallbackPort todoistCallbackPort(std::function<ProviderContainer *()> liveProviders)
{
    return [liveProviders](const AppLink &link) {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return false;
        // Only the keys the link carries: an empty code counts as none.
        TodoistCallbackParameters parameters{{QStringLiteral("state"), link.state}};
        // A link with state "s1", an error and no code gives the keys state and error; state is
        // put in even when it is empty.
        if (!link.code.isEmpty())
            parameters.emplace(QStringLiteral("code"), link.code);
        if (!link.error.isEmpty())
            parameters.emplace(QStringLiteral("error"), link.error);
        return handleTodoistCallbackLink(*providers->read(todoistConnectorProvider), parameters);
    };
}

} // namespace quellory
