/*
 * Runs UpdateService against a scripted repository, a preference store and a virtual clock, so
 * throttling, rollout and timeouts are checked without waiting or a network. A test sets the
 * manifest or failure, the running version and the next cohort on the fixture, then starts a check
 * and looks at the result, the repository's calls, the stored preferences and the log. The service
 * shares the scheduler and preferences with the fixture, so time moves on when a test advances it.
 * A value that has to be in the preferences beforehand is stored before the check starts.
 */
#include "features/updates/update_service.h"

#include "tests/features/updates/update_fakes.h"

#include "core/session/preference_store.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::offered;
using testing::ScriptedUpdateRepository;

using namespace std::chrono_literals;

// Both parameters are taken by value so that the coroutine frame owns them: start() returns while
// a slow check is still waiting, and a reference to its locals would dangle by then.
QCoro::Task<> keep(QCoro::Task<UpdateCheckResult> task, std::shared_ptr<std::optional<UpdateCheckResult>> out)
{
    *out = co_await std::move(task);
}

// The scheduler is declared before the preferences and the service that are built on it, so it is
// constructed first and destroyed last. Keep that order when adding members.
class UpdateServiceTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<PreferenceStore> preferences =
        std::make_shared<PreferenceStore>(PreferenceStore::Values{}, PreferenceStore::Persister{}, scheduler);
    std::shared_ptr<ScriptedUpdateRepository> repository = std::make_shared<ScriptedUpdateRepository>();
    QString running = QStringLiteral("1.4.0");
    int nextCohort = 7;
    int draws = 0;
    // The two callbacks read the fixture through `this` when they are called, so a test can change
    // `running` or `nextCohort` after the service has been built. `draws` counts how often a new
    // cohort was asked for.
    UpdateService service{{repository, preferences, &scheduler, [this] { return running; },
                           [this] {
                               ++draws;
                               return nextCohort;
                           }}};
    LogCapture log;

    // Starts a check and runs what is ready without moving the clock. A check that waits on a
    // timer leaves the optional empty, and the caller advances the scheduler and looks again.
    std::shared_ptr<std::optional<UpdateCheckResult>> start(bool force)
    {
        auto out = std::make_shared<std::optional<UpdateCheckResult>>();
        detach(keep(service.checkForUpdate(force), out), QStringLiteral("test"));
        scheduler.runMicrotasks();
        return out;
    }
    UpdateCheckResult check(bool force = false)
    {
        auto out = start(force);
        EXPECT_TRUE(out->has_value());
        // An unfinished check has already failed the expectation above; the fallback lets the test
        // go on instead of reading an empty optional.
        return out->value_or(UpdateCheckResult{UpdateCheckStatus::checkFailed, std::nullopt, {}});
    }
    // The write is detached and runs no microtasks of its own; the tests below follow each store
    // with a check, which does.
    void store(const char *key, PreferenceStore::Value value)
    {
        detach(preferences->setValue(QString::fromLatin1(key), std::move(value)),
               QStringLiteral("test.store"));
    }
    // Milliseconds since the epoch on the virtual clock, the form in which the last check time is
    // stored. It equals the stored stamp as long as the clock has not moved since the check.
    qint64 nowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   scheduler.clock().now().time_since_epoch())
            .count();
    }
};

TEST_F(UpdateServiceTest, AForcedAnswerClearsTheThrottleWhateverTheRollout)
{
    store(kLastUpdateCheckKey, qint64(1));
    // The running 1.4.0 is below the second version, 1.5.0, which makes the answer forced. Cohort
    // 7 would not get in under a rollout of 0, so the rollout has no say here.
    repository->manifest = offered(QStringLiteral("1.6.0"), QStringLiteral("1.5.0"), 0);
    const UpdateCheckResult result = check(true);
    EXPECT_EQ(result.status, UpdateCheckStatus::forced);
    ASSERT_TRUE(result.manifest);
    EXPECT_EQ(result.notes.entries.size(), 1u); // 1.5.0; 1.4.0 is the running one
    // A forced answer removes the stamp instead of renewing it, so the next unforced check is not
    // throttled.
    EXPECT_FALSE(preferences->contains(QString::fromLatin1(kLastUpdateCheckKey)));
    ASSERT_EQ(repository->calls.size(), 1u);
    EXPECT_EQ(repository->calls[0], (std::pair<QString, int>{QStringLiteral("linux"), 7}));
}

