/*
 * Checks the text side of routing: ids are percent-encoded into path segments, locations are split
 * into segments and query, and patterns are matched against those segments. Segments stay encoded
 * until a pattern hands out its parameters, which is why an id containing a slash survives the
 * trip. Most tests are tables whose rows name themselves through SCOPED_TRACE. The last two tests
 * cover page transitions and the spring curve that moves them.
 */
#include "platform/router/page.h"
#include "platform/router/route_location.h"
#include "platform/router/route_pattern.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(RouteIdTest, OnlyLettersDigitsUnderscoreAndDashAreSafe)
{
    // Dots are encoded as well, so an id of ".." becomes %2E%2E and cannot act as a climbing
    // segment. A percent sign becomes %25, so "a%2F" turns into "a%252F" and one decoding gives
    // back the id rather than "a/". The empty id encodes to nothing but is still rejected as an
    // id.
    const struct {
        QString id;
        bool safe;
        QString encoded;
    } cases[] = {
        {QStringLiteral("abc-DEF_123"), true, QStringLiteral("abc-DEF_123")},
        {QStringLiteral("a/b"), false, QStringLiteral("a%2Fb")},
        {QStringLiteral("a?x=1"), false, QStringLiteral("a%3Fx%3D1")},
        {QStringLiteral("a#b"), false, QStringLiteral("a%23b")},
        {QStringLiteral(".."), false, QStringLiteral("%2E%2E")},
        {QStringLiteral("."), false, QStringLiteral("%2E")},
        {QStringLiteral("a b"), false, QStringLiteral("a%20b")},
        {QStringLiteral("a%2F"), false, QStringLiteral("a%252F")},
        {QStringLiteral("é"), false, QStringLiteral("%C3%A9")},
        {QString(), false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(isSafeRouteId(c.id), c.safe);
        EXPECT_EQ(safeRouteId(c.id).has_value(), c.safe);
        EXPECT_EQ(encodePathSegment(c.id), c.encoded);
        EXPECT_EQ(decodePathSegment(c.encoded), c.id);
    }
}

TEST(RouteLocationTest, ParsesPathQueryAndRefusesClimbingOrEmptySegments)
{
    // The root is valid and has no segments. An encoded slash does not split:
    // /tasks/a%2Fb?x=1#frag gives two segments, the second still written a%2Fb, with query and
    // fragment cut off. A trailing or doubled slash would make an empty segment and is refused.
    const struct {
        QString location;
        bool valid;
        QStringList segments;
    } cases[] = {
        {QStringLiteral("/"), true, {}},
        {QStringLiteral("/tasks/today"), true, {QStringLiteral("tasks"), QStringLiteral("today")}},
        {QStringLiteral("/tasks/a%2Fb?x=1#frag"), true, {QStringLiteral("tasks"), QStringLiteral("a%2Fb")}},
        {QStringLiteral("/tasks/../settings"), false, {}},
        {QStringLiteral("/tasks/."), false, {}},
        {QStringLiteral("/tasks//x"), false, {}},
        {QStringLiteral("/tasks/"), false, {}},
        {QStringLiteral("tasks/today"), false, {}},
        {QString(), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        const auto parsed = RouteLocation::parse(c.location);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->segments, c.segments);
        }
    }
}

TEST(RouteLocationTest, QueryValuesAreDecodedAndTheFirstWins)
{
    const auto parsed =
        RouteLocation::parse(QStringLiteral("/notes/n1?mention=Ada%20L&flag&mention=Bob#x=y"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->queryValue(QStringLiteral("mention")), QStringLiteral("Ada L"));
    // A key without "=" is present with an empty value, which differs from the nullopt of a
    // missing key. The x on the next line is missing because it stands after the "#".
    EXPECT_EQ(parsed->queryValue(QStringLiteral("flag")), QString());
    EXPECT_EQ(parsed->queryValue(QStringLiteral("x")), std::nullopt);
}

TEST(RouteLocationTest, BuiltLocationsRoundTripThroughThePattern)
{
    const RoutePattern pattern(QStringLiteral("/habits/:id"));
    // Each id after the first would change the location if pasted in raw: "x?day=1" would start
    // the query early and win over the real day, and "%41" would come back as "A".
    const QString ids[] = {QStringLiteral("h1"),   QStringLiteral("a/b"), QStringLiteral("x?day=1"),
                           QStringLiteral("#top"), QStringLiteral(".."),  QStringLiteral("%41")};
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const auto location = buildLocation(pattern.text(), {{QStringLiteral("id"), id}},
                                            {{QStringLiteral("day"), QStringLiteral("2025-02-28")}});
        ASSERT_TRUE(location);
        const auto parsed = RouteLocation::parse(*location);
        ASSERT_TRUE(parsed);
        const auto parameters = pattern.match(parsed->segments);
        ASSERT_TRUE(parameters);
        EXPECT_EQ(parameters->value(QStringLiteral("id")), id);
        EXPECT_EQ(parsed->queryValue(QStringLiteral("day")), QStringLiteral("2025-02-28"));
    }
    // A parameter that is missing or empty yields no location at all, rather than one with an
    // empty segment.
    EXPECT_EQ(buildLocation(pattern.text(), {}), std::nullopt);
    EXPECT_EQ(buildLocation(pattern.text(), {{QStringLiteral("id"), QString()}}), std::nullopt);
    EXPECT_EQ(buildLocation(QStringLiteral("/"), {}), QStringLiteral("/"));
}

