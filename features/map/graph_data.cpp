/*
 * Turns the service's graph answers into what the map draws. A JSON answer is checked and read
 * into a page of raw edges and nodes, further pages are merged into it, and assembleGraphData()
 * builds the drawable graph from the merged page. Edges stay raw until that last stage, where they
 * are classified, folded, paired and counted. Items are matched throughout by a text key made of
 * type and id. Separately, one static table supplies the words, labels, icons and colours for
 * relationships.
 */
#include "features/map/graph_data.h"

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "features/connections/public/link_records.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace quellory {

namespace {

// Never returns, which lets the readers below use a value straight after its check.
[[noreturn]] void fail(const std::string &what)
{
    throw RecordReadError(what);
}

// The result refers into `object`, which must outlive it. A null value counts as present here and
// is rejected by the callers' type checks.
const Json &member(const Json &object, const char *key, const char *record)
{
    const auto found = object.find(key);
    if (found == object.end())
        fail(std::string(record) + ": missing key \"" + key + "\"");
    return *found;
}

QString requiredText(const Json &object, const char *key, const char *record)
{
    const Json &value = member(object, key, record);
    if (!value.is_string())
        fail(std::string(record) + ": \"" + key + "\" is not text");
    return jsonString(value);
}

// Missing and null both mean none, but any other type than text still throws instead of passing as
// absent.
std::optional<QString> optionalText(const Json &object, const char *key, const char *record)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        fail(std::string(record) + ": \"" + key + "\" is not text");
    return jsonString(*found);
}

bool requiredBool(const Json &object, const char *key, const char *record)
{
    const Json &value = member(object, key, record);
    if (!value.is_boolean())
        fail(std::string(record) + ": \"" + key + "\" is not a boolean");
    return value.get<bool>();
}

// Accepts fractions too; the callers that cast to int cut them off, so 2.9 is read as 2.
double requiredNumber(const Json &object, const char *key, const char *record)
{
    const Json &value = member(object, key, record);
    if (!value.is_number())
        fail(std::string(record) + ": \"" + key + "\" is not a number");
    return value.get<double>();
}

const Json &requiredList(const Json &object, const char *key, const char *record)
{
    const Json &value = member(object, key, record);
    if (!value.is_array())
        fail(std::string(record) + ": \"" + key + "\" is not a list");
    return value;
}

GraphPageNode readPageNode(const Json &json)
{
    constexpr const char *record = "GraphNode";
    if (!json.is_object())
        fail("GraphNode: not a JSON object");
    GraphPageNode node;
    node.id = requiredText(json, "id", record);
    node.type = requiredText(json, "type", record);
    node.title = requiredText(json, "title", record);
    node.subtitle = optionalText(json, "subtitle", record);
    node.isCompleted = requiredBool(json, "is_completed", record);
    // Only needed for the check below; it isn't stored in the node.
    const QString canonicalId = requiredText(json, "canonical_id", record);
    for (const Json &id : requiredList(json, "stacked_ids", record)) {
        if (!id.is_string())
            fail("GraphNode: \"stacked_ids\" holds a value that is not text");
        node.stackedIds.append(jsonString(id));
    }
    node.stackCount = int(requiredNumber(json, "stack_count", record));
    // With id "a" and canonical id "b", the list must hold both. assembleGraphData() recognises
    // edge ends by the stacked ids alone, so a node missing from its own list would lose its
    // links.
    if (node.stackedIds.isEmpty() || !node.stackedIds.contains(node.id) || !node.stackedIds.contains(canonicalId))
        fail("Scoped graph node must include its representative and canonical ID");
    if (node.stackCount < 1)
        fail("Scoped graph node stack_count must be >= 1");
    return node;
}

template <typename E> std::optional<E> enumFromWord(const QString &word)
{
    return enumFromName<E>(word);
}

// `word` is the service's word for the kind, null for the fallback kind, which no word names.
struct RelationshipRow {
    RelationshipKind kind;
    const char *word;
    RelationshipStyle style;
};

