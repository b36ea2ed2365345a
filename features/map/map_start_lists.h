#pragma once

// Where the connections map offers to start before an item is picked: the items edited most recently
// and the items with the most links.

#include "core/time/date_time.h"
#include "features/map/graph_data.h"
#include "platform/providers/providers.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// The whole workspace as the connections map draws it (loading until it arrives).
extern const Provider<AsyncValue<GraphData>> graphDataProvider;

struct MapStartItem {
    QString kind; // entity kind word: "task", "note", ...
    QString id;
    QString title;
    // Recent items carry their update time, the most connected their link count.
    std::optional<DateTime> updatedAt;
    std::optional<int> linkCount;

    friend bool operator==(const MapStartItem &, const MapStartItem &) = default;
};
using MapStartItems = std::vector<MapStartItem>;

inline constexpr std::size_t kMapStartItems = 6;

// The page an item of the map opens: its entity route, or "/dates/<id>" for a date; none for
// groups and other items without a page.
std::optional<QString> graphNodeRoute(const GraphNode &node);

// The open tasks and the notes that are neither archived, daily notes nor the scratch pad, newest
// update first, at most kMapStartItems. Loading until both lists are known; an error of either
// (the tasks' when both) is this list's error.
extern const Provider<AsyncValue<MapStartItems>> mapStartRecentProvider;

// The graph's items that have a page (their entity route, or "/dates/<id>" for a date) and at least
// one link, most links first, equal counts by title; at most kMapStartItems. Only links the user or
// the system made count (inferred relationships and structural links do not), one for each end.
MapStartItems mostConnectedItems(const GraphData &graph);
// mostConnectedItems of graphDataProvider: loading while it loads, its error when it fails.
extern const Provider<AsyncValue<MapStartItems>> mapStartMostConnectedProvider;

// The loaded items the map start's finder offers, in graph order: those with a page. None until
// graphDataProvider has data.
extern const Provider<std::optional<std::vector<GraphNode>>> mapStartFindableProvider;

} // namespace quellory