TEST(RoutePatternTest, MatchesTheWholePathCaseSensitively)
{
    const RoutePattern pattern(QStringLiteral("/tasks/:id"));
    const struct {
        QString location;
        // Holds the expected id, or nullopt where the pattern must not match. "today" matches like
        // any other id, as a pattern knows nothing of its sibling routes.
        std::optional<QString> id;
    } cases[] = {
        {QStringLiteral("/tasks/abc"), QStringLiteral("abc")},
        {QStringLiteral("/tasks/today"), QStringLiteral("today")},
        {QStringLiteral("/Tasks/abc"), std::nullopt},
        {QStringLiteral("/tasks/abc/x"), std::nullopt},
        {QStringLiteral("/tasks"), std::nullopt},
        {QStringLiteral("/"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // The parse result is dereferenced unchecked, so every location in this table has to be
        // one that parses.
        const auto parameters = pattern.match(RouteLocation::parse(c.location)->segments);
        ASSERT_EQ(parameters.has_value(), c.id.has_value());
        if (parameters) {
            EXPECT_EQ(parameters->value(QStringLiteral("id")), *c.id);
        }
    }
}

TEST(PageTransitionTest, KindsCarryTheirDurationsAndMotion)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(transitionFor(PageKind::instant).duration, 0ms);
    EXPECT_EQ(transitionFor(PageKind::instant).reverseDuration, 0ms);
    const PageTransition rise = transitionFor(PageKind::riseIn);
    EXPECT_EQ(rise.duration, 300ms);
    EXPECT_EQ(rise.reverseDuration, 250ms);
    EXPECT_DOUBLE_EQ(rise.slideFromY, 0.12);
    EXPECT_EQ(rise.slideCurve, (SpringCurve{1.0, 200.0, 20.0}));
    EXPECT_DOUBLE_EQ(rise.fadeEnd, 0.6);
    EXPECT_EQ(rise.fadeCurve, (CubicCurve{0.0, 0.0, 0.58, 1.0}));
    EXPECT_TRUE(transitionFor(PageKind::standard).themeDefault);
}

TEST(SpringCurveTest, StartsAtRestAndSettlesAtOneInEveryDampingRegime)
{
    // For mass 1, critical damping is twice the square root of the stiffness. Stiffness 100 gives
    // 20, so damping 20 is critical and 40 is over-damped; stiffness 200 gives about 28.3, so 20
    // is under-damped.
    const struct {
        SpringCurve curve;
        bool overshoots;
    } cases[] = {
        {SpringCurve{1.0, 200.0, 20.0}, true},  // under-damped
        {SpringCurve{1.0, 100.0, 20.0}, false}, // critically damped
        {SpringCurve{1.0, 100.0, 40.0}, false}, // over-damped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.curve.damping);
        EXPECT_NEAR(c.curve.transform(0.0), 0.0, 1e-12);
        // Starting at rest: the curve leaves 0 with zero slope.
        EXPECT_LT(c.curve.transform(0.001), 0.001);
        // The over-damped row is the slowest: it decays at about 2.68 per second, which leaves
        // roughly 0.00035 at 3 seconds, inside the tolerance.
        EXPECT_NEAR(c.curve.transform(3.0), 1.0, 1e-3);
        double peak = 0.0;
        for (int i = 0; i <= 100; ++i)
            peak = std::max(peak, c.curve.transform(i / 100.0));
        // The small margin keeps rounding near 1 from counting as an overshoot.
        EXPECT_EQ(peak > 1.0 + 1e-6, c.overshoots);
    }
    // The damping ratio of mass 1, stiffness 200, damping 20 is 1/sqrt(2): overshoot of e^-pi.
    double peak = 0.0;
    // The peak falls at pi/10, about 0.3142, so the sample at 0.314 is close enough for the
    // tolerance below.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, SpringCurve{}.transform(i / 1000.0));
    EXPECT_NEAR(peak - 1.0, std::exp(-M_PI), 1e-4);
}

} // namespace
} // namespace quellory
