/*
 * Groups history points into labelled buckets and derives the chart's axis, spoken sentence, empty
 * test and label spacing. The functions keep no state; the buckets from bucketActivity() feed
 * largestActivity(), whose result suits activityAxisFor(). Points are expected in date order,
 * since a week's label is taken from the first and last point of its group.
 */
#include "features/statistics/screen/activity_chart.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>

namespace quellory {

namespace {

// The calendar day a history point names, as the service wrote it.
QDate dayOf(const DateTime &date)
{
    const DateFields fields = date.fields();
    return QDate(fields.year, fields.month, fields.day);
}

// Day and month names follow the application's default locale.
QString formatDay(const DateTime &date, const char *pattern)
{
    return QLocale().toString(dayOf(date), QString::fromLatin1(pattern));
}

} // namespace

std::vector<ActivityBucket> bucketActivity(const std::vector<TaskHistoryPoint> &points)
{
    std::vector<ActivityBucket> buckets;
    const std::size_t n = points.size();
    if (n <= 10) {
        for (const auto &point : points)
            buckets.push_back({formatDay(point.date, "ddd"), formatDay(point.date, "ddd, MMM d"), point.created,
                               point.completed});
        return buckets;
    }
    if (n <= 60) {
        // Groups are seven consecutive points counted from the first, not calendar weeks. With 30
        // points there are five buckets, the last holding two; with 15 the last holds one and its
        // detail label names the same day twice.
        for (std::size_t start = 0; start < n; start += 7) {
            const std::size_t end = std::min(n, start + 7);
            ActivityBucket bucket{formatDay(points[start].date, "MMM d"),
                                  formatDay(points[start].date, "MMM d") + QStringLiteral(" to ") +
                                      formatDay(points[end - 1].date, "MMM d")};
            for (std::size_t i = start; i < end; ++i) {
                bucket.created += points[i].created;
                bucket.completed += points[i].completed;
            }
            buckets.push_back(std::move(bucket));
        }
        return buckets;
    }
    std::vector<std::pair<int, int>> months; // (year, month) in the order first met
    for (const auto &point : points) {
        const QDate day = dayOf(point.date);
        // The year is part of the key, so the same month in two years gives two buckets, told
        // apart by the detail label.
        const std::pair month{day.year(), day.month()};
        auto found = std::ranges::find(months, month);
        if (found == months.end()) {
            months.push_back(month);
            buckets.push_back({formatDay(point.date, "MMM"), formatDay(point.date, "MMMM yyyy")});
            // push_back may move the vector's storage, so the iterator is taken again. months and
            // buckets grow together, which lets one index serve both.
            found = months.end() - 1;
        }
        ActivityBucket &bucket = buckets[std::size_t(found - months.begin())];
        bucket.created += point.created;
        bucket.completed += point.completed;
    }
    return buckets;
}

ActivityAxis activityAxisFor(qint64 largest)
{
    // An empty chart still gets an axis of height 1, never a zero range.
    if (largest < 1)
        return {1, {0, 1}};
    constexpr std::array<qint64, 12> steps{1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    // Rounds up to the number of steps that covers the largest value.
    const auto countFor = [largest](qint64 step) { return (largest + step - 1) / step; };
    qint64 step = 0;
    for (qint64 candidate : steps) {
        // At most four intervals means at most five ticks. For 37, steps 1, 2 and 5 need 37, 19
        // and 8 intervals, while 10 needs 4, giving a maximum of 40 and ticks 0, 10, 20, 30, 40.
        if (countFor(candidate) <= 4) {
            step = candidate;
            break;
        }
    }
    // Reached only above 4000. For 4001, step 1000 needs five intervals, so the step becomes 10000
    // and the ticks are 0 and 10000.
    if (step == 0) {
        step = 1000;
        while (countFor(step) > 4)
            step *= 10;
    }
    ActivityAxis axis;
    axis.max = step * countFor(step);
    for (qint64 tick = 0; tick <= axis.max; tick += step)
        axis.ticks.push_back(tick);
    return axis;
}

qint64 largestActivity(const std::vector<ActivityBucket> &buckets)
{
    qint64 largest = 0;
    for (const auto &bucket : buckets)
        largest = std::max({largest, bucket.created, bucket.completed});
    return largest;
}

QString activitySpokenLabel(const std::vector<ActivityBucket> &buckets, const QString &rangePhrase)
{
    qint64 completed = 0;
    qint64 created = 0;
    for (const auto &bucket : buckets) {
        completed += bucket.completed;
        created += bucket.created;
    }
    return QStringLiteral("Activity chart. %1 completed and %2 created %3, across %4 periods.")
        .arg(completed)
        .arg(created)
        .arg(rangePhrase)
        .arg(buckets.size());
}

bool activityIsEmpty(const std::vector<ActivityBucket> &buckets)
{
    return std::ranges::all_of(buckets, [](const ActivityBucket &b) { return b.created == 0 && b.completed == 0; });
}

bool activityLabelShown(int index, int count)
{
    // Integer form of rounding count / 8 up: 30 periods give 4, so labels fall on 0, 4, up to 28.
    // The lower bound of 1 prevents a modulo by zero when count is 0.
    const int every = std::max(1, (count + 7) / 8);
    return index % every == 0;
}

} // namespace quellory
