/*
 * Joins the sign-in pages and the window's sign-in providers to one root container. Two helpers
 * pack what each side needs into a struct: the pages' callbacks look up their notifier or
 * repository on each call, while the providers' repository, auth core and stores are read once.
 * WindowSignIn owns both sides; createModel makes a page's model and hands it to the providers,
 * and followAuth passes them the sign-in status as it changes. The callbacks hold the container as
 * a plain pointer, so it has to outlive them.
 */
#include "app/host/window_sign_in.h"

#include "app/pages/sign_in_pages.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/refresh/refresh_providers.h"
#include "features/account/public/auth_providers.h"
#include "features/account/login/window_sign_in_providers.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

SignInPageDeps signInPageDeps(ProviderContainer *providers, std::weak_ptr<Router> weakRouter)
{
    SignInPageDeps deps;
    deps.signIn = [providers](QString email, QString password) {
        return signInWith(providers->notifier(authStateProvider).coreHandle(), std::move(email),
                          std::move(password));
    };
    deps.registerUser = [providers](QString displayName, QString email, QString password) {
        return registerWith(providers->read(accountAuthRepositoryProvider), std::move(displayName),
                            std::move(email), std::move(password));
    };
    deps.sendPasswordReset = [providers](QString email) {
        return sendPasswordResetWith(providers->read(accountActionsProvider), std::move(email));
    };
    // The router is locked for each call: once it is gone, navigating does nothing, and the pages
    // never keep it alive in between.
    deps.navigate = [weakRouter](QString location) {
        if (const auto current = weakRouter.lock())
            current->go(location);
    };
    deps.showErrorToastFor = [providers](std::exception_ptr failure) {
        showFailureToast(providers->notifier(toastControllerProvider), failure, std::nullopt,
                         kDefaultToastDuration);
    };
    deps.showToast = [providers](QString message) {
        showToast(providers->notifier(toastControllerProvider), message, ToastTone::success);
    };
    deps.showNotice = [providers](QString title, QString message) {
        // Title and message become one text: "Link sent" and "Check your inbox" show as "Link
        // sent: Check your inbox".
        showToast(providers->notifier(toastControllerProvider), title + QStringLiteral(": ") + message,
                  ToastTone::info);
    };
    deps.signedInEmailVerified = [providers] {
        return authUserEmailVerified(providers->read(authStateProvider));
    };
    return deps;
}

SignInProviderServices signInProviderServices(ProviderContainer *providers, WindowSignIn::Window window)
{
    SignInProviderServices services;
    // Read while WindowSignIn is being constructed, so the container must already be able to
    // supply these providers by then.
    services.repository = providers->read(accountAuthRepositoryProvider);
    services.authCore = providers->notifier(authStateProvider).coreHandle();
    services.revocations = providers->read(sessionRevocationsProvider);
    services.emailStepStore = providers->read(emailStepStoreProvider);
    services.channels = window.channels;
    services.showInfoToast = [providers](QString message) {
        showToast(providers->notifier(toastControllerProvider), message, ToastTone::info);
    };
    services.showErrorToast = [providers](QString message) {
        showErrorToast(providers->notifier(toastControllerProvider), message);
    };
    services.confirm = [surfaces = window.surfaces](QString title, QString message, QString confirmLabel,
                                                    bool destructive) {
        // The dialog takes the button's label first and the title third, unlike the callback. All
        // three are QStrings, so a swapped pair would still compile.
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                 std::move(title), destructive);
    };
    services.isRootMounted = std::move(window.isRootMounted);
    services.signInMethodsChanged = std::move(window.methodsChanged);
    return services;
}

} // namespace

WindowSignIn::WindowSignIn(ProviderContainer &providers, std::weak_ptr<Router> router, Scheduler &scheduler,
                           Window window)
    : m_pages(std::make_unique<SignInPages>(signInPageDeps(&providers, std::move(router)))),
      m_providers(std::make_unique<WindowSignInProviders>(
          signInProviderServices(&providers, std::move(window)), scheduler))
{
}

WindowSignIn::~WindowSignIn() = default;

QObject *WindowSignIn::createModel(const QString &view, QObject *owner)
{
    // Any view other than "register" gets the login model, so an unknown name is not refused.
    QObject *model =
        view == u"register" ? m_pages->createRegisterModel(owner) : m_pages->createLoginModel(owner);
    if (model)
        m_providers->attachSection(model);
    return model;
}

bool WindowSignIn::openLink(const AppLink &link)
{
    return m_providers->openLink(link);
}

ProviderSubscription<AuthState> WindowSignIn::followAuth(ProviderContainer &providers)
{
    // Captures the raw pointer of m_providers, so the subscription returned must be let go before
    // this object is destroyed. With no user in the state, the id passed on is empty.
    const auto follow = [signIn = m_providers.get()](const AuthState &state) {
        signIn->followAuth(state.status, state.user ? state.user->id : QString());
    };
    // Run once by hand with the present state, so that the providers need not wait for the next
    // change to learn who is signed in.
    follow(providers.read(authStateProvider));
    return providers.listen(authStateProvider, [follow](const std::optional<AuthState> &,
                                                        const AuthState &next) { follow(next); });
}

AppleLinkController &WindowSignIn::appleLink()
{
    return m_providers->appleLink();
}

} // namespace quellory
