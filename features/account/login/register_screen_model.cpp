/*
 * Holds the registration form's fields, checks them and runs account creation. Setters pass
 * through edited(), which announces the change and clears the controller's error; the field
 * messages are computed on reading and stay empty until a submit has failed the checks. submit()
 * starts submitFlow() as a detached coroutine, which awaits the controller and then acts on the
 * outcome through the optional seams. The banner and loading state are read straight from the
 * controller, whose stateChanged is forwarded.
 */
#include "features/account/login/register_screen_model.h"

#include "features/account/public/auth_validation.h"
#include "platform/async/detach.h"

namespace quellory {

// Empty is tested first, so two empty fields give "Confirm your password" rather than passing as
// equal. "secret1 " against "secret1" is a mismatch, as spaces count.
std::optional<QString> validatePasswordConfirmation(const QString &confirmation, const QString &password)
{
    if (confirmation.isEmpty())
        return QStringLiteral("Confirm your password");
    if (confirmation != password)
        return QStringLiteral("Passwords do not match");
    return std::nullopt;
}

RegisterScreenModel::RegisterScreenModel(std::shared_ptr<AuthFormController> controller, SignInScreenSeams seams,
                                         QObject *parent)
    : QObject(parent), m_controller(std::move(controller)), m_seams(std::move(seams))
{
    // Starts with the address carried over from the other sign-in page. It is written to the
    // member directly, so no signal is sent and no controller error is cleared.
    if (m_seams.carriedEmail)
        m_email = m_seams.carriedEmail->value();
    connect(m_controller.get(), &AuthFormController::stateChanged, this,
            &RegisterScreenModel::controllerStateChanged);
}

RegisterScreenModel::~RegisterScreenModel() = default;

void RegisterScreenModel::edited(QString &field, const QString &value)
{
    // Writing back the same value must not count as typing, or a binding that echoes the text
    // would clear the error banner.
    if (field == value)
        return;
    field = value;
    // The four fields and their messages share this signal, so a password edit also refreshes the
    // confirmation's mismatch message.
    emit fieldsChanged();
    m_controller->clearError();
}

void RegisterScreenModel::setName(const QString &value)
{
    edited(m_name, value);
}

void RegisterScreenModel::setEmail(const QString &value)
{
    edited(m_email, value);
}

void RegisterScreenModel::setPassword(const QString &value)
{
    edited(m_password, value);
}

void RegisterScreenModel::setConfirmation(const QString &value)
{
    edited(m_confirmation, value);
}

QString RegisterScreenModel::nameError() const
{
    return m_formValidating ? validateDisplayName(m_name, true).value_or(QString()) : QString();
}

QString RegisterScreenModel::emailError() const
{
    return m_formValidating ? validateNewAccountEmail(m_email).value_or(QString()) : QString();
}

QString RegisterScreenModel::passwordError() const
{
    return m_formValidating ? validateNewPassword(m_password).value_or(QString()) : QString();
}

QString RegisterScreenModel::confirmationError() const
{
    return m_formValidating ? validatePasswordConfirmation(m_confirmation, m_password).value_or(QString())
                            : QString();
}

// Runs the same validators as the error getters but ignores m_formValidating, so the form can be
// judged before messages are shown. A validator returning no value means the field passes.
bool RegisterScreenModel::formPasses() const
{
    return !validateDisplayName(m_name, true) && !validateNewAccountEmail(m_email) &&
           !validateNewPassword(m_password) && !validatePasswordConfirmation(m_confirmation, m_password);
}

QString RegisterScreenModel::bannerText() const
{
    return m_controller->state().error.value_or(QString());
}

bool RegisterScreenModel::loading() const
{
    return m_controller->state().loading;
}

void RegisterScreenModel::setAvailableHeight(double height)
{
    // Exact comparison is enough to drop repeated writes. With the limit at 760, a height of 759.5
    // is compact and 760 is not; the initial value equals the limit, so the page starts out not
    // compact.
    if (height == m_availableHeight)
        return;
    m_availableHeight = height;
    emit compactChanged();
}

QVariantMap RegisterScreenModel::texts()
{
    return {
        {QStringLiteral("title"), QStringLiteral("Create account")},
        {QStringLiteral("haveAccount"), QStringLiteral("Already have an account?")},
        {QStringLiteral("signIn"), QStringLiteral("Sign in")},
        {QStringLiteral("nameLabel"), QStringLiteral("Name (optional)")},
        {QStringLiteral("emailLabel"), QStringLiteral("Email")},
        {QStringLiteral("passwordLabel"), QStringLiteral("Password")},
        {QStringLiteral("passwordHint"), QStringLiteral("At least 8 characters. Avoid common passwords.")},
        {QStringLiteral("confirmationLabel"), QStringLiteral("Confirm password")},
        {QStringLiteral("showHidePassword"), QStringLiteral("Show or hide password")},
        {QStringLiteral("legalLine"),
         QStringLiteral("By creating an account, you agree to our Terms of Service and Privacy Policy.")},
        {QStringLiteral("createAccount"), QStringLiteral("Create account")},
    };
}

void RegisterScreenModel::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit hiddenChanged();
}