// Built on first use and kept for the rest of the run, so references to its styles stay valid.
// Every kind handed to relationshipStyle() needs a row, because the lookup there doesn't check for
// a miss.
const std::array<RelationshipRow, 10> &relationshipTable()
{
    static const std::array<RelationshipRow, 10> table{{
        {RelationshipKind::mentionedIn, "mentioned_in", {"@mentioned", "Tagged in your writing", 0xE081, QColor(0x7A8560)}},
        {RelationshipKind::references, "references", {"Mentions", "Found by name in this item's text", 0xF0A9, QColor(0x3E5766)}},
        {RelationshipKind::similarTo, "similar_to", {"Related", "Meaning overlaps with this item", 0xE37C, QColor(0xD99C3B)}},
        {RelationshipKind::worksAt, "works_at", {"Workplace", "Linked through where they work", 0xE6F4, QColor(0x7A8560)}},
        {RelationshipKind::inProject, "in_project", {"Project", "Filed in this project", 0xF091, QColor(0x7A8560)}},
        {RelationshipKind::inArea, "in_area", {"Area", "Filed in this area", 0xEF37, QColor(0x7A8560)}},
        {RelationshipKind::subprojectOf, "subproject_of", {"Subproject", "A project nested under this one", 0xEE36, QColor(0x7A8560)}},
        {RelationshipKind::suborgOf, "suborg_of", {"Team", "A team nested under this one", 0xEF0B, QColor(0x7A8560)}},
        {RelationshipKind::subgoalOf, "subgoal_of", {"Subgoal", "A goal nested under this one", 0xF07B, QColor(0x7A8560)}},
        {RelationshipKind::linked, nullptr, {"Linked", "Connected to this", 0xE380, QColor(0x7A8560)}},
    }};
    return table;
}

} // namespace

const QStringList &graphItemKinds()
{
    static const QStringList kinds{QStringLiteral("task"),    QStringLiteral("note"), QStringLiteral("person"),
                                   QStringLiteral("organization"), QStringLiteral("project"),
                                   QStringLiteral("area"),    QStringLiteral("goal"), QStringLiteral("habit")};
    return kinds;
}

// Nodes and edge ends build their keys with the same function, so an edge finds its node by
// comparing text.
QString GraphNode::key() const
{
    return entityRefKey(type, id);
}

QString GraphEdge::sourceKey() const
{
    return entityRefKey(sourceType, sourceId);
}

QString GraphEdge::targetKey() const
{
    return entityRefKey(targetType, targetId);
}

// Edges of unknown kinds are kept here, since only assembly classifies them, whereas nodes of
// unknown kinds are dropped at once.
WorkspaceGraphPage readWorkspaceGraphPage(const Json &json)
{
    constexpr const char *record = "WorkspaceGraphPage";
    if (!json.is_object())
        fail("WorkspaceGraphPage: not a JSON object");
    WorkspaceGraphPage page;
    for (const Json &edge : requiredList(json, "edges", record))
        {
        if (!edge.is_object())
            fail("RankedEdge: not a JSON object");
        page.edges.push_back(fromJson<RankedEdge>(edge));
    }
    const Json &nodes = requiredList(json, "nodes", record);
    int skipped = 0;
    for (const Json &element : nodes) {
        // The row is read in full before its kind is looked at, so a malformed node throws even if
        // its kind would have been skipped.
        GraphPageNode node = readPageNode(element);
        if (isLinkableKind(node.type))
            page.nodes.push_back(std::move(node));
        else
            ++skipped;
    }
    if (skipped > 0)
        qCWarning(lcGraph).noquote() << "graph nodes: skipped" << skipped << "row(s) of an entity type this build does not know";
    page.total = int(requiredNumber(json, "total", record));
    page.truncated = requiredBool(json, "truncated", record);
    page.nodesTruncated = requiredBool(json, "nodes_truncated", record);
    page.scopeLimited = requiredBool(json, "scope_limited", record);
    page.nextCursor = optionalText(json, "next_cursor", record);
    return page;
}

