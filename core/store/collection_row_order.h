#pragma once

// Orders of the raw row maps of cached collections, applied before the rows are decoded. Both are
// strict weak orderings over any rows (missing or ill-typed fields read as their defaults), so they
// are safe for std::sort.

#include "platform/json/json.h"

#include <vector>

namespace quellory {

// Tasks and notes: "sort_order" ascending (missing = 0); on a tie, newest first by each row's own
// recency key ("updated_at" when the row is pinned, else "created_at"; missing = empty text); then
// "id" ascending.
bool positionThenRecencyLess(const Json &first, const Json &second);

// Areas, tags, saved filters: "sort_order" ascending (missing = 0), then "created_at" ascending as
// text (missing = empty), then "id" ascending.
bool positionThenCreatedLess(const Json &first, const Json &second);

// The orderRows hooks: sort in place and hand the list back.
std::vector<Json> &orderByPositionThenRecency(std::vector<Json> &rows);
std::vector<Json> &orderByPositionThenCreated(std::vector<Json> &rows);

} // namespace quellory
