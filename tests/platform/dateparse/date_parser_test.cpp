/*
 * Runs short English texts through the casual-English parser at fixed reference moments and checks
 * which phrases it finds, where they start and which dates they give. Tables of single phrases
 * feed one parameterized test; the tests after it cover texts with several phrases or none, stated
 * against guessed fields, day and month order, leap days, forward dates and speed. The references
 * matter as much as the inputs, since the same words give different dates on different days. The
 * parse helper builds a new parser for each call, so its cases share no parser state.
 */
#include "platform/dateparse/date_parser.h"

#include "tests/support/thread_cpu_time.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using C = DateComponent;

// Fixed references in a +01:00 zone.
constexpr const char *kMonday = "2024-03-04T10:00:00";   // a Monday morning
// Adding a month from here hits a date that does not exist, 31 February, and must fall back to the
// last day, 29 February 2024.
constexpr const char *kMonthEnd = "2024-01-31T09:00:00"; // a Wednesday, last day of a month
// Half an hour before midnight, "in 1 hour" crosses into the next day and "tomorrow" is only
// minutes away.
constexpr const char *kLate = "2024-03-09T23:30:00";     // a Saturday, half an hour before midnight
// Stepping a year from here must cope with a 29 February that 2025 does not have.
constexpr const char *kLeapDay = "2024-02-29T12:00:00";  // a Thursday
// Friday evening: a plain "friday" still means this same day, although its noon has already
// passed.
constexpr const char *kFriday = "2024-03-08T18:00:00";

// Parsing the string alone would give a time in the system's zone, so its date and clock time are
// put into a fixed +01:00 zone. That keeps the expected values the same on each machine.
ParsingReference referenceAt(const char *localDateTime)
{
    const QDateTime parsed = QDateTime::fromString(QLatin1String(localDateTime), Qt::ISODate);
    return ParsingReference::at(QDateTime(parsed.date(), parsed.time(), QTimeZone(3600)));
}

