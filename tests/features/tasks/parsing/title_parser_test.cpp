/*
 * Checks how parseTitle turns typed words into dates, times, repeats, priorities and warnings.
 * Titles run through the parse helper, which passes a fixed moment as now, so no result depends on
 * the day the tests run. Where a test turns on daylight-saving changes, SystemZone first sets the
 * process's time zone and the moment is built after that, because a local QDateTime takes its
 * offset from the zone in force. The priority marker is also checked alone through
 * parsePriorityMarker, and the leap-day test hands its results on to cleanTitleKeepingKinds.
 */
#include "features/tasks/parsing/title_cleaning.h"
#include "features/tasks/parsing/title_parser.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quellory {
namespace {

using W = NaturalLanguageWarning;

// 6 March 2024 is a Wednesday and 10 March 2024 a Sunday. The weekdays and weekends expected below
// are counted from these two, so moving either date shifts the expected values in the tables.
const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));
const QDateTime kSunday(QDate(2024, 3, 10), QTime(10, 30));

// Left at its defaults the time is midnight, which is also what a deadline without a said time
// carries.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TitleParseResult parse(const QString &title, const QDateTime &now = kWednesday,
                       const NaturalLanguageOptions &options = {})
{
    return parseTitle(title, options, now);
}

// Having a date and having said one are separate: "Call at 5pm" gets today's date to carry 17:00,
// yet hasDate stays false while hasTime is true. A day and month already past move to the next
// year, so on 6 March "mar 3" and "5.3" give 2025, but a weekday that is today stays today.
TEST(TitleParserTest, DatePhrasesGiveTheDateAndWhetherATimeWasSaid)
{
    struct Case {
        const char *title;
        QDateTime now;
        // Empty means that no phrase was recognised; the loop then checks the two flags and goes
        // on to the next row.
        std::optional<QDate> date;
        std::optional<QTime> time; // set when hasTime
        bool hasDate;
    };
    // The dotted dates read day first: "7.3" is 7 March, still ahead. On Sunday "this weekend" is
    // that same day and "next weekend" the Saturday six days on, 16 March; on Wednesday the two
    // are 9 and 16 March.
    const Case cases[] = {
        {"Dentist tom 9", kWednesday, QDate(2024, 3, 7), QTime(9, 0), true},
        {"Dentist tmrw 12am", kWednesday, QDate(2024, 3, 7), QTime(0, 0), true},
        // "13pm" is no hour, and "tom" alone is a name, not a day.
        {"Dentist tom 13pm", kWednesday, std::nullopt, std::nullopt, false},
        {"Call Tom", kWednesday, std::nullopt, std::nullopt, false},
        {"Rent mar 3", kWednesday, QDate(2025, 3, 3), std::nullopt, true},
        {"Rent mar 3 2025", kWednesday, QDate(2025, 3, 3), std::nullopt, true},
        {"Trip in two weeks", kWednesday, QDate(2024, 3, 20), std::nullopt, true},
        {"Trip in 2 weeks", kWednesday, QDate(2024, 3, 20), std::nullopt, true},
        {"Trip in a week", kWednesday, QDate(2024, 3, 13), std::nullopt, true},
        {"Trip next week", kWednesday, QDate(2024, 3, 13), std::nullopt, true},
        {"Review friday at 5pm", kWednesday, QDate(2024, 3, 8), QTime(17, 0), true},
        {"Review wednesday", kWednesday, QDate(2024, 3, 6), std::nullopt, true},
        {"Call at 5pm", kWednesday, QDate(2024, 3, 6), QTime(17, 0), false},
        {"Plan day after tomorrow", kWednesday, QDate(2024, 3, 8), std::nullopt, true},
        {"Wrap up eod", kWednesday, QDate(2024, 3, 6), QTime(17, 0), true},
        {"Gym tomorrow morning", kWednesday, QDate(2024, 3, 7), QTime(9, 0), true},
        {"Pack 7.3", kWednesday, QDate(2024, 3, 7), std::nullopt, true},
        {"Pack 5.3", kWednesday, QDate(2025, 3, 5), std::nullopt, true},
        {"Party 24.12", kWednesday, QDate(2024, 12, 24), std::nullopt, true},
        {"Hike this weekend", kSunday, QDate(2024, 3, 10), std::nullopt, true},
        {"Hike next weekend", kSunday, QDate(2024, 3, 16), std::nullopt, true},
        {"Hike next weekend", kWednesday, QDate(2024, 3, 16), std::nullopt, true},
        {"Hike this weekend", kWednesday, QDate(2024, 3, 9), std::nullopt, true},
        {"Buy milk", kWednesday, std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parse(QString::fromLatin1(c.title), c.now);
        EXPECT_EQ(result.hasDate, c.hasDate);
        EXPECT_EQ(result.hasTime, c.time.has_value());
        if (!c.date) {
            EXPECT_FALSE(result.hasDate);
            EXPECT_FALSE(result.hasTime);
            continue;
        }
        // ASSERT leaves the test here; EXPECT would go on and dereference an empty optional.
        ASSERT_TRUE(result.date.has_value());
        EXPECT_EQ(result.date->date(), *c.date);
        // The time is compared only when one was said, because a date without one can still hold a
        // time of day, as "in 1 week" does in the daylight-saving test.
        if (c.time) {
            EXPECT_EQ(result.date->time(), *c.time);
        }
    }
}

// Without a year, 29 February moves to the next leap year that still has it ahead: from 16 March
// 2026 that is 2028, from 1 March 2028 it is 2032. Adding one year, as other past dates get, would
// name a day that does not exist.
TEST(TitleParserTest, OpenLeapDayIsTheNextOneThatExists)
{
    struct Case {
        const char *title;
        QDateTime now;
        QDate date;
        bool yearly;
    };
    const QDateTime commonYear(QDate(2026, 3, 16), QTime(10, 0));
    const QDateTime dayAfterCommonFeb(QDate(2027, 3, 1), QTime(10, 0));
    const QDateTime dayAfterLeapDay(QDate(2028, 3, 1), QTime(10, 0));
    // The afternoon of the leap day itself: the day is not over, so it must give 2028 and not
    // 2032.
    const QDateTime leapDay(QDate(2028, 2, 29), QTime(14, 0));
    const Case cases[] = {
        {"Birthday feb 29", commonYear, QDate(2028, 2, 29), false},
        {"Birthday feb 29", dayAfterCommonFeb, QDate(2028, 2, 29), false},
        {"Birthday feb 29", leapDay, QDate(2028, 2, 29), false},
        {"Birthday feb 29", dayAfterLeapDay, QDate(2032, 2, 29), false},
        {"Birthday 2/29", commonYear, QDate(2028, 2, 29), false},
        {"Birthday every year on feb 29", commonYear, QDate(2028, 2, 29), true},
        {"Birthday every year on feb 29", dayAfterCommonFeb, QDate(2028, 2, 29), true},
        {"Birthday every year on feb 29", dayAfterLeapDay, QDate(2032, 2, 29), true},
    };
    for (const Case &c : cases) {
        // The same titles come back in several rows, so the trace needs the moment to tell them
        // apart.
        SCOPED_TRACE(std::string(c.title) + " at " + c.now.toString(Qt::ISODate).toStdString());
        const TitleParseResult result = parse(QString::fromLatin1(c.title), c.now);
        EXPECT_TRUE(result.hasDate);
        ASSERT_TRUE(result.date.has_value());
        EXPECT_EQ(result.date->date(), c.date);
        // The spans have to cover "every year" and "on" as well as the date, otherwise some of
        // those words would be left beside "Birthday".
        EXPECT_EQ(cleanTitleKeepingKinds(result).text, QStringLiteral("Birthday"));
        ASSERT_EQ(result.recurrence.has_value(), c.yearly);
        if (c.yearly) {
            EXPECT_EQ(result.recurrence->frequency, RecurrenceFrequencyHint::yearly);
            // The repeat starts from the same leap day as the date, at midnight since no time was
            // said.
            EXPECT_EQ(result.recurrence->anchor, QDateTime(c.date, QTime(0, 0)));
        }
    }
}

// The first date goes to date and the others to dates, so a list of three fills dates with two. A
// time said once at the end applies to each: 11, 13 and 15 March at 7:00.
TEST(TitleParserTest, DateListsGiveFurtherDatesUpToEight)
{
    const TitleParseResult list = parse(QStringLiteral("Gym mon, wed and fri at 7am"), kSunday);
    ASSERT_TRUE(list.date.has_value());
    EXPECT_EQ(*list.date, at(2024, 3, 11, 7));
    EXPECT_EQ(list.dates, (std::vector<QDateTime>{at(2024, 3, 13, 7), at(2024, 3, 15, 7)}));
    EXPECT_TRUE(list.hasTime);

    // The joining word in capitals makes no list here: the first date stands and dates stays
    // empty, although the three phrases still have their spans.
    const TitleParseResult shouted = parse(QStringLiteral("Gym mon, wed AND fri"), kSunday);
    EXPECT_EQ(shouted.date->date(), QDate(2024, 3, 11));
    EXPECT_TRUE(shouted.dates.empty());
    EXPECT_EQ(shouted.spans.size(), 3u);

    // Eight is the limit counting the first date, so dates holds seven.
    const QString eight =
        QStringLiteral("Shifts mar 11, mar 12, mar 13, mar 14, mar 15, mar 16, mar 17, mar 18");
    const TitleParseResult eightDates = parse(eight);
    EXPECT_EQ(eightDates.dates.size(), 7u);
    EXPECT_TRUE(eightDates.warnings.empty());
    EXPECT_EQ(eightDates.dates.back().date(), QDate(2024, 3, 18));

    // One date too many drops the further dates altogether instead of cutting the list to eight.
    // The first date stays, a warning tells why, and the nine phrases keep their spans.
    const TitleParseResult nineDates = parse(eight + QStringLiteral(", mar 19"));
    EXPECT_TRUE(nineDates.dates.empty());
    EXPECT_EQ(nineDates.warnings, std::vector<W>{W::tooManyDates});
    EXPECT_EQ(nineDates.date->date(), QDate(2024, 3, 11));
    EXPECT_EQ(nineDates.spans.size(), 9u);
}

// Counted from Wednesday 6 March, Monday is the 11th and Friday the 15th. The deadline lies at
// midnight because no time was said, and a single day sets none.
TEST(TitleParserTest, RangeEndBecomesTheDeadline)
{
    const TitleParseResult result = parse(QStringLiteral("Trip mon to fri"));
    EXPECT_EQ(result.date->date(), QDate(2024, 3, 11));
    EXPECT_EQ(result.deadline, at(2024, 3, 15));
    EXPECT_FALSE(parse(QStringLiteral("Trip monday")).deadline.has_value());
}

// Spans are offsets into the title as passed, with the end exclusive: "tomorrow at 3pm" starts at
// 8 and ends at 23, a length of 15.
TEST(TitleParserTest, SpansCoverThePhrasesAsTyped)
{
    const QString title = QStringLiteral("Dentist tomorrow at 3pm p2");
    const TitleParseResult result = parse(title);
    ASSERT_EQ(result.spans.size(), 2u);
    EXPECT_EQ(title.mid(result.spans[0].start, result.spans[0].end - result.spans[0].start),
              QStringLiteral("tomorrow at 3pm"));
    EXPECT_EQ(result.spans[0].kind, NaturalLanguageTokenType::date);
    EXPECT_EQ(result.spans[0].value, at(2024, 3, 7, 15));
    EXPECT_TRUE(result.spans[0].hasTime);
    EXPECT_EQ(result.spans[1].kind, NaturalLanguageTokenType::priority);
    EXPECT_EQ(result.priority, PriorityHint::medium);

    // A starting word joins the date phrase when there is no repeat.
    const QString starting = QStringLiteral("Course starting on friday");
    const TitleParseResult joined = parse(starting);
    ASSERT_EQ(joined.spans.size(), 1u);
    EXPECT_EQ(joined.spans[0].start, starting.indexOf(QStringLiteral("starting")));
}

// The marker is a separate word of two characters, p or ! and a digit from 1 to 3, and P counts as
// p. Blanks after a marker at the end are skipped and stay outside its span. With a marker at each
// end the one at the start wins, so "!3 Call mom p1" gives low.
TEST(TitleParserTest, PriorityMarkerOnlyAtTheStartOrTheEnd)
{
    struct Case {
        const char *title;
        std::optional<PriorityHint> priority;
        // Rows without a priority leave this at 0, where it is not compared.
        qsizetype spanStart;
    };
    const Case cases[] = {
        {"p1 Call mom", PriorityHint::high, 0},   {"Call mom P1   ", PriorityHint::high, 9},
        {"Call p1 mom", std::nullopt, 0},         {"Call mom !4", std::nullopt, 0},
        {"Call mom !2", PriorityHint::medium, 9}, {"!3 Call mom p1", PriorityHint::low, 0},
        {"Call mom p3x", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const auto marker = parsePriorityMarker(QString::fromLatin1(c.title));
        ASSERT_EQ(marker.has_value(), c.priority.has_value());
        if (marker) {
            EXPECT_EQ(marker->priority, *c.priority);
            EXPECT_EQ(marker->span.start, c.spanStart);
            EXPECT_EQ(marker->span.end, c.spanStart + 2);
        }
    }
}

// Dates after the offset phrase are not read: taking "friday" would set the very day the title
// asks to be ahead of. The priority at the end is still found.
TEST(TitleParserTest, RelativeOffsetStopsDatesAfterIt)
{
    const TitleParseResult result = parse(QStringLiteral("Send the report 2 days before friday p1"));
    EXPECT_FALSE(result.date.has_value());
    EXPECT_FALSE(result.hasDate);
    EXPECT_EQ(result.warnings, std::vector<W>{W::relativeOffsetUnsupported});
    EXPECT_EQ(result.priority, PriorityHint::high);

    // A date before the offset phrase still counts.
    const TitleParseResult before = parse(QStringLiteral("tomorrow remind me 2 days before"));
    EXPECT_TRUE(before.hasDate);
    EXPECT_EQ(before.date->date(), QDate(2024, 3, 7));
}

// Compares whole results, so a field that gains a value for a blank title fails here. The title
// itself is kept as typed, blanks included, which is why expected needs it set.
TEST(TitleParserTest, BlankTitleGivesAnEmptyResult)
{
    for (const QString &title : {QString(), QStringLiteral("   \t")}) {
        TitleParseResult expected;
        expected.title = title;
        EXPECT_EQ(parse(title), expected);
    }
}

// The system's zone set for a scope; the one before comes back at its end.
class SystemZone {
public:
    // Both members are read before the body changes TZ. qgetenv gives empty bytes for an unset
    // variable as well as for an empty one, so m_had is needed to tell the two apart.
    explicit SystemZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, and tzset makes it take up the new TZ.
        tzset();
    }
    ~SystemZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly in the middle of another scope.
    SystemZone(const SystemZone &) = delete;
    SystemZone &operator=(const SystemZone &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

// Days and weeks ahead are counted on the calendar and keep the wall time; hours ahead are elapsed time.
// Across a daylight-saving change the two differ by the hour the clocks moved: 24 hours a day would put
// "in 1 week" typed at 23:30 before the clocks go forward on the day after, an hour counted on the wall
// clock would put "in 3 hours" an hour early.
TEST(TitleParserTest, DaysAheadKeepTheWallTimeAcrossDaylightSavingChanges)
{
    constexpr int kHour = 3600;
    // A date and a time without a zone. A QDateTime made here would belong to the zone in force
    // while the table is built, before the row's own zone is set.
    const auto wall = [](int year, int month, int day, int hour, int minute) {
        return std::pair(QDate(year, month, day), QTime(hour, minute));
    };
    struct Row {
        const char *zone;
        std::pair<QDate, QTime> now;
        const char *title;
        std::pair<QDate, QTime> expected;
        int offsetHours; // of the answer, east of UTC
        bool hasTime;
    };
    // Counted as 168 hours, "in 1 week" from 7 March 23:30 would land on 15 March at 0:30. Hours
    // do run on: 0:30 plus three hours is 3:30 at the old offset, which reads 4:30 once the clocks
    // have moved.
    const Row rows[] = {
        // New York: clocks go forward on 8 March 2026 at 2:00, back on 1 November at 2:00.
        {"America/New_York", wall(2026, 3, 7, 10, 0), "Dentist tomorrow at 9am", wall(2026, 3, 8, 9, 0), -4,
         true},
        {"America/New_York", wall(2026, 3, 7, 23, 30), "Review in 1 week", wall(2026, 3, 14, 23, 30), -4,
         false},
        {"America/New_York", wall(2026, 3, 7, 23, 30), "Review in 2 days", wall(2026, 3, 9, 23, 30), -4,
         false},
        {"America/New_York", wall(2026, 3, 8, 0, 30), "Call in 3 hours", wall(2026, 3, 8, 4, 30), -4, true},
        // A time the clocks skip is the same time on the clock before they moved.
        {"America/New_York", wall(2026, 3, 7, 10, 0), "Call tomorrow at 2:30am", wall(2026, 3, 8, 3, 30), -4,
         true},
        {"America/New_York", wall(2026, 10, 31, 23, 30), "Review in 1 week", wall(2026, 11, 7, 23, 30), -5,
         false},
        {"America/New_York", wall(2026, 10, 30, 10, 0), "Brunch sun 11am", wall(2026, 11, 1, 11, 0), -5,
         true},
        {"America/New_York", wall(2026, 3, 6, 10, 0), "Standup every monday at 9am", wall(2026, 3, 9, 9, 0),
         -4, true},
        // Auckland: clocks go back on 5 April 2026 at 3:00, forward on 27 September at 2:00.
        {"Pacific/Auckland", wall(2026, 4, 4, 23, 30), "Review in 2 days", wall(2026, 4, 6, 23, 30), 12,
         false},
        {"Pacific/Auckland", wall(2026, 4, 4, 10, 0), "Ring mum tomorrow at 8pm", wall(2026, 4, 5, 20, 0), 12,
         true},
        {"Pacific/Auckland", wall(2026, 9, 26, 23, 30), "Review in a week", wall(2026, 10, 3, 23, 30), 13,
         false},
        {"Pacific/Auckland", wall(2026, 9, 27, 1, 30), "Call in 2 hours", wall(2026, 9, 27, 4, 30), 13, true},
        {"Pacific/Auckland", wall(2026, 9, 26, 10, 0), "Call tomorrow at 2:15am", wall(2026, 9, 27, 3, 15),
         13, true},
        {"Pacific/Auckland", wall(2026, 9, 25, 10, 0), "Pay rent next week", wall(2026, 10, 2, 10, 0), 13,
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.title);
        // Lives for one row and has to come before now, whose offset is worked out in this zone.
        const SystemZone zone(row.zone);
        const QDateTime now(row.now.first, row.now.second);
        const TitleParseResult result = parse(QString::fromLatin1(row.title), now);
        ASSERT_TRUE(result.hasDate);
        ASSERT_TRUE(result.date.has_value());
        EXPECT_EQ(result.date->date(), row.expected.first);
        EXPECT_EQ(result.date->time(), row.expected.second);
        // The offset shows on which side of the change the answer lies: in New York -4 is summer
        // time and -5 winter time.
        EXPECT_EQ(result.date->offsetFromUtc(), row.offsetHours * kHour);
        EXPECT_EQ(result.hasTime, row.hasTime);
    }
}

// A wall time the clocks skip in one zone names no time there; read again after the system's zone changed
// to one where it exists, it is that zone's time.
TEST(TitleParserTest, AWallTimeSkippedInOneZoneIsReadAfterAChangeToAZoneThatHasIt)
{
    const QString title = QStringLiteral("Call tomorrow at 2:30am");
    const QDate day(2026, 3, 8);
    // The second round goes from Tokyo back to New York and on again, so a reading kept from the
    // zone before would show in either direction.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            // The inner block ends this zone before Tokyo is set, so each SystemZone puts back the
            // setting from before the test.
            const SystemZone zone("America/New_York");
            const TitleParseResult skipped = parse(title, QDateTime(day.addDays(-1), QTime(10, 0)));
            // Accepts no date as well as a shifted time. The message is built only when the check
            // fails, and then the date is known to be set.
            EXPECT_FALSE(skipped.date && skipped.date->date() == day && skipped.date->time() == QTime(2, 30))
                << skipped.date->toString(Qt::ISODate).toStdString();
        }
        const SystemZone zone("Asia/Tokyo");
        const TitleParseResult read = parse(title, QDateTime(day.addDays(-1), QTime(10, 0)));
        ASSERT_TRUE(read.date.has_value());
        EXPECT_TRUE(read.date->isValid());
        EXPECT_EQ(read.date->date(), day);
        EXPECT_EQ(read.date->time(), QTime(2, 30));
        // Tokyo keeps one offset all year, nine hours east of UTC, so 2:30 exists there on 8
        // March.
        EXPECT_EQ(read.date->offsetFromUtc(), 9 * 3600);
    }
}

} // namespace
} // namespace quellory
