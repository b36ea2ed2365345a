#pragma once

#include "core/session/auth/auth_state.h"
#include "platform/providers/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class AppleLinkController;
class MethodChannelRegistry;
class Router;
class Scheduler;
class SignInPages;
class Surfaces;
class WindowSignInProviders;
struct AppLink;

// The login and registration pages and the provider sign-in flows (Google, Apple) over one root
// container.
class WindowSignIn {
public:
    struct Window {
        MethodChannelRegistry *channels = nullptr; // the shell's; none: no provider buttons
        QPointer<Surfaces> surfaces;
        std::function<bool()> isRootMounted;
        // Apple was connected to or disconnected from the account.
        std::function<void()> methodsChanged;
    };

    WindowSignIn(ProviderContainer &providers, std::weak_ptr<Router> router, Scheduler &scheduler,
                 Window window);
    ~WindowSignIn();
    WindowSignIn(const WindowSignIn &) = delete;
    WindowSignIn &operator=(const WindowSignIn &) = delete;

    // The "login" or "register" page's model with its provider section, owned by `owner`.
    QObject *createModel(const QString &view, QObject *owner);
    // A provider's sign-in callback link; false for any other link.
    bool openLink(const AppLink &link);
    // The session's moves reach the provider flows while the subscription lives.
    ProviderSubscription<AuthState> followAuth(ProviderContainer &providers);
    AppleLinkController &appleLink();

private:
    std::unique_ptr<SignInPages> m_pages;
    std::unique_ptr<WindowSignInProviders> m_providers;
};

} // namespace quellory