// Compares to the minute, without seconds or zone. An invalid date and time formats as an empty
// string, so it cannot pass for an expected date.
QString formatted(const DateComponents &components)
{
    return components.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Callers pass UTF-8, but the result's positions refer to the QString made from it. By default the
// reference is Monday morning and numeric dates are read month first.
std::vector<ParsedResult> parse(const char *text, const char *reference = kMonday,
                                ParsingOptions options = {}, bool dayFirst = false)
{
    return DateParser::casualEnglish(dayFirst).parse(QString::fromUtf8(text), referenceAt(reference),
                                                     options);
}

struct PhraseCase {
    const char *reference;
    const char *input;
    // Start of the phrase in the QString, counted in UTF-16 units and not in bytes of the input.
    qsizetype index;
    // The piece of input that belongs to the phrase, in its original spelling, including joining
    // words such as the "at" of "at noon".
    const char *text;
    const char *start;
    const char *end; // empty: no end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhraseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PhraseCase &phrase, std::ostream *out)
{
    *out << '"' << phrase.input << "\" at " << phrase.reference;
}

// Empty on purpose: it only ties the parameter type to the tests. Each table below is instantiated
// under its own name, so a failure shows which table it came from.
class PhraseTest : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseTest, ReadsTheOnePhrase)
{
    const PhraseCase &phrase = GetParam();
    const auto results = parse(phrase.input, phrase.reference);
    // ASSERT and not EXPECT, because front on an empty vector would be undefined.
    ASSERT_EQ(results.size(), 1u);
    const ParsedResult &result = results.front();
    EXPECT_EQ(result.index, phrase.index);
    EXPECT_EQ(result.text, QString::fromUtf8(phrase.text));
    EXPECT_EQ(formatted(result.start), QLatin1String(phrase.start)) << toString(result).toStdString();
    // A phrase without an end is compared as an empty string, so an unexpected end fails the case
    // just as an absent one does.
    EXPECT_EQ(result.end ? formatted(*result.end) : QString(), QLatin1String(phrase.end))
        << toString(result).toStdString();
}

// A day word without a time keeps the clock time of the reference: "tomorrow" from Monday 10:00 is
// Tuesday 10:00. Parts of the day have set hours, such as 6 for morning, 20 for evening and 22 for
// tonight. A bare "midnight" is the coming one, which falls on 5 March.
const PhraseCase kCasualWords[] = {
    {kMonday, "call mom tomorrow", 9, "tomorrow", "2024-03-05 10:00", ""},
    {kMonday, "Dentist tomorrow at 3pm", 8, "tomorrow at 3pm", "2024-03-05 15:00", ""},
    {kMonday, "today", 0, "today", "2024-03-04 10:00", ""},
    {kMonday, "TONIGHT", 0, "TONIGHT", "2024-03-04 22:00", ""},
    {kMonday, "yesterday", 0, "yesterday", "2024-03-03 10:00", ""},
    {kMonday, "tmrw 12am", 0, "tmrw 12am", "2024-03-05 00:00", ""},
    {kMonday, "now", 0, "now", "2024-03-04 10:00", ""},
    {kMonday, "lunch at noon", 6, "at noon", "2024-03-04 12:00", ""},
    {kMonday, "midnight", 0, "midnight", "2024-03-05 00:00", ""},
    {kMonday, "tomorrow morning", 0, "tomorrow morning", "2024-03-05 06:00", ""},
    {kMonday, "this evening", 0, "this evening", "2024-03-04 20:00", ""},
    {kMonthEnd, "tomorrow", 0, "tomorrow", "2024-02-01 09:00", ""},
    {kLate, "tomorrow at 9", 0, "tomorrow at 9", "2024-03-10 09:00", ""},
};
INSTANTIATE_TEST_SUITE_P(CasualWords, PhraseTest, ::testing::ValuesIn(kCasualWords));

// A weekday without a time stands at noon. On a Monday, "friday" is the 8th and "next friday" a
// week later, the 15th; "monday" is today, but "next monday" and "coming monday" are both the
// 11th. "last saturday" said on a Saturday goes back a full week, from the 9th to the 2nd.
const PhraseCase kWeekdays[] = {
    {kMonday, "friday", 0, "friday", "2024-03-08 12:00", ""},
    {kMonday, "see you Fri", 8, "Fri", "2024-03-08 12:00", ""},
    {kMonday, "thurs", 0, "thurs", "2024-03-07 12:00", ""},
    {kMonday, "monday", 0, "monday", "2024-03-04 12:00", ""},
    {kMonday, "this friday", 0, "this friday", "2024-03-08 12:00", ""},
    {kMonday, "next friday", 0, "next friday", "2024-03-15 12:00", ""},
    {kMonday, "next monday", 0, "next monday", "2024-03-11 12:00", ""},
    {kMonday, "coming monday", 0, "coming monday", "2024-03-11 12:00", ""},
    {kMonday, "last friday", 0, "last friday", "2024-03-01 12:00", ""},
    {kMonday, "friday at 5pm", 0, "friday at 5pm", "2024-03-08 17:00", ""},
    {kMonday, "meet at 5:30pm on friday", 5, "at 5:30pm on friday", "2024-03-08 17:30", ""},
    {kMonday, "friday, march 8", 0, "friday, march 8", "2024-03-08 12:00", ""},
    {kFriday, "friday", 0, "friday", "2024-03-08 12:00", ""},
    {kFriday, "this friday", 0, "this friday", "2024-03-08 12:00", ""},
    {kFriday, "coming friday", 0, "coming friday", "2024-03-15 12:00", ""},
    {kLate, "sunday", 0, "sunday", "2024-03-10 12:00", ""},
    {kLate, "saturday", 0, "saturday", "2024-03-09 12:00", ""},
    {kLate, "next sunday", 0, "next sunday", "2024-03-17 12:00", ""},
    {kLate, "last saturday", 0, "last saturday", "2024-03-02 12:00", ""},
};
INSTANTIATE_TEST_SUITE_P(Weekdays, PhraseTest, ::testing::ValuesIn(kWeekdays));

// Without a written year the date falls in the reference's year, even when it has just passed:
// "mar 3" seen on 4 March 2024 is still 2024. A range that would end before it starts moves its
// end, so "dec 30 to jan 2" ends in 2025. "march 2025" is a month with a year and gives day 1, not
// 20 March. Leading words such as "due", "from" and "until" stay outside the phrase, which is why
// the index is not 0 there.
const PhraseCase kMonthDays[] = {
    {kMonday, "mar 3", 0, "mar 3", "2024-03-03 12:00", ""},
    {kMonday, "due March 3rd!", 4, "March 3rd", "2024-03-03 12:00", ""},
    {kMonday, "3 march", 0, "3 march", "2024-03-03 12:00", ""},
    {kMonday, "3rd of March", 0, "3rd of March", "2024-03-03 12:00", ""},
    {kMonday, "on the 3rd of march 2025", 3, "the 3rd of march 2025", "2025-03-03 12:00", ""},
    {kMonday, "Mar 3, 2025", 0, "Mar 3, 2025", "2025-03-03 12:00", ""},
    {kMonday, "sept. 9", 0, "sept. 9", "2024-09-09 12:00", ""},
    {kMonday, "dec 25 at 5pm", 0, "dec 25 at 5pm", "2024-12-25 17:00", ""},
    {kMonday, "march 2025", 0, "march 2025", "2025-03-01 12:00", ""},
    {kMonday, "in may", 3, "may", "2024-05-01 12:00", ""},
    {kMonday, "mar 3-5", 0, "mar 3-5", "2024-03-03 12:00", "2024-03-05 12:00"},
    {kMonday, "3 to 5 march", 0, "3 to 5 march", "2024-03-03 12:00", "2024-03-05 12:00"},
    {kMonday, "mar 3 - mar 5", 0, "mar 3 - mar 5", "2024-03-03 12:00", "2024-03-05 12:00"},
    {kMonday, "from jan 5 to feb 9", 5, "jan 5 to feb 9", "2024-01-05 12:00", "2024-02-09 12:00"},
    {kMonday, "until june 30", 6, "june 30", "2024-06-30 12:00", ""},
    {kMonday, "dec 30 to jan 2", 0, "dec 30 to jan 2", "2024-12-30 12:00", "2025-01-02 12:00"},
    {kLeapDay, "feb 29", 0, "feb 29", "2024-02-29 12:00", ""},
};
INSTANTIATE_TEST_SUITE_P(MonthDays, PhraseTest, ::testing::ValuesIn(kMonthDays));

// Slashed dates are month first by default, so "5/3" is 3 May. In the entry ending in Z the time
// is UTC, and 10:30 becomes 11:30 in the reference's +01:00 zone.
const PhraseCase kNumericDates[] = {
    {kMonday, "5/3", 0, "5/3", "2024-05-03 12:00", ""},
    {kMonday, "5/3/2025", 0, "5/3/2025", "2025-05-03 12:00", ""},
    {kMonday, "on 12/25/24.", 3, "12/25/24", "2024-12-25 12:00", ""},
    {kMonday, "2024-03-05", 0, "2024-03-05", "2024-03-05 12:00", ""},
    {kMonday, "2024-03-05T10:30:00Z", 0, "2024-03-05T10:30:00Z", "2024-03-05 11:30", ""},
    {kMonday, "2024-03-05 15:00", 0, "2024-03-05 15:00", "2024-03-05 15:00", ""},
};
INSTANTIATE_TEST_SUITE_P(NumericDates, PhraseTest, ::testing::ValuesIn(kNumericDates));

// A bare hour is taken as written, so "at 5" is 05:00 on the reference's day although that has
// passed. In "3-5pm" the pm covers both ends, but in "11-1pm" the start stays at 11:00, since
// 23:00 would lie after the 13:00 end. "10pm-2am" ends on the next day. Unlike in the month
// ranges, a leading "from" or "between" is part of the phrase here.
const PhraseCase kTimes[] = {
    {kMonday, "3pm", 0, "3pm", "2024-03-04 15:00", ""},
    {kMonday, "call 3:30 pm", 5, "3:30 pm", "2024-03-04 15:30", ""},
    {kMonday, "12pm", 0, "12pm", "2024-03-04 12:00", ""},
    {kMonday, "9 a.m.", 0, "9 a.m.", "2024-03-04 09:00", ""},
    {kMonday, "at 5", 0, "at 5", "2024-03-04 05:00", ""},
    {kMonday, "@ 7", 0, "@ 7", "2024-03-04 07:00", ""},
    {kMonday, "15:00", 0, "15:00", "2024-03-04 15:00", ""},
    {kMonday, "9h", 0, "9h", "2024-03-04 09:00", ""},
    {kMonday, "9h30", 0, "9h30", "2024-03-04 09:30", ""},
    {kMonday, "5 o'clock", 0, "5 o'clock", "2024-03-04 05:00", ""},
    {kMonday, "15:00 UTC", 0, "15:00 UTC", "2024-03-04 16:00", ""},
    {kMonday, "3-5pm", 0, "3-5pm", "2024-03-04 15:00", "2024-03-04 17:00"},
    {kMonday, "11-1pm", 0, "11-1pm", "2024-03-04 11:00", "2024-03-04 13:00"},
    {kMonday, "from 3 to 5", 0, "from 3 to 5", "2024-03-04 03:00", "2024-03-04 05:00"},
    {kMonday, "3pm - 5pm", 0, "3pm - 5pm", "2024-03-04 15:00", "2024-03-04 17:00"},
    {kMonday, "between 2 and 4pm", 0, "between 2 and 4pm", "2024-03-04 14:00", "2024-03-04 16:00"},
    {kMonday, "10pm-2am", 0, "10pm-2am", "2024-03-04 22:00", "2024-03-05 02:00"},
    {kMonday, "friday 3-5pm", 0, "friday 3-5pm", "2024-03-08 15:00", "2024-03-08 17:00"},
    {kMonday, "3pm tomorrow", 0, "3pm tomorrow", "2024-03-05 15:00", ""},
};
INSTANTIATE_TEST_SUITE_P(Times, PhraseTest, ::testing::ValuesIn(kTimes));

// Steps of hours, days, weeks, months and years keep the reference's clock time, while "end of"
// phrases stand at noon of the last day; the week ends on Sunday, here 10 March. A day that the
// target month does not have becomes its last one: a month after 31 January is 29 February, and a
// year after 29 February 2024 is 28 February 2025. Four years on, the 29th exists again and is
// kept.
const PhraseCase kRelative[] = {
    {kMonday, "in 2 weeks", 0, "in 2 weeks", "2024-03-18 10:00", ""},
    {kMonday, "in two days", 0, "in two days", "2024-03-06 10:00", ""},
    {kMonday, "in a week", 0, "in a week", "2024-03-11 10:00", ""},
    {kMonday, "in 3 hours", 0, "in 3 hours", "2024-03-04 13:00", ""},
    {kMonday, "2 days ago", 0, "2 days ago", "2024-03-02 10:00", ""},
    {kMonday, "3 days from now", 0, "3 days from now", "2024-03-07 10:00", ""},
    {kMonday, "next week", 0, "next week", "2024-03-11 10:00", ""},
    {kMonday, "last week", 0, "last week", "2024-02-26 10:00", ""},
    {kMonday, "next month", 0, "next month", "2024-04-04 10:00", ""},
    {kMonday, "end of month", 0, "end of month", "2024-03-31 12:00", ""},
    {kMonday, "end of the week", 0, "end of the week", "2024-03-10 12:00", ""},
    {kMonthEnd, "next month", 0, "next month", "2024-02-29 09:00", ""},
    {kMonthEnd, "in 1 month", 0, "in 1 month", "2024-02-29 09:00", ""},
    {kMonthEnd, "end of month", 0, "end of month", "2024-01-31 12:00", ""},
    {kMonthEnd, "end of year", 0, "end of year", "2024-12-31 12:00", ""},
    {kLate, "in 1 hour", 0, "in 1 hour", "2024-03-10 00:30", ""},
    {kLeapDay, "next year", 0, "next year", "2025-02-28 12:00", ""},
    {kLeapDay, "in 4 years", 0, "in 4 years", "2028-02-29 12:00", ""},
};
INSTANTIATE_TEST_SUITE_P(Relative, PhraseTest, ::testing::ValuesIn(kRelative));

TEST(DateParserTest, FindsEveryPhraseInOrderOfPosition)
{
    // The time joins only the weekday next to it: "fri at 9am" is one phrase, while "mon" and
    // "wed" stay separate, which makes four results and not five.
    const auto results = parse("mon, wed and fri at 9am then 2024-04-01");
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].text, QStringLiteral("mon"));
    EXPECT_EQ(results[1].text, QStringLiteral("wed"));
    EXPECT_EQ(results[2].text, QStringLiteral("fri at 9am"));
    EXPECT_EQ(results[3].index, 29);
    EXPECT_EQ(formatted(results[2].start), QStringLiteral("2024-03-08 09:00"));

    // A connecting word in capitals must not join or hide the days. "mon, wed AND " is 13
    // characters long.
    const auto days = parse("mon, wed AND fri");
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[2].index, 13);

    // Two times joined by "and" are two phrases, not a range.
    const auto times = parse("3pm and 5pm");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[1].index, 8);
    EXPECT_FALSE(times[0].end.has_value());
}

