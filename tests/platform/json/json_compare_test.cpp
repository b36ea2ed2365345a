#include "platform/json/json_compare.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quellory {
namespace {

struct EqualityCase {
    const char *a;
    const char *b;
    bool equal;
};

const EqualityCase kEqualityCases[] = {
    // numbers compare by exact value across kinds
    {"3", "3.0", true},
    {"-3", "-3.0", true},
    {"-0.0", "0", true},
    {"-0.0", "0.0", true},
    {"1e2", "100", true},
    {"3", "3.5", false},
    {"0.1", "0.1", true},
    {"9007199254740993", "9007199254740992.0", false},
    {"9223372036854775808", "9223372036854775808.0", true},
    {"-9223372036854775808", "-9223372036854775808.0", true},
    {"18446744073709551615", "18446744073709551615.0", false},
    {"18446744073709551615", "18446744073709551615", true},
    // kinds never mix
    {"0", "false", false},
    {"null", "false", false},
    {"\"3\"", "3", false},
    {"[]", "{}", false},
    {"[]", "null", false},
    // objects ignore key order, arrays do not
    {R"({"a":1,"b":2})", R"({"b":2.0,"a":1})", true},
    {R"({"a":1,"b":2,"c":3})", R"({"a":1,"c":3,"b":2})", true},
    {R"({"a":1,"b":2,"c":3})", R"({"a":1,"c":3,"b":4})", false},
    {R"({"a":1,"b":2})", R"({"a":1,"b":3})", false},
    {R"({"a":1})", R"({"a":1,"b":2})", false},
    {R"({"a":1,"b":2})", R"({"a":1,"c":2})", false},
    {R"({"a":null})", "{}", false},
    {"[1,2]", "[2,1]", false},
    {"[1,2]", "[1,2,3]", false},
    // nested
    {R"([1,[2,{"x":3}]])", R"([1.0,[2,{"x":3.0}]])", true},
    {R"({"o":{"x":1,"y":[1,2]},"t":"s"})", R"({"t":"s","o":{"y":[1.0,2],"x":1}})", true},
    {R"({"o":{"x":1,"y":[1,2]}})", R"({"o":{"x":1,"y":[2,1]}})", false},
    {R"({"o":[{"a":1,"b":2}]})", R"({"o":[{"b":2,"a":1.5}]})", false},
};

TEST(JsonDeepEqual, TableOfCases)
{
    for (const auto &c : kEqualityCases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const Json a = parseJson(QByteArray(c.a));
        const Json b = parseJson(QByteArray(c.b));
        EXPECT_EQ(jsonDeepEqual(a, b), c.equal);
        EXPECT_EQ(jsonDeepEqual(b, a), c.equal);
        EXPECT_TRUE(jsonDeepEqual(a, a));
        if (c.equal) {
            EXPECT_EQ(jsonHash(a), jsonHash(b));
        }
        EXPECT_EQ(jsonTextsDeepEqual(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal);
    }
}

TEST(JsonHash, SeparatesObviouslyDifferentValues)
{
    const std::pair<const char *, const char *> different[] = {
        {"3", "4"},
        {"3", "3.5"},
        {"[1,2]", "[2,1]"},
        {R"({"a":1})", R"({"a":2})"},
        {R"({"a":1})", R"({"b":1})"},
        {"0", "false"},
        {"null", "[]"},
        {"\"a\"", "\"b\""},
    };
    for (const auto &[a, b] : different) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_NE(jsonHash(parseJson(QByteArray(a))), jsonHash(parseJson(QByteArray(b))));
    }
}

TEST(JsonHash, UnorderedSetTreatsDeepEqualValuesAsOne)
{
    std::unordered_set<Json, JsonDeepHash, JsonDeepEqual> set;
    for (const char *text :
         {"3", "3.0", "-0.0", "0", R"({"a":1,"b":[1]})", R"({"b":[1.0],"a":1})", "[1,2]", "[2,1]"})
        set.insert(parseJson(QByteArray(text)));
    EXPECT_EQ(set.size(), 5u);
}

TEST(JsonTextsDeepEqual, UnparseableTextsCompareAsStrings)
{
    const std::tuple<QString, QString, bool> cases[] = {
        {"{bad", "{bad", true}, {"{bad", "{bad ", false},      {"{bad", "{}", false},
        {"", "", true},         {" [1, 2] ", "[1.0,2]", true}, {"1e400", "1e400", true},
    };
    for (const auto &[a, b, equal] : cases) {
        SCOPED_TRACE((a + " vs " + b).toStdString());
        EXPECT_EQ(jsonTextsDeepEqual(a, b), equal);
    }
}

} // namespace
} // namespace quellory
