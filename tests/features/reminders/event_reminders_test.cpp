// Calendar-event reminders: which events get one and what it says, and the coordinator's event job
// (its throttle, forced runs, the switch and a failed fetch).
#include "core/session/preference_store.h"
#include "core/store/collections/collection_providers.h"
#include "features/preferences/public/preference_scope.h"
#include "features/reminders/public/event_reminder_settings.h"
#include "features/reminders/public/event_reminders.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/reminder_coordinator.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

// Event offsets in the first test count from this fixed UTC noon, so its results do not depend on
// when or in which time zone the tests run.
const DateTime kNow = DateTime::utc(2026, 3, 10, 12, 0);

// An event that starts the given time after kNow. The location is padded with a space on each
// side, so an expected body ending in "· Room 4" also proves that the text is trimmed.
GoogleCalendarEvent event(const QString &id, std::chrono::minutes startsIn, std::optional<QString> summary = QStringLiteral("Standup"))
{
    GoogleCalendarEvent made;
    made.id = id;
    made.summary = std::move(summary);
    made.location = QStringLiteral(" Room 4 ");
    // The first field holds a bare date and the second an exact time; a timed event sets only the
    // second, in UTC.
    made.start = GoogleEventDateTime{std::nullopt, kNow.add(startsIn).toIso8601String(), std::nullopt};
    return made;
}

// Gives the event a single attendee. With self false the same answer belongs to another guest, and
// that must not cost the user a reminder.
GoogleCalendarEvent withSelf(GoogleCalendarEvent made, bool self, const char *response)
{
    GoogleEventAttendee attendee;
    attendee.isSelf = self;
    attendee.responseStatus = QString::fromLatin1(response);
    made.attendees = RecordList<GoogleEventAttendee>{std::make_shared<const GoogleEventAttendee>(attendee)};
    return made;
}

} // namespace

TEST(EventReminders, TimedUpcomingEventsTheUserKeepsGetOneReminderEach)
{
    GoogleCalendarEvent allDay = event(QStringLiteral("allday"), std::chrono::minutes(60));
    // A date without a clock time makes this an all-day event. There is no start minute to count
    // back from, and it gets no reminder.
    allDay.start = GoogleEventDateTime{QStringLiteral("2026-03-11"), std::nullopt, std::nullopt};
    // With a lead of 10 minutes, "soon" would have to fire at 11:58, which is already past at
    // noon, so it is dropped. "twelve" fires at 12:02, "tentative" at 12:10 and "othersDeclined"
    // at 12:30. The user's own refusal drops "declined". The last two events kept stand here in
    // the opposite order, so the result must be sorted by fire time.
    const std::vector<GoogleCalendarEvent> events{
        event(QStringLiteral("soon"), std::chrono::minutes(8)),
        event(QStringLiteral("twelve"), std::chrono::minutes(12), QStringLiteral("  ")),
        allDay,
        withSelf(event(QStringLiteral("declined"), std::chrono::minutes(30)), true, "declined"),
        withSelf(event(QStringLiteral("othersDeclined"), std::chrono::minutes(40)), false, "declined"),
        withSelf(event(QStringLiteral("tentative"), std::chrono::minutes(20)), true, "tentative"),
    };
    const auto reminders = eventReminders(events, 10, kNow);
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[0].key, QStringLiteral("twelve"));
    EXPECT_EQ(reminders[0].fireAt, kNow.add(std::chrono::minutes(2)));
    // The summary is two spaces, which counts as no title.
    EXPECT_EQ(reminders[0].title, QStringLiteral("Untitled event"));
    EXPECT_EQ(reminders[0].body, QStringLiteral("Starts in 10 minutes · Room 4"));
    // The id is built from the event id and the lead in minutes, so the same event with another
    // lead gets another id.
    EXPECT_EQ(reminders[0].id, reminderNotificationId(ReminderKind::event, QStringLiteral("twelve_10")));
    EXPECT_EQ(reminders[0].repeat, std::nullopt);
    EXPECT_EQ(reminders[1].key, QStringLiteral("tentative"));
    EXPECT_EQ(reminders[2].key, QStringLiteral("othersDeclined"));

    std::vector<GoogleCalendarEvent> many;
    // Added latest first, from e25 at 55 minutes down to e1 at 31. The cap of 20 must therefore
    // come after the sort; cutting the list in input order would keep e25 to e6.
    for (int i = 25; i > 0; --i)
        many.push_back(event(QStringLiteral("e%1").arg(i), std::chrono::minutes(30 + i)));
    const auto earliest = eventReminders(many, 10, kNow);
    ASSERT_EQ(earliest.size(), 20u);
    EXPECT_EQ(earliest.front().key, QStringLiteral("e1"));
    EXPECT_EQ(earliest.back().key, QStringLiteral("e20"));
}