TEST(DateParserTest, IndexesCountUtf16CodeUnits)
{
    const auto results = parse("\U0001F600 tomorrow");
    ASSERT_EQ(results.size(), 1u);
    // The emoji lies outside the basic plane and takes two UTF-16 units; with the blank that makes
    // 3. Counting whole characters would give 2.
    EXPECT_EQ(results[0].index, 3);
}

TEST(DateParserTest, ALoneSurrogateDoesNotShiftOrStopTheSearch)
{
    QString text = QStringLiteral("x tomorrow");
    // A high surrogate without its low half makes the string invalid UTF-16, which a regular
    // expression engine may refuse to search.
    text[0] = QChar(0xD800);
    // Calls the parser directly because the helper starts from UTF-8, which has no valid form for
    // a lone surrogate.
    const auto results = DateParser::casualEnglish().parse(text, referenceAt(kMonday));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].index, 2);
    EXPECT_EQ(results[0].text, QStringLiteral("tomorrow"));
}

// A case-insensitive pattern matches U+017F (long s) as "s" and U+212A (Kelvin sign) as "k"; the words
// it matched must then read as the ASCII words, not as an unknown weekday or the wrong unit.
TEST(DateParserTest, LettersThatFoldToAsciiReadAsTheAsciiWord)
{
    struct Case {
        const char *folded;
        const char *ascii;
    };
    // Each odd spelling is paired with its plain one and both are parsed, so the table holds no
    // dates and does not depend on the rules for them.
    const Case cases[] = {
        {"\u017Funday", "sunday"},
        {"every \u017Fat", "every sat"},
        {"\u017Fep 5", "sep 5"},
        {"5 \u017Feptember", "5 september"},
        {"in 2 \u017Fecs", "in 2 secs"},
        {"ye\u017Fterday", "yesterday"},
        {"la\u017Ft week", "last week"},
        {"next wee\u212A", "next week"},
        {"in \u017Fix days", "in six days"},
        {"la\u017Ft night", "last night"},
    };
    for (const Case &c : cases) {
        const auto folded = parse(c.folded, kMonday);
        const auto ascii = parse(c.ascii, kMonday);
        // Both sizes are asserted before the elements are read, since indexing an empty vector
        // would be undefined.
        ASSERT_EQ(folded.size(), 1u) << c.folded;
        ASSERT_EQ(ascii.size(), 1u) << c.ascii;
        // Both special letters take one UTF-16 unit, the same as the letters they stand for, so
        // positions can be compared directly.
        EXPECT_EQ(folded[0].index, ascii[0].index) << c.folded;
        EXPECT_EQ(toString(folded[0].start), toString(ascii[0].start)) << c.folded;
    }
}

