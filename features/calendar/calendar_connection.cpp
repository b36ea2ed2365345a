/*
 * Runs the calendar connect flow from a click to its toast, and the disconnect beside it.
 * connectGoogleCalendar takes the guard in CalendarIntegrationActions, fetches the consent
 * address, and hands it to the opener from calendarConsentOpenerProvider. A flow that ends in the
 * opener brings its callback address back at once and goes through handleCalendarConnectCallback
 * to finishCalendarConnect; one handed to the browser ends here with a toast. Completing and
 * disconnecting both finish by invalidating the account providers. The guard has two parts, a flag
 * while the address is fetched and a time after the hand-off, and both live in the shared actions
 * object.
 */
#include "features/calendar/calendar_connection.h"

#include "core/api/api_error.h"
#include "core/types/enums.h"
#include "features/account/public/sign_in_notices.h"
#include "features/account/public/deep_link_service.h"
#include "features/calendar/calendar_event_cache.h"
#include "features/calendar/calendar_providers.h"
#include "features/calendar/google_calendar_repository.h"
#include "platform/providers/seams.h"
#include "ui/links/external_link.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUrlQuery>

namespace quellory {

namespace {

// A missing launcher counts as a failed opening, so the flow shows its error toast rather than
// throwing.
QCoro::Task<WebAuthResult> openInBrowser(std::shared_ptr<UrlLauncher> launcher, QUrl url)
{
    const bool opened = launcher && ExternalLink::launch(*launcher, url);
    co_return WebAuthResult::of(opened ? WebAuthResult::Kind::openedInBrowser : WebAuthResult::Kind::failed);
}

void showError(ToastController *toasts, const QString &message)
{
    if (toasts)
        showErrorToast(*toasts, message);
}

void showSuccess(ToastController *toasts, const QString &message)
{
    if (toasts)
        showToast(*toasts, message, ToastTone::success);
}

// Gives an empty string when the address has no "state"; percent-encoding is undone, so "a%2Bb"
// comes back as "a+b".
QString stateOf(const QUrl &address)
{
    return QUrlQuery(address).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

// Steps 3 to 5 of the connect flow; failures are the caller's.
QCoro::Task<bool> openConsent(ProviderContainer *container, std::shared_ptr<CalendarIntegrationActions> actions,
                              CalendarConnectView view, bool forceReauth, bool readOnly, bool *handedOff)
{
    // A throw here leaves `handedOff` false, which tells connectGoogleCalendar that the
    // in-progress flag is still this attempt's to release.
    const QString address = co_await actions->startConnect(forceReauth, readOnly);
    actions->markHandedOff();
    *handedOff = true;
    // A relative address such as "consent/start" can be a valid QUrl, so the scheme is checked as
    // well. The throw comes after the hand-off was marked, so the caller shows the toast and
    // leaves the flag alone.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw ApiError::unreadableResponse(QStringLiteral("calendar connect: the consent address is not a URL"));
    // The state has to be announced before the address opens: the callback may arrive while the
    // opener is still being awaited.
    container->read(calendarConnectionExpectedProvider)(stateOf(url));
    const OpenWebAuthFunction open = container->read(calendarConsentOpenerProvider);
    const WebAuthResult outcome = co_await open(url);
    using Kind = WebAuthResult::Kind;
    // These outcomes are final, so the time guard is lifted and a retry is accepted at once. With
    // `alreadyOpen` and `openedInBrowser` it runs out by itself.
    if (outcome.kind == Kind::failed || outcome.kind == Kind::cancelled || outcome.kind == Kind::completed)
        actions->clearHandoff();
    switch (outcome.kind) {
    case Kind::failed:
        showError(view.toasts, QStringLiteral("Could not open Google to connect your calendar."));
        co_return false;
    case Kind::alreadyOpen:
        showError(view.toasts, QStringLiteral("Another sign-in window is already open. Close it and try again."));
        co_return false;
    // Cancelling is the user's own choice: it counts as handled and shows no toast.
    case Kind::cancelled:
        co_return true;
    case Kind::completed:
        // A refusal by the service does not surface here: finishCalendarConnect turns it into a
        // toast, so the result is true even when the account was not connected.
        co_await handleCalendarConnectCallback(actions, view.toasts, outcome.callbackUrl);
        co_return true;
    case Kind::openedInBrowser:
        showSuccess(view.toasts, QStringLiteral("Finish signing in, we'll bring you back automatically."));
        co_return true;
    }
    co_return false;
}

// The order matters: when the service call throws, the cached events stay, since the account is
// still connected as far as the app knows.
QCoro::Task<> clearThenDisconnect(ProviderContainer *container, QString accountId)
{
    co_await container->read(googleCalendarRepositoryProvider)->disconnect(accountId);
    co_await container->read(calendarEventCacheProvider)->clear();
}

// After any change of accounts: the settings page's accounts and calendars (a new account brings
// its calendars, a disconnected one takes them away), then the providers the views read.
void invalidateAccountLists(ProviderContainer &container)
{
    container.invalidate(googleCalendarSettingsAccountsProvider);
    container.invalidate(googleCalendarsListProvider);
    refreshCalendarConnections(container);
}

} // namespace

CalendarIntegrationActions::CalendarIntegrationActions(ProviderContainer &container) : m_container(&container) {}

// A caller that gets true must end the attempt with markHandedOff or cancelConnect; otherwise the
// flag stays set and later attempts are refused.
bool CalendarIntegrationActions::tryBeginConnect()
{
    if (m_connectInProgress)
        return false;
    if (m_lastHandoffAt) {
        const auto since = m_container->scheduler().now() - *m_lastHandoffAt;
        // After a hand-off at 10.0 s, a try at 10.4 s is refused and one at 11.0 s passes. A
        // negative difference, from a clock set back, also passes, so it cannot lock the control.
        if (since >= Duration::zero() && since < kHandOffGuard)
            return false;
    }
    m_connectInProgress = true;
    return true;
}

// Swaps one guard for the other: the flag goes down as the time is set, so a double click is
// refused on either side of the hand-off, while a flow left open in the browser does not block a
// later try.
void CalendarIntegrationActions::markHandedOff()
{
    m_connectInProgress = false;
    m_lastHandoffAt = m_container->scheduler().now();
}

void CalendarIntegrationActions::cancelConnect()
{
    m_connectInProgress = false;
}

void CalendarIntegrationActions::clearHandoff()
{
    m_lastHandoffAt.reset();
}

QCoro::Task<QString> CalendarIntegrationActions::startConnect(bool forceReauth, bool readOnly)
{
    return m_container->read(googleCalendarRepositoryProvider)->startConnect(forceReauth, readOnly);
}

QCoro::Task<> CalendarIntegrationActions::completeConnect(QString code, QString state)
{
    // Copied into the coroutine's frame so that the steps after the await do not read the member
    // through `this`.
    ProviderContainer *container = m_container;
    co_await container->read(googleCalendarRepositoryProvider)->completeConnect(std::move(code), std::move(state));
    // The session may have closed while the service answered; a disposed container has no account
    // lists left to refresh.
    if (container->isDisposed())
        co_return;
    invalidateAccountLists(*container);
}

QCoro::Task<> CalendarIntegrationActions::disconnect(QString accountId)
{
    ProviderContainer *container = m_container;
    co_await clearThenDisconnect(container, std::move(accountId));
    if (container->isDisposed())
        co_return;
    invalidateAccountLists(*container);
}

// The guard's flag and time are members of this object, so it has to outlive single reads: a new
// instance would have forgotten a running attempt.
const Provider<std::shared_ptr<CalendarIntegrationActions>> calendarIntegrationActionsProvider(
    QStringLiteral("calendarIntegrationActionsProvider"),
    [](Ref &ref) { return std::make_shared<CalendarIntegrationActions>(ref.container()); }, KeepAlive::yes);

const Provider<OpenWebAuthFunction> calendarConsentOpenerProvider(QStringLiteral("calendarConsentOpenerProvider"), [](Ref &ref) {
    const std::shared_ptr<UrlLauncher> launcher = ref.watch(urlLauncherProvider);
    // The lambda is not a coroutine itself: launcher and address are passed by value into
    // openInBrowser's frame, so the task does not depend on the lambda's captures.
    return OpenWebAuthFunction([launcher](QUrl url) { return openInBrowser(launcher, std::move(url)); });
});

const Provider<std::function<void(QString)>> calendarConnectionExpectedProvider(
    QStringLiteral("calendarConnectionExpectedProvider"), [](Ref &) { return std::function<void(QString)>([](QString) {}); });
const SeamRegistration calendarConnectionExpectedSeam(calendarConnectionExpectedProvider, "s28");

QCoro::Task<bool> connectGoogleCalendar(ProviderContainer *container, CalendarConnectView view, bool forceReauth,
                                        bool readOnly)
{
    const auto actions = container->read(calendarIntegrationActionsProvider);
    // A refused click gets no toast, because the attempt it repeats is already on its way.
    if (!actions->tryBeginConnect())
        co_return false;
    bool handedOff = false;
    std::exception_ptr failure;
    try {
        const bool handled = co_await openConsent(container, actions, view, forceReauth, readOnly, &handedOff);
        co_return handled;
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty `isMounted` counts as still shown. The check covers this failure toast; the toasts
    // inside openConsent depend on the toast pointer alone.
    if (view.toasts && (!view.isMounted || view.isMounted()))
        showFailureToast(*view.toasts, failure);
    // Released only before the hand-off. Afterwards markHandedOff has already lowered the flag,
    // and a newer attempt may have raised it again while this one was waiting.
    if (!handedOff)
        actions->cancelConnect();
    co_return false;
}

QCoro::Task<> handleCalendarConnectCallback(std::shared_ptr<CalendarIntegrationActions> actions,
                                            ToastController *toasts, QUrl address)
{
    // The address is parsed as an app link, and its code and state are taken from there. An
    // address like "...?error=access_denied" that is not a calendar callback ends silently below.
    const std::optional<AppLink> link = DeepLinkService::parse(address);
    if (link && link->kind == AppLink::Kind::googleCalendarCallback) {
        co_await finishCalendarConnect(std::move(actions), toasts, link->code, link->state);
        co_return;
    }
    if (QUrlQuery(address).queryItemValue(QStringLiteral("error")) == QLatin1String("access_denied"))
        co_return;
    showError(toasts, QStringLiteral("Google did not connect your calendar. Try again."));
}

QCoro::Task<> finishCalendarConnect(std::shared_ptr<CalendarIntegrationActions> actions, ToastController *toasts,
                                    QString code, QString state)
{
    // Exceptions from completing end here as a toast and do not reach the awaiting caller. That
    // includes one thrown while the account lists are refreshed after the service accepted.
    std::exception_ptr failure;
    try {
        co_await actions->completeConnect(std::move(code), std::move(state));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        showError(toasts, googleConnectFailureText(failure));
    else
        showSuccess(toasts, QString::fromLatin1(calendarConnectedText));
}

// Expects a caught exception, not a null pointer, since the app-wide case rethrows it.
QString googleConnectFailureText(const std::exception_ptr &error)
{
    const QString google = QStringLiteral("Google");
    const QString account = QStringLiteral("Google account");
    switch (classifyOAuthFailure(error)) {
    case OAuthFailure::flowExpired:
        return QStringLiteral("That connection didn't go through. Connect again.");
    case OAuthFailure::accountMismatch:
        return QStringLiteral("Another Quellory account started this connection. Connect again from this one.");
    case OAuthFailure::scopeMissing:
        return QStringLiteral("Google didn't give Quellory access to your calendars. Connect again and allow calendar access.");
    case OAuthFailure::providerRejected:
        return google + QStringLiteral(" turned down the connection. Try again later.");
    case OAuthFailure::providerUnavailable:
        return QStringLiteral("Couldn't reach ") + google + QStringLiteral(". Try again in a minute.");
    case OAuthFailure::emailMissing:
        return google + QStringLiteral(" didn't share an email address, so Quellory can't set up an account. Try "
                                       "again, or create an account with your email.");
    case OAuthFailure::emailUnverified:
        return google + QStringLiteral(" hasn't confirmed this account's email address. Use an account with a "
                                       "confirmed address, or sign in with your password.");
    case OAuthFailure::emailChangedHands:
        return QStringLiteral("That email address just moved to another account. Try again.");
    case OAuthFailure::identityTaken:
        return QStringLiteral("This ") + account + QStringLiteral(" is already connected to another Quellory account.");
    case OAuthFailure::accountHasOtherIdentity:
        return QStringLiteral("This account is already connected to a different ") + account +
               QStringLiteral(". Disconnect it first.");
    case OAuthFailure::accountUnverified:
        return QStringLiteral("Verify your email address first, then connect ") + google + QStringLiteral(".");
    case OAuthFailure::serverMisconfigured:
        return QStringLiteral("Connecting ") + google + QStringLiteral(" isn't working on our side. Try again later.");
    case OAuthFailure::appWide:
        // Rethrowing is the way to get at the type behind an exception_ptr. An ApiError brings its
        // own message; another type leaves the switch and gets the general text at the end, as do
        // kinds without a case.
        try {
            std::rethrow_exception(error);
        } catch (const ApiError &apiError) {
            return ErrorPresentation::fromApiError(apiError).message;
        } catch (...) {
        }
        break;
    default:
        break;
    }
    return QStringLiteral("Google Calendar didn't connect. Try again.");
}

QString disconnectMessage(const QString &email)
{
    return QStringLiteral("Events from ") + email +
           QStringLiteral(" stop showing on your calendar. Your visibility and color choices are kept, so "
                          "reconnecting brings them back.");
}

} // namespace quellory
