/*
 * Checks that DateTime, a value that behaves as an instant in microseconds plus a UTC flag, agrees
 * with known fields, texts and instants. The fixture forces the device zone to Los Angeles,
 * because a value without the flag takes its fields from that zone and would otherwise change with
 * the machine. Many tests walk a table of cases in a loop, so a new case is often just one more
 * row. The last two tests set their own zones: one converts wall-clock fields in named zones, the
 * other compares offsets around zone transitions with those Qt reports.
 */
#include "core/time/date_time.h"

#include "tests/core/time/time_test_support.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <unordered_set>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Local values below are read in Los Angeles: DST starts 2024-03-10 02:00 and ends 2024-11-03 02:00.
class DateTimeTest : public ::testing::Test {
protected:
    // GoogleTest builds a fresh fixture for each test, so the override is in place before the body
    // runs and ends with it. Expected values below rely on -08:00 in winter and -07:00 in summer.
    DeviceTimeZoneOverride m_zone{"America/Los_Angeles"};
};

// Goes through UTC so that the expected strings can be written with a Z, whichever flag the value
// under test carries.
QString utcIso(const DateTime &value)
{
    return value.toUtc().toIso8601String();
}

} // namespace

TEST_F(DateTimeTest, UtcFieldsAndEpochMicrosecondsAgree)
{
    struct Case {
        DateFields fields;
        std::int64_t micros;
    };
    // The second row can be checked by hand: 19791 days of 86400 s plus 25500 s for 07:05 make
    // 1709967900 s. The -1 row pins the direction of rounding before 1970: one microsecond before
    // the epoch must read as 23:59:59.999999 on the previous day, which division truncating toward
    // zero would get wrong.
    const Case cases[] = {
        {{1970, 1, 1}, 0},
        {{2024, 3, 9, 7, 5}, 1709967900000000},
        {{2024, 2, 29, 23, 59, 59, 999, 999}, 1709251199999999},
        {{1969, 12, 31, 23, 59, 59, 999, 999}, -1},
        {{987, 1, 5}, -31020105600000000},
        {{1, 1, 1}, -62135596800000000},
        {{2000, 2, 29, 12, 0, 0, 0, 1}, 951825600000001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.micros);
        // Both directions are compared with the table rather than with each other, so two errors
        // that cancel out in a round trip still show up. The true argument marks the fields as
        // UTC.
        const DateTime fromFields = DateTime::fromFields(c.fields, true);
        EXPECT_EQ(fromFields.microsecondsSinceEpoch(), c.micros);
        EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(c.micros, true).fields(), c.fields);
    }
}

TEST_F(DateTimeTest, LocalFieldsFollowTheDeviceZoneIncludingDaylightSavingEdges)
{
    struct Case {
        DateFields local;
        const char *instant; // UTC
        // Differs from the local fields only in the gap row. There 02:30 is read with the offset
        // before the change, -08:00, giving 10:30Z, and that instant shows as 03:30 at -07:00.
        DateFields readBack; // the fields the value shows
    };
    const Case cases[] = {
        {{2024, 3, 9, 12}, "2024-03-09T20:00:00.000Z", {2024, 3, 9, 12}},
        {{2024, 3, 10, 12}, "2024-03-10T19:00:00.000Z", {2024, 3, 10, 12}},
        // 02:30 does not exist on the day DST starts: it moves forward by the gap.
        {{2024, 3, 10, 2, 30}, "2024-03-10T10:30:00.000Z", {2024, 3, 10, 3, 30}},
        {{2024, 3, 10, 3}, "2024-03-10T10:00:00.000Z", {2024, 3, 10, 3}},
        // 01:30 happens twice on the day DST ends: the earlier (daylight) one.
        {{2024, 11, 3, 1, 30}, "2024-11-03T08:30:00.000Z", {2024, 11, 3, 1, 30}},
        {{2024, 11, 3, 2, 30}, "2024-11-03T10:30:00.000Z", {2024, 11, 3, 2, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instant);
        const DateTime value = DateTime::fromFields(c.local, false);
        EXPECT_FALSE(value.isUtc());
        EXPECT_EQ(utcIso(value), c.instant);
        EXPECT_EQ(value.fields(), c.readBack);
        // The parsed instant is a UTC value, and equality includes the flag, so it has to be made
        // local before it can equal the value built from local fields.
        EXPECT_EQ(DateTime::parse(QString::fromLatin1(c.instant)).toLocal(), value);
    }

    // The second 01:30 is reachable from its instant and stays distinct from the first.
    const DateTime first = DateTime::parse("2024-11-03T08:30:00Z").toLocal();
    // 09:30Z is one hour after the first instant, but the offset has dropped from -07:00 to -08:00
    // in between, so both show 01:30. Fields alone therefore can't identify a local instant in the
    // repeated hour.
    const DateTime second = DateTime::parse("2024-11-03T09:30:00Z").toLocal();
    EXPECT_EQ(first.fields(), second.fields());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.offsetFromUtcSeconds(), -7 * 3600);
    EXPECT_EQ(second.offsetFromUtcSeconds(), -8 * 3600);
}

