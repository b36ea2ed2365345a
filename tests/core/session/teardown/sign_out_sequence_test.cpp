/*
 * Checks the order of a whole sign-out: push teardown, state change, end of the refresh session,
 * revocation, local steps, scope end and drain. The fakes and the scripted steps append to one
 * event list, so the order between them can be read in one place. Tests set the host's view or
 * flags, run the sequence on a virtual clock and compare that list, in full or through outline,
 * which leaves out the local steps.
 */
#include "core/session/teardown/sign_out_sequence.h"
#include "platform/log/log.h"
#include "teardown_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::markDone;
using testing::ScriptedRecentSearches;
using testing::ScriptedWidgets;
using testing::StepBehaviour;
using testing::StepScript;

// The notifier as the run sees it; records what the run does to it in the shared event list.
class FakeHost final : public SignOutHost {
public:
    // Holds a reference to the event list, which must outlive the host, but its own copy of the
    // services: later changes to the fixture's services do not reach it.
    FakeHost(std::vector<QString> &events, TeardownServices services) : m_events(events), m_services(services)
    {
    }

    bool current = true;
    SignOutSessionView view{true, QStringLiteral("refresh-1"), QStringLiteral("ada")};
    std::vector<std::optional<QString>> notices;

    bool isStillCurrent() const override { return current; }
    SignOutSessionView sessionView() const override { return view; }
    TeardownServices teardownServices() override
    {
        // Records when the run asks for its services, which has to come before the state change.
        m_events.push_back(QStringLiteral("services"));
        return m_services;
    }
    void becomeSignedOut() override
    {
        m_events.push_back(QStringLiteral("signed out"));
        // From here on the view has no token and no user. The run must have read both beforehand,
        // or the later revocation and the user's steps would have nothing to work with.
        view = SignOutSessionView{};
    }
    QCoro::Task<> endScope(std::optional<QString> notice) override
    {
        m_events.push_back(QStringLiteral("scope end"));
        // One entry for each scope end, so the size shows how often it happened; an entry without
        // a value means no notice was given.
        notices.push_back(notice);
        co_return;
    }

private:
    std::vector<QString> &m_events;
    TeardownServices m_services;
};

class PushThatSignsOutElsewhere final : public SignOutPushMessaging {
public:
    explicit PushThatSignsOutElsewhere(std::vector<QString> &events) : m_events(events) {}
    // Lets a test change the situation in the middle of the push step. It is empty by default, and
    // calling an empty std::function throws, hence the check before the call.
    std::function<void()> during;
    QCoro::Task<> logoutTeardown() override
    {
        m_events.push_back(QStringLiteral("push"));
        if (during)
            during();
        co_return;
    }

private:
    std::vector<QString> &m_events;
};

class SignOutSequenceTest : public ::testing::Test {
protected:
    SignOutSequenceTest()
    {
        services.temporaryDirectory = temp.path();
        services.widgets = widgets;
        services.recentSearches = std::make_shared<ScriptedRecentSearches>(script);
        // The services have to be filled before this line, because the host copies them. The
        // sequence is built last since it takes the host by reference.
        host = std::make_unique<FakeHost>(script.events, services);
        push = std::make_shared<PushThatSignsOutElsewhere>(script.events);
        SignOutSessionCalls calls;
        calls.push = push;
        calls.endRefreshSession = [this] { script.events.push_back(QStringLiteral("coordinator")); };
        calls.recordRevocation = [this](QString token) { return record(std::move(token)); };
        calls.drainRevocations = [this] { return drain(); };
        sequence = std::make_unique<SignOutSequence>(*host, teardown, calls);
    }

    // A member coroutine keeps its own token and the fixture pointer, so it does not depend on the
    // lambda that started it still existing.
    QCoro::Task<> record(QString token)
    {
        script.events.push_back(QStringLiteral("revocation ") + token);
        co_return;
    }
    QCoro::Task<> drain()
    {
        script.events.push_back(QStringLiteral("drain"));
        co_return;
    }

    // Runs until no work or timer is left, so it does not suit a test that has to step in halfway.
    // The done flag is not reset here.
    void run(std::shared_ptr<SignOutRun> signOutRun = std::make_shared<SignOutRun>())
    {
        task.emplace(markDone(sequence->run(std::move(signOutRun)), &done));
        scheduler.runUntilIdle();
    }

    // The events of the run that are not local teardown steps.
    std::vector<QString> outline() const
    {
        // The trailing space is part of the match: "start widgets" is dropped, while "scope end"
        // stays because the prefix is tested at the beginning.
        std::vector<QString> kept;
        for (const auto &event : script.events)
            if (!event.startsWith(QStringLiteral("start ")) && !event.startsWith(QStringLiteral("end ")))
                kept.push_back(event);
        return kept;
    }

    // Lets steps that were abandoned run to their end, so no frame outlives the test.
    void TearDown() override { scheduler.runUntilIdle(); }

    QTemporaryDir temp;
    VirtualScheduler scheduler;
    LogCapture log;
    SessionTeardown teardown{scheduler};
    StepScript script{scheduler};
    std::shared_ptr<ScriptedWidgets> widgets = std::make_shared<ScriptedWidgets>(script);
    TeardownServices services;
    std::unique_ptr<FakeHost> host;
    std::shared_ptr<PushThatSignsOutElsewhere> push;
    std::unique_ptr<SignOutSequence> sequence;
    bool done = false;
    std::optional<QCoro::Task<>> task;
};

