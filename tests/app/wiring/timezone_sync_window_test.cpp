// The device's time zone in a real main window over the stand-in: sent to the account once a user
// is signed in and whenever the device moves to another zone (noticed on the return to the
// foreground), shown in Settings, and sent even when the zone database does not know the name.

#include "tests/app/wiring/stand_in_window.h"

#include "app/root/root_app.h"
#include "core/time/timezone_service.h"
#include "platform/log/log.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The process-wide zone service answering with `zone`; back to the system's after the test.
class DeviceZone {
public:
    DeviceZone()
    {
        TimezoneService::instance().resetForTesting();
        TimezoneService::instance().setSystemZoneNameSource([zone = m_zone] { return *zone; });
    }
    ~DeviceZone()
    {
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
        setZoneDatabaseLocalZone(QTimeZone::utc());
    }
    void moveTo(const QString &zone) { *m_zone = zone; }

private:
    std::shared_ptr<QString> m_zone = std::make_shared<QString>(QStringLiteral("Europe/Berlin"));
};

// The zones the window sent, in order.
QStringList sentZones(const StandInWindow &window)
{
    QStringList zones;
    for (const LoggedRequest &request : window.service.requestLog()) {
        if (request.method == u"PATCH" && request.path == u"/users/me")
            zones << QJsonDocument::fromJson(request.body)
                         .object()
                         .value(QStringLiteral("timezone"))
                         .toString();
    }
    return zones;
}

TEST(TimezoneSyncWindowTest, TheDeviceZoneReachesTheAccountAtSignInAndAfterEachMove)
{
    DeviceZone device;
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    QTest::qWait(300);
    EXPECT_TRUE(sentZones(window).isEmpty()) << "nobody signed in: nothing is sent";

    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return !sentZones(window).isEmpty(); }));
    window.settleRequests();
    EXPECT_EQ(sentZones(window), QStringList{QStringLiteral("Europe/Berlin")})
        << "once: the stored zone now agrees";

    device.moveTo(QStringLiteral("Asia/Tokyo"));
    window.context->rootApp()->didChangeAppLifecycleState(RootLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return sentZones(window).size() == 2; }));
    window.settleRequests();
    EXPECT_EQ(sentZones(window),
              (QStringList{QStringLiteral("Europe/Berlin"), QStringLiteral("Asia/Tokyo")}));
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("timezoneName")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("timezoneName"))->property("text").toString(),
              QStringLiteral("Asia/Tokyo"));

    // A name the zone database does not know: logged, still sent, and Tokyo's time stays in force.
    LogCapture log;
    device.moveTo(QStringLiteral("Mars/Base"));
    window.context->rootApp()->didChangeAppLifecycleState(RootLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return sentZones(window).size() == 3; }));
    EXPECT_EQ(sentZones(window).last(), QStringLiteral("Mars/Base"));
    EXPECT_TRUE(log.contains(QStringLiteral("TimezoneService: refresh failed: ")));
    EXPECT_EQ(zoneDatabaseLocalZone().id(), QByteArray("Asia/Tokyo"));
}

} // namespace
} // namespace quellory
