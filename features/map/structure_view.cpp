#include "features/map/structure_view.h"

#include "core/types/count_format.h"
#include "core/types/entity_kind.h"

#include <QHashFunctions>

#include <algorithm>
#include <numeric>

namespace quellory {

namespace {

const QString kProject = QStringLiteral("project");
const QString kArea = QStringLiteral("area");
const QString kInProject = QStringLiteral("in_project");
const QString kInArea = QStringLiteral("in_area");
const QString kRelated = QStringLiteral("related");
const QString kUnfiledType = QStringLiteral("unfiled");
const QString kUnfiledId = QStringLiteral("all");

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

// An item named by its kind and id, looked up without joining the two into its key text.
struct ItemRef {
    QStringView type;
    QStringView id;
    friend bool operator==(const ItemRef &, const ItemRef &) = default;
};

size_t qHash(const ItemRef &ref, size_t seed = 0)
{
    return qHashMulti(seed, ref.type, ref.id);
}

constexpr int kNone = -1;

// Numbers every item the nodes and links name, in the order first met.
class ItemNumbers {
public:
    explicit ItemNumbers(const GraphData &data) { m_numbers.reserve(qsizetype(data.nodes.size()) + 16); }
    int numberOf(const QString &type, const QString &id)
    {
        Number &number = m_numbers[ItemRef{type, id}];
        if (number.value == kNone)
            number.value = int(m_numbers.size()) - 1;
        return number.value;
    }
    int size() const { return int(m_numbers.size()); }

private:
    struct Number {
        int value = kNone;
    };
    QHash<ItemRef, Number> m_numbers;
};

// A group of the overview: a project or area node, or "Other items" past the last of them.
struct Group {
    const QString *type;
    const QString *id;
    QString key;
};

// The overview's link between two groups; the explanation is shared by pairs of the same count.
GraphEdge linkBetween(const Group &source, const Group &target, int count, bool filed,
                      QHash<int, QString> &explanations)
{
    GraphEdge link;
    link.sourceType = *source.type;
    link.sourceId = *source.id;
    link.targetType = *target.type;
    link.targetId = *target.id;
    link.kind = EdgeSourceKind::structural;
    link.state = EdgeRelationshipState::established;
    const bool onlyFiled = filed && count == 0;
    link.weight = onlyFiled ? 0.35 : 1;
    link.tier = count >= 5 ? EdgeTier::primary : count >= 1 ? EdgeTier::secondary : EdgeTier::weak;
    if (onlyFiled) {
        link.explanation = QStringLiteral("One is filed in the other");
    } else {
        auto known = explanations.constFind(count);
        if (known == explanations.cend())
            known = explanations.insert(count, formatCountNoun(count, u"link") +
                                                   QStringLiteral(" between these groups"));
        link.explanation = *known;
    }
    link.relationType = filed ? kInArea : kRelated;
    link.linkType = link.relationType;
    return link;
}

} // namespace

GraphEdge makeGroupLink(const QString &sourceGroup, const QString &targetGroup, int count, bool filed)
{
    const auto [sourceType, sourceId] = splitKey(sourceGroup);
    const auto [targetType, targetId] = splitKey(targetGroup);
    QHash<int, QString> explanations;
    return linkBetween({&sourceType, &sourceId, sourceGroup}, {&targetType, &targetId, targetGroup}, count,
                       filed, explanations);
}

// Every item and link end is numbered once, so the key of each is hashed once and no key text is
// built; the filing, the assignment to groups and the pairs of groups then work on numbers.
GraphData buildStructureGraphData(const GraphData &data, bool showWeak)
{
    if (data.nodes.empty())
        return {};
    ItemNumbers numbers(data);
    std::vector<int> nodeNumbers;
    nodeNumbers.reserve(data.nodes.size());
    for (const GraphNode &node : data.nodes)
        nodeNumbers.push_back(numbers.numberOf(node.type, node.id));
    struct Ends {
        int source, target;
    };
    std::vector<Ends> ends;
    ends.reserve(data.links.size());
    for (const GraphEdge &edge : data.links)
        ends.push_back({numbers.numberOf(edge.sourceType, edge.sourceId),
                        numbers.numberOf(edge.targetType, edge.targetId)});

    // The groups in the order their nodes come; an item number's group when it is one.
    std::vector<Group> groups;
    std::vector<const GraphNode *> groupNodes;
    std::vector<int> groupItems; // each group's own item number
    std::vector<int> groupOfItem(std::size_t(numbers.size()), kNone);
    for (std::size_t j = 0; j < data.nodes.size(); ++j) {
        const GraphNode &node = data.nodes[j];
        int &group = groupOfItem[std::size_t(nodeNumbers[j])];
        if ((node.type == kProject || node.type == kArea) && group == kNone) {
            group = int(groups.size());
            groups.push_back({&node.type, &node.id, node.key()});
            groupNodes.push_back(&node);
            groupItems.push_back(nodeNumbers[j]);
        }
    }
    const int unfiledGroup = int(groups.size());
    groups.push_back({&kUnfiledType, &kUnfiledId, QString::fromLatin1(kUnfiledGroupKey)});
    std::vector<bool> isArea(groups.size(), false);
    for (int g = 0; g < unfiledGroup; ++g)
        isArea[std::size_t(g)] = *groups[std::size_t(g)].type == kArea;

    // Filing: the first filing of an item stands, except that a project takes it over from an area.
    std::vector<int> filedIn(std::size_t(numbers.size()), kNone);
    std::vector<int> areaOf(std::size_t(numbers.size()), kNone); // an item's first area
    for (std::size_t i = 0; i < data.links.size(); ++i) {
        const GraphEdge &edge = data.links[i];
        if (!isFilingRelation(edge.relationType))
            continue;
        const auto [source, target] = ends[i];
        if (source == target)
            continue;
        const bool intoProject = edge.relationType == kInProject;
        const QString &groupType = intoProject ? kProject : kArea;
        int group = kNone;
        int item = kNone;
        if (edge.sourceType == groupType && groupOfItem[std::size_t(source)] != kNone) {
            group = groupOfItem[std::size_t(source)];
            item = target;
        } else if (edge.targetType == groupType && groupOfItem[std::size_t(target)] != kNone) {
            group = groupOfItem[std::size_t(target)];
            item = source;
        } else {
            continue;
        }
        int &earlier = filedIn[std::size_t(item)];
        if (earlier == kNone || (intoProject && isArea[std::size_t(earlier)]))
            earlier = group;
        if (!intoProject && areaOf[std::size_t(item)] == kNone)
            areaOf[std::size_t(item)] = group;
    }
    // An item filed in a project and in an area says the project is in that area: a project the
    // links file nowhere counts for it, so an area holding projects is not shown empty.
    for (std::size_t item = 0; item < filedIn.size(); ++item) {
        const int project = filedIn[item];
        if (project == kNone || isArea[std::size_t(project)] || areaOf[item] == kNone)
            continue;
        int &projectFiling = filedIn[std::size_t(groupItems[std::size_t(project)])];
        if (projectFiling == kNone)
            projectFiling = areaOf[item];
    }
    std::vector<int> counts(groups.size(), 0);
    for (const int group : filedIn) {
        if (group != kNone)
            ++counts[std::size_t(group)];
    }

    // Every item shown on the map belongs to its own group, the one it is filed in, or "Other items".
    std::vector<int> assignment(std::size_t(numbers.size()), kNone);
    for (const int number : nodeNumbers) {
        const auto item = std::size_t(number);
        if (groupOfItem[item] != kNone) {
            assignment[item] = groupOfItem[item];
        } else if (filedIn[item] != kNone) {
            assignment[item] = filedIn[item];
        } else {
            assignment[item] = unfiledGroup;
            ++counts[std::size_t(unfiledGroup)];
        }
    }

    GraphData overview;
    overview.total = data.total;
    overview.truncated = data.truncated;
    overview.nodesTruncated = data.nodesTruncated;
    overview.scopeLimited = data.scopeLimited;
    overview.nextCursor = data.nextCursor;
    overview.nodes.reserve(groups.size());
    for (int g = 0; g < unfiledGroup; ++g) {
        GraphNode node = *groupNodes[std::size_t(g)];
        node.degree = counts[std::size_t(g)];
        overview.nodes.push_back(std::move(node));
    }
    if (const int unfiled = counts[std::size_t(unfiledGroup)]; unfiled > 0) {
        GraphNode other;
        other.id = kUnfiledId;
        other.type = kUnfiledType;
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

    // One link per pair of groups, in the order the pairs first appear, its ends in key order.
    std::vector<int> rank(groups.size());
    {
        std::vector<int> byKey(groups.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        std::ranges::sort(
            byKey, [&](int a, int b) { return groups[std::size_t(a)].key < groups[std::size_t(b)].key; });
        for (std::size_t r = 0; r < byKey.size(); ++r)
            rank[std::size_t(byKey[r])] = int(r);
    }
    struct Pair {
        int low, high;
        int count = 0;
        bool filed = false;
    };
    std::vector<Pair> pairs;
    QHash<quint64, std::size_t> pairIndex;
    for (std::size_t i = 0; i < data.links.size(); ++i) {
        const GraphEdge &edge = data.links[i];
        if (edge.inferred())
            continue;
        const bool filing = isFilingRelation(edge.relationType);
        if (!showWeak && edge.tier == EdgeTier::weak && !filing)
            continue;
        const int from = assignment[std::size_t(ends[i].source)];
        const int to = assignment[std::size_t(ends[i].target)];
        if (from == kNone || to == kNone || from == to)
            continue;
        const auto [low, high] =
            rank[std::size_t(from)] < rank[std::size_t(to)] ? std::pair(from, to) : std::pair(to, from);
        const quint64 key = quint64(quint32(low)) << 32 | quint32(high);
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
    QHash<int, QString> explanations;
    overview.links.reserve(pairs.size());
    for (const Pair &pair : pairs)
        overview.links.push_back(linkBetween(groups[std::size_t(pair.low)], groups[std::size_t(pair.high)],
                                             pair.count, pair.filed, explanations));
    return overview;
}

} // namespace quellory
