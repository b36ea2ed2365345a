/*
 * Runs a NotificationService in virtual time against a scripted facility and checks what becomes
 * of recorded and shown reminders when the session user changes, start-up fails, responses arrive
 * or a reminder kind is turned off. The fixture's make() gives each service the fixture's
 * scheduler and facility, lets initialize() finish and collects failure reports in a vector. The
 * tests run the service's coroutines to their end, move the clock with advance() and then read the
 * facility's lists. The settings test also works with real shell scripts, found through a replaced
 * PATH.
 */
#include "features/reminders/public/notification_service.h"
#include "platform/log/log.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

using quellory::testing::ScriptedFacility;

class NotificationServiceTest : public ::testing::Test {
protected:
    // Handed to the service by address. Services are locals of the test bodies, so they are gone
    // before this member is destroyed.
    VirtualScheduler scheduler;
    std::shared_ptr<ScriptedFacility> facility = std::make_shared<ScriptedFacility>();
    std::vector<ReminderFailureReport> reports;

    // By the time this returns initialize() has run, so a failed start has already left its report
    // in `reports`. The zone goes in twice, as a name and as a QTimeZone; for a name Qt does not
    // know, the QTimeZone is invalid, and nothing throws here.
    std::unique_ptr<NotificationService> make(const QString &zone = QStringLiteral("Europe/Berlin"))
    {
        NotificationService::Dependencies deps;
        deps.scheduler = &scheduler;
        deps.facility = facility;
        deps.accountSlot = std::make_shared<MemoryTextSlot>();
        deps.zone = [zone] { return QTimeZone(zone.toUtf8()); };
        deps.zoneName = [zone] { return zone; };
        deps.reportSender = [this](const ReminderFailureReport &report) { reports.push_back(report); };
        auto service = std::make_unique<NotificationService>(std::move(deps));
        runToEnd(service->initialize());
        return service;
    }
    // The due time counts from the virtual clock, so advancing by the same span reaches it. Kind
    // and key are the same in each call, whatever the span.
    ScheduledReminder taskIn(std::chrono::seconds in)
    {
        return ScheduledReminder{reminderNotificationId(ReminderKind::task, QStringLiteral("t1_0")), QStringLiteral("t1"),
                                 QStringLiteral("Pay"), std::nullopt, DateTime::now(scheduler.clock()).add(in),
                                 std::nullopt};
    }
};

} // namespace

TEST_F(NotificationServiceTest, AnotherUserClearsEverythingTheSameUserKeepsIt)
{
    auto service = make();
    runToEnd(service->onSessionUser(QStringLiteral("ada"), false));
    // Kept for the whole test: first it is the current binding, and after the change of user it
    // stands for work that still carries the old account.
    const auto ada = service->currentAccount();
    ASSERT_TRUE(ada.has_value());
    runToEnd(service->updateTaskReminders(QStringLiteral("t1"), {taskIn(std::chrono::minutes(5))}, ada, {}));
    EXPECT_EQ(service->ledger()->recordedIds().size(), 1u);

    runToEnd(service->onSessionUser(QStringLiteral("ada"), false));
    // Runs whatever the repeated sign-in may have queued, so that a late clearing would show up in
    // the checks below.
    scheduler.runMicrotasks();
    EXPECT_EQ(service->currentAccount(), ada) << "a restored session of the same user keeps its binding";
    EXPECT_EQ(service->ledger()->recordedIds().size(), 1u);

    runToEnd(service->onSessionUser(QStringLiteral("bo"), false));
    // The clearing goes through the ledger's own queue of work, so the test waits for that as well
    // before it reads the ids.
    runToEnd(service->ledger()->whenIdle());
    EXPECT_NE(service->currentAccount(), ada);
    EXPECT_TRUE(service->ledger()->recordedIds().empty()) << "another user: everything of the last one goes";
    EXPECT_GE(facility->cancelAlls, 1);

    // Work started for Ada's account after the change schedules nothing.
    runToEnd(service->updateTaskReminders(QStringLiteral("t1"), {taskIn(std::chrono::minutes(5))}, ada, {}));
    EXPECT_TRUE(service->ledger()->recordedIds().empty());
    // Nothing has advanced the clock before this, so these five minutes reach the due time of both
    // the reminder recorded first and the one refused just above.
    scheduler.advance(std::chrono::minutes(5));
    EXPECT_TRUE(facility->shown.empty());
}

TEST_F(NotificationServiceTest, AnUnknownZoneOrNoFacilityLeavesTheServiceInert)
{
    // Two causes, one outcome: the first pass has a working facility but an unknown zone, the
    // second a valid zone but a facility whose initialize() throws.
    for (const bool reachable : {true, false}) {
        // The fixture's vector outlives each pass; without this the second pass would count two
        // reports.
        reports.clear();
        facility->reachable = reachable;
        auto service = make(reachable ? QStringLiteral("Mars/Olympus") : QStringLiteral("UTC"));
        EXPECT_FALSE(service->isReady());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].operation, QStringLiteral("initialize notifications"));
        runToEnd(service->initialize());
        EXPECT_EQ(reports.size(), 1u) << "there is no second attempt";
        EXPECT_FALSE(runToEnd(service->checkPermission()));
        EXPECT_EQ(runToEnd(service->requestPermission()), NotificationPermissionOutcome::unavailable);
        runToEnd(service->showNow(std::nullopt, QStringLiteral("x"), std::nullopt, QStringLiteral("k"), std::nullopt));
        EXPECT_TRUE(facility->shown.empty());
    }
}

