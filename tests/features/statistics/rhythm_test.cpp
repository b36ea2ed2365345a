// The Rhythm section: the weekday-by-hour matrix's peak, shades, texts and geometry, and the hour
// strip shown without rhythm cells.

#include "features/statistics/screen/rhythm.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Days count from 0 for Sunday to 6 for Saturday and hours from 0 to 23. Nothing is checked here,
// so the tests can also make cells that lie off the week.
RhythmCell cell(qint64 day, qint64 hour, qint64 count)
{
    RhythmCell c;
    c.dayOfWeek = day;
    c.hour = hour;
    c.tasksCompleted = count;
    return c;
}

TEST(Rhythm, ShadesRiseByQuartersOfThePeak)
{
    // With a peak of 8 each shade spans two counts, and a count on a quarter's edge stays in the
    // lower shade: 2 is still 1, 3 is already 2. A single completion gets shade 1, so it never
    // looks like an empty hour.
    const int levels[] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (int count = 1; count <= 8; ++count)
        EXPECT_EQ(rhythmShade(count, 8), levels[count - 1]) << count;
    EXPECT_EQ(rhythmShade(0, 8), 0) << "no completions: the empty colour";
    // A peak of 0 has no quarters to compare with, so it must be handled before any division by
    // it.
    EXPECT_EQ(rhythmShade(3, 0), 0) << "no peak: the empty colour";
}

TEST(Rhythm, TheMatrixSkipsCellsOffTheWeekAndTheFirstOfEqualPeaksWins)
{
    // The four cells off the week carry 9, more than any valid one, so letting in even one would
    // move the peak from 4. Day 7 is dropped and not taken for another Sunday. Monday at 9 and
    // Friday at 14 tie at 4, and Monday's comes first.
    const RhythmMatrix matrix = rhythmMatrixOf({cell(1, 9, 4), cell(7, 3, 9), cell(2, 24, 9), cell(3, -1, 9),
                                                cell(-1, 5, 9), cell(5, 14, 4), cell(0, 0, 1)});
    EXPECT_EQ(matrix.peak, 4);
    EXPECT_EQ(matrix.peakDay, 1);
    EXPECT_EQ(matrix.peakHour, 9);
    EXPECT_EQ(matrix.counts[5][14], 4);
    EXPECT_EQ(matrix.counts[0][0], 1);
    EXPECT_EQ(rhythmSpokenLabel(matrix),
              QStringLiteral(
                  "Rhythm matrix of completions by weekday and hour. Busiest: Monday at 9 AM, 4 completed."));
    EXPECT_EQ(rhythmPeakText(matrix), QStringLiteral("Peak 4 in an hour"));

    // The two counts are neither added to 6 nor kept at the larger 5.
    const RhythmMatrix replaced = rhythmMatrixOf({cell(2, 8, 5), cell(2, 8, 1)});
    EXPECT_EQ(replaced.counts[2][8], 1) << "a later cell for the same place replaces the earlier";

    // A cell on the grid with a count of 0 leaves the matrix without a peak, so the texts take
    // their empty form and name no day or hour.
    const RhythmMatrix quiet = rhythmMatrixOf({cell(3, 3, 0)});
    EXPECT_EQ(quiet.peak, 0);
    EXPECT_EQ(rhythmSpokenLabel(quiet), QStringLiteral("Rhythm matrix. No completions in this period."));
    EXPECT_EQ(rhythmPeakText(quiet), QString()) << "no peak text in the legend";
}

TEST(Rhythm, TheDetailLineNamesTheWeekdayHourAndCount)
{
    // Hour 0 is 12 AM and 13 is 1 PM. The noun is singular for exactly 1, so 0 reads "0 tasks".
    EXPECT_EQ(rhythmCellDetail(0, 0, 1), QStringLiteral("Sundays at 12 AM: 1 task"));
    EXPECT_EQ(rhythmCellDetail(6, 13, 0), QStringLiteral("Saturdays at 1 PM: 0 tasks"));
    EXPECT_EQ(rhythmCellDetail(3, 23, 12), QStringLiteral("Wednesdays at 11 PM: 12 tasks"));
}

