#pragma once

// What the service found lately, as the Found view lists it: each found connection shown under one
// of its two items (the item most of them share), and the texts of the period they cover.

#include "core/time/date_time.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// One end of a found connection.
struct DiscoveryEndpoint {
    QString entityType;
    QString entityId;
    QString canonicalId;
    QString title;
    bool isCompleted = false;
    int stackCount = 1;
    std::optional<DateTime> completedAt;

    QString key() const { return entityType + QLatin1Char(':') + canonicalId; }
    bool operator==(const DiscoveryEndpoint &) const = default;
};

struct FoundConnection {
    QString id;
    DiscoveryEndpoint source;
    DiscoveryEndpoint target;
    double weight = 0;
    QString linkType = QStringLiteral("related");
    std::optional<QString> relationType;
    std::optional<QString> explanation;

    bool operator==(const FoundConnection &) const = default;
};

// For each connection's id, the key of the end it is shown under. Connections grouped before keep
// their place; a new one joins the end more of them share already; the rest go, pass after pass,
// under the end most of them share (an open item before a completed one, a person before other
// kinds, then the one named first).
QHash<QString, QString> groupFoundConnections(const std::vector<FoundConnection> &page,
                                              const QHash<QString, QString> &previous);

// The days the period covers: 7 without a start, else the whole hours since it over 24, rounded,
// between 1 and 365.
int foundWindowDays(const std::optional<DateTime> &since, const DateTime &now);
// "1,234", with "+" when the service cut the list short.
QString foundCountLabel(qint64 total, bool truncated);

} // namespace quellory