TEST(DateParserTest, MarksWhatTheTextStatedAsKnown)
{
    struct Case {
        const char *input;
        std::vector<C> known;
        std::vector<C> implied;
    };
    // "friday" states a weekday and leaves the date as a guess, while "tomorrow" does the
    // opposite. "3pm" states the half of the day, but "15:00" only implies it. The lists need not
    // be complete; a field that is named in neither is not checked.
    const Case cases[] = {
        {"mar 3", {C::Month, C::Day}, {C::Year, C::Hour, C::Weekday}},
        {"mar 3 2025", {C::Year, C::Month, C::Day}, {C::Hour}},
        {"friday", {C::Weekday}, {C::Year, C::Month, C::Day, C::Hour}},
        {"3pm", {C::Hour, C::Minute, C::Meridiem}, {C::Year, C::Month, C::Day}},
        {"15:00", {C::Hour, C::Minute}, {C::Day, C::Meridiem}},
        {"tomorrow", {C::Year, C::Month, C::Day}, {C::Hour, C::Minute, C::Weekday}},
        {"next month", {C::Year, C::Month}, {C::Day, C::Hour}},
        {"tomorrow at 3pm", {C::Day, C::Hour}, {C::Weekday}},
        {"15:00 utc+2", {C::Hour, C::TimezoneOffset}, {C::Day}},
    };
    for (const Case &c : cases) {
        const auto results = parse(c.input);
        ASSERT_EQ(results.size(), 1u) << c.input;
        for (C component : c.known) {
            EXPECT_TRUE(results[0].start.isCertain(component))
                << c.input << ": " << toString(component).toStdString();
        }
        for (C component : c.implied) {
            EXPECT_FALSE(results[0].start.isCertain(component))
                << c.input << ": " << toString(component).toStdString();
            // An implied field still has to hold a value. The time-zone offset would fail here for
            // a text that names no zone, since it has no default.
            EXPECT_TRUE(results[0].start.get(component).has_value()) << c.input;
        }
    }
    // The offset is in minutes, so utc+2 reads as 120; the QTimeZone in referenceAt takes seconds.
    EXPECT_EQ(parse("15:00 utc+2")[0].start.get(C::TimezoneOffset), 120);
    EXPECT_EQ(parse("3pm")[0].start.get(C::Meridiem), int(Meridiem::Pm));
}

