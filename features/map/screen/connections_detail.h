#pragma once

// What the map's side panel says about the selected item: its established neighbours on the map
// grouped by kind, and the possible matches (relationships the service suspects and nobody judged).

#include "core/model/people_links.h"
#include "features/map/graph_data.h"

#include <QSet>
#include <QString>

#include <vector>

namespace quellory {

struct DetailNeighbour {
    GraphNode node;
    GraphEdge edge; // the first established edge to it
};

struct DetailGroup {
    QString kind;
    QString heading; // "Notes (2)"
    std::vector<DetailNeighbour> neighbours;
};

struct DetailMatch {
    GraphEdge edge;
    GraphNode other;
    bool otherIsTarget = true;
};

struct ConnectionsDetail {
    std::vector<DetailGroup> groups; // in the order their kind first occurs
    int neighbourCount = 0;
    std::vector<DetailMatch> possibleMatches; // in edge order
    // Said when the item has no established neighbour on the map; empty otherwise.
    QString emptyText;
};

// `dismissed`: link ids of possible matches judged while the panel shows.
ConnectionsDetail buildConnectionsDetail(const GraphData &graph, const QString &itemKey,
                                         const QSet<QString> &dismissed);
// "Notes", "People", "Other items" for unfiled ones; other kinds their label and "s".
QString detailKindPlural(const QString &kind);
// The possible match as its row shows it: the other end with the edge's kind, weight and reason.
LinkedEntity detailMatchEntity(const DetailMatch &match);

} // namespace quellory
