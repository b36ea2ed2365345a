#pragma once

// Connecting a Google account to the calendar through the service: the consent address from the
// service opens in the browser, and the code and state Google sends back reach the service, which
// keeps the grant. The same flow reconnects an account (a forced new consent) and connects one
// read-only. Disconnecting forgets every cached event window.

#include "features/account/public/web_auth_result.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ToastController;
struct GoogleAccount;

// The connect guard and the service calls behind the settings page's account controls.
class CalendarIntegrationActions {
public:
    static constexpr std::chrono::seconds kHandOffGuard{1};

    explicit CalendarIntegrationActions(ProviderContainer &container);

    // Refuses while a consent address is being fetched, or within a second of the last hand-off.
    bool tryBeginConnect();
    void markHandedOff();
    void cancelConnect();
    void clearHandoff();

    // The consent address ("url" of the service's answer).
    QCoro::Task<QString> startConnect(bool forceReauth, bool readOnly);
    // Completes at the service, then refreshes the account providers; a refusal passes unchanged.
    QCoro::Task<> completeConnect(QString code, QString state);
    // Disconnects at the service, clears the cached windows, then refreshes the account providers.
    QCoro::Task<> disconnect(QString accountId);

    bool connectInProgress() const { return m_connectInProgress; }

private:
    ProviderContainer *m_container;
    bool m_connectInProgress = false;
    std::optional<TimePoint> m_lastHandoffAt;
};
extern const Provider<std::shared_ptr<CalendarIntegrationActions>> calendarIntegrationActionsProvider;

// Opens a consent address: by default in the browser through the window's link opener, which
// answers `openedInBrowser` (or `failed` when nothing took it).
extern const Provider<OpenWebAuthFunction> calendarConsentOpenerProvider;
// Seam: the window is told the "state" of each consent address it hands to the browser, so that
// only the callback link of a connection it started completes. Unbound it does nothing.
extern const Provider<std::function<void(QString state)>> calendarConnectionExpectedProvider;

// What the connect flow shows: toasts, and whether the control that started it is still shown.
struct CalendarConnectView {
    ToastController *toasts = nullptr;
    std::function<bool()> isMounted;
};

// The connect flow. True when the address reached the browser or sheet and its outcome was handled;
// false when nothing started, it did not open, or an error toast was shown for the attempt.
QCoro::Task<bool> connectGoogleCalendar(ProviderContainer *container, CalendarConnectView view, bool forceReauth,
                                        bool readOnly);
// The sheet's callback address: a calendar callback completes; "error" "access_denied" is silent;
// anything else is "Google did not connect your calendar. Try again.".
QCoro::Task<> handleCalendarConnectCallback(std::shared_ptr<CalendarIntegrationActions> actions,
                                            ToastController *toasts, QUrl address);
// Completes and tells: "Google Calendar connected." or googleConnectFailureText of the refusal.
QCoro::Task<> finishCalendarConnect(std::shared_ptr<CalendarIntegrationActions> actions, ToastController *toasts,
                                    QString code, QString state);
QString googleConnectFailureText(const std::exception_ptr &error);

inline constexpr auto calendarConnectedText = "Google Calendar connected.";
inline constexpr auto disconnectTitle = "Disconnect this account?";
// "Events from <e-mail> stop showing on your calendar. ..."
QString disconnectMessage(const QString &email);

} // namespace quellory
