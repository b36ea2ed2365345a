// The main window over the stand-in service's release manifest: an optional update shows the banner
// for a signed-in user and "Update now" hands the download its appcast offers to the browser; a version below
// the minimum shows "Update required" over everything, signed in or not; the settings' "Check for updates"
// says when the window is up to date. With a shell, the dock badge gets the count of today's tasks and the
// Today widget reloads after the tasks changed.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/root/badge_service.h"
#include "app/root/home_widgets.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "platform/log/log.h"
#include "tests/support/recording_url_launcher.h"
#include "tools/stand-in-service/app_version_routes.h"
#include "ui/toast/toast_controller.h"

#include <QCborMap>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Serves both as the manifest's download address and as the address the tests expect the browser
// to receive.
const QString kDownload = QStringLiteral("https://quellory.example/downloads/Quellory-1.5.0.tar.gz");

// The fixture runs as 1.4.0 and the newest release is 1.5.0, so the minimum alone decides the
// case: "1.0.0" leaves the update optional, while "1.5.0" puts the running version below the
// minimum and makes it required.
nlohmann::ordered_json manifest(const char *minimum)
{
    return {
        {"latest_version", "1.5.0"},
        {"min_supported_version", minimum},
        {"download_url", kDownload.toStdString()},
        {"releases",
         {{{"version", "1.5.0"}, {"notes", "- Faster sync on large accounts\n- Calmer colours in dark mode"}},
          {{"version", "1.4.1"}, {"notes", "- The scratch pad keeps its place"}},
          {{"version", "1.4.0"}, {"notes", "- The running release"}}}},
        {"rollout_percentage", 100}};
}

class UpdatesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application version is global to the process. It is set before a test boots its
        // window and cleared in TearDown, so later tests do not inherit it.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
        window.shellServices.urlLauncher = opener;
    }
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }

    // An item that is not shown and an item with no text both give an empty string; use shown()
    // where the difference matters.
    QString textOf(const char *name)
    {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
    bool shown(const char *name) { return window.shownItem(QString::fromLatin1(name)) != nullptr; }
    // Counts over the whole request log, so a test interested in one action compares the number
    // before and after it. Each counted request must also begin with the expected platform and
    // channel; the cohort's value is left open. A wrong query fails the test without stopping the
    // count.
    qsizetype versionChecks()
    {
        qsizetype count = 0;
        for (const LoggedRequest &request : window.service.requestLog()) {
            if (request.path == QLatin1String("/api/v1/app/version")) {
                EXPECT_TRUE(request.query.startsWith(QStringLiteral("platform=linux&channel=stable&cohort=")))
                    << request.query.toStdString();
                ++count;
            }
        }
        return count;
    }
    // The versions the service's appcast was asked for, answered.
    QStringList feedRequests()
    {
        // Holds the query strings as sent, such as "current_version=1.4.0". Requests answered with
        // another status than 200 are left out.
        QStringList versions;
        for (const LoggedRequest &request : window.service.requestLog()) {
            if (request.path == QLatin1String("/api/v1/app/appcast.xml") && request.status == 200)
                versions << request.query;
        }
        return versions;
    }
    bool opened(const QStringList &addresses)
    {
        // The whole list is compared, so a second or a different address fails as surely as none.
        // It waits because the address may reach the launcher some time after the click.
        return waitUntil([&] { return opener->opened == addresses; });
    }

    std::shared_ptr<RecordingUrlLauncher> opener = std::make_shared<RecordingUrlLauncher>();
    StandInWindow window;
};

