/*
 * Turns the loaded graph into the side panel's content for one item. A single pass over the links
 * sorts those touching the item into established neighbours, grouped by kind, and inferred links,
 * which become possible matches once the pass is over. Headings and the empty text come last,
 * because they depend on the final counts.
 */
#include "features/map/screen/connections_detail.h"

#include "core/types/entity_kind.h"

#include <QHash>

namespace quellory {

QString detailKindPlural(const QString &kind)
{
    static const QHash<QString, QString> plurals{
        {QStringLiteral("task"), QStringLiteral("Tasks")},
        {QStringLiteral("note"), QStringLiteral("Notes")},
        {QStringLiteral("person"), QStringLiteral("People")},
        {QStringLiteral("organization"), QStringLiteral("Organizations")},
        {QStringLiteral("project"), QStringLiteral("Projects")},
        {QStringLiteral("area"), QStringLiteral("Areas")},
        {QStringLiteral("goal"), QStringLiteral("Goals")},
        {QStringLiteral("habit"), QStringLiteral("Habits")},
        {QStringLiteral("tag"), QStringLiteral("Tags")},
        {QStringLiteral("section"), QStringLiteral("Sections")},
        {QStringLiteral("date"), QStringLiteral("Dates")},
        {QStringLiteral("unfiled"), QStringLiteral("Other items")},
    };
    const auto known = plurals.constFind(kind);
    return known != plurals.cend() ? *known : entityKindLabelOrFallback(kind) + QLatin1Char('s');
}

namespace {

LinkedEntity possibleRelationship(const GraphEdge &edge, const GraphNode &other, bool otherIsTarget)
{
    LinkedEntity entity;
    entity.id = edge.id.value_or(QString());
    entity.entityType = other.type;
    // The id the link itself names for that end is preferred, with the edge's plain end id as the
    // fallback. When the node found on the map has another id, that one is kept as canonicalId, so
    // both the occurrence and its representative stay known.
    entity.entityId = otherIsTarget ? edge.targetEntityId.value_or(edge.targetId)
                                    : edge.sourceEntityId.value_or(edge.sourceId);
    if (other.id != entity.entityId)
        entity.canonicalId = other.id;
    entity.stackCount = other.stackCount;
    entity.title = other.title;
    entity.linkType = edge.linkType;
    entity.relationType = edge.relationType.isEmpty() ? std::nullopt : std::optional(edge.relationType);
    entity.isCompleted = false;
    entity.sourceKind = QStringLiteral("system");
    entity.weight = edge.weight;
    entity.relationshipState = QStringLiteral("inferred");
    entity.explanation = edge.explanation;
    return entity;
}

} // namespace

std::vector<DetailMatch> possibleRelationshipRows(const GraphNode &item,
                                                  const std::vector<GraphEdge> &offered,
                                                  const QHash<QString, const GraphNode *> &nodesByKey)
{
    const QString itemKey = item.key();
    std::vector<DetailMatch> rows;
    for (const GraphEdge &edge : offered) {
        // Later steps dereference the id of each match without asking, so a link without one must
        // not become a row.
        if (!edge.id)
            continue;
        // Taken to be the target end whenever the source is another item; the caller passes only
        // links that touch this item.
        const bool itemIsSource = edge.sourceKey() == itemKey;
        const auto other = nodesByKey.constFind(itemIsSource ? edge.targetKey() : edge.sourceKey());
        if (other == nodesByKey.cend() || !*other)
            continue;
        rows.push_back({edge, **other, itemIsSource, possibleRelationship(edge, **other, itemIsSource)});
    }
    return rows;
}

ConnectionsDetail buildConnectionsDetail(const GraphData &graph, const QString &itemKey,
                                         const QSet<QString> &dismissed)
{
    // The map holds pointers into graph.nodes, so it is good only while the graph stays unchanged,
    // which is the length of this call. The results copy the nodes and edges.
    QHash<QString, const GraphNode *> nodes;
    for (const GraphNode &node : graph.nodes)
        nodes.insert(node.key(), &node);
    ConnectionsDetail detail;
    QSet<QString> seen;
    QHash<QString, std::size_t> groupOf;
    // The possible links the panel offers: the item's, less those judged while it shows.
    std::vector<GraphEdge> offered;
    for (const GraphEdge &edge : graph.links) {
        const bool fromItem = edge.sourceKey() == itemKey;
        if (!fromItem && edge.targetKey() != itemKey)
            continue;
        const QString otherKey = fromItem ? edge.targetKey() : edge.sourceKey();
        const auto other = nodes.constFind(otherKey);
        if (edge.inferred()) {
            // An inferred link without an id cannot have been dismissed; it passes here and is
            // dropped by possibleRelationshipRows.
            if (!edge.id || !dismissed.contains(*edge.id))
                offered.push_back(edge);
            continue;
        }
        // Two established links to the same neighbour give one row, with the first edge. Inferred
        // links have left the loop before this, so they neither use up nor block a neighbour's
        // place.
        if (seen.contains(otherKey))
            continue;
        seen.insert(otherKey);
        if (other == nodes.cend())
            continue;
        const GraphNode &node = **other;
        // The hash keeps an index rather than a pointer to the group, because pushing another
        // group may move the vector's elements.
        auto group = groupOf.constFind(node.type);
        if (group == groupOf.cend()) {
            group = groupOf.insert(node.type, detail.groups.size());
            detail.groups.push_back({node.type, {}, {}});
        }
        detail.groups[*group].neighbours.push_back({node, edge});
        ++detail.neighbourCount;
    }
    if (const auto item = nodes.constFind(itemKey); item != nodes.cend())
        detail.possibleMatches = possibleRelationshipRows(**item, offered, nodes);
    // Two neighbours of kind "note" make the heading "Notes (2)".
    for (DetailGroup &group : detail.groups)
        group.heading = detailKindPlural(group.kind) + QStringLiteral(" (") +
                        QString::number(group.neighbours.size()) + QLatin1Char(')');
    if (detail.neighbourCount == 0)
        detail.emptyText = detail.possibleMatches.empty()
                               ? QStringLiteral("No established connections yet")
                               : QStringLiteral("No established connections yet. Possible matches are below.");
    return detail;
}

} // namespace quellory
