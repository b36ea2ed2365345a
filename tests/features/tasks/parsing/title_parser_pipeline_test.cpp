/*
 * Feeds whole titles through parseTitle at fixed reference times and checks the combined result:
 * dates, repeat, deadline, priority, spans and warnings. Later tests hand that result to
 * cleanTitleKeepingKinds, which cuts the recognised phrases, and to composerTitleMarkup, which
 * builds the text to be saved. Spans and token ranges are half-open offsets into the title as
 * typed, so parsing must never shift or shorten it. The last tests bound the processor time for
 * long titles and check what happens where the part that is read ends.
 */
#include "features/tasks/parsing/title_cleaning.h"
#include "features/tasks/parsing/title_parser.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <limits>

#include "tests/features/tasks/parsing/qt_printers.h"
#include "tests/support/thread_cpu_time.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using K = NaturalLanguageTokenType;
using W = NaturalLanguageWarning;

// 6 March 2024 is a Wednesday, so "friday" means 8 March and "monday" 11 March. Moving this date
// changes the expected values in most tests below.
const QDateTime kWednesday(QDate(2024, 3, 6), QTime(10, 30));
// Late in the year on purpose: month names typed without a year, such as "mar 10" or "feb 1", fall
// in 2025.
const QDateTime kDecember(QDate(2024, 12, 10), QTime(10, 30));

// Builds a token as recorded at `start`, whether or not the title really holds it there; several
// tests pass a wrong place deliberately. The id is "id-" plus the label, which is what the markup
// expectations such as note:id-work rely on.
TitleTokenSpan token(const QString &label, qsizetype start, TokenTrigger trigger = TokenTrigger::at)
{
    // The span covers the trigger as well as the label: one character for @ or #, four for the two
    // pairs of brackets. "Monday notes" as a wiki link at 5 is 12 + 4 = 16 long and ends at 21.
    const qsizetype length = trigger == TokenTrigger::wikiLink ? label.size() + 4 : label.size() + 1;
    return {QStringLiteral("id-") + label, QStringLiteral("note"), label, start, start + length, trigger};
}

// Keeps the order of the spans, so comparing the list checks the order as well as the kinds.
std::vector<K> kinds(const TitleParseResult &result)
{
    std::vector<K> found;
    for (const NaturalLanguageToken &span : result.spans) {
        found.push_back(span.kind);
    }
    return found;
}

