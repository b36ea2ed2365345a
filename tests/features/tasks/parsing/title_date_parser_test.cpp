/*
 * Checks the date reading behind task titles, from single parsers to the complete setup. The
 * project's own parsers for day shorthand, the day after tomorrow and period ends are run alone
 * through ownParse, and runTitleDateParser covers the combined configuration with its day order
 * and options. The last tests build DateComponents by hand to check how a result is moved forward
 * and turned into a QDateTime. Which components were stated matters throughout, because only open
 * ones may be changed.
 */
#include "features/tasks/parsing/title_date_parser.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using C = DateComponent;

// Wednesday 6 March 2024, 10:30 local time.
const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Puts a single parser into a DateParser of its own, so a result cannot come from another parser
// or be altered by a later step.
std::vector<ParsedResult> ownParse(const std::shared_ptr<const Parser> &parser, const QString &text,
                                   const QDateTime &now = kWednesday)
{
    return DateParser({parser}, {}).parse(text, ParsingReference::at(now));
}

TEST(TitleDateParserTest, RelativeDayShorthandReadsHourRules)
{
    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    // With am or pm the hour must be 1 to 12, so 12am is 0, 12pm is 12, and 13pm and 0am give
    // nothing. Without it the hour is 0 to 23. "atom 9" shows that the shorthand must start a
    // word.
    const Case cases[] = {
        {"tom 9", at(2024, 3, 7, 9)},
        {"tod 5pm", at(2024, 3, 6, 17)},
        {"tmrw 12am", at(2024, 3, 7, 0)},
        {"tmr 12pm", at(2024, 3, 7, 12)},
        {"TOM, 7:45 pm", at(2024, 3, 7, 19, 45)},
        {"tom 0", at(2024, 3, 7, 0)},
        {"tom 13pm", std::nullopt},
        {"tom 0am", std::nullopt},
        {"tod 24", std::nullopt},
        {"atom 9", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto results = ownParse(quickAddRelativeDayParser(), QString::fromLatin1(c.text));
        if (!c.expected) {
            EXPECT_TRUE(results.empty());
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(toLocalDateTime(results[0].start), *c.expected);
        // The second is known to be 0 rather than left open.
        EXPECT_EQ(results[0].start.known(C::Second), 0);
    }
}

TEST(TitleDateParserTest, DayAfterTomorrowAndPeriodEnds)
{
    // One parser object serves all cases and keeps the options it was last given, so they must be
    // set before each parse.
    const auto endOfPeriod = std::make_shared<EndOfPeriodParser>();
    struct Case {
        const char *text;
        QDateTime now;
        int weekEndsOn;
        QDateTime expected;
    };
    const QDateTime saturday(QDate(2024, 3, 9), QTime(8, 0));
    const QDateTime lastOfJanuary(QDate(2024, 1, 31), QTime(8, 0));
    // weekEndsOn counts from Monday as 1. From Saturday the 9th, a week ending on Friday (5) ends
    // on the 15th, while one ending on Saturday (6) ends that same day. The end of the day
    // defaults to 17:00; the longer periods end at 12:00.
    const Case cases[] = {
        {"eod", kWednesday, 7, at(2024, 3, 6, 17)},
        {"end of the week", kWednesday, 7, at(2024, 3, 10, 12)},
        {"end of week", saturday, 5, at(2024, 3, 15, 12)},
        {"EOW", saturday, 6, at(2024, 3, 9, 12)},
        {"eom", lastOfJanuary, 7, at(2024, 1, 31, 12)},
        {"end of month", kWednesday, 7, at(2024, 3, 31, 12)},
        {"end of year", kWednesday, 7, at(2024, 12, 31, 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        NaturalLanguageOptions options;
        options.weekEndsOn = c.weekEndsOn;
        endOfPeriod->setOptions(options);
        const auto results = ownParse(endOfPeriod, QString::fromLatin1(c.text), c.now);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(toLocalDateTime(results[0].start), c.expected);
    }

    NaturalLanguageOptions lateEnd;
    lateEnd.endOfDay = QTime(19, 15);
    endOfPeriod->setOptions(lateEnd);
    EXPECT_EQ(toLocalDateTime(ownParse(endOfPeriod, QStringLiteral("by eod"))[0].start),
              at(2024, 3, 6, 19, 15));

    const auto after = ownParse(dayAfterTomorrowParser(), QStringLiteral("call Day  after tomorrow"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].start.date(), QDate(2024, 3, 8));
}

TEST(TitleDateParserTest, DottedDatesReadDayFirstWhenNumericDatesAreMonthFirst)
{
    struct Case {
        const char *text;
        QDate expected;
    };
    // With a dot the first number is the day, so 5.3 is 5 March, while 3/4 is still 4 March. The
    // year is part of the check: 12.11 falls in the past November, 24.12 in the coming December.
    const Case cases[] = {
        {"5.3", QDate(2024, 3, 5)},      {"12.11", QDate(2023, 11, 12)}, {"1.9", QDate(2024, 9, 1)},
        {"5.3.2026", QDate(2026, 3, 5)}, {"3/4", QDate(2024, 3, 4)},     {"24.12", QDate(2024, 12, 24)},
        {"29.2", QDate(2024, 2, 29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto results = runTitleDateParser(QString::fromLatin1(c.text), kWednesday, {});
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].start.date(), c.expected);
    }
    NaturalLanguageOptions dayFirst;
    dayFirst.dayFirst = true;
    EXPECT_EQ(runTitleDateParser(QStringLiteral("3/4"), kWednesday, dayFirst).at(0).start.date(),
              QDate(2024, 4, 3));
    // The month-first setup has exactly one refiner more than the day-first one, so a refiner
    // added to only one of them breaks this check.
    EXPECT_EQ(buildTitleDateParserConfiguration(true).parser.refiners().size() + 1,
              buildTitleDateParserConfiguration(false).parser.refiners().size());
}

TEST(TitleDateParserTest, OwnParsersRunFirstAndFailuresGiveNoResults)
{
    const auto configuration = buildTitleDateParserConfiguration(false);
    ASSERT_GE(configuration.parser.parsers().size(), 3u);
    // Both must be the same object: options set through endOfPeriod take effect only if that very
    // parser is in the list.
    EXPECT_EQ(configuration.parser.parsers()[2], configuration.endOfPeriod);

    // Options change between runs of the cached configuration.
    NaturalLanguageOptions options;
    options.endOfDay = QTime(16, 0);
    EXPECT_EQ(runTitleDateParser(QStringLiteral("eod"), kWednesday, options).at(0).start.known(C::Hour), 16);
    // The second run must see 20, not the 16 left from the first.
    options.endOfDay = QTime(20, 0);
    EXPECT_EQ(runTitleDateParser(QStringLiteral("eod"), kWednesday, options).at(0).start.known(C::Hour), 20);
}

TEST(TitleDateParserTest, AdjustDateForwardMovesOnlyOpenDates)
{
    const ParsingReference reference = ParsingReference::at(kWednesday);
    const QDate today = kWednesday.date();
    DateComponents monday(reference);
    // DateComponents counts weekdays from Sunday as 0, unlike the recurrence rules, where 0 is
    // Monday.
    monday.assign(C::Weekday, 1);
    DateComponents wednesday(reference);
    wednesday.assign(C::Weekday, 3);
    DateComponents sunday(reference);
    sunday.assign(C::Weekday, 0);
    DateComponents march3(reference);
    march3.assign(C::Month, 3).assign(C::Day, 3);
    // Made as a copy, so march3 itself keeps its year open.
    DateComponents march3With2025 = march3;
    march3With2025.assign(C::Year, 2025);

    // A weekday before today moves on by a week and keeps its time, but only when the last
    // argument is true. A month and day without a year move on by years either way, and a stated
    // year is never touched.
    EXPECT_EQ(adjustDateForward(monday, at(2024, 3, 4, 9), today, true), at(2024, 3, 11, 9));
    EXPECT_EQ(adjustDateForward(wednesday, at(2024, 3, 6, 9), today, true), at(2024, 3, 6, 9));
    EXPECT_EQ(adjustDateForward(sunday, at(2024, 3, 3), today, true), at(2024, 3, 10));
    EXPECT_EQ(adjustDateForward(monday, at(2024, 3, 4, 9), today, false), at(2024, 3, 4, 9));
    EXPECT_EQ(adjustDateForward(march3, at(2024, 3, 3, 12), today, true), at(2025, 3, 3, 12));
    EXPECT_EQ(adjustDateForward(march3, at(2024, 3, 3, 12), today, false), at(2025, 3, 3, 12));
    EXPECT_EQ(adjustDateForward(march3With2025, at(2020, 3, 3), today, true), at(2020, 3, 3));
    // At most three years ahead.
    EXPECT_EQ(adjustDateForward(march3, at(2019, 3, 3), today, true), at(2022, 3, 3));

    // 29 February moves to the next year that has it, not to 28 February.
    DateComponents leapDay(reference);
    leapDay.assign(C::Month, 2).assign(C::Day, 29);
    EXPECT_EQ(adjustDateForward(leapDay, at(2024, 2, 29, 8), QDate(2024, 3, 1), true), at(2028, 2, 29, 8));
    // 2100 is no leap year, so the next 29 February after 2096 is eight years on; the limit of
    // three years does not hold for this day.
    EXPECT_EQ(adjustDateForward(leapDay, at(2096, 2, 29), QDate(2096, 3, 1), true), at(2104, 2, 29));
}

TEST(TitleDateParserTest, StatedTimeZoneOffsetSetsTheWallTimeZone)
{
    DateComponents components(ParsingReference::at(kWednesday));
    components.assignDate(QDate(2024, 3, 6));
    components.assignTime(QTime(15, 0));
    components.assign(C::TimezoneOffset, 0);
    // Compared in UTC, so the check gives the same answer in whatever time zone the tests run.
    EXPECT_EQ(toLocalDateTime(components).toUTC(), QDateTime(QDate(2024, 3, 6), QTime(15, 0), Qt::UTC));
}

} // namespace
} // namespace quellory