TEST(Rhythm, TheGridFollowsTheWidthAndThePointerNamesTheCellUnderIt)
{
    // From a width of 300, 30 go to the day labels and 46 to the 23 gaps of 2, leaving 224 for 24
    // cells. Seven cells of 9.33 and six gaps take 77.33 of the height; the other 17 lie outside
    // the rows.
    const RhythmGeometry narrow = rhythmGeometry(300);
    EXPECT_DOUBLE_EQ(narrow.cell, 224.0 / 24);
    EXPECT_DOUBLE_EQ(narrow.radius, 1.5);
    EXPECT_NEAR(narrow.height, 94.33, 0.01);
    // An even share would be 924 / 24 = 38.5, so the cell size is held at its upper bound of 22.
    const RhythmGeometry wide = rhythmGeometry(1000);
    EXPECT_DOUBLE_EQ(wide.cell, 22);
    EXPECT_DOUBLE_EQ(wide.radius, 2.5);
    EXPECT_DOUBLE_EQ(rhythmGeometry(50).cell, 6) << "never smaller than 6";

    // Width 1000: pitch 24, the grid from x 30.
    struct Case {
        double x, y;
        // The day comes first and the hour second, so y decides the first number and x the second.
        std::optional<std::pair<int, int>> cell;
    };
    // The gap after a cell belongs to that cell: x 53.9 is 23.9 into the grid and still hour 0,
    // while 54 starts hour 1. The last four points lie just off the left, top, right and bottom
    // edges; the right one is at 606, where a 25th hour would start, and the bottom one at 168,
    // where an eighth day would.
    const Case cases[] = {{30, 0, std::pair(0, 0)},        {53.9, 23.9, std::pair(0, 0)},
                          {54, 24, std::pair(1, 1)},       {30 + 23 * 24 + 1, 6 * 24 + 1, std::pair(6, 23)},
                          {29, 5, std::nullopt},           {40, -1, std::nullopt},
                          {30 + 24 * 24, 5, std::nullopt}, {40, 7 * 24, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(rhythmCellAt(c.x, c.y, 1000), c.cell) << c.x << "," << c.y;
}

TEST(Rhythm, TheHourStripShadesEachHourAgainstTheBusiest)
{
    std::vector<HourlyDataPoint> points;
    for (const auto &[hour, count] :
         std::initializer_list<std::pair<qint64, qint64>>{{9, 2}, {1, 1}, {3, 3}, {9, 8}, {30, 50}}) {
        HourlyDataPoint point;
        point.hour = hour;
        point.tasksCompleted = count;
        points.push_back(point);
    }
    // Hour 9 ends at 8 and becomes the maximum; the 50 at hour 30 would have replaced it had it
    // counted. Against 8, a count of 1 is shade 1, 3 is shade 2 and 8 is shade 4, the same
    // quarters as in the matrix.
    const HourStrip strip = hourStripOf(points);
    EXPECT_EQ(strip.max, 8) << "a later point replaces an earlier one; an hour off the day is skipped";
    EXPECT_EQ(strip.shades[1], 1);
    EXPECT_EQ(strip.shades[3], 2);
    EXPECT_EQ(strip.shades[9], 4);
    EXPECT_EQ(strip.shades[0], 0);
    EXPECT_EQ(hourStripTooltip(9, 4), QStringLiteral("9 AM: 4 completed"));
    EXPECT_EQ(hourStripTooltip(0, 1), QStringLiteral("12 AM: 1 completed")) << "never made singular";
    EXPECT_EQ(hourStripOf({}).max, 0);
    EXPECT_EQ(rhythmHourMark(18), QStringLiteral("6p"));
    // Hours without a mark give no value, so the axis stays sparse.
    EXPECT_EQ(rhythmHourMark(3), std::nullopt);
}

TEST(Rhythm, TheSummaryNamesTheBusiestHourAndDayAndThePeakWindowWhenSent)
{
    TimePatternsData patterns;
    patterns.mostProductiveHour = 12;
    // Days end at 6, so 7 reads "No data" instead of wrapping to Sunday. Hour 12 is valid and
    // reads as noon.
    patterns.mostProductiveDay = 7;
    using Items = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(rhythmSummaryItems(patterns),
              (Items{{QStringLiteral("Busiest hour"), QStringLiteral("12 PM")},
                     {QStringLiteral("Busiest day"), QStringLiteral("No data")}}));
    // One past the last hour is treated like a missing one, while the item itself stays in the
    // list. The peak window differs: it has no entry at all until it is sent.
    patterns.mostProductiveHour = 24;
    patterns.mostProductiveDay = 1;
    patterns.peakProductivityWindow = QStringLiteral("9:00-11:00");
    EXPECT_EQ(rhythmSummaryItems(patterns),
              (Items{{QStringLiteral("Busiest hour"), QStringLiteral("No data")},
                     {QStringLiteral("Busiest day"), QStringLiteral("Monday")},
                     {QStringLiteral("Peak window"), QStringLiteral("9:00-11:00")}}));

    EXPECT_FALSE(hasRhythmData(patterns));
    // A list that is not empty is not enough: at least one cell must have a completion, or the
    // matrix would be drawn blank.
    patterns.rhythm = {std::make_shared<const RhythmCell>(cell(1, 1, 0))};
    EXPECT_FALSE(hasRhythmData(patterns)) << "cells with no completions show the hour strip";
    patterns.rhythm.push_back(std::make_shared<const RhythmCell>(cell(1, 2, 1)));
    EXPECT_TRUE(hasRhythmData(patterns));
}

} // namespace
} // namespace quellory::testing