// Only an unknown source kind or state rejects the edge. An unknown tier falls back to secondary,
// and an unknown verdict reads as no verdict.
std::optional<GraphEdge> classifyGraphEdge(const RankedEdge &edge)
{
    const auto kind = enumFromWord<EdgeSourceKind>(edge.sourceKindRaw);
    const auto state = enumFromWord<EdgeRelationshipState>(edge.relationshipStateRaw);
    if (!kind || !state)
        return std::nullopt;
    GraphEdge classified;
    classified.id = edge.linkId;
    classified.sourceType = edge.sourceType;
    classified.sourceId = edge.sourceId;
    classified.targetType = edge.targetType;
    classified.targetId = edge.targetId;
    classified.relationType = edge.relationType;
    classified.linkType = edge.linkType;
    classified.kind = *kind;
    classified.weight = edge.relevance;
    classified.tier = edge.tierRaw == u"primary" ? EdgeTier::primary
                      : edge.tierRaw == u"weak"  ? EdgeTier::weak
                                              : EdgeTier::secondary;
    classified.state = *state;
    if (edge.feedbackVerdictRaw)
        classified.verdict = enumFromWord<RelationshipVerdict>(*edge.feedbackVerdictRaw);
    classified.explanation = edge.explanation;
    return classified;
}

// Working on raw pages lets an edge wait for its node: if an end only arrives with a later page,
// assembling the merged page again finds it.
WorkspaceGraphPage mergeGraphPages(WorkspaceGraphPage older, const WorkspaceGraphPage &newer)
{
    QHash<QString, std::size_t> at;
    for (std::size_t i = 0; i < older.nodes.size(); ++i)
        at.insert(older.nodes[i].key(), i);
    for (const GraphPageNode &node : newer.nodes) {
        const auto found = at.constFind(node.key());
        if (found != at.cend()) {
            // Replaces the copy in its old slot, so loading more doesn't reorder the nodes already
            // there.
            older.nodes[*found] = node;
        } else {
            // The size is the new node's index only before the push, so this has to come first.
            at.insert(node.key(), older.nodes.size());
            older.nodes.push_back(node);
        }
    }
    older.edges.insert(older.edges.end(), newer.edges.begin(), newer.edges.end());
    older.total = newer.total;
    older.truncated = newer.truncated;
    older.nodesTruncated = newer.nodesTruncated;
    older.scopeLimited = newer.scopeLimited;
    older.nextCursor = newer.nextCursor;
    return older;
}