TEST(DateParserTest, LeavesOrdinaryTextAlone)
{
    // Many of these come close to a real phrase: words that begin like a day or month name,
    // version numbers, dates inside web and mail addresses, and values out of range. Others lack
    // the word that would make them a date: "takes 2 days" has no "in" or "ago", and "3-5" has no
    // am or pm.
    const char *const texts[] = {
        "",
        "   ",
        "42",
        "1234567",
        "upgrade to v1.1.1",
        "1.1.1",
        "pi is 3.14159",
        "see https://example.com/2024/03/05 for details",
        "visit www.example.com/mar-3",
        "mail tom@example.com",
        "write to fri@sat.org",
        "the 13th floor",
        "13th",
        "mayday",
        "marching band",
        "sunshine",
        "wedge",
        "thuds",
        "mondays",
        "wednesdays and fridays",
        "monsoon decent junebug",
        "call 555-1234",
        "buy 5 apples",
        "takes 2 days",
        "at 25",
        "13pm",
        // "tom" alone is a name ("call Tom"); only the title parser's "tom 9" form reads it as a day.
        "call Tom",
        "tom 13pm",
        "10/40",
        "99:99",
        "it may rain",
        "3-5",
        "this weekend",
        "next weekend",
        "2 days before",
    };
    for (const char *text : texts) {
        const auto results = parse(text);
        // The message after << is evaluated only when the check fails, so front is not called on
        // an empty vector.
        EXPECT_TRUE(results.empty()) << '"' << text << "\" gave " << toString(results.front()).toStdString();
    }
}

