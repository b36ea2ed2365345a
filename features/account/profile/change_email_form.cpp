/*
 * Runs the change-of-address dialog. submit() checks both fields and starts a detached coroutine,
 * which sends the request, refreshes the user and reports the outcome in a toast. m_submitting
 * blocks a second submit and closing while that runs. changed() makes the page read its properties
 * again, also whenever the auth state moves.
 */
#include "features/account/profile/change_email_form.h"

#include "core/api/api_error.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/user_repository.h"
#include "features/account/public/auth_validation.h"
#include "features/account/profile/dialog_submit.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

namespace quellory {

QCoro::Task<bool> changeEmail(ProviderContainer &providers, QString newEmail, QString password)
{
    // Both handles are taken before the first await, so the coroutine does not touch `providers`
    // after it has suspended.
    const std::shared_ptr<UserRepository> repository = providers.read(userRepositoryProvider);
    const std::shared_ptr<AuthStateCore> core = providers.notifier(authStateProvider).coreHandle();
    co_await repository->requestEmailChange(std::move(newEmail), std::move(password));
    const bool refreshed = co_await core->refreshCurrentUser(1);
    const User *user = core->state().user.get();
    // False needs a successful refresh that shows no pending address, or no user at all. After a
    // failed refresh the stored user may be old, so the change is reported as pending.
    co_return !(refreshed && (!user || !user->pendingEmail));
}

ChangeEmailForm::ChangeEmailForm(ProviderContainer &providers, std::function<void(QString)> showToast,
                                 QObject *parent)
    : QObject(parent), m_providers(providers), m_showToast(std::move(showToast))
{
    // The callback captures `this`, so the subscription is held in a member and ends with the
    // form.
    m_watch = holdSubscription(m_providers.listen(
        authStateProvider, [this](const std::optional<AuthState> &, const AuthState &) { emit changed(); }));
}

ChangeEmailForm::~ChangeEmailForm() = default;

bool ChangeEmailForm::needsPassword() const
{
    const User *user = m_providers.read(authStateProvider).user.get();
    // Without a user the answer is false, and the normal form is shown.
    return user && !user->hasPassword;
}

QString ChangeEmailForm::pendingText() const
{
    const User *user = m_providers.read(authStateProvider).user.get();
    if (!user || !user->pendingEmail)
        return {};
    return QStringLiteral("Waiting for you to confirm ") + *user->pendingEmail +
           QStringLiteral(". To cancel the change, enter your current email.");
}

void ChangeEmailForm::submit()
{
    if (m_submitting)
        return;
    // Both fields are checked before returning, so both messages can appear at once. An empty
    // string means no error.
    m_emailError = validateNewAccountEmail(m_email, QStringLiteral("Required")).value_or(QString());
    m_passwordError = m_password.isEmpty() ? QStringLiteral("Required") : QString();
    if (!m_emailError.isEmpty() || !m_passwordError.isEmpty()) {
        emit changed();
        return;
    }
    // Set before the coroutine starts, so a second submit() returns at the top.
    m_submitting = true;
    m_error.clear();
    emit changed();
    detach(runChange(m_email.trimmed(), m_password), QStringLiteral("ChangeEmailDialog.submit"));
}

QCoro::Task<> ChangeEmailForm::runChange(QString email, QString password)
{
    // The form can be deleted while the request runs; after the await no member may be touched
    // until `self` has been checked.
    const QPointer<ChangeEmailForm> self(this);
    std::exception_ptr failure;
    bool pending = false;
    try {
        pending = co_await changeEmail(m_providers, email, std::move(password));
    } catch (const ApiError &) {
        // An ApiError carries its own message for the dialog and is not logged; any other
        // exception is.
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
        logLine(QStringLiteral("ProfileDialogs: email change failed: ") + exceptionMessage(failure));
    }
    // `self` is tested first because endDialogSubmit works on the form's members. The toast
    // appears only when it returns true.
    if (!self || !endDialogSubmit(*this, m_submitting, m_error, failure))
        co_return;
    if (m_showToast)
        m_showToast(pending ? QStringLiteral("Check ") + email + QStringLiteral(" for a confirmation link.")
                            : QStringLiteral("Email change cancelled."));
}

// Ignored while a request runs, so the dialog stays open to show the outcome.
void ChangeEmailForm::close()
{
    if (!m_submitting)
        emit finished();
}

} // namespace quellory