TEST_F(SignOutSequenceTest, pushFirstThenSignedOutThenTheStepsAndTheScopeEnd)
{
    run();
    ASSERT_TRUE(done);
    EXPECT_EQ(outline(), (std::vector<QString>{QStringLiteral("push"), QStringLiteral("services"),
                                               QStringLiteral("signed out"), QStringLiteral("coordinator"),
                                               QStringLiteral("revocation refresh-1"),
                                               QStringLiteral("scope end"), QStringLiteral("drain")}));
    // The local teardown runs between the revocation and the scope end, with the user's steps.
    const auto &events = script.events;
    // find returns end() for a missing event, and end() is not less than a found position, so a
    // missing revocation or widgets step also fails the comparisons below.
    const auto widgetsAt = std::find(events.begin(), events.end(), QStringLiteral("start widgets"));
    const auto revocationAt = std::find(events.begin(), events.end(), QStringLiteral("revocation refresh-1"));
    const auto scopeEndAt = std::find(events.begin(), events.end(), QStringLiteral("scope end"));
    EXPECT_LT(revocationAt, widgetsAt);
    EXPECT_LT(widgetsAt, scopeEndAt);
    // Shows that the user was remembered: this step runs after the host's view has been emptied.
    EXPECT_NE(std::find(events.begin(), events.end(), QStringLiteral("start recent searches")), events.end());
}

struct SessionCase {
    const char *name;
    SignOutSessionView view;
    bool expectRevocation;
    bool expectUserSteps;
};

class SignOutSessionTest : public SignOutSequenceTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SignOutSessionTest, stepsFollowWhatTheSessionHolds)
{
    host->view = GetParam().view;
    run();
    ASSERT_TRUE(done);
    const auto &events = script.events;
    // Matches by prefix because the recorded event also contains the token.
    const bool revoked = std::any_of(events.begin(), events.end(), [](const QString &e) {
        return e.startsWith(QStringLiteral("revocation"));
    });
    EXPECT_EQ(revoked, GetParam().expectRevocation);
    const bool userSteps =
        std::find(events.begin(), events.end(), QStringLiteral("start recent searches")) != events.end();
    EXPECT_EQ(userSteps, GetParam().expectUserSteps);
    EXPECT_NE(std::find(events.begin(), events.end(), QStringLiteral("start widgets")), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), QStringLiteral("scope end")), events.end());
}

// Token and user are independent. Without a usable token there is no revocation, but the user's
// steps still run; without a user it is the other way round. Widgets and scope end are expected in
// each case.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SignOutSessionTest,
    ::testing::Values(SessionCase{"full", {true, QStringLiteral("r"), QStringLiteral("ada")}, true, true},
                      SessionCase{"noRefreshToken", {true, std::nullopt, QStringLiteral("ada")}, false, true},
                      SessionCase{"emptyRefreshToken", {true, QString(), QStringLiteral("ada")}, false, true},
                      SessionCase{"noUser", {true, QStringLiteral("r"), std::nullopt}, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SignOutSequenceTest, nothingHappensUnlessSignedInAndCurrent)
{
    struct Case {
        const char *name;
        bool current;
        bool authenticated;
    };
    for (const auto &c : {Case{"signedOut", true, false}, Case{"notCurrent", false, true}}) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both rounds, so events and the flag are reset; a leftover done
        // would hide a run that never finished.
        script.events.clear();
        done = false;
        host->current = c.current;
        host->view.authenticated = c.authenticated;
        run();
        EXPECT_TRUE(done);
        // Not even the push step may appear, so the check has to come before it. The run still
        // ends normally.
        EXPECT_TRUE(script.events.empty());
    }
}

TEST_F(SignOutSequenceTest, aNotifierReplacedDuringPushStopsBeforeTheStateChange)
{
    // The host is current when the run starts and stops being so during push. Only a second check
    // after that step can keep the run from changing the state.
    push->during = [this] { host->current = false; };
    run();
    EXPECT_TRUE(done);
    EXPECT_EQ(outline(), std::vector<QString>{QStringLiteral("push")});
}

TEST_F(SignOutSequenceTest, aReasonGivenWhileTheRunIsUnderWayBecomesTheNotice)
{
    script.behaviour[QStringLiteral("widgets")] = StepBehaviour::hang;
    auto signOutRun = std::make_shared<SignOutRun>();
    // Started by hand, as the run helper would finish before a reason could be given.
    task.emplace(markDone(sequence->run(signOutRun), &done));
    scheduler.advance(1s);
    signOutRun->reason = QStringLiteral("Account deleted"); // a joining sign-out gave it
    // Six seconds in total, past the five-second limit of the hung step, so the run reaches its
    // scope end. The reason must be read from the shared object at that point, not copied at the
    // start.
    scheduler.advance(5s);
    EXPECT_TRUE(done);
    ASSERT_EQ(host->notices.size(), 1u);
    EXPECT_EQ(host->notices[0], QStringLiteral("Account deleted"));
}

} // namespace
} // namespace quellory