TEST_F(UpdatesWindowTest, AnOptionalUpdateShowsTheBannerAndUpdateNowOpensTheDownload)
{
    // The manifest is in place before boot, so the window's first check already gets this answer.
    window.service.appVersion().setManifest(manifest("1.0.0"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown("updatePrimaryButton"); }));
    EXPECT_EQ(textOf("updateNoticeTitle"), QStringLiteral("Update to 1.5.0"));
    EXPECT_EQ(textOf("updateNoticeSubtitle"),
              QStringLiteral("A new version of Quellory is ready to install."));
    EXPECT_TRUE(shown("updateNoticeNotes"));
    EXPECT_TRUE(shown("updateLaterButton"));
    EXPECT_FALSE(shown("forcedUpdateGate"));
    // At least one, because the number of checks made during start and sign-in is not fixed here.
    EXPECT_GE(versionChecks(), 1);
    // Taken before the click, which makes the banner go away.
    saveThemeShots(window, QStringLiteral("update_banner"), 1280);

    // The capture starts just before the click, so it covers what the updater logs while it
    // handles "Update now".
    LogCapture log;
    window.click(window.shownItem(QStringLiteral("updatePrimaryButton")));
    EXPECT_TRUE(waitUntil([&] { return !shown("updatePrimaryButton"); }));
    EXPECT_TRUE(opened({kDownload})) << opener->opened.join(u' ').toStdString();
    // The manifest carries the same download address, so the opened address alone cannot show that
    // the appcast was consulted. One answered feed request naming the running version shows that,
    // and the log line's absence shows the feed was not rejected.
    EXPECT_EQ(feedRequests(), QStringList{QStringLiteral("current_version=1.4.0")});
    EXPECT_FALSE(log.contains(QStringLiteral("[Updater] feed not used")));
}

TEST_F(UpdatesWindowTest, LaterHidesTheBanner)
{
    window.service.appVersion().setManifest(manifest("1.0.0"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown("updateLaterButton"); }));
    window.click(window.shownItem(QStringLiteral("updateLaterButton")));
    EXPECT_TRUE(waitUntil([&] { return !shown("updateNoticeCard"); }));
    // Read after the card has gone, when the click is known to have been handled.
    EXPECT_TRUE(opener->opened.isEmpty());
}

// Escape while the card has the keys is "Later"; the download is not opened.
TEST_F(UpdatesWindowTest, EscapeInsideTheCardIsLater)
{
    window.service.appVersion().setManifest(manifest("1.0.0"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown("updatePrimaryButton"); }));
    // A key press goes to the item that has the focus, so the focus is first moved to a button
    // inside the card.
    window.shownItem(QStringLiteral("updatePrimaryButton"))->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !shown("updateNoticeCard"); }));
    EXPECT_TRUE(opener->opened.isEmpty());
}

// The test never signs in, so the gate has to come from the check that a signed-out window makes.
TEST_F(UpdatesWindowTest, AVersionBelowTheMinimumShowsTheGateEvenSignedOut)
{
    window.service.appVersion().setManifest(manifest("1.5.0"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return shown("forcedUpdateGate"); }));
    EXPECT_EQ(textOf("forcedUpdateTitle"), QStringLiteral("Update required"));
    EXPECT_EQ(textOf("forcedUpdateBody"),
              QStringLiteral("This version of Quellory is no longer supported. Update "
                             "to the latest version to keep going."));
    EXPECT_TRUE(shown("forcedUpdateNotes"));
    // Version 1.5.0 is newer as well as required, yet the optional notice must not appear along
    // with the gate.
    EXPECT_FALSE(shown("updateNoticeCard"));
    saveThemeShots(window, QStringLiteral("update_required"), 1280);

    window.click(window.shownItem(QStringLiteral("forcedUpdateButton")));
    EXPECT_TRUE(opened({kDownload})) << opener->opened.join(u' ').toStdString();
    // Nothing lifts it but a newer answer.
    QTest::qWait(100);
    // Opening the download does not change the running version, so after a short pause the gate
    // must still be there.
    EXPECT_TRUE(shown("forcedUpdateGate"));
}

