#pragma once

// Where the connections map offers to start before an item is picked: the items edited most recently.

#include "core/time/date_time.h"
#include "platform/providers/providers.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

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

// The open tasks and the notes that are neither archived, daily notes nor the scratch pad, newest
// update first, at most kMapStartItems. Loading until both lists are known; an error of either
// (the tasks' when both) is this list's error.
extern const Provider<AsyncValue<MapStartItems>> mapStartRecentProvider;

} // namespace quellory
