/*
 * Confirms who is asking, deletes the account on the service and then clears this device's traces
 * of it. The proof is a password or an e-mailed code, chosen by usesPassword() from the signed-in
 * user in authStateProvider; a change there makes the dialog read its properties again.
 * requestCode() and submit() check their preconditions, set a busy flag and detach a coroutine.
 * The two flags exclude each other, so at most one of these requests runs at a time.
 */
#include "features/account/profile/delete_account_form.h"

#include "core/api/api_error.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/local_preferences.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/public/auth_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"

#include <QPointer>

namespace quellory {

namespace {

// The user id is appended to form the preference key: id "42" gives "onboarding_completed_42".
const QString kOnboardingPrefix = QStringLiteral("onboarding_completed_");

// Borrowed from the auth state, null when there is no user. Copy what is needed before a co_await,
// since the state can be replaced meanwhile.
const User *userOf(ProviderContainer &providers)
{
    return providers.read(authStateProvider).user.get();
}

} // namespace

QString deletionFailureText(const ApiError &error, const QString &fallback)
{
    // Tested before the message is used, because an offline-queued error carries a code as its
    // message, not a sentence for the user.
    if (error.message == QLatin1String(ApiError::offlineQueuedCode) || error.isNetworkFailure)
        return QStringLiteral("You appear to be offline, and this can't be done offline. Try again once you "
                              "reconnect.");
    return error.message.isEmpty() ? fallback : error.message;
}

DeleteAccountForm::DeleteAccountForm(ProviderContainer &providers, Seams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
    // Saving a corrected user in runRequestCode() also arrives here, which is how the dialog moves
    // from the code to the password.
    m_watch = holdSubscription(m_providers.listen(
        authStateProvider, [this](const std::optional<AuthState> &, const AuthState &) { emit changed(); }));
    detach(loadSignInMethods(), QStringLiteral("DeleteAccountDialog.signInMethods"));
}

DeleteAccountForm::~DeleteAccountForm() = default;

QCoro::Task<> DeleteAccountForm::loadSignInMethods()
{
    const QPointer<DeleteAccountForm> self(this);
    const std::shared_ptr<AccountAuthRepository> repository = m_providers.read(accountAuthRepositoryProvider);
    const SignInMethods methods = co_await repository->signInMethods();
    if (!self)
        co_return;
    // False until the answer is in, and it stays false if the request throws, so the Google note
    // is simply not shown.
    m_googleLinked = methods.providers.count(QStringLiteral("google")) > 0;
    emit changed();
}

bool DeleteAccountForm::usesPassword() const
{
    const User *user = userOf(m_providers);
    // Without a user the password is asked for, the same as for an account that has one.
    return !user || user->hasPassword;
}

QString DeleteAccountForm::codeText() const
{
    const User *user = userOf(m_providers);
    const QString email = user && !user->email.isEmpty() ? user->email : QStringLiteral("your inbox");
    if (m_codeSent)
        return QStringLiteral("We sent a 6-digit code to ") + email + QStringLiteral(". It expires in 15 minutes.");
    return QStringLiteral("This account signs in with Google or Apple, so it has no password. We'll email a 6-digit "
                          "code to ") +
           email + QStringLiteral(" to confirm it's you.");
}

// Sets m_error but emits nothing; the caller must emit changed(), as submit() does. The password
// is taken exactly as typed, while the code is trimmed first: " 123456 " passes and "12345" does
// not.
std::optional<DeletionProof> DeleteAccountForm::readProof()
{
    if (usesPassword()) {
        if (m_password.isEmpty()) {
            m_error = QStringLiteral("Enter your password to confirm");
            return std::nullopt;
        }
        return DeletionProof{std::nullopt, m_password};
    }
    const QString code = m_code.trimmed();
    if (code.size() == 6)
        return DeletionProof{code, std::nullopt};
    m_error = m_codeSent ? QStringLiteral("Enter the 6-digit code from your email")
                         : QStringLiteral("Send yourself a code first, then enter it here");
    return std::nullopt;
}

// Clears both busy flags because either request may end here, and only one of them can be set.
void DeleteAccountForm::showFailure(const QString &text)
{
    m_error = text;
    m_deleting = false;
    m_sendingCode = false;
    emit changed();
}

void DeleteAccountForm::requestCode()
{
    if (m_deleting || m_sendingCode)
        return;
    // Set before the coroutine is detached, so a second click is refused at once.
    m_sendingCode = true;
    m_error.clear();
    emit changed();
    detach(runRequestCode(), QStringLiteral("DeleteAccountDialog.requestCode"));
}

QCoro::Task<> DeleteAccountForm::runRequestCode()
{
    const QPointer<DeleteAccountForm> self(this);
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    bool sent = false;
    try {
        sent = co_await actions->requestDeletionCode();
    } catch (const ApiError &error) {
        if (self)
            showFailure(deletionFailureText(error, QStringLiteral("Could not send the code. Try again.")));
        co_return;
    } catch (...) {
        if (self)
            showFailure(QStringLiteral("Could not send the code. Check your connection and retry."));
        co_return;
    }
    if (!self)
        co_return;
    // No code for an account the service knows to have a password: this device had it wrong.
    if (const User *user = userOf(m_providers); !sent && user && !user->hasPassword) {
        // Works on a copy, as the user belongs to the auth state. Once saved, hasPassword makes
        // usesPassword() true and readProof() asks for the password from then on.
        User corrected = *user;
        corrected.hasPassword = true;
        co_await m_providers.notifier(authStateProvider).core().saveUser(std::move(corrected));
        if (!self)
            co_return;
    }
    // A code sent earlier still counts: if a second request sends none, true || false keeps
    // codeText() on the "We sent" text.
    m_codeSent = m_codeSent || sent;
    m_sendingCode = false;
    m_error = sent ? QString()
                   : QStringLiteral("This account has a password, so no code was sent. Enter your password to "
                                    "confirm instead.");
    emit changed();
}

void DeleteAccountForm::submit()
{
    if (m_deleting || m_sendingCode)
        return;
    // The proof is checked before the word, so with both missing only the proof's message shows.
    const std::optional<DeletionProof> proof = readProof();
    if (!proof) {
        emit changed();
        return;
    }
    // Surrounding spaces are allowed but case matters: " DELETE " passes, "delete" does not.
    if (m_word.trimmed() != QLatin1String("DELETE")) {
        m_error = QStringLiteral("Type DELETE exactly to confirm");
        emit changed();
        return;
    }
    m_deleting = true;
    m_error.clear();
    emit changed();
    detach(runDelete(*proof), QStringLiteral("DeleteAccountDialog.delete"));
}

QCoro::Task<> DeleteAccountForm::runDelete(DeletionProof proof)
{
    const QPointer<DeleteAccountForm> self(this);
    // Everything needed after the request is taken now: the dialog reads nothing more afterwards.
    const User *user = userOf(m_providers);
    // The id is copied because the user pointer can't be relied on after the request and the
    // sign-out.
    const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    const std::shared_ptr<SignInHistory> history = m_providers.read(signInHistoryProvider);
    const std::shared_ptr<LocalPreferences> preferences = m_providers.read(sessionPreferencesProvider);
    const std::shared_ptr<AuthStateCore> core = m_providers.notifier(authStateProvider).coreHandle();
    // Copied out of m_seams, since the form may be destroyed before these are called.
    const auto forgetStore = m_seams.forgetAccountStore;
    const auto forgetSignIns = m_seams.forgetSignIns;
    try {
        // A failure here returns before any of the steps below, so the user stays signed in and
        // can try again.
        co_await actions->deleteAccount(proof.code, proof.password, history);
    } catch (const ApiError &error) {
        if (self)
            showFailure(deletionFailureText(error, QStringLiteral("An unexpected error occurred")));
        co_return;
    } catch (...) {
        if (self)
            showFailure(QStringLiteral("An unexpected error occurred"));
        co_return;
    }
    // The account is gone on the service from here on, so no later step may return early and skip
    // the sign-out.
    if (forgetSignIns)
        forgetSignIns();
    if (userId && preferences) {
        // A flag that can't be removed is ignored, because the sign-out must still follow.
        try {
            co_await preferences->remove(kOnboardingPrefix + *userId);
        } catch (...) {
        }
    }
    // The dialog closes before the sign-out. m_deleting stays true, and nothing below touches a
    // member, only the locals taken above.
    if (self)
        emit finished();
    co_await core->signOut(QStringLiteral("Account deleted"));
    // The store goes last, after the session that used it has ended. A failure is only logged,
    // since the deletion itself is already done.
    if (userId && forgetStore) {
        try {
            co_await forgetStore(*userId);
        } catch (...) {
            logLine(QStringLiteral("[SessionTeardown] deleted account store kept: ") +
                    exceptionMessage(std::current_exception()));
        }
    }
}

void DeleteAccountForm::openGooglePermissions()
{
    // Allowed while a code is being sent, unlike openExport(); only a running deletion blocks it.
    if (!m_deleting && m_seams.openGooglePermissions)
        m_seams.openGooglePermissions();
}

void DeleteAccountForm::openExport()
{
    if (!m_deleting && !m_sendingCode && m_seams.openExport)
        m_seams.openExport();
}

void DeleteAccountForm::close()
{
    // A running deletion can't be dismissed; it closes the dialog itself on success. A code
    // request doesn't hold the dialog open, as runRequestCode() copes with the form being gone.
    if (!m_deleting)
        emit finished();
}

} // namespace quellory
