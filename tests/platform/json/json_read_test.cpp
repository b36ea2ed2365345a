/*
 * Checks how members are read out of parsed JSON when the member may be missing or of the wrong
 * kind. Most tests look keys up in one shared record, first through the optional reader, which
 * answers nullopt for a refusal, then through the plain reader, which answers the caller's
 * fallback. The later tests swap the record for containers without members and for values that
 * JSON text cannot express.
 */
#include "platform/json/json_read.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// One record holding every kind the readers meet.
const Json &record()
{
    // Parsed on the first call and shared by the tests after that, so it stays const.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: reading it by way of a double
    // would give 9007199254740992.
    static const Json value = parseJson(QByteArray(R"({
        "int": 3, "zero_real": 3.0, "real": 3.9, "negative_real": -3.9, "small_negative": -0.5,
        "exact_big": 9007199254740993, "huge": 1e300, "negative_huge": -1e300,
        "max_unsigned": 18446744073709551615, "min_signed": -9223372036854775808,
        "text": "3", "empty_text": "", "yes": true, "no": false, "nothing": null,
        "list": [1], "object": {"int": 1}
    })"));
    return value;
}

struct IntCase {
    const char *key;
    std::optional<qint64> expected;
};

TEST(JsonRead, IntAcceptsAnyNumberTruncatedTowardZero)
{
    // -3.9 gives -3 and -0.5 gives 0, so the fraction is dropped, not floored. Values past the
    // qint64 range are clamped to its nearer end: 1e300 and 18446744073709551615 both give kMax.
    const IntCase cases[] = {
        {"int", 3},
        {"zero_real", 3},
        {"real", 3},
        {"negative_real", -3},
        {"small_negative", 0},
        {"exact_big", 9007199254740993},
        {"huge", kMax},
        {"negative_huge", kMin},
        {"max_unsigned", kMax},
        {"min_signed", kMin},
        {"text", std::nullopt},
        {"yes", std::nullopt},
        {"nothing", std::nullopt},
        {"list", std::nullopt},
        {"object", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readOptionalInt(record(), c.key), c.expected);
        // 42 is no expected value in the table, so a fallback cannot pass for a number that was
        // read.
        EXPECT_EQ(readInt(record(), c.key, 42), c.expected.value_or(42));
    }
}

struct DoubleCase {
    const char *key;
    std::optional<double> expected;
};

TEST(JsonRead, DoubleAcceptsIntegersAndReals)
{
    const DoubleCase cases[] = {
        {"int", 3.0},
        {"real", 3.9},
        {"negative_real", -3.9},
        {"huge", 1e300},
        {"max_unsigned", 18446744073709551615.0},
        {"min_signed", -9223372036854775808.0},
        {"text", std::nullopt},
        {"no", std::nullopt},
        {"nothing", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(readOptionalDouble(record(), c.key), c.expected);
        EXPECT_EQ(readDouble(record(), c.key, -1.5), c.expected.value_or(-1.5));
    }
}

TEST(JsonRead, StringAndBoolRefuseOtherKinds)
{
    EXPECT_EQ(readString(record(), "text"), QStringLiteral("3"));
    // A null QString equals an empty one, so what this tells apart is an empty text that is
    // present and nullopt.
    EXPECT_EQ(readOptionalString(record(), "empty_text"), QString(""));
    for (const char *key : {"int", "yes", "nothing", "list", "absent"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(readOptionalString(record(), key), std::nullopt);
        EXPECT_EQ(readString(record(), key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    }

    EXPECT_EQ(readOptionalBool(record(), "yes"), true);
    EXPECT_EQ(readOptionalBool(record(), "no"), false);
    for (const char *key : {"int", "zero_real", "text", "nothing", "absent"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(readOptionalBool(record(), key), std::nullopt);
        EXPECT_TRUE(readBool(record(), key, true));
    }
}

TEST(JsonRead, ContainersThatAreNotObjectsGiveFallbacks)
{
    // The last container is a string whose text is the key itself, which still does not count as
    // having that member.
    for (const Json &container : {Json::array({3}), Json(3), Json(nullptr), Json("int")}) {
        EXPECT_EQ(findMember(container, "int"), nullptr);
        EXPECT_EQ(readInt(container, "int", 7), 7);
        EXPECT_EQ(readString(container, "int", QStringLiteral("d")), QStringLiteral("d"));
    }
    ASSERT_NE(findMember(record(), "object"), nullptr);
    // The outer record holds 3 under the same key, so 1 proves the nested object was searched.
    EXPECT_EQ(readInt(*findMember(record(), "object"), "int"), 1);
}

TEST(JsonRead, NonFiniteValuesBuiltInCodeAreRefused)
{
    const Json value{{"nan", std::numeric_limits<double>::quiet_NaN()},
                     {"inf", std::numeric_limits<double>::infinity()}};
    for (const char *key : {"nan", "inf"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(readOptionalDouble(value, key), std::nullopt);
        EXPECT_EQ(readOptionalInt(value, key), std::nullopt);
        EXPECT_EQ(readDouble(value, key, 2.0), 2.0);
    }
}

} // namespace
} // namespace quellory
