/*
 * Holds the login form's fields and runs the sign-in and password reset flows. Loading and banner
 * text are read from the controller on demand, and its stateChanged is passed on as
 * controllerStateChanged. Field messages are computed on each read and stay empty until a failed
 * attempt switches them on. Both flows copy what they need before awaiting and check the alive
 * token before they use the model again.
 */
#include "features/account/login/login_screen_model.h"

#include "features/account/public/auth_validation.h"
#include "platform/async/detach.h"

namespace quellory {

QString passwordResetSentMessage(const QString &email)
{
    return QStringLiteral("If an account exists for ") + email +
           QStringLiteral(", we've sent a password reset link. Open it to choose a new password.");
}

std::optional<QString> validateLoginPassword(const QString &password)
{
    // Nothing is trimmed, so a password made of spaces passes.
    if (password.isEmpty())
        return QString::fromLatin1(kEnterYourPassword);
    return std::nullopt;
}

LoginScreenModel::LoginScreenModel(std::shared_ptr<AuthFormController> controller, SignInScreenSeams seams,
                                   QObject *parent)
    : QObject(parent), m_controller(std::move(controller)), m_seams(std::move(seams))
{
    // Read once, at construction; later changes to the carried e-mail don't reach this field.
    if (m_seams.carriedEmail)
        m_email = m_seams.carriedEmail->value();
    connect(m_controller.get(), &AuthFormController::stateChanged, this,
            &LoginScreenModel::controllerStateChanged);
}

LoginScreenModel::~LoginScreenModel() = default;

void LoginScreenModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit emailChanged();
    // The messages derive from the field texts, so each edit has to announce them too, or the view
    // would keep showing an outdated one.
    emit fieldErrorsChanged();
    clearBanner();
}

void LoginScreenModel::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
    emit fieldErrorsChanged();
    clearBanner();
}

void LoginScreenModel::clearBanner()
{
    m_controller->clearError();
}

QString LoginScreenModel::emailError() const
{
    // Either flag switches this message on. Neither is ever reset, so after a first failed attempt
    // the message follows the typing.
    if (!m_formValidating && !m_emailValidating)
        return {};
    return validateEmail(m_email).value_or(QString());
}

QString LoginScreenModel::passwordError() const
{
    // Ignores m_emailValidating, so a failed "Forgot Password?" doesn't complain about an empty
    // password.
    if (!m_formValidating)
        return {};
    return validateLoginPassword(m_password).value_or(QString());
}

QString LoginScreenModel::bannerText() const
{
    return m_controller->state().error.value_or(QString());
}

bool LoginScreenModel::loading() const
{
    return m_controller->state().loading;
}

QVariantMap LoginScreenModel::texts()
{
    return {
        {QStringLiteral("title"), QStringLiteral("Quellory")},
        {QStringLiteral("subtitle"), QStringLiteral("Sign in to your account.")},
        {QStringLiteral("emailLabel"), QStringLiteral("Email")},
        {QStringLiteral("passwordLabel"), QStringLiteral("Password")},
        {QStringLiteral("showHidePassword"), QStringLiteral("Show or hide password")},
        {QStringLiteral("forgotPassword"), QStringLiteral("Forgot Password?")},
        {QStringLiteral("signIn"), QStringLiteral("Sign in")},
        {QStringLiteral("noAccount"), QStringLiteral("Don't have an account?")},
        {QStringLiteral("createAccount"), QStringLiteral("Create account")},
        {QStringLiteral("resetSentTitle"), QString::fromLatin1(kPasswordResetSentTitle)},
        {QStringLiteral("gotIt"), QStringLiteral("Got it")},
    };
}

void LoginScreenModel::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void LoginScreenModel::submit()
{
    detach(submitFlow(), QStringLiteral("LoginScreen"));
}

void LoginScreenModel::forgotPassword()
{
    detach(forgotPasswordFlow(), QStringLiteral("LoginScreen"));
}

void LoginScreenModel::openRegister()
{
    // Stored before navigating, so the registration page can find it when it opens.
    if (m_seams.carriedEmail)
        m_seams.carriedEmail->set(m_email);
    if (m_seams.navigate)
        m_seams.navigate(QStringLiteral("/register"));
}

QCoro::Task<> LoginScreenModel::submitFlow()
{
    // The test stops at the first failing field, but the flag covers the whole form: a bad e-mail
    // with an empty password shows both messages. No request is sent.
    if (validateEmail(m_email) || validateLoginPassword(m_password)) {
        m_formValidating = true;
        emit fieldErrorsChanged();
        co_return;
    }
    // The e-mail loses surrounding spaces while the password goes out exactly as typed. As copies,
    // both are unaffected by edits made during the request.
    const QString email = m_email.trimmed();
    const QString password = m_password;
    const auto alive = m_alive.token();
    // Held for the call so the controller outlives a screen that goes away meanwhile.
    const std::shared_ptr<AuthFormController> controller = m_controller;
    const bool signedIn = co_await controller->signIn(email, password);
    // m_seams belongs to the model, so it is used only while the model is alive. A failed sign-in
    // needs nothing more here, since the banner reads its text from the controller.
    if (!alive || !signedIn)
        co_return;
    if (m_seams.finishAutofill)
        m_seams.finishAutofill();
    if (m_seams.navigate)
        m_seams.navigate(QString::fromLatin1("/home"));
}

QCoro::Task<> LoginScreenModel::forgotPasswordFlow()
{
    if (validateEmail(m_email)) {
        // Only the e-mail matters for a reset, so the password's message stays off.
        m_emailValidating = true;
        emit fieldErrorsChanged();
        co_return;
    }
    const QString email = m_email.trimmed();
    const auto alive = m_alive.token();
    std::exception_ptr failure;
    try {
        co_await m_seams.sendPasswordReset(email);
    } catch (...) {
        // Kept until after the alive check, because reporting it needs m_seams.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        // The reset bypasses the controller, so its failure goes to a toast and never to the
        // banner, and loading doesn't change.
        if (m_seams.showErrorToastFor)
            m_seams.showErrorToastFor(failure);
    } else if (m_seams.showPasswordResetSent) {
        m_seams.showPasswordResetSent(email);
    }
}

} // namespace quellory

namespace quellory {

void LoginScreenModel::setProviderSection(ProviderSectionModel *section)
{
    if (m_providerSection == section)
        return;
    // Held in a QPointer, which doesn't own the section: if the section is destroyed the pointer
    // becomes null by itself, without providerSectionChanged.
    m_providerSection = section;
    emit providerSectionChanged();
}

void LoginScreenModel::setLogo(AppLogoModel *logo)
{
    if (m_logo == logo)
        return;
    // Not owned either; a destroyed logo reads as null, and logoChanged is emitted only from here.
    m_logo = logo;
    Q_EMIT logoChanged();
}

} // namespace quellory
