#pragma once

// What the map's side panel says about the selected item: its established neighbours on the map
// grouped by kind, and the possible matches (relationships the service suspects and nobody judged).

#include "core/model/people_links.h"
#include "features/map/graph_data.h"

#include <QHash>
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
    // The other end as the panel's feedback flows take it: the occurrence the link names, the
    // series' node as its representative, the link's kind, weight and reason.
    LinkedEntity relationship;
};

// The offered possible links of `item` that the map holds both ends of, in order, as rows of the
// item's "Possibly related" section; a link without an id or whose other end is not loaded gives none.
std::vector<DetailMatch> possibleRelationshipRows(const GraphNode &item,
                                                  const std::vector<GraphEdge> &offered,
                                                  const QHash<QString, const GraphNode *> &nodesByKey);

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

} // namespace quellory
