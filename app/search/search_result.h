#pragma once

// Reading the service's two search answers into the shared search records. Reading fails with
// RecordReadError (never an ApiError) when a required key is missing or holds the wrong kind.

#include "core/model/organisation.h"
#include "core/model/record.h"
#include "core/model/record_json.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// Strict readers of the service's answers: on top of the records' own rules, an optional key that is
// present must hold its kind (text, ISO 8601 date-time text, boolean), and every result entry must be
// readable. Throw RecordReadError.
SearchResult readSearchResult(const Json &json);
SearchResponse readSearchResponse(const Json &json);
HybridSearchResponse readHybridSearchResponse(const Json &json);

// `title` becomes `name`, no matched alias; every other field is copied.
SearchResult toSearchResult(const HybridSearchResult &hybrid);
// The hybrid answer as a quick-find answer: converted results in order, its query and degraded flag.
SearchResponse toSearchResponse(const HybridSearchResponse &hybrid);

} // namespace quellory
