/*
 * Serves two flows in one dialog: changing a password, or e-mailing a link to an account that has
 * none. setPasswordFlow() picks the flow from the signed-in user on each read, so a change of auth
 * state can switch it while the dialog is open. submit() and sendLink() share m_submitting, so
 * only one request runs at a time, and each detaches a coroutine that checks a QPointer before it
 * touches the form. A changed password closes the dialog; a sent link keeps it open with new text.
 */
#include "features/account/profile/password_dialog_form.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/refresh/refresh_providers.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/auth_providers.h"
#include "features/account/public/auth_validation.h"
#include "features/account/profile/account_texts.h"
#include "features/account/profile/dialog_submit.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

namespace quellory {

namespace {

// Also handed to validateNewPassword(), so that all three fields can use the same word.
const QString kRequired = QStringLiteral("Required");

} // namespace

PasswordDialogForm::PasswordDialogForm(ProviderContainer &providers, Seams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
    // Title, text and flow are computed from the auth state and not stored, so changed() is enough
    // to bring them up to date.
    m_watch = holdSubscription(m_providers.listen(
        authStateProvider, [this](const std::optional<AuthState> &, const AuthState &) { emit changed(); }));
}

PasswordDialogForm::~PasswordDialogForm() = default;

bool PasswordDialogForm::setPasswordFlow() const
{
    const AuthState &state = m_providers.read(authStateProvider);
    // False without a user too, which leaves the dialog on "Change Password".
    return state.user && !state.user->hasPassword;
}

QString PasswordDialogForm::title() const
{
    if (!setPasswordFlow())
        return QStringLiteral("Change Password");
    return m_linkSent ? QStringLiteral("Check your email") : QStringLiteral("Set a password");
}

QString PasswordDialogForm::emailOrInbox() const
{
    const AuthState &state = m_providers.read(authStateProvider);
    return state.user && !state.user->email.isEmpty() ? state.user->email : QStringLiteral("your inbox");
}

QString PasswordDialogForm::setPasswordText() const
{
    if (m_linkSent)
        return QStringLiteral("We sent a link to ") + emailOrInbox() +
               QStringLiteral(". Open it to choose a password: that signs you out everywhere, so you will sign in "
                              "once more afterwards.");
    // An unset seam counts as Apple sign-in being available.
    const bool apple = !m_seams.appleSignInAvailable || m_seams.appleSignInAvailable();
    return QStringLiteral("This account signs in with Google or Apple, so it has no password yet. We can email a "
                          "link to ") +
           emailOrInbox() +
           QStringLiteral(" to choose one. Setting a password signs you out on every device and removes Google and "
                          "Apple sign-in.") +
           (apple ? QStringLiteral(" Signing in with Google or Apple again adds it back if that account uses this "
                                   "email address, sometimes after a code we email you. Apple can also be connected "
                                   "again in Settings.")
                  : QStringLiteral(" Signing in with Google again adds it back if that account uses this email "
                                   "address, sometimes after a code we email you. Apple sign-in comes back the same "
                                   "way on a device that offers it."));
}

void PasswordDialogForm::submit()
{
    if (m_submitting)
        return;
    // All three fields are checked before returning, so each shows its own message at once and a
    // corrected field loses its old one.
    m_currentError = m_current.isEmpty() ? kRequired : QString();
    m_newError = validateNewPassword(m_new, kRequired).value_or(QString());
    // An empty confirmation is "Required", not a mismatch: with "abc" as the new password, ""
    // gives "Required" and "abd" gives "Passwords do not match".
    m_confirmationError = m_confirmation.isEmpty()  ? kRequired
                          : m_confirmation != m_new ? QStringLiteral("Passwords do not match")
                                                    : QString();
    if (!m_currentError.isEmpty() || !m_newError.isEmpty() || !m_confirmationError.isEmpty()) {
        emit changed();
        return;
    }
    m_submitting = true;
    m_error.clear();
    emit changed();
    // The new password comes first, then the current one. Both are QString, so swapping them would
    // still compile.
    detach(runChange(m_new, m_current), QStringLiteral("PasswordDialog.change"));
}

// Takes the passwords by value: the coroutine needs its own copies, as the fields can be edited or
// destroyed while the request runs.
QCoro::Task<> PasswordDialogForm::runChange(QString newPassword, QString currentPassword)
{
    const QPointer<PasswordDialogForm> self(this);
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    // Shared handles go into the request, so it can finish its work on the session even if the
    // dialog is closed first.
    std::shared_ptr<AuthStateCore> core = m_providers.notifier(authStateProvider).coreHandle();
    std::shared_ptr<SessionRevocations> revocations = m_providers.read(sessionRevocationsProvider);
    std::exception_ptr failure;
    try {
        co_await actions->changePassword(std::move(newPassword), std::move(currentPassword), std::move(core),
                                         std::move(revocations));
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: endDialogSubmit() writes to members, so self is tested first. It returns
    // false on failure, which keeps the success toast from showing.
    if (!self || !endDialogSubmit(*this, m_submitting, m_error, failure))
        co_return;
    if (m_seams.showToast)
        m_seams.showToast(QStringLiteral("Password changed successfully"));
}

void PasswordDialogForm::sendLink()
{
    if (m_submitting)
        return;
    const AuthState &state = m_providers.read(authStateProvider);
    // Refused before m_submitting is set, so the form stays usable and no request is made.
    if (!state.user || state.user->email.isEmpty()) {
        m_error = QStringLiteral("No email on this account.");
        emit changed();
        return;
    }
    m_submitting = true;
    m_error.clear();
    emit changed();
    // The address is copied into the coroutine's parameter, so it no longer depends on the auth
    // state that was read here.
    detach(runSendLink(state.user->email), QStringLiteral("PasswordDialog.sendLink"));
}

QCoro::Task<> PasswordDialogForm::runSendLink(QString email)
{
    const QPointer<PasswordDialogForm> self(this);
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    std::exception_ptr failure;
    try {
        co_await actions->sendPasswordReset(std::move(email));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Ended by hand and not with endDialogSubmit(), which would close the dialog on success. It
    // must stay open so that title() and setPasswordText() can tell the user to look for the link.
    m_submitting = false;
    if (failure)
        m_error = apiFailureText(failure, QStringLiteral("Could not send the link. Check your connection and retry."));
    else
        m_linkSent = true;
    emit changed();
}

void PasswordDialogForm::close()
{
    // Not held back by a running request: that goes on detached, and its coroutine drops the
    // result if the form is gone.
    emit finished();
}

} // namespace quellory
