/*
 * Runs a sign-in request and hands the issued session to the auth state, provided that state has
 * not moved meanwhile. completeSignIn notes the state generation, awaits the request, then adopts
 * the session, revokes it or drops the outcome. CoreSessionHandOff connects it to AuthStateCore
 * and SessionRevocations.
 */
#include "features/account/auth/complete_sign_in.h"

#include "core/session/auth/auth_state_core.h"
#include "core/session/refresh/session_revocations.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

class CoreSessionHandOff final : public SessionHandOff {
public:
    CoreSessionHandOff(std::shared_ptr<AuthStateCore> core, std::shared_ptr<SessionRevocations> revocations)
        : m_core(std::move(core)), m_revocations(std::move(revocations))
    {
    }

    AuthStatus status() const override { return m_core->state().status; }
    std::int64_t stateGeneration() const override { return m_core->epochCounter(); }
    QCoro::Task<bool> establishSession(QString accessToken, QString refreshToken, User user) override
    {
        return m_core->adoptSignIn(std::move(accessToken), std::move(refreshToken), std::move(user));
    }
    QCoro::Task<> revokeIssued(QString refreshToken) override { return revoke(m_revocations, std::move(refreshToken)); }

private:
    // Static and with parameters by value, so the coroutine frame owns what it uses even if the
    // hand-off is destroyed before it ends.
    static QCoro::Task<> revoke(std::shared_ptr<SessionRevocations> revocations, QString refreshToken)
    {
        if (!revocations)
            co_return;
        // The token is recorded before the drain starts, so that the drain can find it; the caller
        // waits for the record but not for the drain.
        co_await revocations->record(refreshToken);
        detach(revocations->drain(), QString::fromLatin1("SessionRevocations"));
    }

    std::shared_ptr<AuthStateCore> m_core;
    std::shared_ptr<SessionRevocations> m_revocations;
};

} // namespace

std::shared_ptr<SessionHandOff> makeSessionHandOff(std::shared_ptr<AuthStateCore> core,
                                                   std::shared_ptr<SessionRevocations> revocations)
{
    return std::make_shared<CoreSessionHandOff>(std::move(core), std::move(revocations));
}

QCoro::Task<std::optional<FederatedSignInResult>> completeSignIn(std::shared_ptr<SessionHandOff> handOff, SignInRequest request,
                                                        std::function<bool()> isCurrent)
{
    if (handOff->status() != AuthStatus::unauthenticated)
        co_return std::nullopt;
    const std::int64_t generation = handOff->stateGeneration();
    // Status alone would miss a sign-in followed by a sign-out during the request: the state is
    // unauthenticated again, but the generation has gone from, say, 4 to 6.
    const auto stillSignedOut = [&handOff, generation] {
        return handOff->status() == AuthStatus::unauthenticated && handOff->stateGeneration() == generation;
    };
    std::optional<FederatedSignInResult> response;
    std::exception_ptr failure;
    try {
        response = co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failure that has become irrelevant ends as none; an empty isCurrent counts as yes.
        if (stillSignedOut() && (!isCurrent || isCurrent()))
            std::rethrow_exception(failure);
        co_return std::nullopt;
    }
    if (!stillSignedOut() || (isCurrent && !isCurrent())) {
        // This session has been issued although it will not be used here, so its refresh token is
        // handed over for revocation.
        const QString refreshToken = response->refreshToken;
        co_await handOff->revokeIssued(refreshToken);
        co_return std::nullopt;
    }
    // Copies, because the response is still returned whole after the session is adopted.
    const QString accessToken = response->accessToken;
    const QString refreshToken = response->refreshToken;
    const User user = response->user;
    const bool adopted = co_await handOff->establishSession(accessToken, refreshToken, user);
    if (!adopted)
        co_return std::nullopt;
    co_return response;
}

} // namespace quellory
