/*
 * Checks how account preference values are read from the server document, written back and
 * mirrored in the local store. The reading rules are tested by direct calls, where a missing key
 * gives a default and an unusable value gives no result. The provider tests set serverDocument or
 * the store first, sign in, read a provider so that it exists, and settle before looking at the
 * outcome. The store, the document, the request record and the log belong to the fixture, so the
 * order of steps inside a test matters.
 */
#include "features/preferences/public/account_values.h"
#include "tests/features/preferences/preferences_fixture.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class AccountValuesTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }
    // Matches by prefix because the messages go on after the colon. It looks through all lines
    // logged so far in the test, so a check that something was not logged has to come before the
    // step that logs it.
    bool logged(const QString &start) const
    {
        for (const QString &line : log.lines()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }
};

TEST_F(AccountValuesTest, TimesOfDayAreClampedPartByPartAndWrittenWithSeconds)
{
    // Hour and minute are handled separately, so one bad part does not spoil the other: "x:15"
    // keeps its 15, "25:75" becomes 23:59, and a missing minute counts as 0.
    const std::vector<std::pair<const char *, TimeOfDay>> rows{
        {"08:30:00", {8, 30}}, {"7", {7, 0}}, {"25:75", {23, 59}}, {"x:15", {0, 15}}, {"-3:-1", {0, 0}}, {"", {0, 0}}};
    for (const auto &[text, expected] : rows)
        EXPECT_EQ(parseTimeOfDay(QString::fromLatin1(text)), expected) << text;
    EXPECT_EQ(formatTimeOfDay({7, 5}), QStringLiteral("07:05:00"));
}

