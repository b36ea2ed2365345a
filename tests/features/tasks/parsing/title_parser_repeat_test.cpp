/*
 * Checks how a repeat phrase in a title shapes the result of parseTitle: the rule itself, the
 * first date it supplies, the flags for date and time, the spans and the warnings. Titles are
 * parsed without inline tokens, against one fixed Wednesday.
 */
#include "features/tasks/parsing/title_parser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {
namespace {

using T = NaturalLanguageTokenType;
using W = NaturalLanguageWarning;

// 6 March 2024 is a Wednesday, so "every wednesday" can fall on the reference day itself.
const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));

// The part of a span these cases compare: offsets into the title with an exclusive end, and the
// kind.
struct SpanKind {
    qsizetype start;
    qsizetype end;
    T kind;
};

TEST(TitleParserRepeatTest, TheRuleReachesTheResult)
{
    const TitleParseResult result =
        parseTitle(QStringLiteral("Standup every other tuesday"), NaturalLanguageOptions{}, kWednesday);
    ASSERT_TRUE(result.recurrence.has_value());
    EXPECT_EQ(result.recurrence->frequency, RecurrenceFrequencyHint::weekly);
    EXPECT_EQ(result.recurrence->interval, 2);
    // Weekdays count from Monday as 0, so Tuesday is 1.
    EXPECT_EQ(result.recurrence->weekdays, (std::vector<int>{1}));
}

TEST(TitleParserRepeatTest, RepeatsSupplyTheDateAndKeepDatesOutOfTheirPhrase)
{
    struct Case {
        const char *title;
        // May be set while hasDate is false: "every morning" gives 9:00 today, but only the time
        // counts as stated.
        std::optional<QDateTime> date;
        bool hasDate;
        bool hasTime;
        std::vector<SpanKind> spans;
        std::vector<W> warnings;
    };
    // A first date is the next day that fits, not one full interval ahead. The first Monday of
    // March 2024 was the 4th, already past, so "every 3 months on the first monday" starts on 1
    // April and not in June. "Every wednesday" starts today, although midnight is behind the 10:30
    // reference.
    const Case cases[] = {
        {"Water the ferns every monday",
         QDateTime(QDate(2024, 3, 11), QTime(0, 0)),
         true,
         false,
         {{16, 28, T::recurrence}},
         {}},
        {"Water the ferns every wednesday",
         QDateTime(QDate(2024, 3, 6), QTime(0, 0)),
         true,
         false,
         {{16, 31, T::recurrence}},
         {}},
        // The time of day counts even when it has passed; it supplies no date.
        {"Gym every morning",
         QDateTime(QDate(2024, 3, 6), QTime(9, 0)),
         false,
         true,
         {{4, 17, T::recurrence}},
         {}},
        {"Meet every 3 months on the first monday",
         QDateTime(QDate(2024, 4, 1), QTime(0, 0)),
         true,
         false,
         {{5, 39, T::recurrence}},
         {}},
        {"Pay rent every month on the 1st p1",
         QDateTime(QDate(2024, 4, 1), QTime(0, 0)),
         true,
         false,
         {{9, 31, T::recurrence}, {32, 34, T::priority}},
         {}},
        {"Read every book", std::nullopt, false, false, {}, {W::repeatNotUnderstood}},
        // A repeat past the relative offset is dropped with its warnings.
        {"Send it 2 days before launch every month on the 32nd",
         std::nullopt,
         false,
         false,
         {},
         {W::relativeOffsetUnsupported}},
        {"Send it 2 days before launch every monday",
         std::nullopt,
         false,
         false,
         {},
         {W::relativeOffsetUnsupported}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result =
            parseTitle(QString::fromUtf8(c.title), NaturalLanguageOptions{}, kWednesday);
        EXPECT_EQ(result.date, c.date);
        EXPECT_EQ(result.hasDate, c.hasDate);
        EXPECT_EQ(result.hasTime, c.hasTime);
        EXPECT_EQ(result.warnings, c.warnings);
        // The rule reaches the result exactly when a repeat span was taken.
        const bool hasRepeatSpan = std::any_of(
            c.spans.begin(), c.spans.end(), [](const SpanKind &span) { return span.kind == T::recurrence; });
        EXPECT_EQ(result.recurrence.has_value(), hasRepeatSpan);
        // Stops on a different count, because the loop below indexes both lists together. Spans
        // are compared in order, so "p1" at 32 to 34 must follow the repeat.
        ASSERT_EQ(result.spans.size(), c.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(result.spans[i].start, c.spans[i].start);
            EXPECT_EQ(result.spans[i].end, c.spans[i].end);
            EXPECT_EQ(result.spans[i].kind, c.spans[i].kind);
        }
    }
}

} // namespace
} // namespace quellory