TEST(DateParserTest, ReadsNumericDatesInTheConfiguredOrder)
{
    struct Case {
        const char *input;
        bool dayFirst;
        const char *expected; // empty: no match
    };
    // With a slash the configured order is strict in both directions: "25/12" gives nothing month
    // first, and "12/25" gives nothing day first. With a dot, "24.12" month first would need a
    // month 24, so it is read as 24 December, but "24.13" fits neither order. A date that starts
    // with a four-digit year ignores the setting.
    const Case cases[] = {
        {"5.3", false, "2024-05-03"},
        {"5.3", true, "2024-03-05"},
        {"5/3", false, "2024-05-03"},
        {"5/3", true, "2024-03-05"},
        {"25/12", false, ""},
        {"25/12", true, "2024-12-25"},
        {"12/25", false, "2024-12-25"},
        {"12/25", true, ""},
        {"5.3.24", true, "2024-03-05"},
        {"29/2", true, "2024-02-29"},
        {"29/2/2023", true, ""},
        {"2024-03-05", true, "2024-03-05"},
        // A dot puts the day first when the month-first reading is no date; slashes never do.
        {"24.12", false, "2024-12-24"},
        {"24.12.25", false, "2025-12-24"},
        {"24/12", false, ""},
        {"24.13", false, ""},
        {"29.2", false, "2024-02-29"},
    };
    for (const Case &c : cases) {
        const auto results = parse(c.input, kMonday, {}, c.dayFirst);
        // No match turns into an empty string, which is what the table expects for a refused
        // input. A wrongly accepted one then shows its date in the failure message.
        const QString actual = results.empty() ? QString() : results[0].start.date().toString(Qt::ISODate);
        EXPECT_EQ(actual, QLatin1String(c.expected)) << c.input << " dayFirst " << c.dayFirst;
    }
}