TEST_F(DateTimeTest, OutOfRangeFieldsRollOverLikeDart)
{
    struct Case {
        DateTime built;
        DateTime expected;
    };
    // Overflow carries into the next larger unit, and zero or negative fields borrow from it.
    // Month 0 is December of the year before, day 0 of March 2024 is 29 February, and 30 February
    // 2023 lies two days past the 28th, hence 2 March. Minute -1 borrows through hour, day, month
    // and year, and 1000 microseconds become one millisecond.
    const Case cases[] = {
        {DateTime::utc(2024, 13, 1), DateTime::utc(2025, 1, 1)},
        {DateTime::utc(2024, 0, 15), DateTime::utc(2023, 12, 15)},
        {DateTime::utc(2024, 3, 0), DateTime::utc(2024, 2, 29)},
        {DateTime::utc(2023, 2, 30), DateTime::utc(2023, 3, 2)},
        {DateTime::utc(2024, 12, 32), DateTime::utc(2025, 1, 1)},
        {DateTime::utc(2024, 1, 1, 24), DateTime::utc(2024, 1, 2)},
        {DateTime::utc(2024, 1, 1, 0, -1), DateTime::utc(2023, 12, 31, 23, 59)},
        {DateTime::utc(2024, 1, 1, 0, 0, 0, 0, 1000), DateTime::utc(2024, 1, 1, 0, 0, 0, 1)},
        {DateTime::local(2024, 3, 9 + 2, 12), DateTime::local(2024, 3, 11, 12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.built, c.expected) << c.built.toString().toStdString();
}

TEST_F(DateTimeTest, DayArithmeticKeepsTheClockTimeWhileDurationsKeepElapsedTime)
{
    // Noon on the day before DST starts, so that one calendar day ahead and 24 hours ahead land on
    // different instants.
    const DateTime saturdayNoon = DateTime::local(2024, 3, 9, 12);
    EXPECT_EQ(saturdayNoon.addDays(1), DateTime::local(2024, 3, 10, 12));
    // Noon on the 9th is 20:00Z at -08:00 and noon on the 10th is 19:00Z at -07:00, so the
    // calendar day between them lasts 23 hours. Adding 24 hours instead reaches 20:00Z, which the
    // clock shows as 13:00.
    EXPECT_EQ(saturdayNoon.addDays(1) - saturdayNoon, Duration(23h));
    EXPECT_EQ(saturdayNoon.add(24h), DateTime::local(2024, 3, 10, 13));
    // Ten days back crosses the leap day: nine days reach 29 February and the tenth reaches the
    // 28th.
    EXPECT_EQ(saturdayNoon.addDays(-10), DateTime::local(2024, 2, 28, 12));
    EXPECT_EQ(saturdayNoon.subtract(30min) + 30min, saturdayNoon);
    EXPECT_EQ(DateTime::utc(2024, 3, 9, 12).addDays(1) - DateTime::utc(2024, 3, 9, 12), Duration(24h));
    // DST has already begun at 18:45 on this day, so midnight has a different offset from the
    // input. Subtracting the elapsed clock time from the instant would land an hour off.
    EXPECT_EQ(DateTime::local(2024, 3, 10, 18, 45, 10, 5, 6).startOfDay(), DateTime::local(2024, 3, 10));

    struct MonthCase {
        DateTime from;
        int months;
        DateTime expected;
    };
    // A day missing from the target month is cut back to that month's last day, so 31 January plus
    // one month is 29 February in 2024 and the 28th in 2023. The constructor's rollover would give
    // a date in March instead. Counts beyond twelve or below zero cross years: January 2024 minus
    // 13 months is December 2022. The local row keeps 09:00 across the DST change.
    const MonthCase monthCases[] = {
        {DateTime::utc(2024, 1, 31), 1, DateTime::utc(2024, 2, 29)},
        {DateTime::utc(2023, 1, 31), 1, DateTime::utc(2023, 2, 28)},
        {DateTime::utc(2024, 3, 31, 8), -1, DateTime::utc(2024, 2, 29, 8)},
        {DateTime::utc(2024, 11, 15), 3, DateTime::utc(2025, 2, 15)},
        {DateTime::utc(2024, 1, 15), -13, DateTime::utc(2022, 12, 15)},
        {DateTime::local(2024, 2, 10, 9), 1, DateTime::local(2024, 3, 10, 9)},
    };
    for (const auto &c : monthCases)
        EXPECT_EQ(c.from.addMonths(c.months), c.expected)
            << c.from.toString().toStdString() << " + " << c.months;
}

TEST_F(DateTimeTest, WeekdayRunsFromMondayToSunday)
{
    // The numbering is 1 for Monday to 7 for Sunday. 28 December 1969 is four days before the
    // epoch, a Thursday, and must give 7, not the zero or negative number that a plain C++
    // remainder can yield for negative days. In the last two rows the same instant has two
    // weekdays, as the day is taken from the fields the value shows: 17:00 at -08:00 is 01:00Z on
    // Saturday.
    const std::pair<DateTime, int> cases[] = {
        {DateTime::utc(2024, 1, 1), 1},
        {DateTime::utc(2024, 1, 7), 7},
        {DateTime::utc(1970, 1, 1), 4},
        {DateTime::utc(1969, 12, 28), 7},
        {DateTime::utc(2025, 3, 7), 5},
        {DateTime::utc(1, 1, 1), 1},
        // Friday 17:00 in Los Angeles is already Saturday in UTC.
        {DateTime::local(2024, 3, 8, 17), 5},
        {DateTime::local(2024, 3, 8, 17).toUtc(), 6},
    };
    for (const auto &[value, weekday] : cases)
        EXPECT_EQ(value.weekday(), weekday) << value.toString().toStdString();
}

TEST_F(DateTimeTest, TextFormsPrintAsTheServiceAndRecordsExpect)
{
    struct Case {
        DateTime value;
        const char *text;
        const char *iso;
    };
    // The fraction has three digits when the microsecond field is zero and six otherwise, and the
    // Z appears on UTC values alone. The two forms part ways on years of five digits: toString
    // prints 12024 as it is, while the ISO form writes a sign and six digits, +012024. Shorter
    // years are padded to four digits in both.
    const Case cases[] = {
        {DateTime::utc(2024, 3, 9, 7, 5), "2024-03-09 07:05:00.000Z", "2024-03-09T07:05:00.000Z"},
        {DateTime::local(2024, 3, 9, 7, 5), "2024-03-09 07:05:00.000", "2024-03-09T07:05:00.000"},
        {DateTime::utc(2024, 3, 9, 7, 5, 0, 0, 123), "2024-03-09 07:05:00.000123Z",
         "2024-03-09T07:05:00.000123Z"},
        {DateTime::local(2024, 12, 31, 23, 59, 59, 999, 1), "2024-12-31 23:59:59.999001",
         "2024-12-31T23:59:59.999001"},
        {DateTime::utc(987, 1, 5), "0987-01-05 00:00:00.000Z", "0987-01-05T00:00:00.000Z"},
        {DateTime::utc(0, 1, 1), "0000-01-01 00:00:00.000Z", "0000-01-01T00:00:00.000Z"},
        {DateTime::utc(-1, 1, 1), "-0001-01-01 00:00:00.000Z", "-0001-01-01T00:00:00.000Z"},
        {DateTime::utc(12024, 3, 9), "12024-03-09 00:00:00.000Z", "+012024-03-09T00:00:00.000Z"},
        {DateTime::utc(-12024, 3, 9), "-12024-03-09 00:00:00.000Z", "-012024-03-09T00:00:00.000Z"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.value.toString(), QString::fromLatin1(c.text));
        EXPECT_EQ(c.value.toIso8601String(), QString::fromLatin1(c.iso));
        // The round trip restores the flag as well as the instant: text without a Z comes back
        // local, and the comparison would fail if the flag were lost.
        EXPECT_EQ(DateTime::parse(c.value.toIso8601String()), c.value) << c.iso;
    }
}

TEST_F(DateTimeTest, EqualityIncludesTheUtcFlagAndHashFollowsTheInstant)
{
    const DateTime utc = DateTime::utc(2024, 3, 9, 20);
    // Noon at -08:00 is 20:00Z, so this is the same instant as the value above with the other
    // flag.
    const DateTime local = DateTime::local(2024, 3, 9, 12);
    EXPECT_TRUE(utc.isAtSameMomentAs(local));
    EXPECT_NE(utc, local);
    EXPECT_EQ(local.toUtc(), utc);
    EXPECT_EQ(utc.toLocal(), local);
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(utc.microsecondsSinceEpoch(), true), utc);
    EXPECT_EQ(qHash(local.toUtc()), qHash(utc));
    // 21:00 at +01:00 is 20:00Z, so text with an offset must hash like the equal value built from
    // UTC fields.
    EXPECT_EQ(std::hash<DateTime>{}(DateTime::parse("2024-03-09T21:00:00+01:00")),
              std::hash<DateTime>{}(utc));

    const DateTime later = utc.add(1us);
    EXPECT_TRUE(utc.isBefore(later));
    EXPECT_TRUE(later.isAfter(local));
    // Ordering looks at the instant and ignores the flag: equal moments are neither before nor
    // after one another.
    EXPECT_FALSE(utc.isBefore(local));
    EXPECT_EQ(utc.compareTo(later), -1);
    EXPECT_EQ(later.compareTo(utc), 1);
    // A result of 0 means the same instant, not equality: these two values are unequal under ==.
    // Code that sorts or removes duplicates with compareTo would treat them as one.
    EXPECT_EQ(local.compareTo(utc), 0);

    // Four entries leave three members. The value utc.toLocal() equals local and is dropped, while
    // utc and local stay apart because their flags differ.
    const QSet<DateTime> set{utc, local, utc.toLocal(), later};
    EXPECT_EQ(set.size(), 3);
    const std::unordered_set<DateTime> stdSet{utc, DateTime::utc(2024, 3, 9, 20)};
    EXPECT_EQ(stdSet.size(), 1u);
}

TEST_F(DateTimeTest, ParseReadsServiceTextAsDartDoes)
{
    struct Case {
        const char *text;
        bool isUtc;
        const char *instant;
    };
    // Text without a zone is device-local, so a bare date is midnight in Los Angeles, 08:00Z. A Z
    // or an offset makes the value UTC, and the offset is subtracted: 07:05 at -05:30 is 12:35Z,
    // and 00:30 at +01:00 falls on the day before. Fraction digits past the sixth are cut, not
    // rounded; rounding .9999999 would spill into the next second. A local time inside the DST gap
    // moves forward here as it does when built from fields.
    const Case cases[] = {
        {"2024-03-09", false, "2024-03-09T08:00:00.000Z"},
        {"+2024-03-09", false, "2024-03-09T08:00:00.000Z"},
        {"20240309", false, "2024-03-09T08:00:00.000Z"},
        {"2024-03-09T07:05:00", false, "2024-03-09T15:05:00.000Z"},
        {"2024-03-09 07:05:00", false, "2024-03-09T15:05:00.000Z"},
        {"2024-03-10T02:30:00", false, "2024-03-10T10:30:00.000Z"},
        {"2024-03-09T07:05:00Z", true, "2024-03-09T07:05:00.000Z"},
        {"2024-03-09 07:05:00Z", true, "2024-03-09T07:05:00.000Z"},
        {"2024-03-09T07:05:00z", true, "2024-03-09T07:05:00.000Z"},
        {"2024-03-09T07:05:00 Z", true, "2024-03-09T07:05:00.000Z"},
        {"20240309T070500Z", true, "2024-03-09T07:05:00.000Z"},
        {"2024-03-09T07Z", true, "2024-03-09T07:00:00.000Z"},
        {"2024-03-09T07:05Z", true, "2024-03-09T07:05:00.000Z"},
        {"2024-03-09T07:05:00.1Z", true, "2024-03-09T07:05:00.100Z"},
        {"2024-03-09T07:05:00,5Z", true, "2024-03-09T07:05:00.500Z"},
        {"2024-03-09T07:05:00.000123Z", true, "2024-03-09T07:05:00.000123Z"},
        {"2024-03-09T07:05:00.1234567Z", true, "2024-03-09T07:05:00.123456Z"},
        {"2024-03-09T07:05:00.9999999Z", true, "2024-03-09T07:05:00.999999Z"},
        {"2024-03-09T07:05:00.123456+02:00", true, "2024-03-09T05:05:00.123456Z"},
        {"2024-03-09T07:05:00+0200", true, "2024-03-09T05:05:00.000Z"},
        {"2024-03-09T07:05:00+01", true, "2024-03-09T06:05:00.000Z"},
        {"2024-03-09T07:05:00-05:30", true, "2024-03-09T12:35:00.000Z"},
        {"2024-03-09T07:05:00 -05:30", true, "2024-03-09T12:35:00.000Z"},
        {"2024-03-09T00:30:00+01:00", true, "2024-03-08T23:30:00.000Z"},
        {"-0001-01-01T00:00:00Z", true, "-0001-01-01T00:00:00.000Z"},
        {"+012024-03-09T00:00:00Z", true, "+012024-03-09T00:00:00.000Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime fromQString = DateTime::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(fromQString.isUtc(), c.isUtc);
        EXPECT_EQ(utcIso(fromQString), QString::fromLatin1(c.instant));
        // The two overloads take different string types and must agree on value and flag, so the
        // QString result serves as the expected value for the others.
        EXPECT_EQ(DateTime::parse(std::string_view(c.text)), fromQString);
        EXPECT_EQ(DateTime::tryParse(std::string_view(c.text)), fromQString);
    }
    EXPECT_EQ(DateTime::parse("2024-03-09T07:05:00Z").toString(), "2024-03-09 07:05:00.000Z");
}

TEST_F(DateTimeTest, ParseRefusesJunkAndOutOfRangeFields)
{
    // The early rows break the shape: missing padding, a zone after a bare date, stray text or
    // spaces. A lower-case t is refused although a lower-case z is accepted. The later rows have a
    // good shape but a field out of range. Parsing doesn't roll these over as the constructors do:
    // hour 24 is refused here, whereas DateTime::utc(2024, 1, 1, 24) is the next midnight.
    const char *junk[] = {
        "",
        "2024",
        "2024-3-9",
        "2024-03-9",
        "2024-03-09T",
        "2024-03-09T7:05",
        "2024-03-09Z",
        "2024-03-09t07:05:00Z",
        "2024-03-09T07:05:00.Z",
        "2024-03-09T07:05:00.123abc",
        "2024-03-09T07:05:00+2",
        "2024-03-09T07:05:00ZZ",
        "2024-03-09T07:05:00Zjunk",
        " 2024-03-09",
        "2024-03-09 ",
        "2024-03-09\n",
        "2024/03/09",
        "abcd-ef-gh",
        "1234567-01-01",
        "2024-00-10",
        "2024-13-01",
        "2024-02-30",
        "2023-02-29",
        "2024-03-09T24:00:00",
        "2024-03-09T07:60:00",
        "2024-03-09T07:05:60",
        "2024-03-09T07:05:00+24:00",
        "2024-03-09T07:05:00+02:60",
    };
    for (const char *text : junk) {
        SCOPED_TRACE(text);
        // Bad text is an empty optional from tryParse but an exception from parse, so every row is
        // put through both.
        EXPECT_FALSE(DateTime::tryParse(std::string_view(text)).has_value());
        EXPECT_FALSE(DateTime::tryParse(QString::fromLatin1(text)).has_value());
        EXPECT_THROW(DateTime::parse(std::string_view(text)), DateTimeParseError);
    }
    // Non-ASCII digits are not digits here.
    EXPECT_FALSE(DateTime::tryParse(QStringLiteral("２０２４-03-09")).has_value());

    // Uses try and catch because EXPECT_THROW checks the type but not the message. FAIL records a
    // failure and returns from the test if nothing was thrown.
    try {
        DateTime::parse("2024-13-01");
        FAIL();
    } catch (const DateTimeParseError &e) {
        EXPECT_STREQ(e.what(), "Invalid date format: 2024-13-01");
    }
    // This text is well formed, but the year lies beyond the supported range. It still surfaces as
    // DateTimeParseError, with a message of its own, so a caller of parse can handle both cases
    // with one catch.
    try {
        DateTime::parse("+999999-01-01T00:00:00Z");
        FAIL();
    } catch (const DateTimeParseError &e) {
        EXPECT_STREQ(e.what(), "Time out of range: +999999-01-01T00:00:00Z");
    }
}

TEST_F(DateTimeTest, RangeIsPlusMinusOneHundredMillionDays)
{
    // 100,000,000 days of 86,400,000,000 microseconds each. The largest 64-bit value is about
    // 9.22e18, so the limit leaves some room, but not enough for unchecked arithmetic on extreme
    // input.
    const std::int64_t limit = 8'640'000'000'000'000'000LL;
    // Both ends are inclusive; the checks below go one microsecond past the upper one through the
    // epoch, the fields and add.
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(limit, true).toIso8601String(),
              "+275760-09-13T00:00:00.000Z");
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(-limit, true).toIso8601String(),
              "-271821-04-20T00:00:00.000Z");
    EXPECT_THROW(DateTime::fromMicrosecondsSinceEpoch(limit + 1, true), std::out_of_range);
    EXPECT_THROW(DateTime::utc(275760, 9, 13, 0, 0, 0, 0, 1), std::out_of_range);
    EXPECT_THROW(DateTime::fromMicrosecondsSinceEpoch(limit, true).add(1us), std::out_of_range);
    // Two billion years are roughly 6e22 microseconds, far more than 64 bits hold. The range has
    // to be judged without letting the product wrap, since a wrapped number could look valid. The
    // milliseconds below overflow in the same way when multiplied by 1000.
    EXPECT_THROW(DateTime::utc(2'000'000'000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime::fromMillisecondsSinceEpoch(std::numeric_limits<std::int64_t>::max()),
                 std::out_of_range);
}

TEST_F(DateTimeTest, ConvertsToAndFromQtAndChronoTypes)
{
    // The 999 microseconds are there to be lost: QDateTime holds milliseconds, so the way back
    // yields 250 ms and nothing below.
    const DateTime utc = DateTime::utc(2024, 3, 9, 7, 5, 0, 250, 999);
    const QDateTime qUtc = utc.toQDateTime();
    EXPECT_EQ(qUtc.timeSpec(), Qt::UTC);
    EXPECT_EQ(qUtc.toMSecsSinceEpoch(), 1709967900250);
    EXPECT_EQ(DateTime::fromQDateTime(qUtc), DateTime::utc(2024, 3, 9, 7, 5, 0, 250));

    const DateTime local = DateTime::local(2024, 7, 4, 9, 30);
    const QDateTime qLocal = local.toQDateTime();
    EXPECT_EQ(qLocal.time(), QTime(9, 30));
    EXPECT_EQ(qLocal.date(), QDate(2024, 7, 4));
    EXPECT_EQ(DateTime::fromQDateTime(qLocal), local);
    // 18:30 in Berlin is 16:30Z in summer, which is 09:30 at -07:00. A QDateTime in a foreign zone
    // comes back as a device-local value of the same instant, and its own zone isn't kept.
    EXPECT_EQ(
        DateTime::fromQDateTime(QDateTime(QDate(2024, 7, 4), QTime(18, 30), QTimeZone("Europe/Berlin"))),
        local);
    EXPECT_THROW(DateTime::fromQDateTime(QDateTime()), std::invalid_argument);

    EXPECT_EQ(DateTime::fromTimePoint(utc.toTimePoint(), true), utc);
    EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(-1, true).microsecondsSinceEpoch(), -1000);
    // Conversion to milliseconds truncates toward zero: -1500 microseconds give -1, where rounding
    // down would give -2.
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(-1500, true).millisecondsSinceEpoch(), -1);
    ManualClock clock(TimePoint(std::chrono::seconds(1709967900)));
    // The clock's 1709967900 s are 07:05Z on 9 March, which is 23:05 the evening before at -08:00.
    // The result is a local value, not a UTC one.
    EXPECT_EQ(DateTime::now(clock), DateTime::local(2024, 3, 8, 23, 5));
}

