/*
 * Carries out the account operations on top of the repository, adding what has to happen on this
 * device afterwards. Most calls just pass through; changing the password also swaps or revokes
 * tokens, and deleting the account also clears the sign-in history. Each coroutine copies the
 * repository pointer into its own frame before it first suspends, so the object it was called on
 * may go away while a request is running.
 */
#include "features/account/auth/account_actions.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_core.h"
#include "core/session/auth/sign_in_history.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/complete_sign_in.h"
#include "platform/log/log.h"

namespace quellory {

AccountActions::AccountActions(std::shared_ptr<AccountAuthRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> AccountActions::sendPasswordReset(QString email)
{
    const auto repository = m_repository;
    co_await repository->forgotPassword(std::move(email));
}

QCoro::Task<> AccountActions::resendVerification()
{
    const auto repository = m_repository;
    co_await repository->resendVerification();
}

QCoro::Task<std::vector<SessionSummary>> AccountActions::listSessions(std::optional<QString> refreshToken)
{
    const auto repository = m_repository;
    std::vector<SessionSummary> sessions = co_await repository->listSessions(std::move(refreshToken));
    co_return sessions;
}

QCoro::Task<> AccountActions::revokeSession(QString sessionId)
{
    const auto repository = m_repository;
    co_await repository->revokeSession(std::move(sessionId));
}

QCoro::Task<> AccountActions::signOutEverywhere()
{
    const auto repository = m_repository;
    co_await repository->revokeAllSessions();
}

QCoro::Task<> AccountActions::changePassword(QString newPassword, QString currentPassword,
                                             std::shared_ptr<AuthStateCore> core,
                                             std::shared_ptr<SessionRevocations> revocations)
{
    const auto repository = m_repository;
    std::optional<QString> userId;
    // The id is taken before the request, so that the new tokens can be tied to the user who asked
    // for them, whoever is signed in when the answer arrives.
    if (core && core->state().user)
        userId = core->state().user->id;
    const std::weak_ptr<AuthStateCore> weakCore = core;
    // Made while `core` is still held, since the reset below empties it. The frame then keeps just
    // a weak reference during the request.
    const std::shared_ptr<SessionHandOff> handOff = makeSessionHandOff(core, std::move(revocations));
    core.reset();
    const std::optional<TokenPair> pair =
        co_await repository->changePassword(std::move(newPassword), std::move(currentPassword));
    // Without a pair there is nothing to adopt or to revoke, and the change itself has succeeded,
    // since a failure would have thrown.
    if (!pair)
        co_return;
    // True from replaceTokens ends the work. A core that is gone, a missing user id or a false
    // falls through to the revocation, so an issued pair is not left open.
    if (const auto live = weakCore.lock(); live && userId) {
        if (co_await live->replaceTokens(pair->accessToken, pair->refreshToken, *userId))
            co_return;
    }
    co_await handOff->revokeIssued(pair->refreshToken);
}

QCoro::Task<bool> AccountActions::requestDeletionCode()
{
    const auto repository = m_repository;
    const bool sent = co_await repository->requestDeletionCode();
    co_return sent;
}

QCoro::Task<> AccountActions::deleteAccount(std::optional<QString> code, std::optional<QString> password,
                                            std::shared_ptr<SignInHistory> history)
{
    const auto repository = m_repository;
    // If this throws, the history below stays untouched, because the account was not reported as
    // deleted.
    co_await repository->deleteAccount(std::move(code), std::move(password));
    if (!history)
        co_return;
    try {
        co_await history->clear();
    } catch (...) {
        logLine(QStringLiteral("[AccountActions] sign-in history not cleared: ") +
                exceptionMessage(std::current_exception()));
    }
}

} // namespace quellory
