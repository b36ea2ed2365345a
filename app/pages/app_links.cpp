/*
 * Routes a parsed app link to the window's own functions. open builds a set of targets from the
 * shared State and hands it with the link to dispatchAppLink, whose task runs detached. The
 * targets that need State hold it weakly and lock it when they run, so a link that is still
 * waiting when the router is destroyed does nothing. A calendar callback completes after
 * expectCalendarConnection has recorded its state, so that call must come before the browser can
 * return.
 */
#include "app/pages/app_links.h"

#include "features/account/web/app_link_dispatch.h"
#include "features/account/web/oauth_callback_guard.h"
#include "features/tasks/public/task_row_controller.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

// Both texts go through QString::fromLatin1, so they must stay within Latin-1.
inline constexpr auto calendarConnectedMessage = "Google Calendar connected.";
inline constexpr auto todoistNotWaitingMessage =
    "That Todoist connection is no longer waiting. Start the import again from Settings.";

struct AppLinkRouter::State {
    AppLinkWindow window;
    OAuthCallbackGuard calendarConnection;
};

namespace {

QCoro::Task<> pushTask(std::weak_ptr<AppLinkRouter::State> weak, QString taskId)
{
    if (const auto state = weak.lock(); state && state->window.push)
        state->window.push(taskRoutePath(taskId));
    // Nothing is awaited here; the co_return makes this function the coroutine that its Task
    // return type needs.
    co_return;
}

QCoro::Task<> completeCalendarConnection(std::weak_ptr<AppLinkRouter::State> weak, QString code,
                                         QString state)
{
    // The locked pointer stays in the coroutine's frame, so State outlives the await below even if
    // the AppLinkRouter goes meanwhile.
    const auto router = weak.lock();
    if (!router)
        co_return;
    const CalendarConnectPorts ports = router->window.calendar;
    // Tested before take, so a callback that arrives signed out leaves the expected connection
    // untouched.
    if (!ports.isSignedIn || !ports.isSignedIn() || !ports.completeConnect)
        co_return;
    // A callback of a connection this window did not start, or with another state, completes nothing.
    if (router->calendarConnection.take(state).verdict != OAuthCallbackGuard::Verdict::accepted) {
        logLine(QStringLiteral("[AppLink] Google Calendar callback of no connection this window started"));
        co_return;
    }
    // The failure is carried out of the handler and the toasts are shown outside the try, so an
    // exception from showing the success toast is not reported as a failed connection.
    std::exception_ptr failure;
    try {
        co_await ports.completeConnect(std::move(code), std::move(state));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (ports.showFailureToast)
            ports.showFailureToast(failure);
    } else if (ports.showSuccessToast) {
        ports.showSuccessToast(QString::fromLatin1(calendarConnectedMessage));
    }
}

AppLinkTargets targetsOf(const std::shared_ptr<AppLinkRouter::State> &state)
{
    std::weak_ptr<AppLinkRouter::State> weak = state;
    AppLinkTargets targets;
    targets.openTask = [weak](QString taskId) { return pushTask(weak, std::move(taskId)); };
    targets.runWhenSessionReady = sessionReadyRunner(state->window.session);
    targets.isRootMounted = state->window.session.isRootMounted;
    targets.showErrorToast = state->window.showErrorToast;
    targets.openTodayNote = state->window.openTodaysDailyNote;
    targets.openNewNote = state->window.openNewNote;
    targets.todoistImportCallback = [weak](AppLink link) {
        const auto router = weak.lock();
        if (!router)
            return;
        const AppLinkWindow &window = router->window;
        // Without a port, or when the port answers false, the link falls through to the notice
        // below.
        if (window.todoistCallback && window.todoistCallback(link))
            return;
        if (window.showInfoToast)
            window.showInfoToast(QString::fromLatin1(todoistNotWaitingMessage));
    };
    targets.googleCalendarCallback = [weak](QString code, QString linkState) {
        return completeCalendarConnection(weak, std::move(code), std::move(linkState));
    };
    return targets;
}

} // namespace

AppLinkRouter::AppLinkRouter(AppLinkWindow window) : m_state(std::make_shared<State>())
{
    m_state->window = std::move(window);
}

AppLinkRouter::~AppLinkRouter() = default;

void AppLinkRouter::open(const AppLink &link)
{
    detach(dispatchAppLink(link, targetsOf(m_state)), QStringLiteral("AppLink"));
}

void AppLinkRouter::expectCalendarConnection(QString state)
{
    m_state->calendarConnection.expect(PendingOAuthRequest{{}, std::move(state), 0});
}

} // namespace quellory
