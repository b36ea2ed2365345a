#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quellory {

// Identifiers that come from payloads, links or other routes become path segments. Only ASCII
// letters, digits, "_" and "-" are taken as they are; anything else could end the segment ("/"),
// start a query or fragment ("?", "#") or climb the path ("..").
bool isSafeRouteId(QStringView id);
// The id when it is safe, none otherwise: for callers that refuse rather than encode.
std::optional<QString> safeRouteId(const QString &id);
// Percent-encodes every character except ASCII letters, digits, "_" and "-" (so "." and ".." are
// encoded too); a safe id comes back unchanged.
QString encodePathSegment(QStringView segment);
// Undoes encodePathSegment (and any other percent-encoding) for one segment.
QString decodePathSegment(QStringView segment);
// The location of one item under `collection` ("/areas"): its id encoded as one segment. An id
// equal to one of `fixedSiblings` (literal routes beside the item's, such as "today" under "/tasks")
// has its first character percent-encoded as well: routes match literals on the encoded text, so
// the location still reaches the item and not the fixed page.
QString itemRoutePath(QStringView collection, QStringView id, const QStringList &fixedSiblings = {});

using QueryItems = QList<QPair<QString, QString>>;

// A location split into its path segments (raw, still encoded) and its decoded query items. The
// fragment is dropped: it never takes part in routing.
struct RouteLocation {
    QString path;         // "/" or "/a/b", as written (still encoded)
    QStringList segments; // "/" has none
    QueryItems query;

    // None for a location that is not an absolute path, has an empty segment ("//", a trailing
    // "/") or a "." or ".." segment.
    static std::optional<RouteLocation> parse(QStringView location);
    // The first value of `key`, decoded.
    std::optional<QString> queryValue(const QString &key) const;
};

// Fills a pattern such as "/tasks/:id" with encoded parameter values and appends the encoded query.
// None when a parameter is missing or empty.
std::optional<QString> buildLocation(QStringView pattern, const QHash<QString, QString> &parameters,
                                     const QueryItems &query = {});

} // namespace quellory
