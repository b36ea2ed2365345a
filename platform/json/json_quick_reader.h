#pragma once

#include "platform/json/json.h"

#include <string_view>

namespace quellory {

// Reads well-formed JSON text into `out` the way the library's strict parser would (same values,
// same number kinds, a repeated key keeping its first place and its last value), several times
// faster: strings are scanned eight bytes at a time and each value is built once.
// It gives up (false, `out` unspecified) on anything it does not read itself: malformed text, a
// byte-order mark, a number beyond the range of its kind, nesting deeper than `maxDepth`. The caller
// then lets the library's parser read the text, for the value or for the error and its position.
bool readJsonQuickly(std::string_view utf8, Json &out, int maxDepth);

} // namespace quellory
