/*
 * Pins down the text that textOf and realText give for values, from numbers, strings and enums to
 * optionals, collections, tuples, variants and JSON. Nested values follow the same rules, so a
 * list of optionals or a map of lists prints with the inner forms shown for single values.
 * LabelledTag covers types that print through their own toString(), and Money covers types that
 * print through a ValueText specialization.
 */
#include "core/types/value_text.h"

#include "core/types/enums.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace quellory;

namespace {

// A type with a toString() of its own, named apart from the app's Tag record.
struct LabelledTag {
    QString id;
    std::optional<QString> color;
    QString toString() const { return QStringLiteral("Tag(id: %1, color: %2)").arg(id, textOf(color)); }
};

struct Money {
    qint64 cents = 0;
};

} // namespace

// Has to be declared before the first textOf(Money) below, since a specialization that follows its
// first use is ill-formed.
template <> struct quellory::ValueText<Money> {
    static void append(QString &out, const Money &money)
    {
        // Dividing by 100.0 keeps the fraction, and arg() drops trailing zeros: 250 cents become
        // $2.5, not $2.50.
        out += QStringLiteral("$%1").arg(money.cents / 100.0);
    }
};

TEST(RealText, PrintsShortestRoundTripInTheExpectedLayout)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The cases sit on both sides of each switch to exponent form: 1e20 is printed in plain digits
    // and 1e21 is not, 1e-6 is plain and 1e-7 is not. Whole numbers get a ".0" in plain form but
    // not before an exponent, and minus zero keeps its sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1.0, "1.0"},
        {0.75, "0.75"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {1e20, "100000000000000000000.0"},
        {123456789012345680000.0, "123456789012345680000.0"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {1e-6, "0.000001"},
        {0.000123, "0.000123"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-1e300, "-1e+300"},
        {std::nan(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(realText(c.value), QLatin1String(c.text)) << c.text;
    }
}

TEST(RealText, EveryPrintedRealReadsBackToTheSameValue)
{
    // Digits from to_chars must survive our relayout; walk magnitudes across every layout branch.
    for (double value = 1.2345678901234567e-30; value < 1e30; value *= 7.3) {
        const QString text = realText(value);
        bool ok = false;
        // Exact comparison, so one lost digit fails. The factor 7.3 is below 10, so the walk lands
        // in each power of ten at least once.
        EXPECT_EQ(text.toDouble(&ok), value) << text.toStdString();
        EXPECT_TRUE(ok) << text.toStdString();
    }
}

TEST(ValueText, PrintsEachKindOfValue)
{
    EXPECT_EQ(textOf(QStringLiteral("a, b)")), "a, b)"); // raw: no quotes, no escaping
    EXPECT_EQ(textOf(std::string("caf\xc3\xa9")), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(textOf("literal"), "literal");
    EXPECT_EQ(textOf(true), "true");
    EXPECT_EQ(textOf(false), "false");
    EXPECT_EQ(textOf(1), "1");
    EXPECT_EQ(textOf(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    EXPECT_EQ(textOf(1.0), "1.0");
    EXPECT_EQ(textOf(std::optional<int>()), "null");
    EXPECT_EQ(textOf(std::optional<double>(2.0)), "2.0");
    EXPECT_EQ(textOf(std::nullopt), "null");
    EXPECT_EQ(textOf(CompletionStatus::active), "CompletionStatus.active");
    EXPECT_EQ(textOf(internal::ReplayStep::next), "_ReplayStep.next");
    EXPECT_EQ(textOf(Money{250}), "$2.5");
}

TEST(ValueText, PrintsCollectionsAndNestedRecords)
{
    EXPECT_EQ(textOf(QStringList{}), "[]");
    EXPECT_EQ(textOf(QStringList{"a", "b"}), "[a, b]");
    EXPECT_EQ(textOf(std::vector<std::optional<int>>{1, std::nullopt}), "[1, null]");
    EXPECT_EQ(textOf(std::optional<QStringList>()), "null");
    EXPECT_EQ(textOf(QMap<QString, int>{}), "{}");
    EXPECT_EQ(textOf(QMap<QString, double>{{"a", 1}, {"b", 0.5}}), "{a: 1.0, b: 0.5}");
    EXPECT_EQ(textOf(std::map<int, QStringList>{{1, {"x"}}}), "{1: [x]}");
    EXPECT_EQ(textOf(std::tuple{QStringLiteral("p1"), FavoriteType::project}), "(p1, FavoriteType.project)");
    EXPECT_EQ(textOf(std::pair{QuickAddItemType::action, NamedValue{"name", QStringLiteral("x")}}),
              "(QuickAddItemType.action, name: x)");

    const LabelledTag tag{"t1", std::nullopt};
    EXPECT_EQ(textOf(tag), "Tag(id: t1, color: null)");
    // Shared pointers print what they point to, and a null one prints null.
    const std::vector<std::shared_ptr<const LabelledTag>> tags{std::make_shared<const LabelledTag>(tag), nullptr};
    EXPECT_EQ(textOf(tags), "[Tag(id: t1, color: null), null]");
    EXPECT_EQ(textOf(std::variant<int, QString>(QStringLiteral("v"))), "v");
}

TEST(ValueText, PrintsJsonValuesAsTheirDecodedForm)
{
    // ordered_json keeps the keys as written, so z comes first. The big number is the largest
    // unsigned 64-bit value, above what qint64 holds, and 40 and 40.0 must stay apart as integer
    // and real.
    const auto json = nlohmann::ordered_json::parse(
        R"({"z": "text", "n": 40, "r": 40.0, "big": 18446744073709551615, "ok": true, "none": null,
            "list": [1, "a", [], {}], "e": 1e21})");
    EXPECT_EQ(textOf(json), "{z: text, n: 40, r: 40.0, big: 18446744073709551615, ok: true, none: null, "
                            "list: [1, a, [], {}], e: 1e+21}");
}
