#pragma once

// Pure functions over stored rows with which the area tree ("area_with_projects") is rebuilt on the
// device while changes wait in the outbox: the projects grouped under their areas, and where the
// projects of an area being deleted end up.

#include "platform/json/json.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

// The order of stored project rows: "sort_order" as an integer (missing counts as 0), then the text of
// "created_at" (missing counts as "null", so it sorts after real timestamps).
bool projectRowBefore(const Json &a, const Json &b);

// From all stored "project" rows: area id → that area's live top-level project rows in row order, each
// a copy with "subprojects" holding its live direct children. Archived rows, children of archived or
// missing parents, deeper levels and top-level rows without a text "area_id" are left out.
std::map<QString, std::vector<Json>> buildAreaTree(const std::vector<Json> &projectRows);

// The area that finally receives the projects of `areaId`, following pending deletions (deleted area →
// receiving area) while the receiver is itself being deleted. None when `areaId` is not being deleted
// or the chain loops.
std::optional<QString> resolveMovedAreaChain(const QString &areaId,
                                             const std::map<QString, QString> &pendingDeletions);

} // namespace quellory
