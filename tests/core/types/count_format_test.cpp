/*
 * Checks the helpers that turn counts and word lists into display text. Each test feeds fixed
 * inputs to a plain function and compares the whole resulting string, so a changed separator,
 * space or plural rule fails directly. The tests share no state and can run in any order.
 */
#include "core/types/count_format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quellory;

TEST(FormatThousands, GroupsDigitsInThrees)
{
    // The rows sit on both sides of the first separator (999 and 1000) and at both ends of qint64.
    // The minimum has no positive counterpart in 64 bits, so a formatter that negated the value
    // before grouping would overflow on it.
    const struct {
        qint64 value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatThousands(c.value), QLatin1String(c.text));
    }
}

TEST(FormatCountNoun, PicksTheNounFormForTheCount)
{
    EXPECT_EQ(formatCountNoun(1, u"connection"), "1 connection");
    EXPECT_EQ(formatCountNoun(0, u"item"), "0 items");
    EXPECT_EQ(formatCountNoun(2500, u"person", u"people"), "2,500 people");
    EXPECT_EQ(formatCountNoun(1, u"person", u"people"), "1 person");
    EXPECT_EQ(formatCountNoun(-1, u"item"), "-1 items"); // only exactly 1 is singular
    EXPECT_EQ(formatCountNoun(1204, u"item"), "1,204 items");
    EXPECT_EQ(pluralizeNoun(3, u"box", u"boxes"), "boxes");
    EXPECT_EQ(pluralizeNoun(3, u"box", u""), ""); // a given plural is used as it stands
}

TEST(JoinWithAnd, JoinsTheNonEmptyTextsWithCommasAndAFinalAnd)
{
    // Empty texts drop out before separators are placed: five entries with two empty ones leave b,
    // d and e, so no stray comma appears.
    const struct {
        QStringList texts;
        const char *joined;
    } cases[] = {
        {{}, ""},
        {{QString()}, ""},
        {{"a"}, "a"},
        {{"a", "b"}, "a and b"},
        {{"a", "b", "c"}, "a, b and c"},
        {{"a", "", "c"}, "a and c"},
        {{"", "b", "", "d", "e"}, "b, d and e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(joinWithAnd(c.texts), QLatin1String(c.joined));
    }
}

TEST(PluralCount, WritesTheCountWithoutSeparatorsAndTheNoun)
{
    EXPECT_EQ(pluralCount(1, QStringLiteral("section")), QStringLiteral("1 section"));
    EXPECT_EQ(pluralCount(0, QStringLiteral("section")), QStringLiteral("0 sections"));
    // The digits stay ungrouped here, while formatCountNoun writes 2500 as 2,500, so the two
    // helpers are not interchangeable.
    EXPECT_EQ(pluralCount(1200, QStringLiteral("task")), QStringLiteral("1200 tasks"));
    EXPECT_EQ(pluralCount(3, QStringLiteral("person"), QStringLiteral("people")), QStringLiteral("3 people"));
}