TEST_F(UpdatesWindowTest, CheckForUpdatesSaysWhenTheWindowIsUpToDate)
{
    window.service.appVersion().setManifest(manifest("1.0.0"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // The optional update is shown and dismissed first. Otherwise its card could still be open at
    // the end, where the test expects none.
    ASSERT_TRUE(waitUntil([&] { return shown("updateLaterButton"); }));
    window.click(window.shownItem(QStringLiteral("updateLaterButton")));
    nlohmann::ordered_json current = manifest("1.0.0");
    // The newest version now equals the running 1.4.0, so the next check has nothing to offer.
    // Windows learn of the change only by asking again.
    current["latest_version"] = "1.4.0";
    window.service.appVersion().setManifest(current);

    window.context->router()->push(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return shown("checkForUpdatesRow"); }));
    // Counted once the settings page is showing, so the difference of one below belongs to the tap
    // and not to the checks at start.
    const qsizetype before = versionChecks();
    // Raises the row's signal by name, without a mouse click.
    QMetaObject::invokeMethod(window.shownItem(QStringLiteral("checkForUpdatesRow")), "tapped");
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().read(toastControllerProvider);
        return toast && toast->message == QStringLiteral("You're on the latest version.");
    }));
    EXPECT_EQ(versionChecks(), before + 1);
    EXPECT_FALSE(shown("updateNoticeCard"));
}

// The shell's end of the badge and widgets channels: each call's arguments in order.
struct DockAndWidgets {
    MethodChannelRegistry registry;
    // Kept in order of arrival, so the last entry is the badge as it now stands.
    std::vector<QCborValue> badges;
    QStringList widgetKinds;

    // The handlers capture this object's address, so it must not be copied or moved once they are
    // registered.
    DockAndWidgets()
    {
        registry.setSyncHandler(badgeChannelName, [this](const QString &method, const QCborValue &arguments) {
            EXPECT_EQ(method, QStringLiteral("setBadge"));
            badges.push_back(arguments);
            return QCborValue();
        });
        // Only the kind is recorded; the method name is ignored. Arguments that are no map, or
        // that lack a kind, add an empty string.
        registry.setSyncHandler(widgetsChannelName, [this](const QString &, const QCborValue &arguments) {
            widgetKinds << arguments.toMap().value(QStringLiteral("kind")).toString();
            return QCborValue();
        });
    }
};

TEST_F(UpdatesWindowTest, TheDockBadgeCountsTodaysTasksAndTheTodayWidgetReloadsAfterAChange)
{
    DockAndWidgets shell;
    window.shellChannels = &shell.registry;
    // Stored at the service before boot, so the first sync brings it and the badge should reach 1.
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Earlier badges with other counts are allowed; only the latest has to match. The emptiness
    // test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(waitUntil([&] {
        return !shell.badges.empty() &&
               shell.badges.back().toMap().value(QStringLiteral("count")) == QCborValue(1);
    })) << shell.badges.size();

    // The widget may already have reloaded during sign-in, so the number so far is noted and the
    // final wait asks for more than that.
    const qsizetype before = shell.widgetKinds.count(QString::fromLatin1(kTodayWidgetKind));
    // Goes straight into the service's store, so the window can learn of it only through the sync
    // requested next.
    window.seedTask(QStringLiteral("milk"), QStringLiteral("Buy milk"));
    (void)window.context->providers().read(syncServiceProvider)->requestSync();
    // Sync runs stand at least ten seconds apart: a request this soon after sign-in's own run waits
    // out the spacing before it runs.
    EXPECT_TRUE(waitUntil(
        [&] {
            // Two tasks are expected now, the one seeded before boot and the one just added. The
            // limit of 25 seconds leaves room for the ten-second spacing and for the run itself.
            return !shell.badges.empty() &&
                   shell.badges.back().toMap().value(QStringLiteral("count")) == QCborValue(2);
        },
        25s));
    EXPECT_TRUE(waitUntil(
        [&] { return shell.widgetKinds.count(QString::fromLatin1(kTodayWidgetKind)) > before; }, 10s));
}

} // namespace
} // namespace quellory
