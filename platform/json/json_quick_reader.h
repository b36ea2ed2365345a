#pragma once

#include "platform/json/json.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellory {

// Reads well-formed JSON text into `out` the way the library's strict parser would (same values,
// same number kinds, a repeated key keeping its first place and its last value), several times
// faster: strings are scanned eight bytes at a time and each value is built once.
// It gives up (false, `out` unspecified) on anything it does not read itself: malformed text, a
// byte-order mark, a number beyond the range of its kind, nesting deeper than `maxDepth`. The caller
// then lets the library's parser read the text, for the value or for the error and its position.
bool readJsonQuickly(std::string_view utf8, Json &out, int maxDepth);

// An object of `members`, in their order, moved out of the list, which is left empty. Members are
// gathered apart because an object's keys are const once inside it, so they could not be moved
// while it grows.
Json objectOfMembers(std::vector<std::pair<std::string, Json>> &members);

} // namespace quellory
