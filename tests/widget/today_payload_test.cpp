/*
 * Checks how a task's due time is shown and how the payload is read from and written to JSON.
 * Locale, time zone and moment of reading are passed in explicitly, so the expected texts do not
 * depend on the machine running the tests.
 */
#include "widget/today_payload.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quellory {

namespace {

// German writes short times with 24 hours and two-digit hours, which makes the padding of "9:5" to
// "09:05" visible.
const QLocale german(QLocale::German, QLocale::Germany);

// Noon by default, well away from the early-morning hours in which Berlin changes its clocks.
QDateTime berlin(QDate day, QTime time = QTime(12, 0))
{
    return QDateTime(day, time, QTimeZone("Europe/Berlin"));
}

// The default day has no clock change, so a test that passes no date sees plain formatting.
std::optional<QString> shown(std::optional<QString> dueTime, const QDateTime &now = berlin(QDate(2026, 6, 1)))
{
    return displayDueTime(TodayTask{QStringLiteral("t"), QStringLiteral("Task"), std::move(dueTime), false},
                          now, german);
}

} // namespace

// Two numbers in range are formatted; the rest comes back unchanged. Surplus colons do not matter
// ("9::30" becomes 09:30) and a plus sign is accepted, but a third number, a leading space, a
// minus sign, a letter, hour 24 or minute 60 leaves the text as it was sent.
TEST(TodayDueTimeTest, HoursAndMinutesShowAsTheShortLocalTimeAndAnythingElseAsSent)
{
    struct Case {
        const char *dueTime;
        const char *expected;
    };
    const Case cases[] = {
        {"10:00", "10:00"}, {"16:30", "16:30"}, {"9:5", "09:05"},         {"+9:30", "09:30"},
        {":9:30", "09:30"}, {"9::30", "09:30"}, {"09:30:00", "09:30:00"}, {"24:00", "24:00"},
        {"12:60", "12:60"}, {"-1:30", "-1:30"}, {" 9:30", " 9:30"},       {"9:3O", "9:3O"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(QString::fromLatin1(c.dueTime)), QString::fromLatin1(c.expected)) << c.dueTime;
    // A missing due time stays missing, unlike the empty string above, which stays an empty
    // string.
    EXPECT_EQ(shown(std::nullopt), std::nullopt);
}

// The skipped 2:30 becomes 03:00, the first minute after the gap, and not 03:30 as adding the lost
// hour would give. In October 2:30 occurs twice and is still shown as a single 02:30.
TEST(TodayDueTimeTest, ATimeTheClockSkipsIsTheFirstThatExistsAndARepeatedOneShowsOnce)
{
    // Berlin moves from 02:00 to 03:00 on 29 March 2026 and from 03:00 back to 02:00 on 25 October.
    EXPECT_EQ(shown(QStringLiteral("2:30"), berlin(QDate(2026, 3, 29))), QStringLiteral("03:00"));
    EXPECT_EQ(shown(QStringLiteral("3:00"), berlin(QDate(2026, 3, 29))), QStringLiteral("03:00"));
    // The last minute before the gap is left alone.
    EXPECT_EQ(shown(QStringLiteral("1:59"), berlin(QDate(2026, 3, 29))), QStringLiteral("01:59"));
    EXPECT_EQ(shown(QStringLiteral("2:30"), berlin(QDate(2026, 10, 25))), QStringLiteral("02:30"));
    // Today is the day of the reading, not the payload's: the day before the change shows 02:30.
    EXPECT_EQ(shown(QStringLiteral("2:30"), berlin(QDate(2026, 3, 28))), QStringLiteral("02:30"));
}

TEST(TodayDueTimeTest, UnitedStatesEnglishUsesTwelveHoursAndNoLocaleShowsSeconds)
{
    const TodayTask nine{QStringLiteral("t"), QStringLiteral("Task"), QStringLiteral("9:05"), false};
    EXPECT_EQ(displayDueTime(nine, QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC), QLocale::c()),
              QStringLiteral("09:05"));

    const TodayTask task{QStringLiteral("t"), QStringLiteral("Task"), QStringLiteral("16:30"), false};
    const auto text = displayDueTime(task, QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC),
                                     QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(text);
    // The character between the time and PM depends on the locale data in use and may be a narrow
    // no-break space, so just the two ends are compared.
    EXPECT_TRUE(text->startsWith(QStringLiteral("4:30"))) << text->toStdString();
    EXPECT_TRUE(text->endsWith(QStringLiteral("PM"))) << text->toStdString();
}

// The date, an integral total and the task array are required, as are id, title and overdue in a
// task. A due time may be absent or null but not a number, and unknown keys are ignored at both
// levels. One bad task rejects the whole answer. The date's content is not examined ("d" reads),
// nor must the total match the number of tasks.
TEST(TodayPayloadTest, ReadsOnlyAnswersWithEveryRequiredKeyOfItsType)
{
    struct Case {
        const char *json;
        bool reads;
    };
    const Case cases[] = {
        {R"({"date":"d","total":2,"tasks":[{"id":"a","title":"A","overdue":false}]})", true},
        {R"({"date":"d","total":2,"tasks":[{"id":"a","title":"A","overdue":false,"due_time":null}]})", true},
        {R"({"date":"d","total":2,"extra":1,"tasks":[{"id":"a","title":"A","overdue":true,"x":[]}]})", true},
        {R"({"date":"d","total":0,"tasks":[]})", true},
        {R"({"date":"d","total":"2","tasks":[]})", false},
        {R"({"date":"d","total":2.5,"tasks":[]})", false},
        {R"({"date":"d","tasks":[]})", false},
        {R"({"total":1,"tasks":[]})", false},
        {R"({"date":"d","total":1,"tasks":{}})", false},
        {R"({"date":"d","total":1,"tasks":[{"id":"a","title":"A"}]})", false},
        {R"({"date":"d","total":1,"tasks":[{"id":1,"title":"A","overdue":false}]})", false},
        {R"({"date":"d","total":1,"tasks":[{"id":"a","overdue":false}]})", false},
        {R"({"date":"d","total":1,"tasks":[{"id":"a","title":"A","overdue":false,"due_time":930}]})", false},
        {R"([1,2])", false},
        {"not json", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TodayPayload::read(c.json).has_value(), c.reads) << c.json;
}

TEST(TodayPayloadTest, WritesTheSameKeysBackAndLeavesOutAMissingDueTime)
{
    const TodayPayload payload{QStringLiteral("2026-03-02"),
                               7,
                               {{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("9:30"), false},
                                {QStringLiteral("b"), QStringLiteral("B"), std::nullopt, true}}};
    const auto json = payload.toJson();
    // One task has a due time and one has none, so a single occurrence means the key was left out
    // and not written as null. Reading back then restores the absent value.
    EXPECT_EQ(json.count("due_time"), 1) << json.toStdString();
    EXPECT_EQ(TodayPayload::read(json), payload);
}

} // namespace quellory