TEST_F(NotificationServiceTest, ResponsesGoToTheirHandlersAndTheSecondPermissionRequestDoesNotAsk)
{
    auto service = make();
    QStringList seen;
    // Sent before a handler is set, so it must neither crash nor be kept for later: `seen` starts
    // with the next response.
    service->dispatchResponse(NotificationResponse{1, QString(), QStringLiteral("t1")});
    service->setTapHandler([&seen](const NotificationResponse &) { seen << QStringLiteral("tap"); });
    // Dereferencing actionId relies on the service calling this handler only for responses that
    // name an action.
    service->setActionHandler([&seen](const NotificationResponse &r) { seen << *r.actionId; });
    service->dispatchResponse(NotificationResponse{1, QString(), QStringLiteral("t1")});
    // Only this response names a button. A null action string and a missing one both count as a
    // click on the notification itself and go to the tap handler.
    service->dispatchResponse(NotificationResponse{1, QStringLiteral("SNOOZE_15_MIN"), QStringLiteral("t1")});
    service->dispatchResponse(NotificationResponse{1, std::nullopt, QStringLiteral("t1")});
    EXPECT_EQ(seen, (QStringList{"tap", "SNOOZE_15_MIN", "tap"})) << "one before the handlers is dropped";
    EXPECT_EQ(runToEnd(service->requestPermission()), NotificationPermissionOutcome::granted);
    EXPECT_EQ(runToEnd(service->requestPermission()), NotificationPermissionOutcome::granted);
}

TEST_F(NotificationServiceTest, TurningTaskRemindersOffWithdrawsShownOnes)
{
    auto service = make();
    runToEnd(service->onSessionUser(QStringLiteral("ada"), false));
    runToEnd(service->updateTaskReminders(QStringLiteral("t1"), {taskIn(std::chrono::seconds(5))},
                                          service->currentAccount(), {}));
    // Exactly the reminder's delay: it has to be shown at its due time, not some time after it.
    scheduler.advance(std::chrono::seconds(5));
    ASSERT_EQ(facility->shown.size(), 1u);
    EXPECT_EQ(facility->shown[0].category, QStringLiteral("task_reminder"));
    EXPECT_EQ(facility->shown[0].body, QStringLiteral("Click to view task"));
    runToEnd(service->cancelKindAndDismiss(ReminderKind::task));
    // Compared with the id the facility was asked to show, since that is the one it can withdraw.
    // The whole list is compared, so a second cancellation would fail too.
    EXPECT_EQ(facility->cancelled, std::vector<qint64>{facility->shown[0].id});
}

// The desktop's notification settings open with the first page that is installed, given its
// section; a desktop without one says so.
TEST_F(NotificationServiceTest, TheSystemSettingsOpenOnTheDesktopsNotificationPage)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString asked = bin.filePath(QStringLiteral("asked"));
    // Each fake program writes its own path and arguments to `asked`. It works with PATH cut down
    // to one directory because /bin/sh is named in full and echo is built into the shell.
    const auto install = [&](const char *program) {
        QFile script(bin.filePath(QString::fromLatin1(program)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$0 $*\" > '" + asked.toUtf8() + "'\n");
        script.close();
        // Without the execute permission a search through PATH passes the script over.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    // Hides the programs really installed on the machine, which could otherwise open or change the
    // result. The old value is put back at the end for the tests that follow in this process.
    qputenv("PATH", bin.path().toUtf8());
    const auto service = make();
    // Removes the previous answer first, so an old one is not read again, then polls for up to 200
    // × 10 ms = 2 s because the program runs as a process of its own. Only the text after the last
    // slash is kept: "/tmp/x/systemsettings kcm_notifications" becomes "systemsettings
    // kcm_notifications".
    const auto openedWith = [&]() -> QString {
        QFile::remove(asked);
        if (!service->openSystemSettings())
            return QStringLiteral("not opened");
        QFile answer(asked);
        for (int tries = 0; tries < 200 && !answer.exists(); ++tries)
            QThread::msleep(10);
        return answer.open(QIODevice::ReadOnly) ? QString::fromUtf8(answer.readAll()).trimmed().section(u'/', -1)
                                                : QStringLiteral("never ran");
    };
    EXPECT_EQ(openedWith(), QStringLiteral("not opened"));
    install("systemsettings");
    EXPECT_EQ(openedWith(), QStringLiteral("systemsettings kcm_notifications"));
    // The first program stays installed, so this checks the order of preference and not just that
    // the second one is found.
    install("gnome-control-center");
    EXPECT_EQ(openedWith(), QStringLiteral("gnome-control-center notifications")) << "GNOME's page first";
    qputenv("PATH", path);
}
