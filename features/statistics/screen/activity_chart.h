#pragma once

// The Activity chart's periods and value axis: the day-by-day history as days (up to 10 points),
// weeks (up to 60) or calendar months, and an axis of at most five grid lines.

#include "core/model/statistics_account.h"

#include <QString>

#include <vector>

namespace quellory {

struct ActivityBucket {
    QString label;       // under the period's slot
    QString detailLabel; // names the period in the detail line
    qint64 created = 0;
    qint64 completed = 0;

    bool operator==(const ActivityBucket &) const = default;
};

struct ActivityAxis {
    qint64 max = 1;
    std::vector<qint64> ticks;

    bool operator==(const ActivityAxis &) const = default;
};

std::vector<ActivityBucket> bucketActivity(const std::vector<TaskHistoryPoint> &points);
ActivityAxis activityAxisFor(qint64 largest);
// The largest single created or completed count over the buckets; 0 without buckets.
qint64 largestActivity(const std::vector<ActivityBucket> &buckets);
// "Activity chart. 3 completed and 0 created in the past 7 days, across 7 periods."
QString activitySpokenLabel(const std::vector<ActivityBucket> &buckets, const QString &rangePhrase);
// No period, or none with a task created or completed.
bool activityIsEmpty(const std::vector<ActivityBucket> &buckets);
// Which periods show their label: every ceil(m / 8)-th from the first.
bool activityLabelShown(int index, int count);

} // namespace quellory