TEST_F(UpdateServiceTest, AnUpToDateAnswerThrottlesUnforcedChecksForADay)
{
    repository->manifest = offered(QStringLiteral("1.5.0"), QStringLiteral("1.0.0"), 30);
    // The cohort must be below the rollout to be offered the update: 30 against 30 is left out,
    // while 29 in the optional test further down gets it.
    nextCohort = 30;
    EXPECT_EQ(check().status, UpdateCheckStatus::upToDate);
    EXPECT_EQ(preferences->getInt(QString::fromLatin1(kLastUpdateCheckKey)), nowMs());

    // Still inside the day: the answer is up to date without a manifest, and the call count stays
    // at 1 because the repository is not asked.
    scheduler.advance(23h);
    const UpdateCheckResult throttled = check();
    EXPECT_EQ(throttled.status, UpdateCheckStatus::upToDate);
    EXPECT_FALSE(throttled.manifest);
    EXPECT_EQ(repository->calls.size(), 1u);
    // Forced, the service is asked; a day after the last check, unforced too.
    check(true);
    EXPECT_EQ(repository->calls.size(), 2u);
    // This is 47 h after the first check and exactly 24 h after the forced one, so the throttle is
    // over even when counted from the later of the two.
    scheduler.advance(24h);
    check();
    EXPECT_EQ(repository->calls.size(), 3u);
    // One cohort for the installation's lifetime.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(repository->calls.back().second, 30);
}

TEST_F(UpdateServiceTest, AnOptionalUpdateCarriesItsManifestAndNotes)
{
    repository->manifest = offered(QStringLiteral("1.5.0"), QStringLiteral("1.0.0"), 30);
    nextCohort = 29;
    const UpdateCheckResult result = check();
    EXPECT_EQ(result.status, UpdateCheckStatus::optional);
    EXPECT_EQ(result.manifest, repository->manifest);
    ASSERT_EQ(result.notes.entries.size(), 1u);
    EXPECT_EQ(result.notes.entries[0].version, QStringLiteral("1.5.0"));
    EXPECT_FALSE(result.notes.olderNotes);
    // An optional answer leaves a stamp too, unlike a forced one.
    EXPECT_TRUE(preferences->contains(QString::fromLatin1(kLastUpdateCheckKey)));
}

TEST_F(UpdateServiceTest, AStoredCohortOutsideItsRangeIsDrawnAgain)
{
    repository->manifest = offered(QStringLiteral("1.4.0"));
    // The two values lie on either side of the allowed range; each must be replaced by a fresh
    // draw of 7, which is both sent to the repository and written back.
    for (const qint64 stored : {qint64(100), qint64(-1)}) {
        store(kUpdateRolloutCohortKey, stored);
        // Forced, so that a stamp left by an earlier pass cannot keep the repository from being
        // asked.
        check(true);
        EXPECT_EQ(repository->calls.back().second, 7);
        EXPECT_EQ(preferences->getInt(QString::fromLatin1(kUpdateRolloutCohortKey)), 7);
    }
    store(kUpdateRolloutCohortKey, qint64(42));
    check(true);
    EXPECT_EQ(repository->calls.back().second, 42);
    // One draw for 100 and one for -1; the valid 42 is used as it is.
    EXPECT_EQ(draws, 2);
}

TEST_F(UpdateServiceTest, EveryFailureIsCheckFailedAndKeepsTheThrottle)
{
    store(kLastUpdateCheckKey, qint64(5));
    repository->failure = QStringLiteral("offline");
    EXPECT_EQ(check(true).status, UpdateCheckStatus::checkFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("[UpdateService] check failed (non-fatal): ")));

    // With the fetch working again, the next failure can come only from the running version, which
    // is not a version number.
    repository->failure.reset();
    repository->manifest = offered(QStringLiteral("1.5.0"));
    running = QStringLiteral("unknown");
    EXPECT_EQ(check(true).status, UpdateCheckStatus::checkFailed);
    // Neither failure touched the stamp of 5, so a failed check does not use up the day's check.
    EXPECT_EQ(preferences->getInt(QString::fromLatin1(kLastUpdateCheckKey)), 5);

    // A fetch slower than 12 s.
    running = QStringLiteral("1.4.0");
    repository->hangs = true;
    // Uses start() because check() expects a result at once. At 11 s nothing has come yet; one
    // second later the 12 s limit ends the check.
    auto out = start(true);
    scheduler.advance(11s);
    EXPECT_FALSE(out->has_value());
    scheduler.advance(1s);
    ASSERT_TRUE(out->has_value());
    EXPECT_EQ((*out)->status, UpdateCheckStatus::checkFailed);
}

TEST_F(UpdateServiceTest, AThrottleOfAnotherTypeIsLoggedAndNotThrottled)
{
    // A string where a number is expected. The read error counts as no throttle, so even this
    // unforced check reaches the repository.
    store(kLastUpdateCheckKey, QStringLiteral("yesterday"));
    repository->manifest = offered(QStringLiteral("1.4.0"));
    check();
    EXPECT_EQ(repository->calls.size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("[UpdateService] throttle read failed: ")));
}

} // namespace
} // namespace quellory
