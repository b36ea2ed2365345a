#pragma once

// The main window's application links: each parsed link goes to the target that exists in this
// window (a task link pushes its task page through the router); the others are logged and dropped
// by the dispatcher. Links that need the session wait until the window is ready for them.
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace quellory {

struct AppLinkWindow {
    // The router's push.
    std::function<void(QString location)> push;
    // Signed in, the root view mounted, and not on "/" or "/onboarding".
    std::function<bool()> sessionReady;
    std::function<bool()> isRootMounted;
    std::function<void(QString message)> showErrorToast;
};

class AppLinkRouter {
public:
    explicit AppLinkRouter(AppLinkWindow window);
    ~AppLinkRouter();
    AppLinkRouter(const AppLinkRouter &) = delete;
    AppLinkRouter &operator=(const AppLinkRouter &) = delete;

    // Parses and dispatches; a URL that is no application link is logged and dropped.
    void open(const QUrl &url);
    // The window's state moved (a navigation, a sign-in): a link waiting for the session runs now
    // when the session is ready. Only the latest waiting link is kept.
    void retry();
    bool hasWaitingLink() const;

    // What the link targets hold of the router, by weak reference.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace quellory
