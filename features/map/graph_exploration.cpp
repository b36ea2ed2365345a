/*
 * Turns the loaded graph into what the map displays, keeps the trail of visited items, and answers
 * lookups of nodes, links and paths. buildExploredGraphData filters by kind and link, then uses
 * exploredNeighbourhoodKeys to narrow the rest around the focus; limitGraphNeighbours can
 * afterwards cut that result to the best-ranked nodes. The functions keep no state between calls:
 * they take graphs and walks by const reference and return new values, apart from the pointers
 * that graphNodeForKey and findGraphEdgeBetween return into the caller's data. Links are treated
 * as undirected throughout, and inferred links count for less than established ones or are
 * skipped.
 */
#include "features/map/graph_exploration.h"

#include "core/items/tokens/title_tokens.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace quellory {

namespace {

// Counted in keys, not links: a path of 6 keys may still grow by one, and the resulting 7 keys are
// joined by 6 links.
constexpr qsizetype kLongestPath = 6;

// The ranking evidence gathered for one node. `direct` points into the link list of the graph
// being limited, so that graph has to outlive the ranking.
struct Neighbour {
    const GraphEdge *direct = nullptr;
    std::optional<double> structural;
    std::optional<double> secondStep;

    // Lower ranks first: 0 for a non-structural link to the focus, 1 for a structural one, 2 for
    // the rest, including nodes without any link.
    int rankClass() const { return direct ? 0 : structural ? 1 : 2; }
    // Uses the weight belonging to the node's class, so a strong second-step link doesn't lift a
    // node that already has a weak direct one.
    double rankWeight() const
    {
        return direct ? direct->weight : structural ? *structural : secondStep.value_or(0);
    }
    bool inferredDirect() const { return direct && direct->inferred(); }
};

void keepGreater(std::optional<double> &slot, double weight)
{
    if (!slot || weight > *slot)
        slot = weight;
}

} // namespace

std::optional<QString> GraphWalk::currentKey() const
{
    return history.empty() ? std::nullopt : history.back().focusedItem;
}

// The tests for going back come before the append, so moving to and fro between two items doesn't
// lengthen the trail. With history [A, B], a step to A gives [A], and a step to C gives [A, B, C].
GraphWalk pushGraphWalk(const GraphWalk &walk, const GraphWalkStep &step, const GraphWalkStep &current)
{
    // An empty walk has no current key, so a step without an item also returns here and doesn't
    // start a walk.
    if (walk.currentKey() == step.focusedItem)
        return walk;
    GraphWalk next = walk;
    const auto &history = walk.history;
    // Going back keeps the older entry as it was recorded; the density and view mode carried by
    // `step` are dropped.
    if (history.size() >= 2 && history[history.size() - 2].focusedItem == step.focusedItem) {
        next.history.pop_back();
        return next;
    }
    if (history.size() == 1 && walk.base.focusedItem == step.focusedItem) {
        next.history.clear();
        return next;
    }
    // The base is captured when a walk begins and then stays put, since it is the state that going
    // back past the first step returns to.
    if (!walk.walking())
        next.base = current;
    next.history.push_back(step);
    return next;
}

// Expects exactly one colon, as in "type:id"; a key with none or with two gives no result. The
// first match in node order wins, and the node's own key is returned, so a stacked id is replaced
// by the id of the node that holds it.
std::optional<QString> resolveGraphNodeKey(const GraphData &data, const QString &key)
{
    const QStringList parts = key.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    for (const GraphNode &node : data.nodes) {
        if (node.type == parts[0] && (node.id == parts[1] || node.stackedIds.contains(parts[1])))
            return node.key();
    }
    return std::nullopt;
}

// The pointer refers into `data.nodes` and lasts only as long as that vector stays alive and
// unchanged.
const GraphNode *graphNodeForKey(const GraphData &data, const QString &key)
{
    const auto resolved = resolveGraphNodeKey(data, key);
    if (!resolved)
        return nullptr;
    for (const GraphNode &node : data.nodes) {
        if (node.key() == *resolved)
            return &node;
    }
    return nullptr;
}