// Nodes go first, because every edge is checked and folded against the ids they stand for. Degrees
// are known only once all edges are paired, and sorting comes last.
GraphData assembleGraphData(const WorkspaceGraphPage &page)
{
    QSet<QString> knownKeys;
    QHash<QString, QString> representativeOf; // stacked task id -> the node's id
    GraphData data;
    for (const GraphPageNode &node : page.nodes) {
        for (const QString &stacked : node.stackedIds) {
            // Registers every occurrence, not just the representative, as edges may name any of
            // them.
            knownKeys.insert(entityRefKey(node.type, stacked));
            if (node.type == u"task")
                representativeOf.insert(stacked, node.id);
        }
        data.nodes.push_back(GraphNode{node.id, node.type, node.title, node.subtitle, 0, std::nullopt,
                                       node.stackCount, node.stackedIds, false, node.isCompleted});
    }
    QHash<QString, qsizetype> edgeOfPair;
    QHash<QString, int> degrees;
    int leftOut = 0;
    for (const RankedEdge &raw : page.edges) {
        std::optional<GraphEdge> edge = classifyGraphEdge(raw);
        // Tested with the edge's original ids, before folding rewrites them.
        if (!edge || !knownKeys.contains(entityRefKey(raw.sourceType, raw.sourceId))
            || !knownKeys.contains(entityRefKey(raw.targetType, raw.targetId))) {
            ++leftOut;
            continue;
        }
        // If node "t1" stacks "t1" and "t2", an edge from "t2" gets the id "t1" and keeps "t2" as
        // its entity id. An edge that already names "t1" is left as it is, with no entity id.
        const auto fold = [&](QString &id, std::optional<QString> &entityId) {
            const QString node = representativeOf.value(id, id);
            if (node != id)
                entityId = std::exchange(id, node);
        };
        if (edge->sourceType == u"task")
            fold(edge->sourceId, edge->sourceEntityId);
        if (edge->targetType == u"task")
            fold(edge->targetId, edge->targetEntityId);
        const QString source = edge->sourceKey();
        const QString target = edge->targetKey();
        // Folding can turn a link between two occurrences of one series into a link from a node to
        // itself. It is dropped without counting as left out.
        if (source == target)
            continue;
        const QString pair = linkPairKey(source, target);
        const auto kept = edgeOfPair.constFind(pair);
        if (kept == edgeOfPair.cend()) {
            // Stores an index into the links, which holds only while they are appended or replaced
            // in place; the sort by weight has to wait until the loop is over.
            edgeOfPair.insert(pair, qsizetype(data.links.size()));
            data.links.push_back(*edge);
        } else if (data.links[*kept].inferred() && !edge->inferred()) {
            // The inferred edge had added nothing to the degrees, so there is nothing to take
            // back. Between two edges of the same standing the first one stays, whatever their
            // weights.
            data.links[*kept] = *edge;
        } else {
            continue;
        }
        // Reached once per established pair. An inferred A-B, then an established A-B, then an
        // established B-A leave one link and a degree of 1 at each end.
        if (!edge->inferred()) {
            ++degrees[source];
            ++degrees[target];
        }
    }
    if (leftOut > 0)
        qCWarning(lcGraph).noquote() << "assembleGraphData: left out" << leftOut
                                     << "edge(s) of a kind, state or endpoint type this build does not know";
    for (GraphNode &node : data.nodes)
        node.degree = degrees.value(node.key(), 0);
    // Both sorts are stable, so ties keep the order of the page and the same page gives the same
    // result.
    std::ranges::stable_sort(data.nodes, {}, &GraphNode::degree);
    std::ranges::stable_sort(data.links, std::greater<>(), &GraphEdge::weight);
    data.total = page.total;
    data.truncated = page.truncated;
    data.nodesTruncated = page.nodesTruncated;
    data.scopeLimited = page.scopeLimited;
    data.nextCursor = page.nextCursor;
    return data;
}

// "task:9" and "note:3" give "note:3|task:9" in either order, so links in opposite directions
// share one key.
QString linkPairKey(const QString &a, const QString &b)
{
    return a < b ? a + QLatin1Char('|') + b : b + QLatin1Char('|') + a;
}

std::optional<RelationshipKind> relationshipKindFromWord(const QString &word)
{
    for (const RelationshipRow &row : relationshipTable()) {
        // Without the null check an empty word would match the row that has none, and
        // resolveRelationshipKind() would then never look at the link type.
        if (row.word && word == QLatin1String(row.word))
            return row.kind;
    }
    return std::nullopt;
}

// A relation of "related" has no row, so with the link type "works_at" the result is worksAt; if
// neither word is known it is linked.
RelationshipKind resolveRelationshipKind(const QString &linkType, const QString &relationType)
{
    if (const auto kind = relationshipKindFromWord(relationType))
        return *kind;
    return relationshipKindFromWord(linkType).value_or(RelationshipKind::linked);
}

const RelationshipStyle &relationshipStyle(RelationshipKind kind)
{
    const auto &table = relationshipTable();
    return std::ranges::find(table, kind, &RelationshipRow::kind)->style;
}

const RelationshipStyle &relationshipStyleFor(const QString &linkType, const QString &relationType)
{
    return relationshipStyle(resolveRelationshipKind(linkType, relationType));
}

// The inferred test comes first, so such a link never shows its relation as if it were
// established. An established "in_project" reads "Project", and a relation unknown in both words
// reads "Linked".
QString linkLabelFor(const GraphEdge &link)
{
    if (link.inferred())
        return QStringLiteral("Possibly related");
    if (link.relationType.isEmpty() || link.relationType == u"related")
        return {};
    return relationshipStyleFor(link.linkType, link.relationType).label;
}

} // namespace quellory
