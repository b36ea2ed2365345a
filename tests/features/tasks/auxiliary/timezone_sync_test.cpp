/*
 * Checks that the effect sends the device's time zone to the signed-in user's record when the
 * stored zone differs, hands the answered user to the writer, and turns a failed request into a
 * log line. Each test sets the auth state, runs the effect on the fixture's scheduler, and then
 * looks at the fake transport's requests, the adopted users or the log.
 */
#include "core/api/api_providers.h"
#include "core/model/record_json.h"
#include "core/time/device_timezone_provider.h"
#include "features/tasks/auxiliary/timezone_sync.h"
#include "platform/log/log.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using Answer = FakeTransport::Answer;

const QString kMe = QStringLiteral("/users/me");

class TimezoneSyncTest : public ::testing::Test, protected ClientFixture {
protected:
    // The device zone starts as Asia/Tokyo, so a user's stored zone decides whether a patch is
    // due. The writer override only records the user; the auth state stays as the test set it.
    ProviderContainer container{scheduler,
                                {fakeAuthOverride(), apiClientProvider.overrideWithValue(client),
                                 deviceTimezoneProvider.overrideWithValue(QStringLiteral("Asia/Tokyo")),
                                 signedInUserWriterProvider.overrideWithValue(
                                     [this](User user) { return adopt(this, std::move(user)); })}};
    std::vector<User> adopted;
    LogCapture log;

    // Takes self as a parameter because a coroutine copies its parameters into its frame, while
    // the captures of a coroutine lambda die with the lambda object.
    static QCoro::Task<> adopt(TimezoneSyncTest *self, User user)
    {
        self->adopted.push_back(std::move(user));
        co_return;
    }
    // Returns the effect's own result: true when the zone was pushed. The scheduler has to run
    // between the two reads, or the value would not be there yet.
    bool runEffect()
    {
        auto future = container.readFuture(timezoneSyncEffectProvider);
        scheduler.runUntilIdle();
        EXPECT_TRUE(future.isReady());
        return container.read(timezoneSyncEffectProvider).value();
    }
    std::size_t patches() const { return transport->requestCount(HttpMethod::patch, kMe); }
};

TEST_F(TimezoneSyncTest, PushesTheDeviceZoneOnlyWhenTheStoredOneDiffers)
{
    const struct {
        const char *name;
        AuthState state;
        std::size_t patches;
    } cases[] = {
        {"signed out", AuthState::signedOut(), 0},
        {"same zone", signedInAs(testUser(QStringLiteral("u1"), QStringLiteral("Asia/Tokyo"))), 0},
        {"other zone", signedInAs(testUser(QStringLiteral("u2"), QStringLiteral("Europe/Berlin"))), 1},
        {"no zone stored", signedInAs(testUser(QStringLiteral("u3"), QString())), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        transport->clearRequests();
        adopted.clear();
        // This id differs from those of the signed-in users, so the check on adopted proves that
        // the service's copy is taken over, not the local one.
        const User answered = testUser(QStringLiteral("answered"), QStringLiteral("Asia/Tokyo"));
        transport->on(HttpMethod::patch, kMe, Answer::json(toJson(answered)));
        setAuth(container, c.state);
        EXPECT_EQ(runEffect(), c.patches == 1);
        ASSERT_EQ(patches(), c.patches);
        if (c.patches == 0)
            continue;
        EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value.dump(),
                  R"({"timezone":"Asia/Tokyo"})");
        ASSERT_EQ(adopted.size(), 1u);
        EXPECT_EQ(adopted[0], answered);
    }
}

TEST_F(TimezoneSyncTest, FailureIsOnlyLogged)
{
    transport->on(HttpMethod::patch, kMe, Answer::empty(500));
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    EXPECT_FALSE(runEffect());
    EXPECT_TRUE(adopted.empty());
    // filter() matches the text anywhere in a line, hence the separate check that the line starts
    // with it.
    const auto lines = log.lines().filter(QStringLiteral("TimezoneSync: sync to server failed: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TimezoneSync: sync to server failed: ")))
        << lines[0].toStdString();
    EXPECT_FALSE(container.read(timezoneSyncEffectProvider).hasError());
}

TEST_F(TimezoneSyncTest, DeviceZoneChangeSyncsAgain)
{
    const User tokyo = testUser(QStringLiteral("u1"), QStringLiteral("Asia/Tokyo"));
    transport->on(HttpMethod::patch, kMe, Answer::json(toJson(tokyo)));
    setAuth(container, signedInAs(tokyo));
    auto sub = container.listen(timezoneSyncEffectProvider, [](const auto &, const auto &) {});
    scheduler.runUntilIdle();
    EXPECT_EQ(patches(), 0u);
    // America/Lima now differs from the stored Asia/Tokyo, so exactly one patch is expected after
    // the earlier run sent none.
    container.notifier(deviceTimezoneProvider).set(QStringLiteral("America/Lima"));
    EXPECT_TRUE(runEffect());
    EXPECT_EQ(patches(), 1u);
}

} // namespace
} // namespace quellory