// A breadth-first search whose queue holds whole paths, so shorter paths are tried before longer
// ones and the first hit needs no backtracking.
QStringList findGraphPath(const GraphData &data, const QString &from, const QString &to)
{
    if (from == to)
        return {from};
    // Both directions are entered, so a link can be followed from either end. Lists grow in link
    // order, which decides between equally short paths.
    QHash<QString, QStringList> adjacent;
    for (const GraphEdge &link : data.links) {
        if (link.inferred())
            continue;
        adjacent[link.sourceKey()].append(link.targetKey());
        adjacent[link.targetKey()].append(link.sourceKey());
    }
    QSet<QString> visited{from};
    std::deque<QStringList> queue{{from}};
    while (!queue.empty()) {
        const QStringList path = std::move(queue.front());
        queue.pop_front();
        // A path at full length is dropped rather than ending the search, because shorter ones
        // could not be queued behind it but others of its length may be.
        if (path.size() > kLongestPath)
            continue;
        for (const QString &next : adjacent.value(path.back())) {
            if (next == to)
                return path + QStringList{next};
            if (visited.contains(next))
                continue;
            // Marked when queued, not when taken out, so two paths reaching the same key in one
            // round don't both get extended.
            visited.insert(next);
            queue.push_back(path + QStringList{next});
        }
    }
    return {};
}

// Both keys are looked up through stacked ids first; one that names no node is compared as given.
// Inferred links match too, and the first in link order is returned as a pointer into
// `data.links`.
const GraphEdge *findGraphEdgeBetween(const GraphData &data, const QString &a, const QString &b)
{
    const QString first = resolveGraphNodeKey(data, a).value_or(a);
    const QString second = resolveGraphNodeKey(data, b).value_or(b);
    for (const GraphEdge &link : data.links) {
        const QString source = link.sourceKey();
        const QString target = link.targetKey();
        if ((source == first && target == second) || (source == second && target == first))
            return &link;
    }
    return nullptr;
}

// Collects the focus and its linked neighbours first, then, for the wider density, takes one more
// step outwards. Inferred links add neighbours there, but lead no further.
QSet<QString> exploredNeighbourhoodKeys(const GraphData &data, const QString &focusKey, GraphDensity density)
{
    QSet<QString> keys;
    if (density == GraphDensity::all) {
        for (const GraphNode &node : data.nodes)
            keys.insert(node.key());
        return keys;
    }
    keys.insert(focusKey);
    // Neighbours from which a second step may start. With F-A and A-B both established and
    // non-structural, B is reached from F; if F-A is structural, A is included but B is not.
    QSet<QString> strong;
    for (const GraphEdge &link : data.links) {
        const QString source = link.sourceKey();
        const QString target = link.targetKey();
        if (source != focusKey && target != focusKey)
            continue;
        if (density == GraphDensity::direct && link.inferred())
            continue;
        const QString other = source == focusKey ? target : source;
        keys.insert(other);
        if (!link.inferred() && link.kind != EdgeSourceKind::structural)
            strong.insert(other);
    }
    if (density == GraphDensity::direct)
        return keys;
    for (const GraphEdge &link : data.links) {
        if (link.inferred() || link.kind == EdgeSourceKind::structural)
            continue;
        if (strong.contains(link.sourceKey()))
            keys.insert(link.targetKey());
        else if (strong.contains(link.targetKey()))
            keys.insert(link.sourceKey());
    }
    return keys;
}

