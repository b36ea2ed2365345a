#include "core/session/auth/sign_out_teardown.h"

#include "core/session/auth/bounded_wait.h"
#include "core/session/secure_storage.h"
#include "core/session/shell_session_mirror.h"
#include "platform/log/log.h"

#include <stdexcept>

namespace quellory {

namespace {

QCoro::Task<> startStep(SignOutTeardown::Step step)
{
    co_await step();
}

QCoro::Task<> ignoreClearInSecondaryWindow()
{
    logLine(QStringLiteral("[AuthBridge] clearAuthData ignored in secondary window"));
    co_return;
}

} // namespace

StepRuleTeardown::StepRuleTeardown(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

QCoro::Task<> StepRuleTeardown::runStep(QString label, Step step)
{
    // A step outlives this object when it overruns; everything it needs is in its own closure.
    std::exception_ptr failure;
    bool finished = false;
    try {
        finished = co_await finishedWithin(*m_deps.scheduler, kStepLimit, startStep(std::move(step)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!finished && !failure)
        failure = std::make_exception_ptr(std::runtime_error("timed out after 5 s"));
    if (failure)
        reportFailure(label, failure);
}

QCoro::Task<> StepRuleTeardown::runLocal(std::optional<QString>)
{
    // Steps are built before each wait: g++ 12 may destroy a temporary in an awaited call twice.
    if (auto mirror = m_deps.shellMirror) {
        Step clearShell = [mirror] { return mirror->clearTokens(); };
        co_await runStep(QStringLiteral("mirror"), std::move(clearShell));
    }
    auto storage = m_deps.storage;
    if (!storage)
        co_return;
    Step clearStored = [storage, main = m_deps.isMainWindowStorage] {
        return main ? storage->clearAuthData() : ignoreClearInSecondaryWindow();
    };
    co_await runStep(QStringLiteral("stored session"), std::move(clearStored));
}

void StepRuleTeardown::reportFailure(QString label, std::exception_ptr error)
{
    logLine(QStringLiteral("[SessionTeardown] ") + label + QStringLiteral(" failed: ") +
            exceptionMessage(error));
}

} // namespace quellory
