/*
 * Drives the connectivity service with a fake probe and virtual time, and checks how two inputs
 * combine: the connection kinds the probe reports give the raw status, and reported request
 * failures lay a temporary offline window over it. The fixture collects published statuses, which
 * arrive through the scheduler's microtasks, so tests settle before comparing that list, while
 * status getters can be read at once. The last tests feed the service from the platform's network
 * information instead.
 */
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/connectivity/network_information_source.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using enum ConnectivityStatus;
using Result = ConnectivityResult;

class FakeProbe final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override
    {
        ++checks;
        co_return answer;
    }
    // changes() returns the stream by value, yet what is added to the member here still reaches a
    // listener on the returned copy.
    void report(const ConnectivityResults &results) const { m_changes.add(results); }

    ConnectivityResults answer{Result::wifi};
    int checks = 0;

private:
    Stream<ConnectivityResults> m_changes;
};

class ConnectivityServiceTest : public ::testing::Test {
protected:
    ConnectivityServiceTest()
    {
        m_subscription =
            service.statusStream().listen([this](ConnectivityStatus s) { published.push_back(s); });
    }
    void init()
    {
        testing::runToEnd(service.init());
        // Without this drain the status published by init would not yet be in the list the tests
        // compare.
        scheduler.runMicrotasks();
    }
    void settle() { scheduler.runMicrotasks(); }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeProbe> probe = std::make_shared<FakeProbe>();
    // Built from the two members above, so it has to stay declared after them.
    ConnectivityService service{probe, scheduler};
    std::vector<ConnectivityStatus> published;

private:
    // Declared last and so destroyed first, before the vector its callback appends to.
    StreamSubscription m_subscription;
};

TEST_F(ConnectivityServiceTest, connectionKindsDecideTheRawStatus)
{
    struct Case {
        const char *name;
        ConnectivityResults results;
        ConnectivityStatus expected;
    };
    // A single none outweighs the usable kinds beside it, so wifi with none is offline, and an
    // empty list counts the same as none.
    const std::vector<Case> cases = {
        {"empty list", {}, offline},
        {"none only", {Result::none}, offline},
        {"a usable kind beside none", {Result::wifi, Result::none}, offline},
        {"one usable kind", {Result::ethernet}, online},
        {"several usable kinds", {Result::vpn, Result::mobile}, online},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the opposite answer so each case is a real change.
        service.handleChange(c.expected == online ? ConnectivityResults{Result::none}
                                                  : ConnectivityResults{Result::wifi});
        service.handleChange(c.results);
        EXPECT_EQ(service.rawStatus(), c.expected);
        EXPECT_EQ(service.effectiveStatus(), c.expected);
    }
}

TEST_F(ConnectivityServiceTest, initSubscribesOnceAndAsksEveryTime)
{
    init();
    EXPECT_EQ(service.effectiveStatus(), online);
    EXPECT_EQ(published, std::vector{online});

    init();
    // The second check gives the same wifi answer, which publishes no further online event.
    EXPECT_EQ(probe->checks, 2);
    probe->report({Result::none});
    settle();
    // One subscription: a single offline event, not one per init.
    EXPECT_EQ(published, (std::vector{online, offline}));
}

TEST_F(ConnectivityServiceTest, networkFailureWindowLastsThirtySecondsAndIsNotExtended)
{
    init();
    service.reportNetworkFailure();
    EXPECT_EQ(service.effectiveStatus(), offline);
    // The failure covers only the effective status; the raw one still follows the interface.
    EXPECT_EQ(service.rawStatus(), online);
    settle();
    EXPECT_EQ(published, (std::vector{online, offline}));

    scheduler.advance(20s);
    service.reportNetworkFailure();
    EXPECT_EQ(service.effectiveStatus(), offline);

    scheduler.advance(10s); // 30 s after the first failure: the second one did not extend it
    // Only virtual time has passed since the last report, so the lapse shows up in the getter
    // without any new input.
    EXPECT_EQ(service.effectiveStatus(), online);
    settle();
    EXPECT_EQ(published, (std::vector{online, offline})) << "a lapsing window publishes nothing by itself";

    service.reportNetworkFailure(); // a new window: offline again, which listeners already hold
    EXPECT_EQ(service.effectiveStatus(), offline);
    // This window opened at 30 s, so at 59 s it has one second left.
    scheduler.advance(29s);
    EXPECT_EQ(service.effectiveStatus(), offline);
    // Reported while the window is still open, so the online event comes from this call and not
    // from the window running out.
    service.reportSuccess();
    settle();
    EXPECT_EQ(published, (std::vector{online, offline, online}));
}

TEST_F(ConnectivityServiceTest, aResponseEndsTheFailureWindow)
{
    init();
    service.reportNetworkFailure();
    scheduler.advance(10s);
    // Called 10 s into the window, 20 s before it would lapse by itself.
    service.markReachable();
    EXPECT_EQ(service.effectiveStatus(), online);
    settle();
    EXPECT_EQ(published, (std::vector{online, offline, online}));
}

TEST_F(ConnectivityServiceTest, interfaceComingBackForgetsTheFailure)
{
    init();
    probe->report({Result::none});
    service.markUnreachable();
    probe->report({Result::wifi});
    // No time has advanced, so the failure was dropped by the wifi report and did not expire.
    EXPECT_EQ(service.effectiveStatus(), online);
}

TEST_F(ConnectivityServiceTest, unknownIsNeverTurnedOfflineByAFailure)
{
    // init() has not run here, so there is no known status for the failure to override.
    service.reportNetworkFailure();
    EXPECT_EQ(service.effectiveStatus(), unknown);
    settle();
    EXPECT_TRUE(published.empty());
}

TEST(NetworkInformationSourceTest, onlyADefiniteDisconnectCountsAsOffline)
{
    using R = QNetworkInformation::Reachability;
    struct Case {
        std::optional<R> reachability;
        ConnectivityStatus expected;
    };
    const std::vector<Case> cases = {{std::nullopt, online}, {R::Unknown, online}, {R::Disconnected, offline},
                                     {R::Local, online},     {R::Site, online},    {R::Online, online}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reachability ? int(*c.reachability) : -1);
        VirtualScheduler scheduler;
        // A new service per row starts out unknown, so the result cannot be left over from the row
        // before.
        ConnectivityService service(std::make_shared<FakeProbe>(), scheduler);
        service.handleChange(NetworkInformationSource::resultsFor(c.reachability));
        EXPECT_EQ(service.effectiveStatus(), c.expected);
    }
}

TEST(NetworkInformationSourceTest, theRealSourceNeverLeavesTheServiceUnknown)
{
    VirtualScheduler scheduler;
    auto source = std::make_shared<NetworkInformationSource>();
    ConnectivityService service(source, scheduler);
    testing::runToEnd(service.init());
    EXPECT_NE(service.effectiveStatus(), unknown);
    // With a backend the answer depends on the machine running the test, so an exact status is
    // checked only without one.
    if (!source->hasBackend()) {
        EXPECT_EQ(service.effectiveStatus(), online);
    }
}

} // namespace
} // namespace quellory
