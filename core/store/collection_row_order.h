#pragma once

// Orders of the raw row maps of cached collections, applied before the rows are decoded. Both are
// strict weak orderings over any rows (missing or ill-typed fields read as their defaults), so they
// are safe for std::sort.
//
// Sorting reads each row's key once: looking fields up inside the comparison would scan every row's
// members on each of the n log n comparisons, which dominated opening a cache of 10,000 tasks.

#include "core/store/cached_rows.h"
#include "platform/json/json.h"

#include <memory>
#include <vector>

namespace quellory {

enum class RowOrder {
    // Tasks and notes: "sort_order" ascending (missing = 0); on a tie, newest first by each row's own
    // recency key ("updated_at" when the row is pinned, else "created_at"; missing = empty text);
    // then "id" ascending.
    positionThenRecency,
    // Areas, tags, saved filters: "sort_order" ascending (missing = 0), then "created_at" ascending
    // as text (missing = empty), then "id" ascending.
    positionThenCreated,
};

// The orders as comparisons of two rows.
bool positionThenRecencyLess(const Json &first, const Json &second);
bool positionThenCreatedLess(const Json &first, const Json &second);

// Stable sorts in place; the list is handed back.
std::vector<Json> &orderRows(std::vector<Json> &rows, RowOrder order);
std::vector<CachedRow> &orderRows(std::vector<CachedRow> &rows, RowOrder order);
// Where each row of the stable sort comes from: the first row in order is rows[places[0]].
std::vector<std::size_t> orderedPlaces(const std::vector<CachedRow> &rows, RowOrder order);

inline std::vector<Json> &orderByPositionThenRecency(std::vector<Json> &rows)
{
    return orderRows(rows, RowOrder::positionThenRecency);
}
inline std::vector<Json> &orderByPositionThenCreated(std::vector<Json> &rows)
{
    return orderRows(rows, RowOrder::positionThenCreated);
}

} // namespace quellory
