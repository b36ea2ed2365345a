#pragma once

// The hand-off of a session that a sign-in request issues, guarded against the auth state changing
// while the request runs (a sign-in by another flow, a sign-out).
#include "core/types/enums.h"
#include "features/account/auth/auth_records.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class AuthStateCore;
class SessionRevocations;

// What completeSignIn needs of the auth state.
class SessionHandOff {
public:
    virtual ~SessionHandOff() = default;
    virtual AuthStatus status() const = 0;
    // Moves with every sign-in and sign-out: a changed value means the state left where it was.
    virtual std::int64_t stateGeneration() const = 0;
    // AuthStateNotifier.establishSession.
    virtual QCoro::Task<bool> establishSession(QString accessToken, QString refreshToken, User user) = 0;
    // Records the refresh token with the session revocations and starts a drain.
    virtual QCoro::Task<> revokeIssued(QString refreshToken) = 0;
};

std::shared_ptr<SessionHandOff> makeSessionHandOff(std::shared_ptr<AuthStateCore> core,
                                                   std::shared_ptr<SessionRevocations> revocations);

using SignInRequest = std::function<QCoro::Task<FederatedSignInResult>()>;

// Sends nothing unless signed out. A failure is rethrown only while still signed out and current;
// an answer that arrives after the state moved, or when `isCurrent` says no, is revoked. Otherwise
// the session is established; the answer when it was adopted, else none.
QCoro::Task<std::optional<FederatedSignInResult>> completeSignIn(std::shared_ptr<SessionHandOff> handOff, SignInRequest request,
                                                        std::function<bool()> isCurrent);

} // namespace quellory
