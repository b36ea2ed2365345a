/*
 * Completes Google Calendar connections from their callback link and binds the calendar's
 * providers to one window. The ports that need the container ask for it at the moment they run, so
 * a callback that arrives after the window closed does nothing. The window's overrides extend the
 * shared calendar ones: one hands the state of a connection begun here to the window's links, and
 * the other turns a calendar event into a meeting note for as long as the user stays on the page
 * where it began.
 */
#include "app/window_context_calendar.h"

#include "app/router/app_router_provider.h"
#include "app/window_context.h"
#include "features/calendar/calendar_connection.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/meetingnotes/meeting_note_flow.h"
#include "features/tasks/daysections/calendar_day_providers.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// Takes the lookup by value so the frame owns it during the wait. With no live container it ends
// quietly; an exception from completeConnect passes out through the task to whoever awaits it.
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
        // The links are looked at when a state arrives, not when the overrides are built, so they
        // may be set up later. If there are none by then, the state is dropped.
        if (self && self->m_links)
            self->m_links->expectCalendarConnection(std::move(state));
    }));
    // An event's "Meeting note" opens its note or makes one; the flow stops once the page that
    // started it is left.
    const QPointer<Surfaces> surfaces = qobject_cast<Surfaces *>(m_surfaces.get());
    overrides.push_back(createMeetingNoteFromEventProvider.overrideWith([surfaces](Ref &ref) {
        ProviderContainer *container = &ref.container();
        // Held weakly so that the action doesn't keep the router alive; each use locks it again.
        const std::weak_ptr<Router> router = ref.read(appRouterProvider);
        return EventAction([container, router, surfaces](const GoogleCalendarEvent &event) {
            const auto shown = router.lock();
            // The whole location is compared later. A flow started on /calendar counts as mounted
            // there and stops counting once the router shows /settings; with the router gone it
            // isn't mounted either.
            const QString startedAt = shown ? shown->location() : QString();
            MeetingNoteFlowPorts ports;
            ports.mounted = [router, startedAt] {
                const auto current = router.lock();
                return current && current->location() == startedAt;
            };
            ports.pushRoute = [router](const QString &route) {
                if (const auto current = router.lock())
                    current->push(route);
            };
            ports.confirmAttendeeLinks = [surfaces](std::vector<AttendeeEmailProposal> proposals) {
                return confirmAttendeeLinks(surfaces, std::move(proposals));
            };
            detach(createMeetingNoteFromEvent(LiveContainer(container), std::move(ports), event),
                   QStringLiteral("NoteFromEvent"));
        });
    }));
    return overrides;
}

} // namespace quellory
