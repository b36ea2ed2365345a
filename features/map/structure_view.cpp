#include "features/map/structure_view.h"

#include "core/types/count_format.h"
#include "core/types/entity_kind.h"

#include <algorithm>

namespace quellory {

namespace {

const QString kProject = QStringLiteral("project");
const QString kArea = QStringLiteral("area");
const QString kInProject = QStringLiteral("in_project");
const QString kInArea = QStringLiteral("in_area");

bool isFilingRelation(const QString &relation)
{
    return relation == kInProject || relation == kInArea;
}

QString itemCount(int count)
{
    return count == 0 ? QStringLiteral("Nothing filed here") : formatCountNoun(count, u"item");
}

std::pair<QString, QString> splitKey(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {QString(), key};
    return {key.left(colon), key.mid(colon + 1)};
}

} // namespace

QHash<QString, QString> fileItemsIntoGroups(const GraphData &data,
                                            const QHash<QString, const GraphNode *> &groups)
{
    QHash<QString, QString> filed;
    for (const GraphEdge &edge : data.links) {
        if (!isFilingRelation(edge.relationType))
            continue;
        const QString &groupType = edge.relationType == kInProject ? kProject : kArea;
        const QString source = edge.sourceKey();
        const QString target = edge.targetKey();
        if (source == target)
            continue;
        QString group;
        QString item;
        if (edge.sourceType == groupType && groups.contains(source)) {
            group = source;
            item = target;
        } else if (edge.targetType == groupType && groups.contains(target)) {
            group = target;
            item = source;
        } else {
            continue;
        }
        const auto earlier = filed.constFind(item);
        if (earlier == filed.cend() ||
            (groupType == kProject && earlier->startsWith(kArea + QLatin1Char(':'))))
            filed.insert(item, group);
    }
    return filed;
}

GraphEdge makeGroupLink(const QString &sourceGroup, const QString &targetGroup, int count, bool filed)
{
    GraphEdge link;
    std::tie(link.sourceType, link.sourceId) = splitKey(sourceGroup);
    std::tie(link.targetType, link.targetId) = splitKey(targetGroup);
    link.kind = EdgeSourceKind::structural;
    link.state = EdgeRelationshipState::established;
    const bool onlyFiled = filed && count == 0;
    link.weight = onlyFiled ? 0.35 : 1;
    link.tier = count >= 5 ? EdgeTier::primary : count >= 1 ? EdgeTier::secondary : EdgeTier::weak;
    link.explanation = onlyFiled ? QStringLiteral("One is filed in the other")
                                 : formatCountNoun(count, u"link") + QStringLiteral(" between these groups");
    link.relationType = filed ? kInArea : QStringLiteral("related");
    link.linkType = link.relationType;
    return link;
}

std::vector<GraphEdge> buildGroupLinks(const GraphData &data, const QHash<QString, QString> &assignment,
                                       bool showWeak)
{
    struct Pair {
        QString source;
        QString target;
        int count = 0;
        bool filed = false;
    };
    std::vector<Pair> pairs;
    QHash<QString, std::size_t> pairIndex;
    for (const GraphEdge &edge : data.links) {
        if (edge.inferred())
            continue;
        const bool filing = isFilingRelation(edge.relationType);
        if (!showWeak && edge.tier == EdgeTier::weak && !filing)
            continue;
        const auto from = assignment.constFind(edge.sourceKey());
        const auto to = assignment.constFind(edge.targetKey());
        if (from == assignment.cend() || to == assignment.cend() || *from == *to)
            continue;
        const QString &low = std::min(*from, *to);
        const QString &high = std::max(*from, *to);
        const QString key = low + QLatin1Char('|') + high;
        auto found = pairIndex.constFind(key);
        if (found == pairIndex.cend()) {
            found = pairIndex.insert(key, pairs.size());
            pairs.push_back({low, high});
        }
        Pair &pair = pairs[*found];
        if (filing)
            pair.filed = true;
        else
            ++pair.count;
    }
    std::vector<GraphEdge> links;
    links.reserve(pairs.size());
    for (const Pair &pair : pairs)
        links.push_back(makeGroupLink(pair.source, pair.target, pair.count, pair.filed));
    return links;
}

GraphData buildStructureGraphData(const GraphData &data, bool showWeak)
{
    if (data.nodes.empty())
        return {};
    QHash<QString, const GraphNode *> groups;
    std::vector<const GraphNode *> groupOrder;
    for (const GraphNode &node : data.nodes) {
        if ((node.type == kProject || node.type == kArea) && !groups.contains(node.key())) {
            groups.insert(node.key(), &node);
            groupOrder.push_back(&node);
        }
    }
    const QHash<QString, QString> filed = fileItemsIntoGroups(data, groups);
    QHash<QString, int> counts;
    for (const QString &group : filed)
        ++counts[group];

    const QString unfiledKey = QString::fromLatin1(kUnfiledGroupKey);
    QHash<QString, QString> assignment;
    int unfiled = 0;
    for (const GraphNode &node : data.nodes) {
        const QString key = node.key();
        if (groups.contains(key)) {
            assignment.insert(key, key);
        } else if (const auto group = filed.constFind(key); group != filed.cend()) {
            assignment.insert(key, *group);
        } else {
            assignment.insert(key, unfiledKey);
            ++unfiled;
        }
    }

    GraphData overview;
    overview.total = data.total;
    overview.truncated = data.truncated;
    overview.nodesTruncated = data.nodesTruncated;
    overview.scopeLimited = data.scopeLimited;
    overview.nextCursor = data.nextCursor;
    overview.nodes.reserve(groupOrder.size() + 1);
    for (const GraphNode *group : groupOrder) {
        GraphNode node = *group;
        node.degree = counts.value(group->key());
        overview.nodes.push_back(std::move(node));
    }
    if (unfiled > 0) {
        GraphNode other;
        other.id = QStringLiteral("all");
        other.type = QStringLiteral("unfiled");
        other.title = entityKindLabelOrFallback(other.type);
        other.degree = unfiled;
        other.isSynthetic = true;
        overview.nodes.push_back(std::move(other));
    }
    int largest = 0;
    for (const GraphNode &node : overview.nodes)
        largest = std::max(largest, node.degree);
    for (GraphNode &node : overview.nodes) {
        node.subtitle = itemCount(node.degree);
        node.sizeWeight = largest == 0 ? 0.0 : double(node.degree) / double(largest);
    }
    // Larger groups are drawn later, over the smaller ones.
    std::ranges::stable_sort(overview.nodes, {}, &GraphNode::degree);
    overview.links = buildGroupLinks(data, assignment, showWeak);
    return overview;
}

} // namespace quellory
