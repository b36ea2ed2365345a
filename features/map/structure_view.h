#pragma once

// The map's overview: one node per project and per area, plus "Other items" for what is filed
// nowhere, each sized by what it holds, and one link per pair of groups whose items link.

#include "features/map/graph_data.h"

#include <QString>

namespace quellory {

inline constexpr auto kUnfiledGroupKey = "unfiled:all";

// The overview of `data`: group nodes, smallest first, and one link per pair of groups whose items
// link, in the order the pairs first appear. An item filed more than once counts for the first
// group, except that a project takes it over from an area. Weak links count only with `showWeak`
// (filing links always); possible matches never. Linear in the items and links: each key is hashed
// once.
GraphData buildStructureGraphData(const GraphData &data, bool showWeak);

// The link between two groups joined by `count` ordinary links and, when `filed`, a filing link.
GraphEdge makeGroupLink(const QString &sourceGroup, const QString &targetGroup, int count, bool filed);

} // namespace quellory