// Labels are chosen to read as dates or repeats ("Friday", "daily", "Monday notes"), so a token
// that was not masked would show up as hasDate or hasRule.
TEST(TitleParserPipelineTest, InlineTokensAreMaskedBeforeAnyFamilyReads)
{
    struct Case {
        const char *title;
        std::vector<TitleTokenSpan> tokens;
        // The tokens the parser accepted, not those it was given: a stale one leaves this empty.
        std::vector<TextRange> tokenRanges;
        bool hasDate;
        bool hasRule;
    };
    const Case cases[] = {
        {"@Friday review", {token(QStringLiteral("Friday"), 0)}, {{0, 7}}, false, false},
        {"Plan #daily", {token(QStringLiteral("daily"), 5, TokenTrigger::hash)}, {{5, 11}}, false, false},
        {"Read [[Monday notes]] p1",
         {token(QStringLiteral("Monday notes"), 5, TokenTrigger::wikiLink)},
         {{5, 21}},
         false,
         false},
        // A token recorded at a stale place is not masked: its text is read like any other.
        {"Ask @Friday", {token(QStringLiteral("Friday"), 0)}, {}, true, false},
        {"@Friday review every monday", {token(QStringLiteral("Friday"), 0)}, {{0, 7}}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromUtf8(c.title);
        const TitleParseResult result = parseTitle(title, c.tokens, {}, kWednesday);
        EXPECT_EQ(result.title, title);
        EXPECT_EQ(result.tokenRanges, c.tokenRanges);
        EXPECT_EQ(result.hasDate, c.hasDate);
        EXPECT_EQ(result.recurrence.has_value(), c.hasRule);
        for (const NaturalLanguageToken &span : result.spans) {
            for (const TextRange &range : result.tokenRanges) {
                // Ends are exclusive, so a span may touch a token but not share a character with
                // it.
                EXPECT_TRUE(span.end <= range.start || span.start >= range.end);
            }
        }
    }
}

TEST(TitleParserPipelineTest, UntilBeforeTheStartIsDroppedAndItsWordsStay)
{
    // Typed in December 2024, the start is 10 March 2025 and the end 1 February 2025, so the
    // repeat would end before it began.
    const QString title = QStringLiteral("Report every monday from mar 10 until feb 1");
    const TitleParseResult result = parseTitle(title, {}, {}, kDecember);
    ASSERT_TRUE(result.recurrence.has_value());
    EXPECT_EQ(result.date, QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
    EXPECT_EQ(result.recurrence->anchor, QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
    EXPECT_FALSE(result.recurrence->until.has_value());
    // No recurrenceBound span is reported for the dropped end. Cleaning cuts only reported spans,
    // which is why "until feb 1" survives in the title below.
    EXPECT_EQ(kinds(result), (std::vector<K>{K::recurrence, K::start}));
    EXPECT_EQ(cleanTitleKeepingKinds(result).text, QStringLiteral("Report until feb 1"));

    // The same end after the start stands.
    const TitleParseResult later =
        parseTitle(QStringLiteral("Report every monday from mar 10 until jun 1"), {}, {}, kDecember);
    EXPECT_EQ(later.recurrence->until, QDate(2025, 6, 1));
    EXPECT_EQ(kinds(later), (std::vector<K>{K::recurrence, K::start, K::recurrenceBound}));
}

TEST(TitleParserPipelineTest, RepeatEndStaysACalendarDateInEveryZone)
{
    // The same local instant given in zones whose calendar day differs: the end is the typed day.
    const QDateTime local(QDate(2024, 3, 6), QTime(23, 30));
    // QTimeZone takes its offset in seconds. The two fixed zones lie 24 hours apart, so they name
    // different calendar days for the same instant whatever zone the machine runs in.
    const QDateTime nows[] = {local, local.toUTC(), local.toTimeZone(QTimeZone(14 * 3600)),
                              local.toTimeZone(QTimeZone(-10 * 3600))};
    for (const QDateTime &now : nows) {
        SCOPED_TRACE(now.toString(Qt::ISODateWithMs).toStdString());
        const TitleParseResult result =
            parseTitle(QStringLiteral("Stretch every day until june 30"), {}, {}, now);
        ASSERT_TRUE(result.recurrence.has_value());
        EXPECT_EQ(result.recurrence->until, QDate(2024, 6, 30));
        // The text form must show a plain date as well: a "T" right after the day would mean the
        // end had become a date with a time.
        EXPECT_TRUE(toString(*result.recurrence).contains(QStringLiteral("until 2024-06-30")));
        EXPECT_FALSE(toString(*result.recurrence).contains(QStringLiteral("2024-06-30T")));
    }
}

TEST(TitleParserPipelineTest, SpansAndWarningsFollowThePipelineOrder)
{
    // The marker "p2" stands first in the title yet its span comes last, which shows that spans
    // are ordered by parsing stage and not by position.
    const QString title = QStringLiteral("p2 Standup tomorrow at 9am every weekday from monday by friday");
    const TitleParseResult result = parseTitle(title, {}, {}, kWednesday);
    // Dates, then repeat, then start/until/duration/deadline, then priority.
    EXPECT_EQ(kinds(result), (std::vector<K>{K::date, K::recurrence, K::start, K::deadline, K::priority}));
    // "by friday" counts from Wednesday 6 March to 8 March, and a deadline without a time is set
    // to midnight.
    EXPECT_EQ(result.deadline, QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
    EXPECT_EQ(result.priority, PriorityHint::medium);

    // Nine dates bring tooManyDates, and the relative offset typed at the end is still listed
    // first. The exact comparison also shows that "every blursday" adds no warning of its own
    // here.
    const TitleParseResult warned = parseTitle(
        QStringLiteral("Shifts mar 11, mar 12, mar 13, mar 14, mar 15, mar 16, mar 17, mar 18, mar 19 "
                       "every blursday 2 days before"),
        {}, {}, kWednesday);
    EXPECT_EQ(warned.warnings, (std::vector<W>{W::relativeOffsetUnsupported, W::tooManyDates}));

    // A repeat reaching past a relative offset is dropped with its warnings; the deadline before it stays.
    const TitleParseResult offset = parseTitle(
        QStringLiteral("Ping by friday 2 days before the launch every blursday"), {}, {}, kWednesday);
    EXPECT_FALSE(offset.recurrence.has_value());
    EXPECT_EQ(offset.warnings, std::vector<W>{W::relativeOffsetUnsupported});
    EXPECT_EQ(kinds(offset), std::vector<K>{K::deadline});
}

TEST(TitleParserPipelineTest, CleanedTitleCutsThePhrasesItUsed)
{
    struct Case {
        const char *title;
        // Kinds whose phrases must stay in the title even though the parser recognised them.
        std::set<K> dismissed;
        const char *cleaned;
    };
    // Each kind is dismissed on its own: without the date, "p1" is still cut, and without the
    // priority, "tomorrow at 5pm" still is. Cutting all of "tomorrow" would leave an empty title,
    // so that one is kept whole.
    const Case cases[] = {
        {"Call mom tomorrow at 5pm p1", {}, "Call mom"},
        {"Call mom tomorrow at 5pm p1", {K::date}, "Call mom tomorrow at 5pm"},
        {"Call mom tomorrow at 5pm p1", {K::priority}, "Call mom p1"},
        {"tomorrow", {}, "tomorrow"},
        {"Standup every weekday from monday until june 30", {}, "Standup"},
        {"Standup every weekday from monday until june 30",
         {K::start, K::recurrenceBound},
         "Standup from monday until june 30"},
        {"Pay invoice by friday", {}, "Pay invoice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parseTitle(QString::fromLatin1(c.title), {}, {}, kWednesday);
        EXPECT_EQ(cleanTitleKeepingKinds(result, c.dismissed).text, QString::fromLatin1(c.cleaned));
    }
}

// What a title typed on Friday 1 January 2027 is first due on and what stays of its words.
TEST(TitleParserPipelineTest, TitlesTypedOnAFridayGetTheirFirstDayAndLoseTheirPhrases)
{
    // The reference day is itself one of the weekdays asked for. "Every monday and friday" is
    // therefore first due on 1 January, although its midnight has passed by 10:30, while "monday
    // and saturday" gives Saturday 2 January.
    const QDateTime friday(QDate(2027, 1, 1), QTime(10, 30));
    struct Case {
        const char *title;
        QDateTime date;
        bool hasTime;
        const char *cleaned;
    };
    const Case cases[] = {
        // With several weekdays the nearest comes first.
        {"Gym every tuesday and thursday at 7am", QDateTime(QDate(2027, 1, 5), QTime(7, 0)), true, "Gym"},
        {"Gym every thursday and tuesday", QDateTime(QDate(2027, 1, 5), QTime(0, 0)), false, "Gym"},
        {"Run every monday and saturday", QDateTime(QDate(2027, 1, 2), QTime(0, 0)), false, "Run"},
        {"Swim every monday and friday", QDateTime(QDate(2027, 1, 1), QTime(0, 0)), false, "Swim"},
        {"Renew passport on 15 march", QDateTime(QDate(2027, 3, 15), QTime(0, 0)), false, "Renew passport"},
        {"Call mom on friday at 5pm", QDateTime(QDate(2027, 1, 1), QTime(17, 0)), true, "Call mom"},
        // A day of the month is first due on that day's next coming.
        {"Pay rent every month on the 3rd", QDateTime(QDate(2027, 1, 3), QTime(0, 0)), false, "Pay rent"},
        {"Water plants on the 28th of every month", QDateTime(QDate(2027, 1, 28), QTime(0, 0)), false,
         "Water plants"},
        {"Pay rent every month on the 1st", QDateTime(QDate(2027, 1, 1), QTime(0, 0)), false, "Pay rent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parseTitle(QString::fromLatin1(c.title), {}, {}, friday);
        // Stops the test here when no date was found, since the lines below dereference it.
        ASSERT_TRUE(result.date.has_value());
        EXPECT_EQ(result.date->date(), c.date.date()) << result.date->toString(Qt::ISODate).toStdString();
        // The time of day is compared only for titles that name one; for the others the midnight
        // in the table is a placeholder.
        if (c.hasTime) {
            EXPECT_EQ(result.date->time(), c.date.time());
        }
        EXPECT_TRUE(result.hasDate);
        EXPECT_EQ(result.hasTime, c.hasTime);
        EXPECT_EQ(cleanTitleKeepingKinds(result).text, QString::fromLatin1(c.cleaned));
    }
}

TEST(TitleParserPipelineTest, CleaningKeepsTokensEvenInsideRemovedPhrases)
{
    // The result is built by hand, without parseTitle, to get a span that overlaps a token.
    TitleParseResult result;
    result.title = QStringLiteral("Review #work tomorrow at 5pm");
    result.tokenRanges = {{7, 12}};
    // The priority span 0 to 12 covers "Review #work" and so the token at 7 to 12; only 0 to 7 may
    // be removed. The spans are listed back to front, while the removable ranges are expected in
    // title order.
    result.spans = {{13, 28, K::date, std::nullopt, false}, {0, 12, K::priority, std::nullopt, false}};
    EXPECT_EQ(removableParseRanges(result, {}), (std::vector<TextRange>{{0, 7}, {13, 28}}));
    // A dismissed kind is cut out of the others' ranges.
    EXPECT_EQ(removableParseRanges(result, {K::date}), (std::vector<TextRange>{{0, 7}}));
    // Drops the priority span and leaves the date at 13 to 28. Cutting it must also take the blank
    // left behind "#work".
    result.spans.pop_back();
    EXPECT_EQ(cleanTitleKeepingKinds(result).text, QStringLiteral("Review #work"));
}

// The composer combines the current text and tokens with the last parse, which may be older than
// the text. Each case sets a different relation between the two.
TEST(TitleParserPipelineTest, ComposerSavesTheCleanedTitleWithItsTokensAsMarkup)
{
    const QString reviewTitle = QStringLiteral("Review #work tomorrow at 5pm");
    const TitleTokenSpan work = token(QStringLiteral("work"), 7, TokenTrigger::hash);
    const TitleParseResult reviewed = parseTitle(reviewTitle, {work}, {}, kWednesday);
    // "Call @ann tomorrow" with Ann recorded where she was before the user typed in front of her.
    const QString callTitle = QStringLiteral("Please call @ann tomorrow");
    // Recorded at 5, while "@ann" now starts at 12, after "Please call ".
    const TitleTokenSpan staleAnn = token(QStringLiteral("ann"), 5);
    const TitleParseResult called = parseTitle(callTitle, {staleAnn}, {}, kWednesday);

    struct Case {
        const char *name;
        QString text;
        std::vector<TitleTokenSpan> tokens;
        // The latest parse the composer holds, empty before the first one. Its offsets fit only
        // the title it was made from, so it may be used for cutting only while the text is still
        // the same.
        std::optional<TitleParseResult> last;
        std::set<K> dismissed;
        QString saved;
    };
    // In the changed text the two leading blanks move "#work" from 7 to 9. The date stays, but the
    // outer blanks are trimmed and the tag still becomes markup, so neither step depends on a
    // matching parse.
    const Case cases[] = {
        {"the date is cut, the tag kept as markup", reviewTitle, {work}, reviewed, {},
         QStringLiteral("Review [#work](note:id-work)")},
        {"a dismissed date stays in the title", reviewTitle, {work}, reviewed, {K::date},
         QStringLiteral("Review [#work](note:id-work) tomorrow at 5pm")},
        {"a token at a stale place is found by its text", callTitle, {staleAnn}, called, {},
         QStringLiteral("Please call [@ann](note:id-ann)")},
        {"text changed since the parse: nothing is cut", QStringLiteral("  Review #work tomorrow at 5pm!  "),
         {token(QStringLiteral("work"), 9, TokenTrigger::hash)}, reviewed, {},
         QStringLiteral("Review [#work](note:id-work) tomorrow at 5pm!")},
        {"no parse yet", QStringLiteral("Plan tomorrow "), {}, std::nullopt, {}, QStringLiteral("Plan tomorrow")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composerTitleMarkup(c.text, c.tokens, c.last, c.dismissed), c.saved);
    }
}

TEST(TitleParserPipelineTest, WeekdayAbbreviationsAreDateWords)
{
    // "sat" and "sun" are date words like "mon" or "fri": a bare one is read as that weekday. Longer words
    // that only start with them are not.
    struct Case {
        const char *title;
        std::optional<QDate> date;
    };
    // From Wednesday 6 March the next Saturday is the 9th and the next Sunday the 10th.
    const Case cases[] = {
        {"Laundry sat", QDate(2024, 3, 9)},    {"I sat down with Ann", QDate(2024, 3, 9)},
        {"Laundry sun", QDate(2024, 3, 10)},   {"Sunny walk", std::nullopt},
        {"Saturate the sponge", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const TitleParseResult result = parseTitle(QString::fromLatin1(c.title), {}, {}, kWednesday);
        EXPECT_EQ(result.hasDate, c.date.has_value());
        if (c.date) {
            EXPECT_EQ(result.date->date(), *c.date);
        }
    }
}

// Random titles built from phrase pieces, blanks, digits and odd characters.
QString randomTitle(QRandomGenerator &random)
{
    // Many pieces are phrases without their other half, such as " until", " by", "[[" or " @", so
    // that joining them leaves rules with nothing to read after their trigger word.
    static const char *pieces[] = {
        "every",      " monday", " from",  " until",     " by",       " for 2 weeks",
        " tomorrow",  " at 5pm", " p1",    " !2",        " the 15th", " 2 days before",
        ",",          " and",    " mar 3", " 5.3",       " \t",       "\xef\xbf\xbc",
        " @",         " #",      "[[",     "]]",         " 31st",     " eod",
        " next week", " sat",    " 99",    " ending on", " to"};
    QString title;
    // The upper bound is exclusive: a title has 1 to 11 pieces.
    const int count = random.bounded(1, 12);
    for (int i = 0; i < count; ++i) {
        title += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
    }
    return title;
}

TEST(TitleParserPipelineTest, RandomTitlesKeepEverySpanInsideTheTitle)
{
    // The fixed seed gives the same 300 titles on every run, so a failure can be repeated.
    QRandomGenerator random(20241217);
    for (int i = 0; i < 300; ++i) {
        const QString title = randomTitle(random);
        SCOPED_TRACE(title.toStdString());
        // The place may be the very end of the title, where the two characters of "@x" reach past
        // it. No run of pieces spells "@x", so the token is stale wherever it lands.
        const std::vector<TitleTokenSpan> tokens = {
            token(QStringLiteral("x"), random.bounded(title.size() + 1))};
        TitleParseResult result;
        ASSERT_NO_THROW(result = parseTitle(title, tokens, {}, kWednesday));
        EXPECT_EQ(result.title, title);
        for (const NaturalLanguageToken &span : result.spans) {
            EXPECT_LE(0, span.start);
            EXPECT_LE(span.start, span.end);
            EXPECT_LE(span.end, title.size());
        }
        // Masking must keep the length, because offsets found in the masked text are used on the
        // title itself.
        EXPECT_EQ(maskInlineTokens(title, result.tokenRanges).size(), title.size());
        ASSERT_NO_THROW(cleanTitleKeepingKinds(result));
    }
}

TEST(TitleParserPipelineTest, LongTitlesParseInLinearTime)
{
    // 10 kB of a repeated piece must not cost much more than ten times 1 kB of it.
    for (const QString &piece : {QStringLiteral(" "), QStringLiteral("7"), QStringLiteral(" by 9"),
                                 QStringLiteral(" every day from 5 until 6")}) {
        // The fastest of a few runs, in processor time: a busy machine slows a run down anyway.
        const auto timeFor = [&](qsizetype length) {
            // The division keeps the length near the one asked for, whatever the piece: " by 9" is
            // repeated 200 times for 1000.
            const QString title = QStringLiteral("Plan") + piece.repeated(length / piece.size());
            qint64 fastest = std::numeric_limits<qint64>::max();
            for (int run = 0; run < 5; ++run) {
                TitleParseResult result;
                const auto spent = testing::cpuTimeOf([&] { result = parseTitle(title, {}, {}, kWednesday); });
                fastest = std::min<qint64>(fastest, spent.count());
                EXPECT_EQ(result.title, title);
            }
            // At least 1, so the comparison never starts from a zero time.
            return std::max<qint64>(fastest, 1);
        };
        const qint64 small = timeFor(1000);
        const qint64 large = timeFor(10000);
        // The times are in nanoseconds, so dividing by 1000 records microseconds.
        RecordProperty(piece.trimmed().toStdString() + "_10k_us", int(large / 1000));
        // Ten times the text may take thirty times as long plus 20 ms, the fixed part absorbing
        // noise in very short runs. With 1 ms for the small title the limit is 50 ms: linear
        // growth needs about 10, quadratic about 100.
        EXPECT_LT(large, small * 30 + 20'000'000) << piece.toStdString();
    }
}

TEST(TitleParserPipelineTest, AMegabyteTitleIsReadOnItsFirstPartInBoundedTime)
{
    constexpr qsizetype kMegabyte = 1 << 20;
    for (const QString &piece : {QStringLiteral(" "), QStringLiteral("7"), QStringLiteral(" by 9"),
                                 QStringLiteral(" every day from 5 until 6"), QStringLiteral(" mon, tue and fri"),
                                 QStringLiteral(" tomorrow at 3pm p1")}) {
        SCOPED_TRACE(piece.toStdString());
        // The closing " p2" lies far beyond the part read for phrases. One piece repeats "p1"
        // throughout, yet the marker at the end must still decide the priority.
        const QString title = QStringLiteral("Plan") + piece.repeated(kMegabyte / piece.size()) +
                              QStringLiteral(" p2");
        // The fastest of a few runs, in processor time: a busy machine slows a run down anyway.
        qint64 fastestMs = std::numeric_limits<qint64>::max();
        TitleParseResult result;
        for (int run = 0; run < 3; ++run) {
            const auto spent = testing::cpuTimeOf([&] { result = parseTitle(title, {}, {}, kWednesday); });
            fastestMs = std::min<qint64>(fastestMs, std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
        }
        RecordProperty(piece.trimmed().toStdString() + "_1MB_ms", int(fastestMs));
        EXPECT_LT(fastestMs, 1500);
        EXPECT_EQ(result.title, title);
        // Phrases come from the first 2,000 characters; the marker at the very end still counts.
        for (const NaturalLanguageToken &span : result.spans) {
            // Priority is exempt from the limit because its marker is also looked for at the end
            // of the title.
            if (span.kind != K::priority) {
                EXPECT_LE(span.end, 2000) << span.start;
            }
        }
        EXPECT_EQ(result.priority, PriorityHint::medium);
    }
}

TEST(TitleParserPipelineTest, APhraseAtTheEndOfTheReadPartIsNeverReadCutInHalf)
{
    // " at 10pm" straddles the 2,000th character: cut there it would read as "at 1".
    const QString title = QStringLiteral("x").repeated(1995) + QStringLiteral(" at 10pm") +
                          QStringLiteral(" more").repeated(100);
    const TitleParseResult result = parseTitle(title, {}, {}, kWednesday);
    EXPECT_FALSE(result.hasTime);
    EXPECT_FALSE(result.date);
    EXPECT_TRUE(result.spans.empty());

    // The same phrase wholly inside the read part is read.
    const QString shorter = QStringLiteral("x").repeated(1900) + QStringLiteral(" at 10pm") +
                            QStringLiteral(" more").repeated(100);
    const TitleParseResult read = parseTitle(shorter, {}, {}, kWednesday);
    EXPECT_TRUE(read.hasTime);
    ASSERT_TRUE(read.date);
    EXPECT_EQ(read.date->time(), QTime(22, 0));
}

} // namespace
} // namespace quellory
