#pragma once

// The main window's application links: each parsed link goes to the target that exists in this
// window. A task link pushes its task page once the session and the router are ready; links that
// arrive signed out or before the start routes are done are dropped, never kept for later.
#include "features/account/web/app_link.h"
#include "features/account/web/session_ready.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace quellory {

// A Google Calendar connection started in the browser ends with a callback link; only the one
// this window started, with the state it was given, completes.
struct CalendarConnectPorts {
    std::function<bool()> isSignedIn;
    // Completes the connection at the service with code and state, then refreshes the accounts.
    std::function<QCoro::Task<>(QString code, QString state)> completeConnect;
    std::function<void(QString message)> showSuccessToast;
    std::function<void(std::exception_ptr failure)> showFailureToast;
};

// The Todoist import waiting for its browser callback: takes the callback's parameters and answers
// whether a connection was waiting (one with another state ignores the link). Without one, no
// connection waits.
using TodoistCallbackPort = std::function<bool(const AppLink &link)>;

struct AppLinkWindow {
    // The router's push.
    std::function<void(QString location)> push;
    // Waits for the stored session and for the router to leave the splash; then only a mounted,
    // signed-in window away from "/" and "/onboarding" runs the link.
    SessionReadySeams session;
    std::function<void(QString message)> showErrorToast;
    std::function<void(QString message)> showInfoToast;
    CalendarConnectPorts calendar;
    TodoistCallbackPort todoistCallback;
    // "notes/today": today's daily note.
    std::function<QCoro::Task<>()> openTodaysDailyNote;
    // "notes/new": a new note, made and opened as Ctrl+Shift+N does.
    std::function<QCoro::Task<>()> openNewNote;
};

class AppLinkRouter {
public:
    explicit AppLinkRouter(AppLinkWindow window);
    ~AppLinkRouter();
    AppLinkRouter(const AppLinkRouter &) = delete;
    AppLinkRouter &operator=(const AppLinkRouter &) = delete;

    void open(const AppLink &link);
    // The window sent the browser to connect Google Calendar with this state: its callback may
    // complete the connection, once.
    void expectCalendarConnection(QString state);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace quellory
