#pragma once

// The sign-out run of the authentication state: unregister push, leave the signed-in state at
// once, then end the session locally step by step and finish with a new session scope.

#include "core/session/teardown/session_teardown.h"
#include "core/session/teardown/teardown_seams.h"
#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The sign-out in progress. The reason can still be given by a sign-out that joins the run, so the
// run reads it only when it ends the scope.
struct SignOutRun {
    std::optional<QString> reason;
};

// What the run reads of the authentication state.
struct SignOutSessionView {
    bool authenticated = false;
    std::optional<QString> refreshToken;
    std::optional<QString> userId; // when a user is present
};

// What the run needs of the authentication state's notifier.
class SignOutHost {
public:
    virtual ~SignOutHost() = default;
    // Whether the notifier is still the live one of its container.
    virtual bool isStillCurrent() const = 0;
    virtual SignOutSessionView sessionView() const = 0;
    virtual TeardownServices teardownServices() = 0;
    // Epoch counter + 1; the state becomes signed out (epoch 0).
    virtual void becomeSignedOut() = 0;
    // Resets the request guards and the HTTP client and replaces the session scope.
    virtual QCoro::Task<> endScope(std::optional<QString> notice) = 0;
};

// The session services the run ends (the token refresh coordinator and the revocations, or their
// bridged forms in a secondary window).
struct SignOutSessionCalls {
    std::shared_ptr<SignOutPushMessaging> push = std::make_shared<SignOutPushMessaging>();
    // TokenRefreshCoordinator::endSession.
    std::function<void()> endRefreshSession;
    // SessionRevocations::record; never throws.
    std::function<QCoro::Task<>(QString refreshToken)> recordRevocation;
    // SessionRevocations::drain; nobody waits for it.
    std::function<QCoro::Task<>()> drainRevocations;
};

class SignOutSequence {
public:
    SignOutSequence(SignOutHost &host, SessionTeardown &teardown, SignOutSessionCalls calls);
    ~SignOutSequence();
    SignOutSequence(const SignOutSequence &) = delete;
    SignOutSequence &operator=(const SignOutSequence &) = delete;

    // The run. Nothing happens unless the state is signed in and the notifier still current.
    // Failures of steps never reach the caller; any other failure after the state change is
    // rethrown once the scope has ended and the revocation drain has started.
    QCoro::Task<> run(std::shared_ptr<SignOutRun> signOutRun);

private:
    QCoro::Task<> endSession(SignOutSessionView session, TeardownServices services);
    QCoro::Task<> finish(std::shared_ptr<SignOutRun> signOutRun);

    SignOutHost &m_host;
    SessionTeardown &m_teardown;
    SignOutSessionCalls m_calls;
    AliveFlag m_alive;
};

} // namespace quellory
