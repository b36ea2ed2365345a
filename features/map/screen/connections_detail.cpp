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

ConnectionsDetail buildConnectionsDetail(const GraphData &graph, const QString &itemKey,
                                         const QSet<QString> &dismissed)
{
    QHash<QString, const GraphNode *> nodes;
    for (const GraphNode &node : graph.nodes)
        nodes.insert(node.key(), &node);
    ConnectionsDetail detail;
    QSet<QString> seen;
    QHash<QString, std::size_t> groupOf;
    for (const GraphEdge &edge : graph.links) {
        const bool fromItem = edge.sourceKey() == itemKey;
        if (!fromItem && edge.targetKey() != itemKey)
            continue;
        const QString otherKey = fromItem ? edge.targetKey() : edge.sourceKey();
        const auto other = nodes.constFind(otherKey);
        if (edge.inferred()) {
            if (edge.id && !dismissed.contains(*edge.id) && other != nodes.cend())
                detail.possibleMatches.push_back({edge, **other, fromItem});
            continue;
        }
        if (seen.contains(otherKey))
            continue;
        seen.insert(otherKey);
        if (other == nodes.cend())
            continue;
        const GraphNode &node = **other;
        auto group = groupOf.constFind(node.type);
        if (group == groupOf.cend()) {
            group = groupOf.insert(node.type, detail.groups.size());
            detail.groups.push_back({node.type, {}, {}});
        }
        detail.groups[*group].neighbours.push_back({node, edge});
        ++detail.neighbourCount;
    }
    for (DetailGroup &group : detail.groups)
        group.heading = detailKindPlural(group.kind) + QStringLiteral(" (") +
                        QString::number(group.neighbours.size()) + QLatin1Char(')');
    if (detail.neighbourCount == 0)
        detail.emptyText = detail.possibleMatches.empty()
                               ? QStringLiteral("No established connections yet")
                               : QStringLiteral("No established connections yet. Possible matches are below.");
    return detail;
}

LinkedEntity detailMatchEntity(const DetailMatch &match)
{
    const GraphEdge &edge = match.edge;
    const bool otherIsTarget = match.otherIsTarget;
    LinkedEntity entity;
    entity.id = edge.id.value_or(QString());
    entity.entityType = match.other.type;
    entity.entityId = otherIsTarget ? edge.targetId : edge.sourceId;
    if (match.other.id != entity.entityId)
        entity.canonicalId = match.other.id;
    entity.stackCount = match.other.stackCount;
    entity.title = match.other.title;
    entity.linkType = edge.linkType;
    entity.relationType = edge.relationType.isEmpty() ? std::nullopt : std::optional(edge.relationType);
    entity.isCompleted = false;
    entity.sourceKind = QStringLiteral("system");
    entity.weight = edge.weight;
    entity.relationshipState = QStringLiteral("inferred");
    entity.explanation = edge.explanation;
    return entity;
}

} // namespace quellory
