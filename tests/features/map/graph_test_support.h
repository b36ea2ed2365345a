/*
 * Builds nodes and edges from "type:id" strings and reads a graph back as such keys, so a test can
 * state its input and its expected result in one notation. The first colon parts type from id;
 * later colons stay in the id.
 */
#pragma once

// Small graphs for the map's tests, written as "type:id" keys.

#include "features/map/graph_data.h"

namespace quellory::testing {

inline GraphNode graphNode(const QString &key, const QString &title = {})
{
    GraphNode node;
    node.type = key.section(u':', 0, 0);
    node.id = key.section(u':', 1);
    node.title = title.isEmpty() ? node.id : title;
    // A plain node is a stack of one, holding its own id.
    node.stackedIds = {node.id};
    return node;
}

inline GraphEdge graphLink(const QString &from, const QString &to, EdgeSourceKind kind = EdgeSourceKind::manual,
                           EdgeRelationshipState state = EdgeRelationshipState::established, double weight = 0.5,
                           EdgeTier tier = EdgeTier::secondary)
{
    GraphEdge edge;
    // Two links in the same direction between the same items get the same id.
    edge.id = from + u'>' + to;
    edge.sourceType = from.section(u':', 0, 0);
    edge.sourceId = from.section(u':', 1);
    edge.targetType = to.section(u':', 0, 0);
    edge.targetId = to.section(u':', 1);
    edge.kind = kind;
    edge.state = state;
    edge.weight = weight;
    edge.tier = tier;
    return edge;
}

inline QStringList nodeKeys(const GraphData &data)
{
    QStringList keys;
    for (const GraphNode &node : data.nodes)
        keys << node.key();
    return keys;
}

} // namespace quellory::testing