// Runs a real coordinator on a virtual clock with a stored preference and a scripted notification
// facility. The calendar is replaced by fetch(), whose counter and recorded windows show whether a
// run reached it.
class EventJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = quellory::testing::serviceForAda(scheduler, facility);
        // The switch is stored before the container and coordinator are built, so they find event
        // reminders turned on.
        runToEnd(store->setValue(QStringLiteral("notif_event_reminders"), true));
        // Tasks and habits are empty lists, which leaves calendar events as the source of
        // reminders. The calendar override captures this fixture, which owns the container and so
        // outlives it.
        container = std::make_unique<ProviderContainer>(
            scheduler,
            std::vector<Override>{
                quellory::testing::fakeAuthOverride(), sharedPreferencesProvider.overrideWithValue(store),
                tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data({})),
                habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({})),
                weekEventsProvider.overrideWithValue(WeekEventsFetch([this](QDate from, QDate to) { return fetch(from, to); }))});
        quellory::testing::setAuth(*container, quellory::testing::signedInAs(quellory::testing::testUser(QStringLiteral("ada"))));
        coordinator = std::make_unique<ReminderCoordinator>(*container, service);
        // Lets work queued during construction finish before a test begins to count.
        scheduler.runUntilIdle();
    }

    QCoro::Task<std::vector<GoogleCalendarEvent>> fetch(QDate from, QDate to)
    {
        // Counted before the failure check, so a fetch that throws adds one as well.
        ++fetches;
        windows << qMakePair(from, to);
        if (failFetch)
            throw std::runtime_error("calendar unreachable");
        std::vector<GoogleCalendarEvent> events{upcoming()};
        co_return events;
    }
    // The start is worked out from the virtual clock at each fetch, so the event is still two
    // hours ahead however far a test has advanced time.
    GoogleCalendarEvent upcoming()
    {
        GoogleCalendarEvent made;
        made.id = QStringLiteral("standup");
        made.summary = QStringLiteral("Standup");
        made.start = GoogleEventDateTime{std::nullopt,
                                         DateTime::now(scheduler.clock()).add(std::chrono::hours(2)).toIso8601String(),
                                         std::nullopt};
        return made;
    }

    VirtualScheduler scheduler;
    std::shared_ptr<quellory::testing::ScriptedFacility> facility = std::make_shared<quellory::testing::ScriptedFacility>();
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
    std::shared_ptr<NotificationService> service;
    std::unique_ptr<ProviderContainer> container;
    // Declared after the container it is built on, so it is destroyed first; the scheduler,
    // declared before both, outlives them.
    std::unique_ptr<ReminderCoordinator> coordinator;
    int fetches = 0;
    QList<QPair<QDate, QDate>> windows;
    bool failFetch = false;
    LogCapture log;
};

TEST_F(EventJobTest, RunsAfterSyncsWaitOutTheThrottleAndForcedOnesDoNot)
{
    runToEnd(coordinator->queueEventReminderReschedule());
    EXPECT_EQ(fetches, 1);
    // The fetch asks for a window whose end is seven days after its start.
    EXPECT_EQ(windows.front().second, windows.front().first.addDays(7));
    EXPECT_TRUE(runToEnd(service->hasEventReminders()));

    // Four minutes after the first run a queued one is still held back, while a forced one at the
    // same moment fetches.
    scheduler.advance(std::chrono::minutes(4));
    runToEnd(coordinator->queueEventReminderReschedule());
    EXPECT_EQ(fetches, 1);
    runToEnd(coordinator->rescheduleEventRemindersNow());
    EXPECT_EQ(fetches, 2);
    // Now 10 minutes after the first run and 6 after the forced one, which is long enough for a
    // queued run to fetch again.
    scheduler.advance(std::chrono::minutes(6));
    runToEnd(coordinator->queueEventReminderReschedule());
    EXPECT_EQ(fetches, 3);

    // A failed fetch is logged and leaves the scheduled reminder in place.
    failFetch = true;
    // Forced, so that the throttle cannot keep the run from reaching the failing fetch.
    runToEnd(coordinator->rescheduleEventRemindersNow());
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] event reminder reschedule fetch failed: calendar unreachable")));
    EXPECT_TRUE(runToEnd(service->hasEventReminders()));

    // Switched off, the recorded ones go without a fetch.
    runToEnd(container->notifier(eventReminderNotificationsProvider).set(false));
    runToEnd(coordinator->rescheduleEventRemindersNow());
    EXPECT_FALSE(runToEnd(service->hasEventReminders()));
    // Three fetches that succeeded and the one that failed; the run with the switch off added
    // none.
    EXPECT_EQ(fetches, 4);
}