TEST_F(AccountValuesTest, DocumentValuesAreReadByTheirRules)
{
    // A missing key means the default, here a single offset of 0, whereas a value of the wrong
    // type gives nullopt so that callers can tell the two apart. Fractions are cut, 60.5 to 60,
    // but one string among the numbers makes the whole list unreadable.
    EXPECT_EQ(readDefaultReminderOffsets(Json::object()), (std::vector<int>{0}));
    EXPECT_EQ(readDefaultReminderOffsets(Json{{"default_reminder_offsets", {15, 60.5}}}), (std::vector<int>{15, 60}));
    EXPECT_EQ(readDefaultReminderOffsets(Json{{"default_reminder_offsets", Json::array({15, "60"})}}), std::nullopt);
    // An explicit null is treated like a missing key; the number 4 further down is a wrong type
    // and gives no value.
    EXPECT_EQ(readEventNoteDestination(Json{{"event_note_destination", nullptr}}), QStringLiteral("inbox"));
    EXPECT_EQ(readEventNoteDestination(Json{{"event_note_destination", "project:p1"}}), QStringLiteral("project:p1"));
    EXPECT_EQ(readEventNoteDestination(Json{{"event_note_destination", 4}}), std::nullopt);
    // The project wins when both ids are given, and the area is used when there is no project.
    EXPECT_EQ(eventNoteDestinationFor(QStringLiteral("a1"), QStringLiteral("p1")), QStringLiteral("project:p1"));
    EXPECT_EQ(eventNoteDestinationFor(QStringLiteral("a1"), std::nullopt), QStringLiteral("area:a1"));
    EXPECT_EQ(eventNoteDestinationFor(std::nullopt, std::nullopt), QStringLiteral("inbox"));

    EXPECT_EQ(readDailyNoteReminderSettings(Json::object()), (DailyNoteReminderSettings{false, {8, 0}}));
    EXPECT_EQ(readDailyNoteReminderSettings(Json{{"daily_note_reminder_enabled", true}, {"daily_note_reminder_time", "21:45:00"}}),
              (DailyNoteReminderSettings{true, {21, 45}}));
    EXPECT_EQ(readDailyNoteReminderSettings(Json{{"daily_note_reminder_enabled", "yes"}}), std::nullopt);
    EXPECT_TRUE(logged(QStringLiteral("[DailyNoteReminderSettings] Unreadable preferences: ")));

    // The days come out sorted, without repeats and without those out of range such as -1 and 9.
    // Anything that is not a list falls back to {0, 1}.
    EXPECT_EQ(deadlineDaysBefore(Json::array({3, 3, 9, -1, 1, 0, 7, 5})), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(deadlineDaysBefore(Json("1")), (std::vector<int>{0, 1}));
    EXPECT_EQ(readDeadlineReminderSettings(Json::object()), (DeadlineReminderSettings{true, {9, 0}, {0, 1}}));
}

TEST_F(AccountValuesTest, DeadlineDaysAreTruncatedKeptInRangeAndANonNumberMakesTheDocumentUnreadable)
{
    const auto days = [](Json list) {
        return readDeadlineReminderSettings(Json{{"deadline_reminder_days_before", std::move(list)}});
    };
    // At most four days remain, the smallest first. After cutting 2.7 to 2 and dropping repeats,
    // -1 and 9, the list is 0, 1, 2, 3, 5 and the 5 falls away, though the shorter list in the
    // previous test kept it.
    EXPECT_EQ(days(Json::array({3, 1, 1, 9, -1, 2.7, 0, 5}))->daysBefore, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(days(Json("2"))->daysBefore, (std::vector<int>{0, 1}));
    // A value that is no list at all counts as the default and is not logged. This must be checked
    // before the next call, whose string inside a list does write that line.
    EXPECT_FALSE(logged(QStringLiteral("[DeadlineReminderSettings] Unreadable preferences: ")));
    EXPECT_EQ(days(Json::array({1, "2"})), std::nullopt);
    EXPECT_TRUE(logged(QStringLiteral("[DeadlineReminderSettings] Unreadable preferences: ")));
    EXPECT_EQ(normalisedDeadlineDays({7, 2, 2, 0, 1, 3}), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AccountValuesTest, AChangeWithItsOwnPatchSavesOnlyThoseKeysAndItsRetrySendsThemAgain)
{
    serverDocument = Json{{"notify_deadline_reminders", true}, {"deadline_reminder_days_before", {1}}};
    signIn(QStringLiteral("U"));
    (void)container->read(deadlineReminderSettingsProvider);
    // Lets the document load, so the provider holds enabled reminders and day 1 before the server
    // copy is altered behind its back.
    settle();
    // Another device turned the reminders off; this one has not heard yet and changes the time.
    serverDocument["notify_deadline_reminders"] = false;
    // This copy still says the reminders are on. Sending the whole object would switch them back
    // on at the server; the explicit patch passed to set() carries the time alone.
    DeadlineReminderSettings changed = container->read(deadlineReminderSettingsProvider);
    changed.time = {7, 5};
    // Forgets the requests made while loading, so that the last request examined below belongs to
    // the change.
    transport->clearRequests();
    runToEnd(container->notifier(deadlineReminderSettingsProvider)
                 .set(changed, Json{{"deadline_reminder_time", formatTimeOfDay(changed.time).toStdString()}}));
    settle();
    ASSERT_FALSE(transport->requests().empty());
    EXPECT_EQ(std::get<JsonBody>(transport->lastRequest().body).value,
              (Json{{"deadline_reminder_time", "07:05:00"}}));
    // The other device's choice survives because the key was not in the patch.
    EXPECT_EQ(serverDocument["notify_deadline_reminders"], false);
    EXPECT_EQ(serverDocument["deadline_reminder_time"], "07:05:00");
}

TEST_F(AccountValuesTest, MirrorsShowFirstAndAnUnreadableOneGivesTheDefaultWithOneLine)
{
    // One unreadable entry discards the whole mirror: the valid "15" is not kept and the provider
    // shows {0}.
    runToEnd(store->setValue(QStringLiteral("notif_default_reminder_offsets"), QStringList{QStringLiteral("15"), QStringLiteral("soon")}));
    runToEnd(store->setValue(QStringLiteral("notif_daily_note_reminder_settings"), QStringLiteral("{not json")));
    runToEnd(store->setValue(QStringLiteral("event_note_destination"), QStringLiteral("area:a1")));
    // Read while signed out, so the mirrors are the only source the providers have.
    EXPECT_EQ(container->read(defaultReminderOffsetsSettingProvider), (std::vector<int>{0}));
    EXPECT_TRUE(logged(QStringLiteral("[DefaultReminderOffsets] Mirror parse failed: ")));
    EXPECT_EQ(container->read(dailyNoteReminderSettingsProvider), DailyNoteReminderSettings{});
    EXPECT_TRUE(logged(QStringLiteral("[DailyNoteReminderSettings] Mirror parse failed: ")));
    EXPECT_EQ(container->read(eventNoteDestinationProvider), QStringLiteral("area:a1"));

    // The document then wins and is mirrored; the offsets mirror holds one decimal string each.
    serverDocument = Json{{"default_reminder_offsets", {30, 120}}, {"deadline_reminder_days_before", {2}}};
    signIn(QStringLiteral("U"));
    (void)container->read(deadlineReminderSettingsProvider);
    settle();
    EXPECT_EQ(container->read(defaultReminderOffsetsSettingProvider), (std::vector<int>{30, 120}));
    EXPECT_EQ(store->getStringList(QStringLiteral("notif_default_reminder_offsets")),
              (QStringList{QStringLiteral("30"), QStringLiteral("120")}));
    // The loaded document has no destination, and that counts as the default: "inbox" replaces the
    // mirrored "area:a1".
    EXPECT_EQ(container->read(eventNoteDestinationProvider), QStringLiteral("inbox"));
    EXPECT_EQ(container->read(deadlineReminderSettingsProvider).daysBefore, std::vector<int>{2});

    // A saved change reaches the document with the time written as text.
    auto change = container->notifier(dailyNoteReminderSettingsProvider).set({true, {6, 30}});
    settle();
    runToEnd(std::move(change));
    EXPECT_EQ(serverDocument["daily_note_reminder_time"], "06:30:00");
    EXPECT_EQ(serverDocument["daily_note_reminder_enabled"], true);
}

} // namespace
} // namespace quellory
