#pragma once

// What the sign-in screens use of the auth controllers, the e-mail step and the window. The screens
// hold these through small interfaces so they are tested with fakes; the window wiring points them at
// the auth library's AuthController, EmailStepController and AccountActions, the router and the toasts.
#include "features/account/auth/auth_records.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The state of an AuthController as the forms read it.
struct AuthFormState {
    bool loading = false;
    std::optional<QString> error;
    bool operator==(const AuthFormState &) const = default;
};

// The AuthController of one AuthForm. Its failures never throw: they land in the state's error.
class AuthFormController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual AuthFormState state() const = 0;
    // Drops the error message, keeping the loading flag; does nothing without one.
    virtual void clearError() = 0;
    virtual QCoro::Task<bool> signIn(QString email, QString password) = 0;
    virtual QCoro::Task<RegistrationOutcome> createAccount(QString displayName, QString email, QString password) = 0;

signals:
    void stateChanged();
};

// The e-mail address carried between "/login" and "/register" ("authFormEmailProvider"): starts empty,
// written only by the two screens' cross links, read when either screen is created.
class AuthFormEmail {
public:
    const QString &value() const { return m_value; }
    void set(QString value) { m_value = std::move(value); }

private:
    QString m_value;
};

// The window's services the sign-in screens call.
struct SignInScreenSeams {
    // The router's go (for example "/home", "/login", "/register").
    std::function<void(QString)> navigate;
    // The platform's autofill is told the credential entry ended; Linux has no credential autofill,
    // so the wiring leaves it empty.
    std::function<void()> finishAutofill;
    // AccountActions.sendPasswordReset: throws the ApiError of the request.
    std::function<QCoro::Task<>(QString)> sendPasswordReset;
    // showPasswordResetSent: the "Check your email" alert for the address.
    std::function<void(QString)> showPasswordResetSent;
    // showErrorToastFor: the error mapper's sentence, 4 s, no Retry.
    std::function<void(std::exception_ptr)> showErrorToastFor;
    // A toast in the default success tone, 4 s.
    std::function<void(QString)> showToast;
    // Whether the signed-in user's "email_verified" is true.
    std::function<bool()> signedInEmailVerified;
    std::shared_ptr<AuthFormEmail> carriedEmail;
};

} // namespace quellory
