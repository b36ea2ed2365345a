// The Activity chart's periods, value axis and spoken label from the day-by-day history.

#include "features/statistics/screen/activity_chart.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// `days` daily points from `first` on, with `completed` on the day at `index` and nothing else.
std::vector<TaskHistoryPoint> history(QDate first, int days, int index = -1, qint64 completed = 0)
{
    std::vector<TaskHistoryPoint> points;
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        TaskHistoryPoint point;
        point.date = DateTime::utc(day.year(), day.month(), day.day());
        // The default index of -1 matches no day, so a history made without it holds only zeros,
        // whatever count is passed.
        point.completed = i == index ? completed : 0;
        points.push_back(point);
    }
    return points;
}

// The last period may be cut short by the end of the history. Eleven days run from Mar 2 to Mar
// 12, so the second week ends on a Thursday and its detail names the days it really covers.
// Sixty-one days end on May 1, so a single day is enough to make May the third month.
TEST(ActivityChart, PeriodsAreDaysWeeksOrMonthsByTheLengthOfTheHistory)
{
    struct Case {
        const char *name;
        int days;
        std::size_t periods;
        const char *firstLabel;
        const char *lastDetail;
    };
    // 2026-03-02 is a Monday.
    const Case cases[] = {
        {"ten days are ten daily bars", 10, 10, "Mon", "Wed, Mar 11"},
        {"eleven days are a week and four days", 11, 2, "Mar 2", "Mar 9 to Mar 12"},
        {"thirty days are five weeks, the last of two days", 30, 5, "Mar 2", "Mar 30 to Mar 31"},
        {"sixty-one days over three months are three months", 61, 3, "Mar", "May 2026"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto buckets = bucketActivity(history(QDate(2026, 3, 2), c.days));
        // An assertion that ends the test, because front() and back() below need at least one
        // period.
        ASSERT_EQ(buckets.size(), c.periods);
        EXPECT_EQ(buckets.front().label, QString::fromLatin1(c.firstLabel));
        EXPECT_EQ(buckets.back().detailLabel, QString::fromLatin1(c.lastDetail));
    }
    EXPECT_TRUE(bucketActivity({}).empty());
}

// The lines are counted above zero, so 7 gets five ticks: a step of 1 would need seven lines, a
// step of 2 reaches 8 in four. For 21 a step of 10 reaches 30 in three. For 4500 a step of 1000
// would need five, and the next step taken is 10000, with no stop at 5000. A largest value of 0
// still gives an axis up to 1, never one of no height.
TEST(ActivityChart, TheAxisTakesTheFirstStepThatNeedsAtMostFourLines)
{
    struct Case {
        qint64 largest;
        qint64 max;
        std::vector<qint64> ticks;
    };
    const Case cases[] = {
        {0, 1, {0, 1}},
        {3, 3, {0, 1, 2, 3}},
        {7, 8, {0, 2, 4, 6, 8}},
        {4500, 10000, {0, 10000}},
        {21, 30, {0, 10, 20, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.largest);
        const ActivityAxis axis = activityAxisFor(c.largest);
        EXPECT_EQ(axis.max, c.max);
        EXPECT_EQ(axis.ticks, c.ticks);
    }
}

TEST(ActivityChart, AWeekWithThreeCompletionsOnOneDay)
{
    // Seven days stay daily, so the day at index 3 is also the bucket at index 3, and its 3
    // completions become both the chart's total and its largest value.
    const auto buckets = bucketActivity(history(QDate(2026, 3, 2), 7, 3, 3));
    ASSERT_EQ(buckets.size(), 7u);
    EXPECT_EQ(buckets[3].completed, 3);
    EXPECT_EQ(activityAxisFor(largestActivity(buckets)).ticks, (std::vector<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(activitySpokenLabel(buckets, QStringLiteral("in the past 7 days")),
              QStringLiteral("Activity chart. 3 completed and 0 created in the past 7 days, across 7 periods."));
    EXPECT_FALSE(activityIsEmpty(buckets));
    // Seven periods exist here too, so being empty is about the counts and not about the number of
    // buckets.
    EXPECT_TRUE(activityIsEmpty(bucketActivity(history(QDate(2026, 3, 2), 7))));
}

TEST(ActivityChart, ManyPeriodsLabelEveryEighth)
{
    std::vector<int> shown;
    // Sixty-one is one more than the label limit's multiples reach evenly: index 56 is the last
    // one labelled and the final period, 60, goes without.
    for (int i = 0; i < 61; ++i) {
        if (activityLabelShown(i, 61))
            shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
    // With few periods the spacing does not apply: 6 is no multiple of 8 and is still labelled.
    EXPECT_TRUE(activityLabelShown(6, 7));
}

} // namespace
} // namespace quellory::testing