TEST(DateParserTest, OpenLeapDayInACommonYearIsTheNextOneThatExists)
{
    struct Case {
        const char *input;
        const char *reference;
        bool dayFirst;
        const char *expected; // empty: no match
    };
    // From 2026 the search passes over 2026 and 2027 and stops at 2028, whichever way the day is
    // written. From 2097 it has to pass 2100 as well, which divides by 100 but not by 400, and
    // reaches 2104. A reference already in a leap year keeps that year.
    const Case cases[] = {
        {"feb 29", "2026-03-16T10:00:00", false, "2028-02-29"},
        {"feb 29", "2027-03-01T10:00:00", false, "2028-02-29"},
        {"feb 29", "2026-01-31T09:00:00", false, "2028-02-29"},
        {"29th of february", "2026-03-16T10:00:00", false, "2028-02-29"},
        {"2/29", "2026-03-16T10:00:00", false, "2028-02-29"},
        {"29/2", "2026-03-16T10:00:00", true, "2028-02-29"},
        {"29.2", "2026-03-16T10:00:00", false, "2028-02-29"},
        // 2100 is no leap year.
        {"feb 29", "2097-05-01T10:00:00", false, "2104-02-29"},
        {"feb 29", kLeapDay, false, "2024-02-29"},
        // A written year is never changed.
        {"feb 29 2026", "2026-03-16T10:00:00", false, ""},
        {"2/29/2027", "2026-03-16T10:00:00", false, ""},
    };
    for (const Case &c : cases) {
        // The same input occurs with several references, so the trace names both.
        SCOPED_TRACE(std::string(c.input) + " at " + c.reference);
        const auto results = parse(c.input, c.reference, {}, c.dayFirst);
        const QString actual = results.empty() ? QString() : results[0].start.date().toString(Qt::ISODate);
        EXPECT_EQ(actual, QLatin1String(c.expected));
        if (!results.empty()) {
            // Moving to another year does not make the year stated; it stays a guess that later
            // steps may still tell apart from a written one.
            EXPECT_FALSE(results[0].start.isCertain(C::Year));
            EXPECT_EQ(results[0].text, QLatin1String(c.input));
        }
    }
}

