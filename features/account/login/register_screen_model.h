#pragma once

// The registration page ("/register"): name, e-mail, password and confirmation, when their messages
// show, the error banner, "Create account" with its three outcomes and the link back to "/login".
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

inline constexpr auto kSignedInToast = "You are signed in.";
inline constexpr auto kNeedsSignInToast = "If you already have an account, sign in or reset your password.";
// Below this height (less the safe area) the page drops the logo and tightens its gaps.
inline constexpr double kRegisterCompactHeight = 760;

// The confirmation field's check: compared exactly with the password, no trimming.
std::optional<QString> validatePasswordConfirmation(const QString &confirmation, const QString &password);

class RegisterScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its auth controller")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY hiddenChanged)
    Q_PROPERTY(bool confirmationHidden READ confirmationHidden NOTIFY hiddenChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY fieldsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY fieldsChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY controllerStateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY controllerStateChanged)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY compactChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY compactChanged)
    Q_PROPERTY(quellory::ProviderSectionModel *providerSection READ providerSection WRITE setProviderSection NOTIFY
                   providerSectionChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    RegisterScreenModel(std::shared_ptr<AuthFormController> controller, SignInScreenSeams seams,
                        QObject *parent = nullptr);
    ~RegisterScreenModel() override;

    QString name() const { return m_name; }
    QString email() const { return m_email; }
    QString password() const { return m_password; }
    QString confirmation() const { return m_confirmation; }
    // Typing in any field removes the error banner.
    void setName(const QString &value);
    void setEmail(const QString &value);
    void setPassword(const QString &value);
    void setConfirmation(const QString &value);
    bool passwordHidden() const { return m_passwordHidden; }
    bool confirmationHidden() const { return m_confirmationHidden; }
    QString nameError() const;
    QString emailError() const;
    QString passwordError() const;
    QString confirmationError() const;
    QString bannerText() const;
    bool loading() const;
    // The window's height less the vertical safe-area insets.
    double availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(double height);
    bool compact() const { return m_availableHeight < kRegisterCompactHeight; }
    static QVariantMap texts();

    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void toggleConfirmationHidden();
    // "Create account" (button or Return in the confirmation field).
    Q_INVOKABLE void submit();
    // "Sign in": carries the e-mail as typed to the login page.
    Q_INVOKABLE void openLogin();

    QCoro::Task<> submitFlow();

    // The provider buttons under the form; none: the section is left out.
    ProviderSectionModel *providerSection() const { return m_providerSection; }
    void setProviderSection(ProviderSectionModel *section);

signals:
    void providerSectionChanged();
    void fieldsChanged();
    void hiddenChanged();
    void controllerStateChanged();
    void compactChanged();

private:
    void edited(QString &field, const QString &value);
    bool formPasses() const;

    std::shared_ptr<AuthFormController> m_controller;
    SignInScreenSeams m_seams;
    QString m_name;
    QString m_email;
    QString m_password;
    QString m_confirmation;
    bool m_passwordHidden = true;
    bool m_confirmationHidden = true;
    bool m_formValidating = false;
    double m_availableHeight = kRegisterCompactHeight;
    QPointer<ProviderSectionModel> m_providerSection;
    AliveFlag m_alive;
};

} // namespace quellory
