/*
 * Checks how the bounds of a task are read from free text: a deadline after "by", a start after
 * "from", and the last day of a repeat after "until", "through", "to" or "for". Title tests go
 * through parseTitle and compare both the dates and the stretches of title claimed for them; the
 * others call parseDurationAndRange, readDateAfter, lastDayOfDuration and hasDateWord directly.
 * Dates are resolved against a moment passed in, mostly one fixed Wednesday, so no expectation
 * depends on the clock.
 */
#include "features/tasks/parsing/range_phrase_parser.h"
#include "features/tasks/parsing/title_parser.h"

#include "tests/features/tasks/parsing/qt_printers.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using K = NaturalLanguageTokenType;

const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));

// Keeps the 10:30 of kWednesday, so a case that passes another "now" varies only the day.
QDateTime on(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 30));
}

QString spanText(const QString &title, const NaturalLanguageToken &span)
{
    // The end of a span is exclusive and mid() takes a length, hence the subtraction: 12 to 21
    // gives 9 characters.
    return title.mid(span.start, span.end - span.start);
}

// The phrases of kind other than date and recurrence, as "kind:text".
std::vector<QString> boundSpans(const TitleParseResult &result)
{
    std::vector<QString> found;
    for (const NaturalLanguageToken &span : result.spans) {
        // Date and recurrence spans are dropped because a title may hold them as well; what stays
        // keeps the order of result.spans, which the expected lists must follow.
        if (span.kind != K::date && span.kind != K::recurrence) {
            found.push_back(toString(span.kind) + QLatin1Char(':') + spanText(result.title, span));
        }
    }
    return found;
}

