/*
 * Runs the sign-in and registration requests and turns their outcome into a loading flag and an
 * error text, announced through stateChanged. Exceptions are kept as an exception_ptr and handled
 * after the await, once m_current shows that the controller is still in use. createAccount()
 * continues through signIn(), so one call can cover both requests.
 */
#include "features/account/login/auth_controller.h"

#include "core/api/api_error.h"
#include "features/account/login/login_screen_model.h"

namespace quellory {

namespace {

// The result points into holder, so it is valid only while the caller's holder lives. The error
// must not be null, since std::rethrow_exception requires a real exception.
const ApiError *asApiError(const std::exception_ptr &error, std::optional<ApiError> &holder)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        holder = apiError;
        return &*holder;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

QString signInErrorMessage(const std::exception_ptr &error)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    if (!apiError)
        return QString::fromLatin1(kUnexpectedErrorMessage);
    if (apiError->statusCode == 401)
        return QString::fromLatin1(kWrongCredentialsMessage);
    return apiError->message;
}

QString registrationErrorMessage(const std::exception_ptr &error)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    return apiError ? apiError->message : QString::fromLatin1(kUnexpectedErrorMessage);
}

AuthController::AuthController(AuthForm form, Requests requests, QObject *parent)
    : AuthFormController(parent), m_form(form), m_requests(std::move(requests))
{
}

void AuthController::setState(AuthFormState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

void AuthController::clearError()
{
    // Keeps the loading flag, so typing while a request runs doesn't end the loading state.
    if (m_state.error)
        setState({m_state.loading, std::nullopt});
}

QCoro::Task<bool> AuthController::signIn(QString email, QString password)
{
    // After dispose() no request is sent at all.
    if (!m_current)
        co_return false;
    setState({true, std::nullopt});
    std::exception_ptr failure;
    try {
        co_await m_requests.signIn(email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    // The caller holds this controller for the call; dispose() is what makes it stale.
    if (!m_current)
        co_return false;
    if (failure) {
        setState({false, signInErrorMessage(failure)});
        co_return false;
    }
    setState({false, std::nullopt});
    co_return true;
}

QCoro::Task<RegistrationOutcome> AuthController::createAccount(QString displayName, QString email,
                                                               QString password)
{
    setState({true, std::nullopt});
    std::exception_ptr failure;
    try {
        co_await m_requests.registerUser(displayName, email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (m_current)
            setState({false, registrationErrorMessage(failure)});
        co_return RegistrationOutcome::failed;
    }
    // signIn() sets the same loading state again, which setState() ignores, so loading stays on
    // across both requests without a second signal.
    const bool signedIn = co_await signIn(email, password);
    if (signedIn)
        co_return RegistrationOutcome::signedIn;
    // The account exists by now, so the error that signIn() left is cleared and the outcome is
    // needsSignIn rather than failed.
    if (m_current)
        setState({false, std::nullopt});
    co_return RegistrationOutcome::needsSignIn;
}

} // namespace quellory
