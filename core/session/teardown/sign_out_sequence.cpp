/*
 * Drives one sign-out from the signed-in check to the new session scope. run() lets push
 * unregister, copies out what the teardown needs, flips the state, then goes through endSession()
 * and finish(). After a wait it checks an alive token before touching members again, because the
 * sequence may be destroyed while it is suspended.
 */
#include "core/session/teardown/sign_out_sequence.h"

#include "platform/async/detach.h"

#include <exception>

namespace quellory {

namespace {

QCoro::Task<> callEndRefreshSession(std::function<void()> endSession)
{
    // The co_return below makes this a coroutine, so an exception from endSession() ends up in the
    // returned task, where the awaiting side meets it.
    if (endSession)
        endSession();
    co_return;
}

QCoro::Task<> callRecordRevocation(std::function<QCoro::Task<>(QString)> record, QString refreshToken)
{
    if (record)
        co_await record(std::move(refreshToken));
}

QCoro::Task<> callEndScope(SignOutHost *host, std::optional<QString> notice)
{
    co_await host->endScope(std::move(notice));
}

} // namespace

SignOutSequence::SignOutSequence(SignOutHost &host, SessionTeardown &teardown, SignOutSessionCalls calls)
    : m_host(host), m_teardown(teardown), m_calls(std::move(calls))
{
}

SignOutSequence::~SignOutSequence() = default;

QCoro::Task<> SignOutSequence::run(std::shared_ptr<SignOutRun> signOutRun)
{
    const auto alive = m_alive.token();
    if (!m_host.isStillCurrent() || !m_host.sessionView().authenticated)
        co_return;

    // First, while still signed in: the service stops pushing to this device.
    try {
        auto push = m_calls.push;
        co_await push->logoutTeardown();
    } catch (...) {
        logTaskFailure(QStringLiteral("PushMessaging"), std::current_exception());
    }
    // The token is tested first because m_host is reached through this object.
    if (!alive || !m_host.isStillCurrent())
        co_return;

    // Both reads must come before becomeSignedOut(), since the later steps need the refresh token
    // and user id of the session that is ending.
    const auto session = m_host.sessionView();
    auto services = m_host.teardownServices();
    m_host.becomeSignedOut();

    // Held back so that finish() still ends the scope before the caller sees the failure.
    std::exception_ptr failure;
    try {
        co_await endSession(session, std::move(services));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    co_await finish(std::move(signOutRun));
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SignOutSequence::endSession(SignOutSessionView session, TeardownServices services)
{
    const auto alive = m_alive.token();
    // Steps are built before the co_await: g++ 12 may destroy temporaries of an awaited call twice.
    SessionTeardown::Step endRefresh = [end = m_calls.endRefreshSession] {
        return callEndRefreshSession(end);
    };
    co_await m_teardown.runStep(QStringLiteral("coordinator"), std::move(endRefresh));
    if (!alive)
        co_return;
    // Without a refresh token there is nothing to record, so the step is left out.
    if (session.refreshToken && !session.refreshToken->isEmpty()) {
        SessionTeardown::Step revocation = [record = m_calls.recordRevocation,
                                            token = *session.refreshToken] {
            return callRecordRevocation(record, token);
        };
        co_await m_teardown.runStep(QStringLiteral("revocation"), std::move(revocation));
        if (!alive)
            co_return;
    }
    co_await m_teardown.runLocal(std::move(services), session.userId);
}

QCoro::Task<> SignOutSequence::finish(std::shared_ptr<SignOutRun> signOutRun)
{
    const auto alive = m_alive.token();
    // The reason is copied here, so one given during endSession() still counts and a later one
    // does not.
    SessionTeardown::Step scopeEnd = [host = &m_host, notice = signOutRun->reason] {
        return callEndScope(host, notice);
    };
    co_await m_teardown.runStep(QStringLiteral("scope end"), std::move(scopeEnd));
    if (!alive)
        co_return;
    if (m_calls.drainRevocations)
        detach(m_calls.drainRevocations(), QStringLiteral("SessionRevocations"));
}

} // namespace quellory
