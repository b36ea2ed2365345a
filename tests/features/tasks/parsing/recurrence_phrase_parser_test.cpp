/*
 * Checks how a repeat such as "every 2 weeks on mon and thu" becomes a rule with a frequency, an
 * interval and optional weekdays, month day, ordinal, first date and time. The table tests go
 * through parseRecurrencePhrase and look at the rule, the spans it claims, the warnings and the
 * range marked unreadable; the rest call the helpers for counts, weekday ranges, next dates and
 * spelling distance. A phrase ends in one of three ways: a rule, a warning with or without an
 * unreadable range, or an empty outcome. Weekdays are numbered from Monday as 0.
 */
#include "features/tasks/parsing/recurrence_phrase_parser.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using F = RecurrenceFrequencyHint;
using Days = std::vector<int>;

const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));

// Runs with default options and, unless a test gives one, no cutoff. Tests that need other options
// call the parser themselves.
RecurrenceOutcome parse(const QString &text, std::optional<qsizetype> cutoff = std::nullopt)
{
    return parseRecurrencePhrase(text, kWednesday, NaturalLanguageOptions{}, cutoff);
}

// Anchors are expected at midnight, not at the 10:30 of kWednesday.
QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

TEST(RecurrencePhraseParserTest, PhrasesGiveTheirRule)
{
    // The fields from dayOfMonth on default to nothing, and the test compares them all the same,
    // so a short row also asserts that no month day, ordinal, anchor or time was set.
    struct Case {
        const char *text;
        F frequency;
        int interval;
        std::optional<Days> weekdays;
        std::optional<int> dayOfMonth = std::nullopt;
        std::optional<int> weekOrdinal = std::nullopt;
        std::optional<QDateTime> anchor = std::nullopt;
        std::optional<QTime> timeOfDay = std::nullopt;
    };
    // "second" before a weekday is an interval, so "every second tuesday" is every two weeks,
    // while "of the month" makes "2nd" an ordinal within the month. Intervals are held to 1 to
    // 365: 0 days gives 1 and 400 days gives 365. Weekday lists come out sorted even when a range
    // wraps, so fri to mon is 0, 4, 5, 6. An anchor is the first match from today on: the first
    // Monday of March 2024, the 4th, is past, so it is 1 April.
    const Case cases[] = {
        {"Standup every weekday", F::weekly, 1, Days{0, 1, 2, 3, 4}},
        {"Clean every weekend", F::weekly, 1, Days{5, 6}},
        {"every mon, wed & fri", F::weekly, 1, Days{0, 2, 4}},
        {"every mon to thu", F::weekly, 1, Days{0, 1, 2, 3}},
        {"every fri to mon", F::weekly, 1, Days{0, 4, 5, 6}},
        {"each Sat-Mon", F::weekly, 1, Days{0, 5, 6}},
        {"every monday and friday", F::weekly, 1, Days{0, 4}},
        {"every other tuesday", F::weekly, 2, Days{1}},
        {"every second tuesday", F::weekly, 2, Days{1}},
        {"every 3 fridays", F::weekly, 3, Days{4}},
        {"every 2nd tuesday of the month", F::monthly, 1, Days{1}, std::nullopt, 2, midnight(2024, 3, 12)},
        {"every last friday", F::monthly, 1, Days{4}, std::nullopt, -1, midnight(2024, 3, 29)},
        {"every 3 months on the first monday", F::monthly, 3, Days{0}, std::nullopt, 1, midnight(2024, 4, 1)},
        {"each month on the last sunday", F::monthly, 1, Days{6}, std::nullopt, -1, midnight(2024, 3, 31)},
        // A day of the month starts on its next coming.
        {"on the 15th of every month", F::monthly, 1, std::nullopt, 15, std::nullopt, midnight(2024, 3, 15)},
        {"Pay rent every month on the 1st p1", F::monthly, 1, std::nullopt, 1, std::nullopt,
         midnight(2024, 4, 1)},
        {"every month on the 6th", F::monthly, 1, std::nullopt, 6, std::nullopt, midnight(2024, 3, 6)},
        {"every 2 weeks on mon and thu", F::weekly, 2, Days{0, 3}},
        {"every week on fri to mon", F::weekly, 1, Days{0, 4, 5, 6}},
        {"every 400 days", F::daily, 365, std::nullopt},
        {"every 0 days", F::daily, 1, std::nullopt},
        {"everyday", F::daily, 1, std::nullopt},
        {"every other week", F::weekly, 2, std::nullopt},
        {"every twelve months", F::monthly, 12, std::nullopt},
        {"each 3rd year", F::yearly, 3, std::nullopt},
        {"Gym every morning", F::daily, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         QTime(9, 0)},
        {"every nights", F::daily, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QTime(21, 0)},
        {"every year on mar 3", F::yearly, 1, std::nullopt, std::nullopt, std::nullopt, midnight(2025, 3, 3)},
        {"annually on 10 march", F::yearly, 1, std::nullopt, std::nullopt, std::nullopt,
         midnight(2024, 3, 10)},
        {"quarterly review", F::monthly, 3, std::nullopt},
        {"Daily standup", F::daily, 1, std::nullopt},
        {"biweekly sync", F::weekly, 2, std::nullopt},
        {"bi-weekly sync", F::weekly, 2, std::nullopt},
        {"fortnight check", F::weekly, 2, std::nullopt},
        {"annually", F::yearly, 1, std::nullopt},
        {"weekyl sync", F::weekly, 1, std::nullopt},
        {"dailly", F::daily, 1, std::nullopt},
        {"Monthy report", F::monthly, 1, std::nullopt},
        {"yearyl", F::yearly, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const RecurrenceOutcome outcome = parse(QString::fromUtf8(c.text));
        // Stops this case before the rule is dereferenced.
        ASSERT_TRUE(outcome.rule.has_value());
        const RecurrenceHint &rule = *outcome.rule;
        // Compared as text so that a failure prints the name of the frequency.
        EXPECT_EQ(toString(rule.frequency), toString(c.frequency));
        EXPECT_EQ(rule.interval, c.interval);
        EXPECT_EQ(rule.weekdays, c.weekdays);
        EXPECT_EQ(rule.dayOfMonth, c.dayOfMonth);
        EXPECT_EQ(rule.weekOrdinal, c.weekOrdinal);
        EXPECT_EQ(rule.anchor, c.anchor);
        EXPECT_EQ(rule.timeOfDay, c.timeOfDay);
        EXPECT_EQ(rule.schedule, RecurrenceScheduleHint::fixed);
        // An end date is not this parser's work; it is read later from phrases such as "until june
        // 30", which the title tests of the range parser cover.
        EXPECT_FALSE(rule.until.has_value());
        EXPECT_TRUE(outcome.warnings.empty());
        EXPECT_FALSE(outcome.unreadable.has_value());
    }
}

TEST(RecurrencePhraseParserTest, TheNextMonthDayIsOnOrAfterTodayAndAShortMonthEndsIt)
{
    struct Case {
        int day;
        QDate today;
        QDate next;
    };
    // A month too short for the day is not skipped; its last day is used, so day 31 on 6 April
    // gives 30 April and day 30 in February 2024 gives the 29th. A day already past moves on: 29
    // on 30 March gives 29 April.
    const Case cases[] = {
        {1, QDate(2026, 12, 29), QDate(2027, 1, 1)},  {1, QDate(2027, 1, 1), QDate(2027, 1, 1)},
        {15, QDate(2024, 3, 6), QDate(2024, 3, 15)},  {31, QDate(2024, 4, 6), QDate(2024, 4, 30)},
        {30, QDate(2024, 2, 10), QDate(2024, 2, 29)}, {31, QDate(2023, 12, 31), QDate(2023, 12, 31)},
        {29, QDate(2025, 3, 30), QDate(2025, 4, 29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " day " + std::to_string(c.day));
        EXPECT_EQ(nextMonthDayDate(c.day, c.today), c.next);
    }
}

TEST(RecurrencePhraseParserTest, SpansAndSourceTextCoverThePhrase)
{
    struct Case {
        const char *text;
        std::vector<TextRange> spans;
        std::optional<QString> sourceText;
    };
    // Spans are half-open and leave out what surrounds the phrase. In the second case the space at
    // 13 lies between two spans and the "!" at 28 after them, while the source text runs from the
    // first start to the last end and keeps the letter case. "from monday" stays unclaimed, so a
    // start can still be read from it.
    const Case cases[] = {
        {"Water the ferns every monday", {{16, 28}}, QStringLiteral("every monday")},
        {"every 2 weeks on mon and thu!",
         {{0, 13}, {14, 28}},
         QStringLiteral("every 2 weeks on mon and thu")},
        {"Standup every weekday from monday", {{8, 21}}, QStringLiteral("every weekday")},
        {"Call mom EVERY Month on the 3rd", {{9, 31}}, QStringLiteral("EVERY Month on the 3rd")},
        // Frequency words carry no source text.
        {"Team sync every weekly", {{10, 22}}, std::nullopt},
        {"weekyl sync", {{0, 6}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const RecurrenceOutcome outcome = parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(outcome.rule.has_value());
        EXPECT_EQ(outcome.rule->sourceText, c.sourceText);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(outcome.spans.size(), c.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(outcome.spans[i].start, c.spans[i].start);
            EXPECT_EQ(outcome.spans[i].end, c.spans[i].end);
            EXPECT_EQ(outcome.spans[i].kind, NaturalLanguageTokenType::recurrence);
            // A recurrence span only marks a place in the text; the rule itself is in
            // outcome.rule.
            EXPECT_FALSE(outcome.spans[i].value.has_value());
        }
    }
}

TEST(RecurrencePhraseParserTest, PhrasesWithoutARuleWarnAndMarkWhatCannotBeRead)
{
    using W = NaturalLanguageWarning;
    struct Case {
        const char *text;
        // Set only when a whole repeat phrase was recognised but gives no rule. Vaguer hints such
        // as "twice a week" warn without a range.
        std::optional<TextRange> unreadable;
        std::vector<W> warnings;
    };
    // The ranges cover the full phrase, not just the bad word: "Meet every 2 months on the fifth
    // friday" is marked from 5, after "Meet ", to its end at 39. A month rule needs an ordinal
    // with its weekday, so "every month on monday" is refused. "dairy" and "daisy" are one letter
    // away from "daily" but must be read as ordinary words, without even a warning.
    const Case cases[] = {
        {"every 5th friday of the month", TextRange{0, 29}, {W::repeatNotUnderstood}},
        {"every first mon and tue of the month", TextRange{0, 36}, {W::repeatNotUnderstood}},
        {"Meet every 2 months on the fifth friday", TextRange{5, 39}, {W::repeatNotUnderstood}},
        {"every month on the 32nd", TextRange{0, 23}, {W::repeatNotUnderstood}},
        {"on the 0th of every month", TextRange{0, 25}, {W::repeatNotUnderstood}},
        {"every month on monday", TextRange{0, 21}, {W::repeatNotUnderstood}},
        {"Read every book", std::nullopt, {W::repeatNotUnderstood}},
        {"twice a week", std::nullopt, {W::repeatNotUnderstood}},
        {"take 3 times", std::nullopt, {W::repeatNotUnderstood}},
        {"dairy run", std::nullopt, {}},
        {"Pick a daisy", std::nullopt, {}},
        {"Buy milk", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const RecurrenceOutcome outcome = parse(QString::fromUtf8(c.text));
        EXPECT_FALSE(outcome.rule.has_value());
        // Without a rule nothing in the title may be claimed, even when an unreadable range is
        // reported.
        EXPECT_TRUE(outcome.spans.empty());
        EXPECT_EQ(outcome.unreadable, c.unreadable);
        EXPECT_EQ(outcome.warnings, c.warnings);
    }
}

TEST(RecurrencePhraseParserTest, CutoffKeepsOnlyARuleThatEndsBeforeIt)
{
    const QString before = QStringLiteral("every monday 2 days before launch");
    // The phrase ends at 12 and the cutoff is 13, where "2 days before" starts, so the rule is
    // kept.
    const RecurrenceOutcome kept = parse(before, 13);
    ASSERT_TRUE(kept.rule.has_value());
    EXPECT_EQ(kept.spans.size(), 1u);

    const QString after = QStringLiteral("Send 2 days before every friday");
    // Here the cutoff, 5, comes before the repeat, and the result must equal an empty outcome: no
    // rule, no span and no warning either.
    EXPECT_EQ(parse(after, 5), RecurrenceOutcome{});

    // Without a rule there is nothing past the cutoff, but the warnings and unreadable range go.
    const QString unreadable = QStringLiteral("every month on the 32nd 2 days before");
    // The phrase ends at 23, before the cutoff of 24, so its place alone would not discard it.
    EXPECT_EQ(parse(unreadable, 24), RecurrenceOutcome{});
    EXPECT_EQ(parse(QStringLiteral("Read every book 2 days before"), 16), RecurrenceOutcome{});
}

TEST(RecurrencePhraseParserTest, OptionsSetTheTimeOfDayWords)
{
    NaturalLanguageOptions options;
    // The evening is moved to a time of its own so that the result can only come from the options
    // passed in.
    options.evening = QTime(19, 30);
    const RecurrenceOutcome outcome =
        parseRecurrencePhrase(QStringLiteral("Walk each evening"), kWednesday, options);
    ASSERT_TRUE(outcome.rule.has_value());
    EXPECT_EQ(outcome.rule->timeOfDay, QTime(19, 30));
}

TEST(RecurrencePhraseParserTest, RepeatCountWords)
{
    // Numbers, ordinals and number words are read in any letter case, and the result always lies
    // in 1 to 365: "0" becomes 1 and "999" becomes 365. A missing or unknown word counts as 1, so
    // the caller needs no error path.
    const std::pair<std::optional<QString>, int> cases[] = {
        {std::nullopt, 1},           {QStringLiteral("other"), 2}, {QStringLiteral("third"), 3},
        {QStringLiteral("5th"), 5},  {QStringLiteral("last"), 1},  {QStringLiteral("an"), 1},
        {QStringLiteral("Ten"), 10}, {QStringLiteral("21st"), 21}, {QStringLiteral("999"), 365},
        {QStringLiteral("0"), 1},    {QStringLiteral("lots"), 1},
    };
    for (const auto &[word, expected] : cases) {
        SCOPED_TRACE(word.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(repeatCountWord(word), expected);
    }
}

TEST(RecurrencePhraseParserTest, WeekdayRangesExpandOnlyWhenWrittenAsARange)
{
    // The days are passed in the order written, since that order tells where the range starts: 4
    // then 0 runs over the weekend, whereas 0 then 4 would run through the week. The result is
    // sorted again.
    EXPECT_EQ(expandWeekdayRange({4, 0}, QStringLiteral("fri to mon")), (Days{0, 4, 5, 6}));
    EXPECT_EQ(expandWeekdayRange({0, 3}, QStringLiteral("mon-thu")), (Days{0, 1, 2, 3}));
    EXPECT_EQ(expandWeekdayRange({3, 0}, QStringLiteral("thu through mon")), (Days{0, 3, 4, 5, 6}));
    // Joined by "and", the two days are a list and nothing is filled in between.
    EXPECT_EQ(expandWeekdayRange({0, 3}, QStringLiteral("mon and thu")), (Days{0, 3}));
    // Only a pair of days can form a range; three days are kept as they are, even with "to"
    // between them.
    EXPECT_EQ(expandWeekdayRange({0, 2, 4}, QStringLiteral("mon to wed to fri")), (Days{0, 2, 4}));
    // "tomorrow" holds "to" but not as a word.
    EXPECT_EQ(expandWeekdayRange({0, 3}, QStringLiteral("mon tomorrow thu")), (Days{0, 3}));
}

TEST(RecurrencePhraseParserTest, NextNthWeekdaySkipsMonthsWithoutIt)
{
    struct Case {
        int ordinal;
        int weekday;
        QDate today;
        std::optional<QDate> expected;
    };
    // Ordinal -1 means the last such weekday of a month. When this month's match is past, the next
    // month is tried: the last Sunday of December 2024 was the 29th, so from the 31st the answer
    // is 26 January 2025. Ordinal 5 works in this helper, although the phrase "every 5th friday of
    // the month" gives no rule.
    const Case cases[] = {
        {1, 0, QDate(2024, 3, 4), QDate(2024, 3, 4)}, // today counts
        {1, 0, QDate(2024, 3, 5), QDate(2024, 4, 1)},    {5, 4, QDate(2024, 3, 6), QDate(2024, 3, 29)},
        {5, 4, QDate(2024, 3, 30), QDate(2024, 5, 31)}, // April has four Fridays
        {-1, 4, QDate(2024, 3, 30), QDate(2024, 4, 26)}, {-1, 6, QDate(2024, 12, 31), QDate(2025, 1, 26)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(nextNthWeekdayDate(c.ordinal, c.weekday, c.today), c.expected);
    }
}

TEST(RecurrencePhraseParserTest, AlignmentDistanceCountsATranspositionOnce)
{
    // Swapping the "y" and "l" costs one edit, not two, so a swapped pair is as close to the right
    // word as a doubled letter.
    EXPECT_EQ(optimalStringAlignmentDistance(QStringLiteral("weekyl"), QStringLiteral("weekly")), 1);
    EXPECT_EQ(optimalStringAlignmentDistance(QStringLiteral("dailly"), QStringLiteral("daily")), 1);
    EXPECT_EQ(optimalStringAlignmentDistance(QStringLiteral("daily"), QStringLiteral("daily")), 0);
    // A substring is never edited twice, unlike the unrestricted distance (2).
    EXPECT_EQ(optimalStringAlignmentDistance(QStringLiteral("ca"), QStringLiteral("abc")), 3);
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// A misspelt frequency word is a whole word of five or more letters, read case-insensitively: its
// edges are where ASCII letters, digits and "_" meet anything else, and long s and the Kelvin sign
// count as the letters they fold to.
TEST(RecurrencePhraseParserTest, MisspeltFrequencyWordsAreWholeWords)
{
    // The text is a QString rather than a Latin-1 literal because some cases hold characters
    // outside Latin-1. Start and end matter only when a frequency is expected.
    struct Case {
        QString text;
        std::optional<F> frequency;
        qsizetype start = 0;
        qsizetype end = 0;
    };
    // Positions count UTF-16 units: the emoji takes two, so "weekyl" after it starts at 2, while
    // the accented letter takes one. A digit or underscore beside the word joins it and prevents a
    // match, but a hyphen does not, so "x-weekyl-y" gives 2 to 8. With two misspelt words only the
    // first is taken, and only its span is returned.
    const Case cases[] = {
        {QStringLiteral("Weekyl sync"), F::weekly, 0, 6},
        {QStringLiteral("sync Dailly"), F::daily, 5, 11},
        {QStringLiteral("MONTHY report"), F::monthly, 0, 6},
        {QStringLiteral("Dairy run"), std::nullopt},
        {QStringLiteral("weekyl_x"), std::nullopt},
        {QStringLiteral("2weekyl"), std::nullopt},
        {QStringLiteral("weekyl2"), std::nullopt},
        {QStringLiteral("x-weekyl-y"), F::weekly, 2, 8},
        {QStringLiteral("reweekyl"), std::nullopt},
        {QStringLiteral("weekylness"), std::nullopt},
        {QStringLiteral("dai ly"), std::nullopt},
        {QString::fromUtf8("weekyl\u017F"), F::weekly, 0, 6},
        {QString::fromUtf8("\u017Fweekyl"), F::weekly, 1, 7},
        {QString::fromUtf8("wee\u212Ayl"), F::weekly, 0, 6},
        {QString::fromUtf8("caf\u00E9 weekyl"), F::weekly, 5, 11},
        {QString::fromUtf8("\U0001F600weekyl"), F::weekly, 2, 8},
        {QStringLiteral("Montly and Weekyl"), F::monthly, 0, 6},
        {QStringLiteral("weekyl") + QChar(0xD800), std::nullopt},
    };
    for (const Case &c : cases) {
        const RecurrenceOutcome outcome = parse(c.text);
        ASSERT_EQ(outcome.rule.has_value(), c.frequency.has_value()) << c.text.toStdString();
        // The remaining checks dereference the rule and index the span, which exist only when a
        // frequency was found.
        if (!c.frequency)
            continue;
        EXPECT_EQ(outcome.rule->frequency, *c.frequency) << c.text.toStdString();
        ASSERT_EQ(outcome.spans.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(outcome.spans[0].start, c.start) << c.text.toStdString();
        EXPECT_EQ(outcome.spans[0].end, c.end) << c.text.toStdString();
    }
}

} // namespace
} // namespace quellory
