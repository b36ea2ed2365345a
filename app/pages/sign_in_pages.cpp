/*
 * Makes the view models of the login and registration pages and wraps the account calls they need
 * as coroutines. A create call builds a new AuthController and a new set of seams from the
 * window's functions, while both kinds of model share one AuthFormEmail. The free functions at the
 * end take the record-side objects, so the pages' class can work with plain functions alone.
 */
#include "app/pages/sign_in_pages.h"

#include "core/session/auth/auth_state.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_core.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/login/auth_controller.h"
#include "features/account/login/login_screen_model.h"
#include "features/account/login/register_screen_model.h"

namespace quellory {

namespace {

SignInScreenSeams screenSeams(const SignInPageDeps &deps, std::shared_ptr<AuthFormEmail> carriedEmail)
{
    SignInScreenSeams seams;
    seams.navigate = deps.navigate;
    seams.sendPasswordReset = deps.sendPasswordReset;
    // This seam is set even when showNotice is empty, so the test is made inside; the other
    // functions are passed on as they are, empty or not.
    seams.showPasswordResetSent = [notice = deps.showNotice](QString email) {
        if (notice)
            notice(QString::fromLatin1(kPasswordResetSentTitle), passwordResetSentMessage(email));
    };
    seams.showErrorToastFor = deps.showErrorToastFor;
    seams.showToast = deps.showToast;
    seams.signedInEmailVerified = deps.signedInEmailVerified;
    seams.carriedEmail = std::move(carriedEmail);
    return seams;
}

std::shared_ptr<AuthController> controllerFor(AuthForm form, const SignInPageDeps &deps)
{
    // The controller gets both requests whichever form it is for; `form` tells it which one it
    // serves.
    return std::make_shared<AuthController>(form, AuthController::Requests{deps.signIn, deps.registerUser});
}

} // namespace

SignInPages::SignInPages(SignInPageDeps deps)
    : m_deps(std::move(deps)), m_carriedEmail(std::make_shared<AuthFormEmail>())
{
}

SignInPages::~SignInPages() = default;

QObject *SignInPages::createLoginModel(QObject *parent) const
{
    return new LoginScreenModel(controllerFor(AuthForm::signIn, m_deps), screenSeams(m_deps, m_carriedEmail),
                                parent);
}

QObject *SignInPages::createRegisterModel(QObject *parent) const
{
    return new RegisterScreenModel(controllerFor(AuthForm::createAccount, m_deps),
                                   screenSeams(m_deps, m_carriedEmail), parent);
}

// The shared pointer is a by-value parameter, so the coroutine's frame owns the core until signIn
// completes; a reference could dangle once the caller returned.
QCoro::Task<> signInWith(std::shared_ptr<AuthStateCore> core, QString email, QString password)
{
    co_await core->signIn(std::move(email), std::move(password));
}

QCoro::Task<> registerWith(std::shared_ptr<AccountAuthRepository> repository, QString displayName, QString email,
                           QString password)
{
    // The order differs from this function's own: the display name comes first there and last
    // here. All three are QStrings, so a swap would still compile.
    co_await repository->registerUser(std::move(email), std::move(password), std::move(displayName));
}

QCoro::Task<> sendPasswordResetWith(std::shared_ptr<AccountActions> actions, QString email)
{
    co_await actions->sendPasswordReset(std::move(email));
}

bool authUserEmailVerified(const AuthState &state)
{
    return state.user && state.user->emailVerified;
}

} // namespace quellory
