/*
 * Checks how colours are read from text, written back and given a new opacity. The two readers
 * follow different rules, so each has its own table, and both tables share one case type. An
 * unreadable text must give an empty optional, never a default colour; choosing a replacement is
 * left to parseColorOr. Expected values are written as 0xAARRGGBB, as QColor::rgba() returns them.
 */
#include "ui/theme/color_text.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// In text, nullopt is a missing value, as distinct from an empty string. In expected, nullopt
// means the text must be refused.
struct HexCase {
    std::optional<QString> text;
    std::optional<QRgb> expected;
};

// Six digits get full alpha, so "E2725B" becomes 0xFFE2725B. With eight, the first two are the
// alpha: "#80E2725B" has alpha 0x80. "00E2725B" is a valid, fully transparent colour and must not
// be confused with no colour.
TEST(ColorText, ParseHexColorAcceptsExactlySixOrEightDigits)
{
    const HexCase cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("#E2725B"), 0xFFE2725B},
        {QStringLiteral("E2725B"), 0xFFE2725B},
        {QStringLiteral("#e2725b"), 0xFFE2725B},
        {QStringLiteral("#80E2725B"), 0x80E2725B},
        {QStringLiteral("00E2725B"), 0x00E2725B},
        // Short and over-long texts are not colours (not transparent, not truncated).
        {QStringLiteral("#ABC"), std::nullopt},
        {QStringLiteral("ABC"), std::nullopt},
        {QStringLiteral("#E2725B0"), std::nullopt},
        {QStringLiteral("#FFE2725B00"), std::nullopt},
        {QStringLiteral("#1234567890ABCDEF12"), std::nullopt},
        // Only the first "#" is removed; anything not a hex digit fails.
        {QStringLiteral("##E2725B"), std::nullopt},
        {QStringLiteral("#GG0000"), std::nullopt},
        {QStringLiteral("#E2725 "), std::nullopt},
        {QStringLiteral(" E2725B"), std::nullopt},
        {QStringLiteral("+E2725B"), std::nullopt},
        {QStringLiteral("#E2\u0663725"), std::nullopt}, // a non-ASCII digit
    };
    for (const HexCase &c : cases) {
        const auto parsed = parseHexColor(c.text);
        const QString label = c.text.value_or(QStringLiteral("<nothing>"));
        // Has to be an ASSERT: it ensures that expected holds a value before the check below
        // dereferences it.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << label.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->rgba(), *c.expected) << label.toStdString();
        }
    }
}

// Stricter than parseHexColor on length, since eight digits are refused, but looser on the hash,
// which may stand in the middle: "995#C74" is read as 995C74. With "##995C74" one hash remains
// after the removal and the text fails.
TEST(ColorText, ColorFromHexReadsSixDigitsAfterTheFirstHash)
{
    const HexCase cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("#995C74"), 0xFF995C74},
        {QStringLiteral("995c74"), 0xFF995C74},
        // "#" and five digits, a character that is not a hex digit, alpha digits: no colour.
        {QStringLiteral("#995C7"), std::nullopt},
        {QStringLiteral("#995C7G"), std::nullopt},
        {QStringLiteral("#80995C74"), std::nullopt},
        {QStringLiteral("##995C74"), std::nullopt},
        // Only the first "#" is taken out, wherever it stands.
        {QStringLiteral("995#C74"), 0xFF995C74},
    };
    for (const HexCase &c : cases) {
        const auto parsed = colorFromHex(c.text);
        const QString label = c.text.value_or(QStringLiteral("<nothing>"));
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << label.toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->rgba(), *c.expected) << label.toStdString();
            // QColor equality also compares the colour model. A colour held as HSV could pass the
            // rgba() check above but would fail here.
            EXPECT_EQ(*parsed, parsed->toRgb()) << "an RGB colour, as drawn";
        }
    }
}

// A translucent colour is readable, so "#80E2725B" must keep its own alpha and not give way to the
// fallback.
TEST(ColorText, ParseColorOrFallsBackOnlyForUnreadableText)
{
    const QColor fallback(0x11, 0x22, 0x33);
    EXPECT_EQ(parseColorOr(std::nullopt, fallback), fallback);
    EXPECT_EQ(parseColorOr(QStringLiteral("#ABC"), fallback), fallback);
    EXPECT_EQ(parseColorOr(QStringLiteral("#80E2725B"), fallback).alpha(), 0x80) << "half transparent";
    EXPECT_EQ(parseColorOr(QStringLiteral("E2725B"), fallback).rgba(), 0xFFE2725Bu);
}

// Each channel is written with two digits, so 0x0A keeps its zero, and a channel of 0.5 becomes
// 80. As alpha is lost, 0xFFE2725B and 0x40E2725B give the same text, and only opaque colours
// survive a round trip.
TEST(ColorText, ColorToHexWritesUpperCaseRgbAndDropsAlpha)
{
    const std::pair<QColor, QString> cases[] = {
        {QColor::fromRgba(0xFFE2725B), QStringLiteral("#E2725B")},
        {QColor::fromRgba(0x40E2725B), QStringLiteral("#E2725B")},
        {QColor::fromRgba(0xFF0A0B0C), QStringLiteral("#0A0B0C")},
        {QColor::fromRgbF(0.5f, 0.0f, 1.0f), QStringLiteral("#8000FF")},
    };
    for (const auto &[color, hex] : cases)
        EXPECT_EQ(colorToHex(color), hex);
    EXPECT_EQ(colorToHex(*parseHexColor(QStringLiteral("#e2725b"))), QStringLiteral("#E2725B"))
        << "reading and writing round-trips an opaque colour";
}

// The byte is opacity times 255, rounded: 0.5 gives 127.5 and so 128 (0x80), 0.04 gives 10.2 and
// so 10. The old alpha of 0x20 has no effect; scaling it by 0.5 would have given 0x10. Opacities
// above 1 are capped at 255.
TEST(ColorText, WithOpacityReplacesAlphaWithTheRoundedByte)
{
    const QColor translucent = QColor::fromRgba(0x201C1A19);
    EXPECT_EQ(withOpacity(translucent, 0.5).rgba(), 0x801C1A19u) << "replaced, not scaled";
    EXPECT_EQ(withOpacity(translucent, 0.04).alpha(), 10);
    EXPECT_EQ(withOpacity(translucent, 1.5).alpha(), 255);
}

} // namespace
} // namespace quellory