TEST(DateTimeZones, WallClockFieldsRoundTripInAnyZone)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone kolkata("Asia/Kolkata");
    // Half an hour after Berlin moves to summer time at 01:00Z, so Berlin is at +02:00 and shows
    // 03:30. Kolkata, at +05:30, shows 07:00.
    const std::int64_t instant = DateTime::utc(2024, 3, 31, 1, 30).microsecondsSinceEpoch();
    EXPECT_EQ(wallClockFieldsIn(berlin, instant), (DateFields{2024, 3, 31, 3, 30}));
    EXPECT_EQ(wallClockFieldsIn(kolkata, instant), (DateFields{2024, 3, 31, 7, 0}));
    EXPECT_EQ(instantOfWallClock({2024, 3, 31, 3, 30}, berlin), instant);
    EXPECT_EQ(instantOfWallClock({2024, 3, 31, 7, 0}, kolkata), instant);
    // Berlin's gap (02:00-03:00) and repeated hour (02:00-03:00 on 27 October).
    EXPECT_EQ(instantOfWallClock({2024, 3, 31, 2, 30}, berlin), instant);
    // Of the two readings of 02:30 the earlier one is taken, still at +02:00, which gives 00:30Z.
    EXPECT_EQ(instantOfWallClock({2024, 10, 27, 2, 30}, berlin),
              DateTime::utc(2024, 10, 27, 0, 30).microsecondsSinceEpoch());

    DeviceTimeZoneOverride zone(kolkata);
    EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(instant).hour(), 7);
    {
        // Overrides nest: this one hides the Kolkata override until the block closes, and the last
        // check confirms that the outer zone is back. They need to end in reverse order of
        // creation, which scoping provides.
        DeviceTimeZoneOverride inner("UTC");
        EXPECT_EQ(DateTime::fromMicrosecondsSinceEpoch(instant).hour(), 1);
    }
    EXPECT_EQ(deviceTimeZone(), kolkata);
}