TEST(RangePhraseParserTest, DeadlinesReadTheDateAfterBy)
{
    struct Case {
        const char *title;
        QDateTime now;
        std::optional<QDate> deadline;
        std::vector<QString> spans;
    };
    // A weekday or day number that falls on today counts as today; one already past moves on, so
    // the 15th read on 20 March is 15 April. A month without the day is skipped: the 31st read on
    // 30 April is 31 May, not the last day of April.
    const Case cases[] = {
        {"Pay invoice by friday", kWednesday, QDate(2024, 3, 8), {"deadline:by friday"}},
        {"Pay invoice by friday", on(2024, 3, 8), QDate(2024, 3, 8), {"deadline:by friday"}},
        {"Report due by the 15th", on(2024, 3, 20), QDate(2024, 4, 15), {"deadline:due by the 15th"}},
        {"Report by the 30th", on(2024, 1, 30), QDate(2024, 1, 30), {"deadline:by the 30th"}},
        {"Report by the 31st", on(2024, 4, 30), QDate(2024, 5, 31), {"deadline:by the 31st"}},
        {"Report by the 32nd", kWednesday, std::nullopt, {}},
        // Nothing date-like in the 24 characters after "by".
        {"Send invite by asking the whole group today", kWednesday, std::nullopt, {}},
        {"Essay by next week", kWednesday, QDate(2024, 3, 13), {"deadline:by next week"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parseTitle(QString::fromLatin1(c.title), {}, c.now);
        // The deadline is midnight of its day, although every "now" here is at 10:30.
        EXPECT_EQ(result.deadline,
                  c.deadline ? std::optional(QDateTime(*c.deadline, QTime(0, 0))) : std::nullopt);
        EXPECT_EQ(boundSpans(result), c.spans);
    }
    // The deadline phrase is no date of the task; a date elsewhere still is.
    EXPECT_FALSE(parseTitle(QStringLiteral("Pay invoice by friday"), {}, kWednesday).hasDate);
    // The text between "by" and "today" is exactly 24 characters long, spaces included, so "today"
    // starts just outside the window and stays free to be the task's date.
    const TitleParseResult today =
        parseTitle(QStringLiteral("Send invite by asking the whole group today"), {}, kWednesday);
    EXPECT_EQ(today.date->date(), kWednesday.date());
}

TEST(RangePhraseParserTest, StartUntilAndDurationBoundARepeat)
{
    struct Case {
        const char *title;
        std::optional<QDate> date; // the result's date: the start when one was read
        std::optional<QDate> until;
        std::vector<QString> spans;
    };
    // A duration includes its first day: 2 weeks from 6 March end on 19 March, not on the 20th.
    // Where "until" and "for" both give an end, "until" wins and the duration gets no span.
    const Case cases[] = {
        {"Standup every weekday from monday until june 30",
         QDate(2024, 3, 11),
         QDate(2024, 6, 30),
         {"start:from monday", "recurrenceBound:until june 30"}},
        // Jan 5 2025 is a Sunday: the start moves to the rule's Tuesday.
        {"Review every tue from jan 5", QDate(2025, 1, 7), std::nullopt, {"start:from jan 5"}},
        // A daily rule gives no date: the duration counts from today.
        {"Stretch every day for 2 weeks", std::nullopt, QDate(2024, 3, 19), {"recurrenceBound:for 2 weeks"}},
        {"Stretch every day for a month", std::nullopt, QDate(2024, 4, 5), {"recurrenceBound:for a month"}},
        {"Stretch every day for 1 year", std::nullopt, QDate(2025, 3, 5), {"recurrenceBound:for 1 year"}},
        {"Stretch every day until friday for 2 weeks",
         std::nullopt,
         QDate(2024, 3, 8),
         {"recurrenceBound:until friday"}},
        // "from" is followed by date words that are no date: no start and no until, so friday is the date
        // and the duration counts from it.
        {"Stretch every day from then on until friday for 3 days",
         QDate(2024, 3, 8),
         QDate(2024, 3, 10),
         {"recurrenceBound:for 3 days"}},
        {"Water plants every day through the 20th",
         std::nullopt,
         QDate(2024, 3, 20),
         {"recurrenceBound:through the 20th"}},
        // One expression from the date parser: its end is the until, read forward from today.
        {"Trip every day from mar 10 to mar 20",
         QDate(2024, 3, 10),
         QDate(2024, 3, 20),
         {"start:from mar 10", "recurrenceBound:to mar 20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parseTitle(QString::fromLatin1(c.title), {}, kWednesday);
        // Adds the whole parsed result to each failure below, since a wrong date often comes from
        // another part of the title.
        SCOPED_TRACE(toString(result).toStdString());
        ASSERT_TRUE(result.recurrence.has_value());
        EXPECT_EQ(result.recurrence->until, c.until);
        // Only the day is compared; the time of day of a start is not checked here.
        EXPECT_EQ(result.date ? std::optional(result.date->date()) : std::nullopt, c.date);
        EXPECT_EQ(boundSpans(result), c.spans);
        EXPECT_EQ(result.recurrence->schedule, RecurrenceScheduleHint::fixed);
    }
}

TEST(RangePhraseParserTest, StartAndUntilNeedARepeat)
{
    // Without a repeat "from" joins the date phrase instead, and "until" is left alone.
    const QString title = QStringLiteral("Call mom from 3pm");
    const TitleParseResult result = parseTitle(title, {}, kWednesday);
    EXPECT_TRUE(boundSpans(result).empty());
    ASSERT_EQ(result.spans.size(), 1u);
    EXPECT_EQ(spanText(title, result.spans[0]), QStringLiteral("from 3pm"));

    // The fifth argument is the repeat already found. With none, neither "until friday" nor "for 2
    // weeks" may leave a trace, so the outcome must equal an empty one.
    const RangeOutcome none = parseDurationAndRange(QStringLiteral("Work until friday for 2 weeks"),
                                                    kWednesday, {}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(none, RangeOutcome{});
}

TEST(RangePhraseParserTest, OccupiedRangesAndTheCutoffHideKeywords)
{
    // A default hint stands for a repeat that was found. The deadlines below do not depend on it,
    // as the titles without a repeat in the first test show.
    const RecurrenceHint daily;
    const QString text = QStringLiteral("Plan by friday, by monday");
    const RangeOutcome free = parseDurationAndRange(text, kWednesday, {}, {}, daily, std::nullopt);
    EXPECT_EQ(free.deadline, QDate(2024, 3, 8));

    // Positions 5 to 14 are "by friday". With them taken, the search goes on to "by monday", which
    // is 11 March.
    const RangeOutcome occupied = parseDurationAndRange(text, kWednesday, {}, {{5, 14}}, daily, std::nullopt);
    EXPECT_EQ(occupied.deadline, QDate(2024, 3, 11));

    // A keyword that ends after the cutoff stops the search, and so does a date reaching past it.
    EXPECT_FALSE(parseDurationAndRange(text, kWednesday, {}, {}, daily, qsizetype(6)).deadline.has_value());
    // "by" ends at 7, inside the cutoff of 10, but "friday" ends at 14. The later "by monday" must
    // not be tried instead.
    EXPECT_FALSE(parseDurationAndRange(text, kWednesday, {}, {}, daily, qsizetype(10)).deadline.has_value());
}

TEST(RangePhraseParserTest, ReadDateAfterAcceptsOnlyADateRightThere)
{
    struct Case {
        const char *text;
        std::optional<QDate> date;
        qsizetype end;
    };
    // A day already past rolls forward, so the 5th is in April and mar 3 in 2025, but "last
    // friday" states the past and stays on 1 March.
    const Case cases[] = {
        {"by the 15th", QDate(2024, 3, 15), 11},
        {"by the 6th", QDate(2024, 3, 6), 10},
        {"by the 5th", QDate(2024, 4, 5), 10},
        {"by fri", QDate(2024, 3, 8), 6},
        {"by in two weeks", QDate(2024, 3, 20), 15},
        {"by mar 3", QDate(2025, 3, 3), 8},
        {"by last friday", QDate(2024, 3, 1), 14},
        {"by asking friday", std::nullopt, 0},
        {"by 5pm", std::nullopt, 0}, // a time alone names no day
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Reading starts at 3, just after "by ". The returned end counts from the start of the
        // whole text, so "by fri" ends at 6, not 3.
        const auto read = readDateAfter(QString::fromLatin1(c.text), 3, kWednesday, {});
        ASSERT_EQ(read.has_value(), c.date.has_value());
        if (read) {
            EXPECT_EQ(read->date, *c.date);
            EXPECT_EQ(read->end, c.end);
        }
    }
}

TEST(RangePhraseParserTest, DurationsEndTheDayBeforeTheSameDayLater)
{
    using U = DurationUnit;
    struct Case {
        QDate first;
        RepeatDuration duration;
        QDate last;
    };
    // The end is found by adding the duration and then taking one day off. Where the target month
    // is shorter, the addition stops at its last day first: 31 January plus a month is 29 February
    // 2024, less a day the 28th.
    const Case cases[] = {
        {QDate(2024, 3, 6), {1, U::day}, QDate(2024, 3, 6)},
        {QDate(2024, 3, 6), {2, U::week}, QDate(2024, 3, 19)},
        {QDate(2024, 1, 31), {1, U::month}, QDate(2024, 2, 28)},
        {QDate(2024, 2, 29), {1, U::year}, QDate(2025, 2, 27)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lastDayOfDuration(c.first, c.duration), c.last)
            << c.first.toString(Qt::ISODate).toStdString();
    }
}

TEST(RangePhraseParserTest, DateWordTest)
{
    // One word or digit is enough, even if no date can be read from it, as with "in a bit". The
    // word must stand alone: "bin" does not count for its "in".
    for (const char *text : {" 3", "the 15th", "friday", "next", "sat", "in a bit", "tmrw"}) {
        EXPECT_TRUE(hasDateWord(QString::fromLatin1(text))) << text;
    }
    for (const char *text : {"asking the whole group", "", "bin"}) {
        EXPECT_FALSE(hasDateWord(QString::fromLatin1(text))) << text;
    }
}

} // namespace
} // namespace quellory