void RegisterScreenModel::toggleConfirmationHidden()
{
    m_confirmationHidden = !m_confirmationHidden;
    emit hiddenChanged();
}

void RegisterScreenModel::submit()
{
    detach(submitFlow(), QStringLiteral("RegisterScreen"));
}

void RegisterScreenModel::openLogin()
{
    // The address goes over untrimmed, and it is stored before navigating so that the login page
    // can find it when it is built.
    if (m_seams.carriedEmail)
        m_seams.carriedEmail->set(m_email);
    if (m_seams.navigate)
        m_seams.navigate(QStringLiteral("/login"));
}

QCoro::Task<> RegisterScreenModel::submitFlow()
{
    // The flag is not cleared again, so after one failed attempt the messages follow the typing.
    // The signal is needed because the error properties notify through fieldsChanged.
    if (!formPasses()) {
        m_formValidating = true;
        emit fieldsChanged();
        co_return;
    }
    const QString name = m_name.trimmed();
    const QString email = m_email.trimmed();
    // Name and e-mail are trimmed but the password is sent as typed, in line with the exact
    // confirmation check. The copies live in the coroutine frame, so edits made during the wait
    // don't reach this request.
    const QString password = m_password;
    const auto alive = m_alive.token();
    // The coroutine's own reference keeps the controller alive through the await even if this
    // model is destroyed meanwhile.
    const std::shared_ptr<AuthFormController> controller = m_controller;
    const RegistrationOutcome outcome = co_await controller->createAccount(name, email, password);
    // The page may have been destroyed during the await, so no member may be touched before this
    // test.
    if (!alive)
        co_return;
    switch (outcome) {
    case RegistrationOutcome::signedIn:
        if (m_seams.finishAutofill)
            m_seams.finishAutofill();
        // The toast needs both hooks and a verified address; without them the sign-in still
        // counts, just silently.
        if (m_seams.signedInEmailVerified && m_seams.signedInEmailVerified() && m_seams.showToast)
            m_seams.showToast(QString::fromLatin1(kSignedInToast));
        break;
    case RegistrationOutcome::needsSignIn:
        if (m_seams.showToast)
            m_seams.showToast(QString::fromLatin1(kNeedsSignInToast));
        openLogin();
        break;
    // Nothing to do here: the banner reads its text from the controller's state.
    case RegistrationOutcome::failed:
        break;
    }
}

} // namespace quellory

namespace quellory {

void RegisterScreenModel::setProviderSection(ProviderSectionModel *section)
{
    // The section is not owned. It is held in a QPointer, which turns null by itself if the
    // section is destroyed first.
    if (m_providerSection == section)
        return;
    m_providerSection = section;
    emit providerSectionChanged();
}

} // namespace quellory
