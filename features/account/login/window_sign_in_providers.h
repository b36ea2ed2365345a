#pragma once

// A window's provider sign-in: the Apple and Google sign-in controllers, the Apple link controller,
// the sign-up e-mail step and the provider sections of its sign-in pages, wired to the service, the
// session and the shell's sign-in sheet. Free of the record headers (the window's provider side
// includes this): the services come in as shared objects that are only declared here.
#include "core/types/enums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

struct AppLink;
class AccountAuthRepository;
class AppleLinkController;
class AuthStateCore;
class EmailStepStore;
class MethodChannelRegistry;
class Scheduler;
class SessionRevocations;
class UrlOpener;

struct SignInProviderServices {
    std::shared_ptr<AccountAuthRepository> repository;
    std::shared_ptr<AuthStateCore> authCore;
    std::shared_ptr<SessionRevocations> revocations;
    std::shared_ptr<EmailStepStore> emailStepStore;
    // The shell's "app.getquellory/web_auth_session" channel: the provider's page goes through it and
    // its callback link comes back as the page's result. None: the page opens in `browser` and the
    // callback arrives as an application link.
    const MethodChannelRegistry *channels = nullptr;
    std::shared_ptr<UrlOpener> browser; // none: the desktop's default browser
    std::function<void(QString)> showInfoToast;
    std::function<void(QString)> showErrorToast;
    // Invalidates the account's sign-in methods.
    std::function<void()> signInMethodsChanged;
    // showConfirmDialog: true only when the confirm button closed it.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel, bool destructive)> confirm;
    std::function<bool()> isRootMounted;
};

class WindowSignInProviders {
public:
    WindowSignInProviders(SignInProviderServices services, Scheduler &scheduler);
    ~WindowSignInProviders();
    WindowSignInProviders(const WindowSignInProviders &) = delete;
    WindowSignInProviders &operator=(const WindowSignInProviders &) = delete;

    // Gives a login or registration page model (LoginScreenModel, RegisterScreenModel) its provider
    // section, owned by the model. Asks the service which providers it offers when no answer came yet.
    void attachSection(QObject *screenModel);
    // The session moved: a sign-in anywhere ends the sign-in flows and the e-mail step; another
    // signed-in user resets the link controller. `userId` is empty while signed out.
    void followAuth(AuthStatus status, const QString &userId);
    // Takes the Google and Apple callback links (with code and state, or with an error); false for
    // any other link.
    bool openLink(const AppLink &link);
    // Connect and disconnect Apple for the account settings.
    AppleLinkController &appleLink();
    // The latest health answers have reached the sections (tests wait for it).
    bool offeredKnown() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace quellory
