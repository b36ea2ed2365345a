#include "core/session/teardown/session_teardown.h"

#include "core/session/secure_storage.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/async/when_all.h"
#include "platform/log/log.h"

#include <utility>
#include <vector>

namespace quellory {

namespace {

// Which of the step and its time limit settled first.
struct StepRace {
    bool settled = false;
    std::exception_ptr error;
    QString stackTrace;
    Completer<> done;

    void settle(std::exception_ptr failure, QString trace = {})
    {
        if (settled)
            return;
        settled = true;
        error = std::move(failure);
        stackTrace = std::move(trace);
        done.complete();
    }
};

// Owns the step (and what it captured) until the step ends, even after the limit gave up on it.
QCoro::Task<> watchStep(SessionTeardown::Step step, std::shared_ptr<StepRace> race)
{
    std::exception_ptr error;
    try {
        co_await step();
    } catch (...) {
        error = std::current_exception();
    }
    race->settle(error, error ? currentStackTrace() : QString());
}

QCoro::Task<> clearStoredSession(std::shared_ptr<SecureStorage> storage)
{
    if (storage)
        co_await storage->clearAuthData();
}

// The other windows' sessions first: one still open could write a file again after the user's
// files were deleted. A failed close does not keep the rest from closing.
QCoro::Task<> clearImageCaches(std::shared_ptr<PrivateImageCaches> caches,
                               std::vector<std::shared_ptr<PrivateImageCaches>> otherWindows,
                               std::optional<PrivateImageScope> scope)
{
    std::exception_ptr failure;
    for (const std::shared_ptr<PrivateImageCaches> &other : otherWindows) {
        try {
            co_await other->clear(true);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (caches)
        co_await caches->clear(true, std::move(scope));
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> clearEntityScope(std::shared_ptr<SignOutEntityStore> store)
{
    store->clearScope();
    co_return;
}

// The steps that run strictly one after the other. Built outside the coroutine: g++ 12 mishandles
// initializer lists of non-trivial values inside coroutine frames.
std::vector<std::pair<QString, SessionTeardown::Step>> localSteps(const TeardownServices &s,
                                                                  const std::optional<QString> &userId)
{
    // The user's private image files are shared with the main window, which stays signed in when a
    // secondary window signs out: a secondary window only closes its own image sessions.
    std::optional<PrivateImageScope> imageScope;
    if (userId && s.window == TeardownWindow::main)
        imageScope = PrivateImageScope{s.baseUrl ? s.baseUrl() : QString(), *userId};

    std::vector<std::pair<QString, SessionTeardown::Step>> steps = {
        {QStringLiteral("mirror"), [c = s.shellCopy] { return c->clearTokens(); }},
        {QStringLiteral("widgets"), [w = s.widgets] { return w->reloadAllWidgetsNow(); }},
        {QStringLiteral("notifications"), [n = s.notifications] { return n->clearForSignOut(); }},
        {QStringLiteral("pop-outs"), [p = s.popOuts] { return p->closeAll(); }},
        {QStringLiteral("image caches"), [c = s.imageCaches, others = s.otherWindowsImageCaches,
                                          imageScope] { return clearImageCaches(c, others, imageScope); }},
        {QStringLiteral("legacy images"),
         [dir = s.temporaryDirectory] { return deleteLegacyImageCache(dir); }},
        {QStringLiteral("badge"), [b = s.badge] { return b->setBadge(0); }},
        {QStringLiteral("stored session"), [st = s.storage] { return clearStoredSession(st); }},
    };
    // The entity store's rows and files are shared by every window of the user: clearing them from
    // a secondary window would take them from under the main window, which stays signed in.
    if (s.window == TeardownWindow::main)
        steps.emplace_back(QStringLiteral("entity cache"), [e = s.entityStore] { return e->signOutClear(); });
    steps.emplace_back(QStringLiteral("cache scope"), [e = s.entityStore] { return clearEntityScope(e); });
    return steps;
}

} // namespace

SessionTeardown::SessionTeardown(Scheduler &scheduler, ErrorReporter reporter)
    : m_scheduler(scheduler), m_reporter(std::move(reporter))
{
}

SessionTeardown::~SessionTeardown() = default;

QCoro::Task<> SessionTeardown::runStep(QString label, Step step)
{
    const auto alive = m_alive.token();
    auto race = std::make_shared<StepRace>();
    const auto finished = race->done.future();
    Timer limit = m_scheduler.singleShot(stepLimit, [race, label] {
        race->settle(std::make_exception_ptr(StepTimedOut(
                         QStringLiteral("%1 did not finish within %2 s").arg(label).arg(stepLimit.count()))),
                     currentStackTrace());
    });
    detach(watchStep(std::move(step), race), QStringLiteral("SessionTeardown"));

    co_await finished;
    if (!alive || !race->error)
        co_return;
    reportFailure(label, race->error, race->stackTrace);
}

void SessionTeardown::reportFailure(const QString &label, const std::exception_ptr &error,
                                    const QString &stackTrace)
{
    logLine(QLatin1String(logTag) + label + QStringLiteral(" failed: ") + exceptionMessage(error));
    if (!m_reporter)
        return;
    try {
        m_reporter(classifyTeardownFailure(label, error), stackTrace);
    } catch (...) {
        // Reporting is best effort; sign-out goes on without it.
    }
}

QCoro::Task<> SessionTeardown::runLocal(TeardownServices services, std::optional<QString> userId)
{
    const auto alive = m_alive.token();
    auto steps = localSteps(services, userId);
    for (auto &[label, step] : steps) {
        co_await runStep(label, std::move(step));
        if (!alive)
            co_return;
    }
    if (!userId)
        co_return;
    // Steps are built before the co_await: g++ 12 may destroy temporaries of an awaited call twice.
    Step recentSearches = [r = services.recentSearches, id = *userId] { return r->clearForUser(id); };
    Step overdueAlerts = [o = services.overdueAlerts, id = *userId] { return o->forgetUser(id); };
    co_await runSideBySide(std::move(recentSearches), std::move(overdueAlerts));
}

QCoro::Task<> SessionTeardown::runSideBySide(Step recentSearches, Step overdueAlerts)
{
    std::vector<QCoro::Task<>> both;
    both.push_back(runStep(QStringLiteral("recent searches"), std::move(recentSearches)));
    both.push_back(runStep(QStringLiteral("overdue alerts"), std::move(overdueAlerts)));
    co_await whenAll(std::move(both));
}

} // namespace quellory
