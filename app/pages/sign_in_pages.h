#pragma once

// The login and registration pages' view models, made per page with the window's services. Free of
// the record headers (the window's provider side includes this): what the models need comes in as
// plain functions, and the record-side calls are the free functions below.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace quellory {

class AccountActions;
class AccountAuthRepository;
class AuthFormEmail;
class AuthStateCore;
struct AuthState;

struct SignInPageDeps {
    // "/auth/login" then the session's hand-off (AuthStateCore::signIn).
    std::function<QCoro::Task<>(QString email, QString password)> signIn;
    // "/auth/register".
    std::function<QCoro::Task<>(QString displayName, QString email, QString password)> registerUser;
    // "/auth/forgot-password"; throws the request's ApiError.
    std::function<QCoro::Task<>(QString email)> sendPasswordReset;
    std::function<void(QString location)> navigate;
    std::function<void(std::exception_ptr)> showErrorToastFor;
    std::function<void(QString)> showToast;
    std::function<void(QString title, QString message)> showNotice;
    std::function<bool()> signedInEmailVerified;
};

class SignInPages {
public:
    explicit SignInPages(SignInPageDeps deps);
    ~SignInPages();
    SignInPages(const SignInPages &) = delete;
    SignInPages &operator=(const SignInPages &) = delete;

    // A LoginScreenModel / RegisterScreenModel owned by `parent` (the page that shows it). The
    // e-mail typed on one is carried to the other through the window's one AuthFormEmail.
    QObject *createLoginModel(QObject *parent) const;
    QObject *createRegisterModel(QObject *parent) const;

private:
    SignInPageDeps m_deps;
    std::shared_ptr<AuthFormEmail> m_carriedEmail;
};

// The record-side calls, each keeping what it calls alive until it completes.
QCoro::Task<> signInWith(std::shared_ptr<AuthStateCore> core, QString email, QString password);
QCoro::Task<> registerWith(std::shared_ptr<AccountAuthRepository> repository, QString displayName, QString email,
                           QString password);
QCoro::Task<> sendPasswordResetWith(std::shared_ptr<AccountActions> actions, QString email);
// Whether the state's user has a verified e-mail address; false without a user.
bool authUserEmailVerified(const AuthState &state);

} // namespace quellory
