#pragma once

// The connections map's data: its items (nodes), links (edges) and load flags, the service's graph
// page they are assembled from, and the vocabulary of relationships drawn on the links.

#include "core/model/people_links.h"
#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

// The eight item kinds the map shows, in the order of its filters.
const QStringList &graphItemKinds();

// One item on the map. A node may stand for several items (the occurrences of a recurring task):
// `stackedIds` then lists them all.
struct GraphNode {
    QString id;
    QString type;
    QString title;
    std::optional<QString> subtitle;
    int degree = 0;
    std::optional<double> sizeWeight; // relative size of a group of the structure view
    int stackCount = 1;
    QStringList stackedIds;
    bool isSynthetic = false;
    bool isCompleted = false;

    QString key() const;
    friend bool operator==(const GraphNode &, const GraphNode &) = default;
};

// One link on the map, between two item keys.
struct GraphEdge {
    std::optional<QString> id;
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString relationType;
    QString linkType;
    EdgeSourceKind kind = EdgeSourceKind::manual;
    double weight = 0;
    EdgeTier tier = EdgeTier::secondary;
    EdgeRelationshipState state = EdgeRelationshipState::established;
    std::optional<RelationshipVerdict> verdict;
    std::optional<QString> explanation;

    // The occurrence an end names when the map folds it into its recurring series' node (the ids
    // above then name that node); none otherwise.
    std::optional<QString> sourceEntityId;
    std::optional<QString> targetEntityId;

    QString sourceKey() const;
    QString targetKey() const;
    bool inferred() const { return state == EdgeRelationshipState::inferred; }
    friend bool operator==(const GraphEdge &, const GraphEdge &) = default;
};

struct GraphData {
    std::vector<GraphNode> nodes;
    std::vector<GraphEdge> links;
    int total = 0;
    bool truncated = false;
    bool nodesTruncated = false;
    bool scopeLimited = false;
    int hiddenIsolatedCount = 0;
    int hiddenNeighbourCount = 0;
    int hiddenLinkCount = 0;
    std::optional<QString> nextCursor;

    friend bool operator==(const GraphData &, const GraphData &) = default;
};

// One node of a service graph page.
struct GraphPageNode {
    QString id;
    QString type;
    QString title;
    std::optional<QString> subtitle;
    bool isCompleted = false;
    QStringList stackedIds;
    int stackCount = 1;

    QString key() const { return type + QLatin1Char(':') + id; }
    friend bool operator==(const GraphPageNode &, const GraphPageNode &) = default;
};

// A page of the service's graph answer ("/graph/edges", "/graph/connections").
struct WorkspaceGraphPage {
    std::vector<RankedEdge> edges;
    std::vector<GraphPageNode> nodes;
    int total = 0;
    bool truncated = false;
    bool nodesTruncated = false;
    bool scopeLimited = false;
    std::optional<QString> nextCursor;

    friend bool operator==(const WorkspaceGraphPage &, const WorkspaceGraphPage &) = default;
};

// The pages loaded so far followed by the next one: nodes by item key in the order first seen, a
// node on both pages taking the newer copy; the older edges then the newer ones (assembly pairs
// them); the count, the flags and the cursor of the newer page.
WorkspaceGraphPage mergeGraphPages(WorkspaceGraphPage older, const WorkspaceGraphPage &newer);

// Throws RecordReadError on a missing key, a value of the wrong type or a malformed node; nodes of
// kinds the map does not know are left out with one warning.
WorkspaceGraphPage readWorkspaceGraphPage(const Json &json);

// The edge's classification, or none when its source kind or state is a word this build does not know.
std::optional<GraphEdge> classifyGraphEdge(const RankedEdge &edge);

// The page as the map draws it: stacked task occurrences folded into their representative, one edge
// per pair of items (an established edge wins over an inferred one), degrees counted from the
// established edges, nodes by degree (smallest first), edges by relevance (highest first).
GraphData assembleGraphData(const WorkspaceGraphPage &page);

// "a|b": the two item keys of a link in text order, whichever end is the source.
QString linkPairKey(const QString &a, const QString &b);

struct RelationshipStyle {
    QString label;
    QString description;
    char32_t icon = 0;
    QColor colour;
};

std::optional<RelationshipKind> relationshipKindFromWord(const QString &word);
// The relation word's kind, else the link type word's, else linked.
RelationshipKind resolveRelationshipKind(const QString &linkType, const QString &relationType);
const RelationshipStyle &relationshipStyle(RelationshipKind kind);
const RelationshipStyle &relationshipStyleFor(const QString &linkType, const QString &relationType);
// The text drawn on a link: "Possibly related" for an inferred link, nothing for a link without a
// relation (or "related"), else its relationship's label.
QString linkLabelFor(const GraphEdge &link);

} // namespace quellory