// The order of the stages matters: kinds, link filters, isolated nodes, neighbourhood, degrees.
// Each stage works on what the earlier ones left, so a hidden link can neither connect a node nor
// extend the neighbourhood.
GraphData buildExploredGraphData(const GraphData &loaded, GraphDensity density, const QSet<QString> &kinds,
                                 const std::optional<QString> &focusKey, bool onlyConnected, bool showWeak)
{
    const std::optional<QString> focus = focusKey ? resolveGraphNodeKey(loaded, *focusKey) : std::nullopt;
    // Copied whole so that the remaining fields of the loaded graph carry over; the lists and
    // counts are then built afresh.
    GraphData result = loaded;
    result.nodes.clear();
    result.links.clear();
    result.hiddenIsolatedCount = 0;
    result.hiddenNeighbourCount = 0;
    result.hiddenLinkCount = 0;
    // A narrowed density without a focus that resolves gives an empty graph. Past this point such
    // a density has a focus, which the dereference further down relies on.
    if (density != GraphDensity::all && !focus)
        return result;

    std::vector<GraphNode> nodes;
    QSet<QString> kept;
    for (const GraphNode &node : loaded.nodes) {
        const QString key = node.key();
        // The focus stays even when its kind is filtered out. Without a focus the comparison is
        // false for every key.
        if (key == focus || kinds.contains(node.type)) {
            nodes.push_back(node);
            kept.insert(key);
        }
    }
    std::vector<GraphEdge> links;
    for (const GraphEdge &link : loaded.links) {
        const QString source = link.sourceKey();
        const QString target = link.targetKey();
        const bool touchesFocus = source == focus || target == focus;
        if (link.inferred() && density != GraphDensity::nearby)
            continue;
        // A weak established link still shows when it touches the focus. Inferred links are
        // governed by the density above, not by this switch.
        if (!link.inferred() && link.tier == EdgeTier::weak && !showWeak && !touchesFocus)
            continue;
        if (kept.contains(source) && kept.contains(target))
            links.push_back(link);
    }
    if (onlyConnected) {
        QSet<QString> linked;
        for (const GraphEdge &link : links) {
            linked.insert(link.sourceKey());
            linked.insert(link.targetKey());
        }
        const qsizetype before = qsizetype(nodes.size());
        // Holds a copy of a focus without links while the erase removes it, so it can be put back
        // at the end and left out of the count. With 10 nodes of which 4 are unlinked, one being
        // the focus, 10 - 6 - 1 reports 3 hidden.
        std::optional<GraphNode> focusNode;
        std::erase_if(nodes, [&](const GraphNode &node) {
            const QString key = node.key();
            if (linked.contains(key))
                return false;
            if (key == focus)
                focusNode = node;
            return true;
        });
        result.hiddenIsolatedCount = int(before - qsizetype(nodes.size()) - (focusNode ? 1 : 0));
        if (focusNode)
            nodes.push_back(*focusNode);
    }
    if (density != GraphDensity::all) {
        // The neighbourhood is computed from the filtered lists, not from `loaded`, so it follows
        // just the links that remain visible.
        GraphData reach;
        reach.nodes = nodes;
        reach.links = links;
        const QSet<QString> keys = exploredNeighbourhoodKeys(reach, *focus, density);
        std::erase_if(nodes, [&](const GraphNode &node) { return !keys.contains(node.key()); });
        std::erase_if(links, [&](const GraphEdge &link) {
            return !keys.contains(link.sourceKey()) || !keys.contains(link.targetKey());
        });
    }
    // Degrees are recounted from the established links that remain, replacing the loaded ones;
    // inferred links don't add to them.
    QHash<QString, int> degrees;
    for (const GraphEdge &link : links) {
        if (!link.inferred()) {
            ++degrees[link.sourceKey()];
            ++degrees[link.targetKey()];
        }
    }
    for (GraphNode &node : nodes)
        node.degree = degrees.value(node.key(), 0);
    result.nodes = std::move(nodes);
    result.links = std::move(links);
    return result;
}

