#pragma once

// The user's sidebar layout: which optional items show, which sections are collapsed and which tree
// nodes are folded. The same stored form is used for the per-user local copy and for the service's
// "sidebar_config" object.

#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quellory {

extern const std::array<SidebarItem, 17> kSidebarItems;
extern const std::array<SidebarSection, 6> kSidebarSections;

// The stored names: the identifiers as written above ("next7Days", "meetingNotes").
QString sidebarItemName(SidebarItem item);
QString sidebarSectionName(SidebarSection section);
std::optional<SidebarSection> sidebarSectionFromName(const QString &name);

struct SidebarConfig {
    // In the order the user set them; an item missing here follows its default.
    std::vector<std::pair<SidebarItem, bool>> itemOverrides;
    std::map<SidebarSection, bool> collapsedSections;
    std::set<QString> collapsedNodes;

    // No overrides, every section present and expanded, no collapsed nodes.
    static SidebarConfig defaults();
    // Unknown keys and values of the wrong type are ignored key by key.
    static SidebarConfig fromJson(const Json &stored);
    // "items_schema" 2, the overrides, the six sections, then "collapsed_nodes".
    Json toJson() const;

    std::optional<bool> itemOverride(SidebarItem item) const;
    // A copy with the item's override set (kept at its place when it was already set).
    SidebarConfig withItemOverride(SidebarItem item, bool visible) const;
    bool isSectionCollapsed(SidebarSection section) const;
    bool isNodeCollapsed(const QString &nodeId) const { return collapsedNodes.contains(nodeId); }

    friend bool operator==(const SidebarConfig &, const SidebarConfig &) = default;
};

// The stored override, else the default: notes, statistics and meetingNotes hidden, the rest shown.
bool isSidebarItemVisible(const SidebarConfig &config, SidebarItem item);
bool isSectionCollapsed(const SidebarConfig &config, SidebarSection section);

// The changes that bring a stored object up to "items_schema" 2: item values that only repeated the
// old defaults become null. Empty when the object is already at schema 2.
Json migrateSidebarItems(const Json &stored, SidebarConfigSource source);
// A shallow copy of `stored` with `changes` laid over it (null entries replace stored values).
Json mergeSidebarChanges(const Json &stored, const Json &changes);
// fromJson after the migration for `source`.
SidebarConfig readStoredSidebarConfig(const Json &stored, SidebarConfigSource source);

} // namespace quellory
