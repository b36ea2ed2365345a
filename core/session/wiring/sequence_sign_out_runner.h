#pragma once

// The authentication state's sign-out as the session teardown's full sequence: the state is the
// sequence's host, and the local steps cover every service of the window, not only the stored
// session.

#include "core/session/auth/auth_seams.h"
#include "core/session/teardown/session_teardown.h"
#include "core/session/teardown/sign_out_sequence.h"

#include <functional>
#include <memory>

namespace quellory {

class Scheduler;

// SignOutHost on one AuthStateCore. Holds it weakly: a core that went (a rebuilt notifier) is no
// longer current, and the run stops at its next check.
class AuthStateSignOutHost final : public SignOutHost {
public:
    using ServicesReader = std::function<TeardownServices()>;

    AuthStateSignOutHost(std::weak_ptr<AuthStateCore> core, ServicesReader services,
                         SignOutRunner::ReasonReader reason);

    bool isStillCurrent() const override;
    SignOutSessionView sessionView() const override;
    TeardownServices teardownServices() override;
    void becomeSignedOut() override;
    // The notice given here wins; otherwise the reason of the sign-out as it stands now.
    QCoro::Task<> endScope(std::optional<QString> notice) override;

private:
    std::weak_ptr<AuthStateCore> m_core;
    ServicesReader m_services;
    SignOutRunner::ReasonReader m_reason;
};

class SequenceSignOutRunner final : public SignOutRunner {
public:
    struct Dependencies {
        Scheduler *scheduler = nullptr;
        SessionTeardown::ErrorReporter reporter;
        // Read by the run just before the state changes.
        AuthStateSignOutHost::ServicesReader services;
        SignOutSessionCalls calls;
    };

    explicit SequenceSignOutRunner(Dependencies dependencies);

    QCoro::Task<> run(std::shared_ptr<AuthStateCore> core, ReasonReader reason) override;

private:
    Dependencies m_deps;
};

} // namespace quellory