// Offsets are remembered per span between a zone's transitions; whatever order instants are asked
// in, and however the device zone changes between them, each offset is the zone database's own.
TEST(DateTimeZones, OffsetsMatchTheZoneDatabaseInAnyOrderAroundEveryTransition)
{
    // Chosen for their differences: Lord Howe shifts by half an hour, Sao Paulo gave up DST within
    // the period, and Kiritimati and Etc/GMT+5 have fixed offsets. The sign in the last name is
    // reversed, so it means UTC-5.
    const char *const zones[] = {"America/Los_Angeles", "Europe/Berlin",      "Australia/Lord_Howe",
                                 "America/Sao_Paulo",   "Pacific/Kiritimati", "Etc/GMT+5"};
    const QDateTime from = QDateTime(QDate(2017, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    std::vector<std::pair<QTimeZone, std::int64_t>> asked;
    for (const char *id : zones) {
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id;
        // The two ends of the period go in first, so a zone without transitions still contributes
        // instants.
        std::vector<std::int64_t> instants{from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()};
        for (const QTimeZone::OffsetData &transition : zone.transitions(from, to)) {
            const std::int64_t at = transition.atUtc.toMSecsSinceEpoch();
            // One millisecond before the transition the old offset applies, and at the transition
            // itself the new one does. An off-by-one at a span's edge shows there, and the
            // instants an hour away test inside the spans.
            instants.insert(instants.end(), {at - 3'600'000, at - 1, at, at + 1, at + 3'600'000});
        }
        for (const std::int64_t ms : instants)
            asked.emplace_back(zone, ms);
    }
    // Forward, backward and interleaved between zones and years.
    std::vector<std::pair<QTimeZone, std::int64_t>> order = asked;
    order.insert(order.end(), asked.rbegin(), asked.rend());
    // Takes one pick for every seven entries. Multiplying by a large prime scatters the picks over
    // zones and years, and the remainder keeps the index within the list; picking an entry twice
    // does no harm.
    for (std::size_t i = 0; i < asked.size(); i += 7)
        order.push_back(asked[(i * 7919) % asked.size()]);
    for (const auto &[zone, ms] : order) {
        // Replaced on each pass, so an offset remembered for the previous zone must not be reused
        // for this one. It has to live until the offset below has been read.
        const DeviceTimeZoneOverride device(zone);
        const int expected = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(ms).offsetFromUtcSeconds(), expected)
            << zone.id().toStdString() << " at "
            << QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    }
}
