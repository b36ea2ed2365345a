#include "core/time/device_timezone_provider.h"

#include "core/time/timezone_service.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <vector>

using namespace quellory;

namespace {

class DeviceTimezoneProviderTest : public ::testing::Test {
protected:
    void SetUp() override { TimezoneService::instance().resetForTesting(); }
    void TearDown() override
    {
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
        setZoneDatabaseLocalZone(QTimeZone::utc());
    }

    static void detectZone(const QString &name)
    {
        TimezoneService::instance().setSystemZoneNameSource([name] { return name; });
        QCoro::waitFor(TimezoneService::instance().init());
    }

    VirtualScheduler m_scheduler;
};

} // namespace

TEST_F(DeviceTimezoneProviderTest, TakesTheServiceZoneAtFirstReadAndKeepsItUntilSet)
{
    EXPECT_EQ(deviceTimezoneProvider.name(), QStringLiteral("deviceTimezoneProvider"));

    ProviderContainer early(m_scheduler);
    EXPECT_EQ(early.read(deviceTimezoneProvider), QStringLiteral("America/New_York"));

    detectZone(QStringLiteral("Europe/Berlin"));
    ASSERT_EQ(TimezoneService::instance().zoneName(), QStringLiteral("Europe/Berlin"));

    ProviderContainer late(m_scheduler);
    EXPECT_EQ(late.read(deviceTimezoneProvider), QStringLiteral("Europe/Berlin")) << "first read is now";
    EXPECT_EQ(early.read(deviceTimezoneProvider), QStringLiteral("America/New_York"))
        << "a read value stays until the time-zone sync sets it";
}

TEST_F(DeviceTimezoneProviderTest, TheTimeZoneSyncSetsItAndListenersSeeOnlyRealChanges)
{
    ProviderContainer container(m_scheduler);
    std::vector<QString> seen;
    const auto subscription =
        container.listen(deviceTimezoneProvider,
                         [&](const std::optional<QString> &, const QString &next) { seen.push_back(next); });

    detectZone(QStringLiteral("Asia/Tokyo"));
    container.notifier(deviceTimezoneProvider).set(TimezoneService::instance().zoneName());
    container.notifier(deviceTimezoneProvider).set(QStringLiteral("Asia/Tokyo"));

    EXPECT_EQ(container.read(deviceTimezoneProvider), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Asia/Tokyo")});
}
