/*
 * Follows the device zone name from a replaceable name source into the TimezoneService singleton,
 * then into a provider and its listeners. The service is shared by the whole process, so the
 * fixture resets it around each test. A container takes the service's zone at its first read and
 * keeps it until the provider is set, which makes the order of detection and reading matter. The
 * last test runs the refresh that detects and publishes in one step.
 */
#include "core/time/device_timezone_provider.h"

#include "core/time/timezone_service.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <vector>

using namespace quellory;

namespace {

class DeviceTimezoneProviderTest : public ::testing::Test {
protected:
    void SetUp() override { TimezoneService::instance().resetForTesting(); }
    // The faked source would outlive the test inside the singleton, so it is cleared along with
    // the service state. The zone database's local zone is put back to UTC explicitly.
    void TearDown() override
    {
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
        setZoneDatabaseLocalZone(QTimeZone::utc());
    }

    // Installs a source that reports the given name and runs init() to its end, so the service
    // holds the name on return. The lambda copies the name because the source is kept after this
    // call.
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
    // Collects the values passed to the listener. Two set() calls with the same name must leave
    // one entry, because setting an equal value notifies nobody.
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

// The return to the foreground: the zone is detected again and a new name published, once.
TEST_F(DeviceTimezoneProviderTest, RefreshPublishesANewZoneOnceEvenWhenTheDatabaseDoesNotKnowIt)
{
    // Mars/Base is published although the refresh fails on it, so afterwards the provider's name
    // and the database's local zone differ.
    const struct {
        const char *name;
        QString detected;
        bool windowOpen;
        std::vector<QString> published;
        bool refreshFails;
    } cases[] = {
        {"the same zone", QStringLiteral("Europe/Berlin"), true, {}, false},
        {"a new zone", QStringLiteral("Asia/Tokyo"), true, {QStringLiteral("Asia/Tokyo")}, false},
        {"a name the database lacks", QStringLiteral("Mars/Base"), true, {QStringLiteral("Mars/Base")}, true},
        {"the window is gone", QStringLiteral("Asia/Tokyo"), false, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The service keeps its zone between rows, so each row starts again from Berlin with a new
        // container.
        TimezoneService::instance().resetForTesting();
        detectZone(QStringLiteral("Europe/Berlin"));
        ProviderContainer container(m_scheduler);
        std::vector<QString> seen;
        const auto subscription =
            container.listen(deviceTimezoneProvider, [&](const std::optional<QString> &,
                                                         const QString &next) { seen.push_back(next); });
        TimezoneService::instance().setSystemZoneNameSource([zone = c.detected] { return zone; });
        // Capturing starts after the initial detection, so only the refresh can supply the failure
        // message.
        LogCapture log;
        // The container comes from a callback that may return null. With the window gone the new
        // zone still takes effect in the database, but nothing is published.
        QCoro::waitFor(refreshDeviceTimezone(
            [&]() -> ProviderContainer * { return c.windowOpen ? &container : nullptr; }));
        EXPECT_EQ(seen, c.published);
        EXPECT_EQ(log.contains(QStringLiteral("TimezoneService: refresh failed: ")), c.refreshFails);
        EXPECT_EQ(zoneDatabaseLocalZone().id(),
                  c.refreshFails ? QByteArray("Europe/Berlin") : c.detected.toUtf8())
            << "an unknown name leaves the previous zone in force";
    }
}