TEST(DateParserTest, ForwardDatesMoveOpenPhrasesPastTheReference)
{
    struct Case {
        const char *input;
        const char *withoutForward;
        const char *withForward;
    };
    // Only phrases that leave something open can move. "mar 3" is a day before the reference and
    // goes to 2025, but with a written 2024 it stays. "feb 29" skips to 2028, the next year that
    // has the day. "9am" has passed at 10:00 and goes to the next day, while "11am" is still
    // ahead. Phrases that point backwards, such as "last friday" or "2 days ago", keep their past
    // dates.
    const Case cases[] = {
        {"mar 3", "2024-03-03 12:00", "2025-03-03 12:00"},
        {"mar 3 2024", "2024-03-03 12:00", "2024-03-03 12:00"},
        {"mar 5", "2024-03-05 12:00", "2024-03-05 12:00"},
        {"feb 29", "2024-02-29 12:00", "2028-02-29 12:00"},
        {"9am", "2024-03-04 09:00", "2024-03-05 09:00"},
        {"11am", "2024-03-04 11:00", "2024-03-04 11:00"},
        {"last friday", "2024-03-01 12:00", "2024-03-01 12:00"},
        {"2 days ago", "2024-03-02 10:00", "2024-03-02 10:00"},
        {"yesterday", "2024-03-03 10:00", "2024-03-03 10:00"},
    };
    for (const Case &c : cases) {
        const auto plain = parse(c.input);
        const auto forward = parse(c.input, kMonday, ParsingOptions{.forwardDate = true});
        ASSERT_EQ(plain.size(), 1u) << c.input;
        ASSERT_EQ(forward.size(), 1u) << c.input;
        EXPECT_EQ(formatted(plain[0].start), QLatin1String(c.withoutForward)) << c.input;
        EXPECT_EQ(formatted(forward[0].start), QLatin1String(c.withForward)) << c.input;
    }
    // Both ends have to move by the same year; shifting the start alone would leave an end that
    // lies before it.
    const auto range = parse("mar 1-3", kMonday, ParsingOptions{.forwardDate = true});
    ASSERT_EQ(range.size(), 1u);
    ASSERT_TRUE(range[0].end.has_value());
    EXPECT_EQ(formatted(range[0].start), QStringLiteral("2025-03-01 12:00"));
    EXPECT_EQ(formatted(*range[0].end), QStringLiteral("2025-03-03 12:00"));
}

TEST(DateParserTest, LongRunsOfBlanksDigitsAndNearMissesParseQuickly)
{
    // Each input is about 10,000 characters of something that nearly starts a phrase over and
    // over. A pattern that scans the rest of the text from each start would take time that grows
    // with the square of the length.
    const QString inputs[] = {
        QString(10000, QLatin1Char(' ')),       QString(10000, QLatin1Char('7')),
        QStringLiteral("1 ").repeated(5000),    QStringLiteral("at ").repeated(3400),
        QStringLiteral("mar ").repeated(2500),  QStringLiteral("1/").repeated(5000),
        QStringLiteral("in 2 ").repeated(2000), QStringLiteral("3-").repeated(5000),
    };
    // Built once outside the timed part, so compiling the patterns does not count towards the
    // limit.
    const DateParser parser = DateParser::casualEnglish();
    for (const QString &input : inputs) {
        const auto spent = quellory::testing::cpuTimeOf([&] { parser.parse(input, referenceAt(kMonday)); });
        // The limit applies to each input by itself. Only the first 12 characters go into the
        // message, enough to tell which input was slow.
        EXPECT_LT(spent, std::chrono::milliseconds(1500)) << input.left(12).toStdString();
    }
}

} // namespace
} // namespace quellory
