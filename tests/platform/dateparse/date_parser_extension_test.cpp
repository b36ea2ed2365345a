/*
 * Checks how a caller can extend the English date parser: with pattern parsers placed ahead of the
 * built-in ones, with a parser that starts out empty, and with refiners that rework the list of
 * results. A pattern parser pairs a regular expression with a function that turns a match into
 * components or refuses it. The last test covers the readers for number words, weekday names and
 * month names.
 */
#include "platform/dateparse/date_parser.h"
#include "platform/dateparse/english_parsers.h"
#include "platform/dateparse/english_words.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using C = DateComponent;

ParsingReference mondayMorning()
{
    return ParsingReference::at(QDateTime(QDate(2024, 3, 4), QTime(10, 0), QTimeZone(3600)));
}

// "tod 5": today at an hour, the kind of shorthand a caller adds on top of the casual configuration.
std::shared_ptr<const Parser> todayAtHourParser()
{
    // The function gets the match and returns nothing to refuse it, in which case the match yields
    // no result.
    return std::make_shared<PatternParser>(
        QStringLiteral("\\btod\\s+(\\d{1,2})\\b"),
        [](const ParsingContext &context,
           const QRegularExpressionMatch &match) -> std::optional<DateComponents> {
            const int hour = match.captured(1).toInt();
            // Two digits also match 24 to 99, which are no hours of a day; QTime would be invalid
            // for them.
            if (hour > 23) {
                return std::nullopt;
            }
            DateComponents components = context.createComponents();
            // assignDate and assignTime mark the fields as stated, so the hour can be read back
            // with known below.
            components.assignDate(context.reference.localDate());
            components.assignTime(QTime(hour, 0));
            return components;
        });
}

TEST(DateParserExtensionTest, OwnParsersRunAheadOfTheBuiltInOnes)
{
    DateParser parser = DateParser::casualEnglish();
    parser.prependParsers({todayAtHourParser()});
    // The built-in parsers all stay in place, and the added one raises the count by one.
    ASSERT_EQ(parser.parsers().size(), english::casualParsers(false).size() + 1);

    const auto results = parser.parse(QStringLiteral("ship it tod 17"), mondayMorning());
    ASSERT_EQ(results.size(), 1u);
    // "ship it " is eight characters long, so the phrase starts at 8.
    EXPECT_EQ(results[0].index, 8);
    EXPECT_EQ(results[0].text, QStringLiteral("tod 17"));
    EXPECT_EQ(results[0].start.known(C::Hour), 17);

    // A refused match leaves the text to the other parsers and the search goes on after it.
    const auto refused = parser.parse(QStringLiteral("tod 99 then tod 8"), mondayMorning());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, QStringLiteral("tod 8"));
}

TEST(DateParserExtensionTest, OnEqualOverlapTheParserConfiguredFirstWins)
{
    // Matches the same six letters as the built-in weekday parser but answers with a date in 2030.
    // The built-in reading from this reference is 2024-03-08, so the date tells which parser won.
    const auto sameAsWeekday = std::make_shared<PatternParser>(
        QStringLiteral("friday"), [](const ParsingContext &context, const QRegularExpressionMatch &) {
            DateComponents components = context.createComponents();
            components.assignDate(QDate(2030, 1, 1));
            return std::optional<DateComponents>(components);
        });
    DateParser parser = DateParser::casualEnglish();
    parser.prependParsers({sameAsWeekday});
    const auto results = parser.parse(QStringLiteral("friday"), mondayMorning());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].start.date(), QDate(2030, 1, 1));
}

TEST(DateParserExtensionTest, OwnPatternsDoNotStartInsideAWord)
{
    // Starts without built-in parsers, so whatever is found comes from the added one.
    DateParser parser;
    parser.addParser(todayAtHourParser());
    EXPECT_TRUE(parser.parse(QStringLiteral("mytod 5"), mondayMorning()).empty());
    // A parenthesis is no word character, so a phrase may start right after it.
    EXPECT_EQ(parser.parse(QStringLiteral("(tod 5)"), mondayMorning()).size(), 1u);
}

TEST(DateParserExtensionTest, AddedRefinersRunAfterTheBuiltInOnesOverAllResults)
{
    DateParser parser = DateParser::casualEnglish();
    // Captured by reference in the refiner, so it has to stay alive for as long as the parser is
    // used.
    std::vector<QString> seen;
    parser.addRefiner(
        std::make_shared<FunctionRefiner>([&seen](const ParsingContext &, std::vector<ParsedResult> results) {
            for (const auto &result : results) {
                seen.push_back(result.text);
            }
            // Keep only results that name a day.
            std::erase_if(results, [](const ParsedResult &result) { return !result.start.hasStatedDate(); });
            return results;
        }));
    const auto results = parser.parse(QStringLiteral("friday at 5pm, then 9am"), mondayMorning());
    // The day and its time arrive as one result, which shows that the built-in merging was done
    // before this refiner ran.
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("friday at 5pm"), QStringLiteral("9am")}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].text, QStringLiteral("friday at 5pm"));
}

TEST(DateParserExtensionTest, AnInvalidPatternIsRefusedWhenConfigured)
{
    // The error comes from the constructor, before any text is parsed.
    EXPECT_THROW(PatternParser(QStringLiteral("(unclosed"), {}), std::invalid_argument);
}

TEST(DateParserExtensionTest, ReadsNumberWords)
{
    // The articles count as 1, as in "in a week". Case does not matter, plain digits are accepted,
    // and a word that is no number gives no value instead of 0.
    const std::pair<const char *, std::optional<int>> cases[] = {{"a", 1},
                                                                 {"An", 1},
                                                                 {"one", 1},
                                                                 {"Twelve", 12},
                                                                 {"twenty", 20},
                                                                 {"7", 7},
                                                                 {"couple", std::nullopt},
                                                                 {"", std::nullopt}};
    for (const auto &[word, expected] : cases) {
        EXPECT_EQ(english::readNumberWord(QString::fromLatin1(word)), expected) << word;
    }
    // Weekdays count from Sunday as 0, so Thursday is 4, while months count from 1.
    EXPECT_EQ(english::weekdayFromName(u"Thurs"), 4);
    EXPECT_EQ(english::monthFromName(u"Sept"), 9);
    // "ma" begins both March and May, so it names neither.
    EXPECT_EQ(english::monthFromName(u"ma"), std::nullopt);
}

} // namespace
} // namespace quellory
