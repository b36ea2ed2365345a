/*
 * Runs a sign-out as a SignOutSequence, with the authentication state as its host. The runner
 * starts a coroutine that owns the host, the teardown and the calls; the host locks its weak core
 * at each question, so a core that has gone yields an empty view and the state changes do nothing.
 */
#include "core/session/wiring/sequence_sign_out_runner.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_core.h"

namespace quellory {

namespace {

// An already finished task, for endScope, which does its work before returning.
QCoro::Task<> nothingLeft()
{
    co_return;
}

// Everything the run uses lives in this frame, so the run outlives the runner that started it.
QCoro::Task<> runSequence(std::weak_ptr<AuthStateCore> core, SignOutRunner::ReasonReader reason,
                          SequenceSignOutRunner::Dependencies deps)
{
    AuthStateSignOutHost host(std::move(core), deps.services, std::move(reason));
    SessionTeardown teardown(*deps.scheduler, deps.reporter);
    SignOutSequence sequence(host, teardown, deps.calls);
    // The reason is the host's to read (see endScope), so this run record stays empty.
    auto run = std::make_shared<SignOutRun>();
    co_await sequence.run(std::move(run));
}

} // namespace

AuthStateSignOutHost::AuthStateSignOutHost(std::weak_ptr<AuthStateCore> core, ServicesReader services,
                                           SignOutRunner::ReasonReader reason)
    : m_core(std::move(core)), m_services(std::move(services)), m_reason(std::move(reason))
{
}

bool AuthStateSignOutHost::isStillCurrent() const
{
    const auto core = m_core.lock();
    return core && core->isCurrent();
}

SignOutSessionView AuthStateSignOutHost::sessionView() const
{
    SignOutSessionView view;
    const auto core = m_core.lock();
    if (!core)
        return view;
    const AuthState &state = core->state();
    view.authenticated = state.status == AuthStatus::authenticated;
    view.refreshToken = state.refreshToken;
    // A state without a user leaves the id unset, even when it counts as authenticated.
    if (state.user)
        view.userId = state.user->id;
    return view;
}

TeardownServices AuthStateSignOutHost::teardownServices()
{
    // Without a reader the services stay at their defaults.
    return m_services ? m_services() : TeardownServices{};
}

void AuthStateSignOutHost::becomeSignedOut()
{
    if (const auto core = m_core.lock())
        core->becomeSignedOut();
}

QCoro::Task<> AuthStateSignOutHost::endScope(std::optional<QString> notice)
{
    // The reason is read here and not when the run starts, so one set during the earlier steps
    // still counts. With a notice given, the reader is not called at all.
    if (const auto core = m_core.lock())
        core->endScope(notice ? std::move(notice) : (m_reason ? m_reason() : std::nullopt));
    return nothingLeft();
}

SequenceSignOutRunner::SequenceSignOutRunner(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

QCoro::Task<> SequenceSignOutRunner::run(std::shared_ptr<AuthStateCore> core, ReasonReader reason)
{
    // The handle becomes a weak one, so a running sign-out does not keep the core alive. The
    // dependencies are copied, which leaves the runner ready for another run.
    return runSequence(std::move(core), std::move(reason), m_deps);
}

} // namespace quellory
