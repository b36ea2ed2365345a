/*
 * Checks the set of date and time fields that a parser fills in. Fields begin as guesses drawn
 * from a reference moment, can be stated with assign or guessed again with imply, and are turned
 * together into a QDateTime in the reference's zone. Most tests use a reference with a fixed
 * offset, so the machine's own zone does not matter; two use named zones, for summer time and for
 * a changing system zone.
 */
#include "platform/dateparse/date_components.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using C = DateComponent;

// Uses just the date and clock time of the string and puts them in a fixed zone; the offset is in
// seconds east of UTC, so 3600 means +01:00.
ParsingReference referenceAt(const char *localDateTime, int offsetSeconds = 3600)
{
    const QTimeZone zone(offsetSeconds);
    return ParsingReference::at(
        QDateTime(QDateTime::fromString(QLatin1String(localDateTime), Qt::ISODate).date(),
                  QDateTime::fromString(QLatin1String(localDateTime), Qt::ISODate).time(), zone));
}

TEST(DateComponentsTest, StartsWithTheReferenceDayAtMiddayAllImpliedAndNoOffset)
{
    // The reference is at 23:30, so an hour of 12 below shows that the default is midday and not
    // the reference's own hour.
    const DateComponents components(referenceAt("2024-03-04T23:30:00"));
    for (C component : {C::Year, C::Month, C::Day, C::Hour, C::Minute, C::TimezoneOffset}) {
        EXPECT_FALSE(components.isCertain(component)) << toString(component).toStdString();
    }
    EXPECT_EQ(components.get(C::Year), 2024);
    EXPECT_EQ(components.get(C::Day), 4);
    EXPECT_EQ(components.get(C::Hour), 12);
    EXPECT_EQ(components.get(C::Weekday), 1); // a Monday, counted from Sunday 0
    EXPECT_EQ(components.get(C::TimezoneOffset), std::nullopt);
    EXPECT_FALSE(components.hasStatedDate());
    EXPECT_FALSE(components.hasStatedTime());
}

TEST(DateComponentsTest, StatedValuesWinOverImpliedOnes)
{
    DateComponents components(referenceAt("2024-03-04T10:00:00"));
    components.assign(C::Day, 9);
    // A guess made after a stated value is ignored, so the order of assign and imply does not
    // matter for the result.
    components.imply(C::Day, 20);
    EXPECT_EQ(components.get(C::Day), 9);
    EXPECT_EQ(components.implied(C::Day), std::nullopt);
    EXPECT_EQ(components.get(C::Weekday), 6) << "the weekday follows the stated day";
    // forget drops the stated 9, and only then can the guess of 20 take effect.
    components.forget(C::Day).imply(C::Day, 20);
    EXPECT_EQ(components.get(C::Day), 20);
    EXPECT_FALSE(components.isCertain(C::Day));
}

TEST(DateComponentsTest, ConvertsToTheReferenceZoneHonouringAStatedOffset)
{
    DateComponents components(referenceAt("2024-03-04T10:00:00"));
    components.assignTime(QTime(15, 0));
    EXPECT_EQ(components.toDateTime().toString(Qt::ISODate), QStringLiteral("2024-03-04T15:00:00+01:00"));
    // With a stated offset of 0 the 15:00 is read as UTC, which is 16:00 in the reference's +01:00
    // zone. Without one it was wall time in that zone.
    components.assign(C::TimezoneOffset, 0);
    EXPECT_EQ(components.toDateTime().toString(Qt::ISODate), QStringLiteral("2024-03-04T16:00:00+01:00"));
}

TEST(DateComponentsTest, WallTimesTakeTheOffsetOfTheirOwnDate)
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) {
        GTEST_SKIP() << "no time-zone data";
    }
    DateComponents components(ParsingReference::at(QDateTime(QDate(2024, 1, 10), QTime(9, 0), berlin)));
    // The reference lies in winter at +01:00, but 1 July has summer time. Carrying the reference's
    // offset over would give +01:00 and shift the moment by an hour.
    components.assign(C::Month, 7).assign(C::Day, 1);
    components.assignTime(QTime(15, 0));
    EXPECT_EQ(components.toDateTime().toString(Qt::ISODate), QStringLiteral("2024-07-01T15:00:00+02:00"));
}

TEST(DateComponentsTest, ImpossibleDaysGiveAnInvalidDateTime)
{
    DateComponents components(referenceAt("2023-02-10T10:00:00"));
    // The year 2023 is only implied here, yet it counts: it has no 29 February. Stating 2024
    // afterwards makes the same month and day valid, so validity is judged on the fields together.
    components.assign(C::Month, 2).assign(C::Day, 29);
    EXPECT_FALSE(components.isValid());
    EXPECT_FALSE(components.toDateTime().isValid());
    components.assign(C::Year, 2024);
    EXPECT_TRUE(components.isValid());
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// A local time is read in the system's zone, which the reference keeps between reads; a change of the
// system's zone is followed on the next read.
TEST(DateComponentsTest, LocalReferencesFollowTheSystemZone)
{
    const QByteArray before = qgetenv("TZ");
    // Kept apart from the value, because an unset TZ and an empty one both read as an empty byte
    // array.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QDateTime now(QDate(2024, 7, 1), QTime(12, 0));
    // Berlin comes up twice, so going back to an earlier zone is covered as well as moving to a
    // new one.
    for (const char *zone : {"Europe/Berlin", "America/New_York", "Europe/Berlin", "Asia/Tokyo"}) {
        qputenv("TZ", zone);
        const ParsingReference reference = ParsingReference::at(now);
        EXPECT_EQ(reference.zone.id(), QByteArray(zone));
        EXPECT_EQ(reference.zone, QTimeZone::systemTimeZone()) << zone;
        EXPECT_EQ(reference.localDateTime().time(), QTime(12, 0)) << zone;
    }
    // TZ belongs to the whole process, so it is put back for later tests. The loop uses EXPECT,
    // which does not leave the test on failure, so this is reached after a failed check too.
    if (hadZone)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
}

} // namespace
} // namespace quellory
