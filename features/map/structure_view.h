#pragma once

// The map's overview: one node per project and per area, plus "Other items" for what is filed
// nowhere, each sized by what it holds, and one link per pair of groups whose items link.

#include "features/map/graph_data.h"

#include <QHash>
#include <QString>

#include <vector>

namespace quellory {

inline constexpr auto kUnfiledGroupKey = "unfiled:all";

// The overview of `data`: group nodes, smallest first, and the links between groups. Weak links
// count only with `showWeak` (filing links always); possible matches never.
GraphData buildStructureGraphData(const GraphData &data, bool showWeak);

// For every item filed into a project or an area, the key of that group. The first filing stands,
// except that a project takes an item over from an area.
QHash<QString, QString> fileItemsIntoGroups(const GraphData &data,
                                            const QHash<QString, const GraphNode *> &groups);

// One link per pair of groups (`assignment`: every item's group key, groups their own), in the
// order the pairs first appear.
std::vector<GraphEdge> buildGroupLinks(const GraphData &data, const QHash<QString, QString> &assignment,
                                       bool showWeak);

// The link between two groups joined by `count` ordinary links and, when `filed`, a filing link.
GraphEdge makeGroupLink(const QString &sourceGroup, const QString &targetGroup, int count, bool filed);

} // namespace quellory
