/*
 * Decides which of its two ends each found connection is listed under, and words the period and
 * the count. Grouping runs in three steps: earlier placements are kept, new connections join ends
 * already in use on the page, and the rest are settled by repeated votes for the most shared end.
 * Ends are compared by key(), so items with the same type and canonical id count as one.
 */
#include "features/map/discoveries.h"

#include "core/types/count_format.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// The end to put every set-aside connection sharing it under: the most shared, then open before
// completed, then a person, then the first named.
QString bestSharedEnd(const std::vector<const FoundConnection *> &aside)
{
    struct Count {
        int count = 0;
        int firstSeen = 0;
        const DiscoveryEndpoint *end = nullptr;
    };
    QHash<QString, Count> counts;
    int seen = 0;
    for (const FoundConnection *connection : aside) {
        for (const DiscoveryEndpoint *end : {&connection->source, &connection->target}) {
            Count &count = counts[end->key()];
            // The first sighting fixes both the endpoint whose details break ties and its rank.
            // Ranks are unique, because seen goes up with each end, so the winner does not depend
            // on the hash's iteration order.
            if (!count.end) {
                count.end = end;
                count.firstSeen = seen;
            }
            ++count.count;
            ++seen;
        }
    }
    const auto better = [](const Count &a, const Count &b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (a.end->isCompleted != b.end->isCompleted)
            return !a.end->isCompleted;
        const bool aPerson = a.end->entityType == u"person";
        const bool bPerson = b.end->entityType == u"person";
        if (aPerson != bPerson)
            return aPerson;
        return a.firstSeen < b.firstSeen;
    };
    const Count *best = nullptr;
    for (const Count &count : std::as_const(counts)) {
        if (!best || better(count, *best))
            best = &count;
    }
    return best ? best->end->key() : QString();
}

} // namespace

QHash<QString, QString> groupFoundConnections(const std::vector<FoundConnection> &page,
                                              const QHash<QString, QString> &previous)
{
    // Starts from the earlier groups whole, so a connection that left the page keeps its entry and
    // comes back under the same end.
    QHash<QString, QString> groups = previous;
    QHash<QString, int> under;
    for (const FoundConnection &connection : page) {
        if (const auto found = previous.constFind(connection.id); found != previous.cend())
            ++under[*found];
    }
    std::vector<const FoundConnection *> aside;
    for (const FoundConnection &connection : page) {
        if (groups.contains(connection.id))
            continue;
        // The counts come from earlier placements alone and do not grow in this loop. With 1 under
        // the source and 3 under the target the target wins; a tie goes to the source.
        const int source = under.value(connection.source.key());
        const int target = under.value(connection.target.key());
        if (source > 0 || target > 0)
            groups.insert(connection.id, source < target ? connection.target.key() : connection.source.key());
        else
            aside.push_back(&connection);
    }
    // Each pass places at least the connection that supplied the winning key, so the loop ends.
    while (!aside.empty()) {
        const QString key = bestSharedEnd(aside);
        std::erase_if(aside, [&](const FoundConnection *connection) {
            if (connection->source.key() != key && connection->target.key() != key)
                return false;
            groups.insert(connection->id, key);
            return true;
        });
    }
    return groups;
}

int foundWindowDays(const std::optional<DateTime> &since, const DateTime &now)
{
    if (!since)
        return 7;
    // Part hours are cut before rounding: 36 hours make 1.5 and give 2 days, 35 hours 59 minutes
    // count as 35 and give 1. A start later than now also gives 1.
    const std::int64_t hours = (now.microsecondsSinceEpoch() - since->microsecondsSinceEpoch()) / 3'600'000'000LL;
    const auto days = std::llround(double(hours) / 24.0);
    return int(std::clamp<long long>(days, 1, 365));
}

QString foundCountLabel(qint64 total, bool truncated)
{
    return formatThousands(total) + (truncated ? QStringLiteral("+") : QString());
}

} // namespace quellory
