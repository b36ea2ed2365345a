/*
 * Runs coroutine bodies through runWithoutRetry and checks that requests sent with the body's
 * context carry the "skipRetry" extra only while the zone is open. The bodies save their context
 * in `kept`, so a test can go on asking about the zone after the body has ended. Both bodies sleep
 * on the virtual scheduler, which gives the test a moment to look before it advances the clock.
 */
#include "write_handlers_fixture.h"

#include <stdexcept>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

class NoRetryZoneTest : public WriteChainFixture {
protected:
    // Sends one GET from `context` and says whether it left with "skipRetry".
    bool sentWithoutRetry(const RequestContext &context)
    {
        fake->on(HttpMethod::get, QStringLiteral("/changes"), FakeTransport::Answer::json(Json::object()));
        const auto outcome = await(client.get(QStringLiteral("/changes"), {}, context.apply({})));
        return outcome.response && fake->lastRequest().extras.flag(QStringLiteral("skipRetry"));
    }

    QCoro::Task<int> refetch(RequestContext context)
    {
        // The copy keeps pointing at the zone instead of freezing its state: it reads active
        // during the sleep and inactive once the body has finished.
        kept = context;
        inside = sentWithoutRetry(context);
        co_await scheduler.sleep(1s);
        co_return 7;
    }

    QCoro::Task<> failingRefetch(RequestContext context)
    {
        kept = context;
        co_await scheduler.sleep(1s);
        throw std::runtime_error("feed broken");
    }

    RequestContext kept;
    bool inside = false;
};

TEST_F(NoRetryZoneTest, requestsSkipRetryOnlyWhileTheBodyRuns)
{
    auto pending = runWithoutRetry<int>(zones, [this](RequestContext context) { return refetch(context); });
    EXPECT_TRUE(kept.isNoRetryActive());
    scheduler.advance(1s);
    EXPECT_EQ(runToEnd(std::move(pending)), 7);

    EXPECT_TRUE(inside);
    // Work the body left behind sends later, outside the zone.
    EXPECT_FALSE(kept.isNoRetryActive());
    EXPECT_FALSE(sentWithoutRetry(kept));
    EXPECT_FALSE(sentWithoutRetry(RequestContext()));
}

TEST_F(NoRetryZoneTest, aFailingBodyClosesItsZoneAndPassesTheFailureOn)
{
    auto pending =
        runWithoutRetry<void>(zones, [this](RequestContext context) { return failingRefetch(context); });
    EXPECT_TRUE(kept.isNoRetryActive());
    scheduler.advance(1s);
    EXPECT_THROW(runToEnd(std::move(pending)), std::runtime_error);
    EXPECT_FALSE(kept.isNoRetryActive());
}

TEST_F(NoRetryZoneTest, zonesAreIndependent)
{
    const auto outer = zones->open();
    const auto inner = zones->open();
    // Closing one id must not touch the other. One shared flag would fail the outer check, and a
    // plain count of open zones would fail the inner one.
    zones->close(inner);
    EXPECT_TRUE(sentWithoutRetry(RequestContext(zones, outer)));
    EXPECT_FALSE(sentWithoutRetry(RequestContext(zones, inner)));
}

} // namespace
