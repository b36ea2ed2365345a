#pragma once

// The login page ("/login"): its fields, when their messages show, the error banner, the "Sign in"
// and "Forgot Password?" flows and the link to registration. QML binds to it and forwards input.
#include "features/account/login/app_logo_model.h"
#include "features/account/login/provider_section_model.h"
#include "features/account/login/sign_in_seams.h"

#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quellory {

inline constexpr auto kWrongCredentialsMessage =
    "That email and password don't match. Try again, or reset your password.";
inline constexpr auto kEnterYourPassword = "Enter your password";
inline constexpr auto kPasswordResetSentTitle = "Check your email";

// The body of the "Check your email" alert; the same whether or not the account exists.
QString passwordResetSentMessage(const QString &email);
// The password check of the login form: only emptiness (the service decides the rest).
std::optional<QString> validateLoginPassword(const QString &password);

class LoginScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its auth controller")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY controllerStateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY controllerStateChanged)
    Q_PROPERTY(quellory::ProviderSectionModel *providerSection READ providerSection WRITE setProviderSection NOTIFY
                   providerSectionChanged)
    Q_PROPERTY(quellory::AppLogoModel *logo READ logo WRITE setLogo NOTIFY logoChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    LoginScreenModel(std::shared_ptr<AuthFormController> controller, SignInScreenSeams seams,
                     QObject *parent = nullptr);
    ~LoginScreenModel() override;

    QString email() const { return m_email; }
    QString password() const { return m_password; }
    // Typing in either field removes the error banner.
    void setEmail(const QString &email);
    void setPassword(const QString &password);
    bool passwordHidden() const { return m_passwordHidden; }
    // Empty while the field passes or its messages are not switched on yet.
    QString emailError() const;
    QString passwordError() const;
    QString bannerText() const;
    bool loading() const;
    static QVariantMap texts();

    Q_INVOKABLE void togglePasswordHidden();
    // "Sign in" (button or Return in the password field).
    Q_INVOKABLE void submit();
    Q_INVOKABLE void forgotPassword();
    // "Create account": carries the e-mail as typed to the registration page.
    Q_INVOKABLE void openRegister();

    // The flows behind the actions, awaited by tests.
    QCoro::Task<> submitFlow();
    QCoro::Task<> forgotPasswordFlow();

    // The provider buttons under the form; none: the section is left out.
    ProviderSectionModel *providerSection() const { return m_providerSection; }
    void setProviderSection(ProviderSectionModel *section);
    // The animated logo at the top; none: the still picture.
    AppLogoModel *logo() const { return m_logo; }
    void setLogo(AppLogoModel *logo);

signals:
    void logoChanged();
    void providerSectionChanged();
    void emailChanged();
    void passwordChanged();
    void passwordHiddenChanged();
    void fieldErrorsChanged();
    void controllerStateChanged();

private:
    void clearBanner();

    std::shared_ptr<AuthFormController> m_controller;
    SignInScreenSeams m_seams;
    QString m_email;
    QString m_password;
    bool m_passwordHidden = true;
    // Switched on by a failed "Sign in" (whole form) or a failed "Forgot Password?" (e-mail only).
    bool m_formValidating = false;
    bool m_emailValidating = false;
    QPointer<ProviderSectionModel> m_providerSection;
    QPointer<AppLogoModel> m_logo;
    AliveFlag m_alive;
};

} // namespace quellory
