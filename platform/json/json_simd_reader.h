#pragma once

#include "platform/json/json.h"

#include <string_view>

namespace quellory {

// Reads well-formed JSON text into `out` with simdjson's parser, building each value once from its
// parsed form: the same values, number kinds and key order as the library's strict parser (a
// repeated key keeping its first place and its last value). Several times faster than the quick
// reader on pages of rows.
// It gives up (false, `out` unspecified) on anything it does not read exactly as the library would:
// malformed text, a byte-order mark, a "-0" (an integer to the library), a number beyond the range
// of its kind, nesting deeper than `maxDepth`. The caller then lets another reader have the text.
bool readJsonWithSimdjson(std::string_view utf8, Json &out, int maxDepth);

} // namespace quellory
