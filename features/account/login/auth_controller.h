#pragma once

// The controller behind the login and registration forms, one per AuthForm: loading and the error
// message the form's banner shows. Failures never leave it: they become the state's error.
#include "features/account/login/sign_in_seams.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace quellory {

inline constexpr auto kUnexpectedErrorMessage = "An unexpected error occurred";

// The banner text of a failed sign-in: the wrong-credentials sentence for a 401, the ApiError's
// message for another service failure, "An unexpected error occurred" for anything else.
QString signInErrorMessage(const std::exception_ptr &error);
// The banner text of a failed registration: the ApiError's message, else the unexpected-error text.
QString registrationErrorMessage(const std::exception_ptr &error);

class AuthController final : public AuthFormController {
    Q_OBJECT
public:
    struct Requests {
        // AuthRepository.login, then AuthStateNotifier.establishSession with its answer.
        std::function<QCoro::Task<>(QString email, QString password)> signIn;
        // AuthRepository.register.
        std::function<QCoro::Task<>(QString displayName, QString email, QString password)> registerUser;
    };

    AuthController(AuthForm form, Requests requests, QObject *parent = nullptr);

    AuthForm form() const { return m_form; }
    AuthFormState state() const override { return m_state; }
    void clearError() override;
    QCoro::Task<bool> signIn(QString email, QString password) override;
    QCoro::Task<RegistrationOutcome> createAccount(QString displayName, QString email, QString password) override;
    // The provider's instance went away: answers that arrive later change nothing.
    void dispose() { m_current = false; }

private:
    void setState(AuthFormState state);

    AuthForm m_form;
    Requests m_requests;
    AuthFormState m_state;
    bool m_current = true;
};

} // namespace quellory