GraphData limitGraphNeighbours(const GraphData &explored, const std::optional<QString> &focusKey, int limit,
                               const QSet<QString> &mustStay)
{
    // One is added for the focus, which doesn't use up the limit: with a limit of 24, a graph of
    // 25 nodes is returned unchanged. Widening to qsizetype first keeps the addition from
    // overflowing an int.
    if (!focusKey || qsizetype(limit) + 1 >= qsizetype(explored.nodes.size()))
        return explored;
    const std::optional<QString> resolved = resolveGraphNodeKey(explored, *focusKey);
    if (!resolved)
        return explored;
    // A focus named by one of a series' folded ids ranks around the node that stands for them.
    const QString &focus = *resolved;
    QHash<QString, Neighbour> neighbours;
    for (const GraphEdge &link : explored.links) {
        const QString source = link.sourceKey();
        const QString target = link.targetKey();
        if (source == focus || target == focus) {
            Neighbour &neighbour = neighbours[source == focus ? target : source];
            if (link.kind == EdgeSourceKind::structural) {
                keepGreater(neighbour.structural, link.weight);
            } else if (!neighbour.direct || link.weight > neighbour.direct->weight
                       || (link.weight == neighbour.direct->weight && !link.inferred()
                           && neighbour.direct->inferred())) {
                // The heaviest link wins, and on equal weight an established link replaces an
                // inferred one, whatever their order in the list.
                neighbour.direct = &link;
            }
        } else {
            // A link away from the focus counts for both of its ends; the rank class ignores this
            // for nodes that are also linked to the focus.
            keepGreater(neighbours[source].secondStep, link.weight);
            keepGreater(neighbours[target].secondStep, link.weight);
        }
    }
    struct Candidate {
        const GraphNode *node;
        QString key;
        QString plainTitle;
        Neighbour rank;
    };
    std::vector<Candidate> candidates;
    for (const GraphNode &node : explored.nodes) {
        QString key = node.key();
        if (key == focus)
            continue;
        // The title is reduced to plain lower-case text once here instead of at each comparison. A
        // node absent from `neighbours` gets an empty rank, class 2 with weight 0.
        candidates.push_back({&node, key, plainTextFromMentionMarkup(node.title).toLower(), neighbours.value(key)});
    }
    // Class outweighs weight: a direct link of 0.1 comes before a structural one of 0.9. The key
    // as last criterion settles remaining ties, so nodes with distinct keys don't change places
    // between calls.
    std::ranges::sort(candidates, [](const Candidate &a, const Candidate &b) {
        if (a.rank.rankClass() != b.rank.rankClass())
            return a.rank.rankClass() < b.rank.rankClass();
        if (a.rank.rankWeight() != b.rank.rankWeight())
            return a.rank.rankWeight() > b.rank.rankWeight();
        if (a.rank.inferredDirect() != b.rank.inferredDirect())
            return b.rank.inferredDirect();
        if (a.node->type != b.node->type)
            return a.node->type < b.node->type;
        if (a.plainTitle != b.plainTitle)
            return a.plainTitle < b.plainTitle;
        return a.key < b.key;
    });
    // These keys are kept on top of the limit, so the result may hold more than `limit`
    // neighbours. One that also ranks among the best still takes up a place there.
    QSet<QString> keep = mustStay;
    keep.insert(focus);
    for (qsizetype i = 0; i < qsizetype(candidates.size()) && i < limit; ++i)
        keep.insert(candidates[std::size_t(i)].key);
    GraphData result = explored;
    std::erase_if(result.nodes, [&](const GraphNode &node) { return !keep.contains(node.key()); });
    std::erase_if(result.links, [&](const GraphEdge &link) {
        return !keep.contains(link.sourceKey()) || !keep.contains(link.targetKey());
    });
    result.hiddenNeighbourCount = int(explored.nodes.size() - result.nodes.size());
    result.hiddenLinkCount = int(explored.links.size() - result.links.size());
    return result;
}

} // namespace quellory
