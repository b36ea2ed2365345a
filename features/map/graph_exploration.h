#pragma once

// What the map shows of the loaded workspace: the neighbourhood of the focus item narrowed by
// density, kinds and link filters, the best-ranked neighbours, paths between items, and the walk
// (the user's trail from item to item).

#include "core/model/screen_state.h"
#include "features/map/graph_data.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// One position of the walk: the selected item (none for nothing), the density and the view mode.
using GraphWalkStep = GraphHistoryEntry;

struct GraphWalk {
    std::vector<GraphWalkStep> history; // the last is the current step
    GraphWalkStep base{std::nullopt, GraphDensity::all, GraphViewMode::items};

    bool walking() const { return !history.empty(); }
    const GraphWalkStep &currentStep() const { return history.empty() ? base : history.back(); }
    const GraphWalkStep &previousStep() const { return history.size() >= 2 ? history[history.size() - 2] : base; }
    std::optional<QString> currentKey() const;
    friend bool operator==(const GraphWalk &, const GraphWalk &) = default;
};

// The walk after stepping to `step` from the screen state `current`: a step to the current item
// changes nothing, a step to the previous item (or back to the base item) goes back.
GraphWalk pushGraphWalk(const GraphWalk &walk, const GraphWalkStep &step, const GraphWalkStep &current);

// The key of the node that `key` names, looking through stacked occurrences; none when no node does.
std::optional<QString> resolveGraphNodeKey(const GraphData &data, const QString &key);
const GraphNode *graphNodeForKey(const GraphData &data, const QString &key);
// The shortest path of at most 6 established links, first found in link order; [from] when
// from == to, empty when there is none.
QStringList findGraphPath(const GraphData &data, const QString &from, const QString &to);
const GraphEdge *findGraphEdgeBetween(const GraphData &data, const QString &a, const QString &b);

QSet<QString> exploredNeighbourhoodKeys(const GraphData &data, const QString &focusKey, GraphDensity density);
GraphData buildExploredGraphData(const GraphData &loaded, GraphDensity density, const QSet<QString> &kinds,
                                 const std::optional<QString> &focusKey, bool onlyConnected, bool showWeak);

inline constexpr int kDefaultGraphNeighbourLimit = 24;
// Keeps the focus, the keys of `mustStay` and the `limit` best-ranked neighbours.
GraphData limitGraphNeighbours(const GraphData &explored, const std::optional<QString> &focusKey, int limit,
                               const QSet<QString> &mustStay);

} // namespace quellory
