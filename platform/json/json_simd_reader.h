#pragma once

#include "platform/json/json.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simdjson::dom {
class parser;
} // namespace simdjson::dom

namespace quellory {

// Reads well-formed JSON text into `out` with simdjson's parser, building each value once from its
// parsed form: the same values, number kinds and key order as the library's strict parser (a
// repeated key keeping its first place and its last value). Several times faster than the quick
// reader on pages of rows.
// It gives up (false, `out` unspecified) on anything it does not read exactly as the library would:
// malformed text, a byte-order mark, a "-0" (an integer to the library), a number beyond the range
// of its kind, nesting deeper than `maxDepth`. The caller then lets another reader have the text.
bool readJsonWithSimdjson(std::string_view utf8, Json &out, int maxDepth);

// Runs `read` with a simdjson parser kept for texts of `utf8`'s size, which refuses nesting deeper than
// kMaxJsonDepth. False, without running it, for text the library must read: empty, too large, or
// behind a byte-order mark.
bool withSimdjsonParser(std::string_view utf8, const std::function<void(simdjson::dom::parser &)> &read);

// What a reader of an object's text may want of it without its whole tree: its first keys and a few
// of its members, each as the parsed object would hold it.
struct ObjectOutline {
    std::vector<std::string> firstKeys;       // its first keys in their order, without repeats
    std::vector<std::optional<Json>> members; // each wanted member, the last of its name; none when absent
};

// The outline of the object `utf8` holds: up to `firstKeys` of its keys and the `wanted` members.
// Only those members are built; the rest of the text is checked as readJsonWithSimdjson would read
// it. Nothing when that reader would give the text up, or when it holds no object.
std::optional<ObjectOutline> readObjectOutlineWithSimdjson(std::string_view utf8,
                                                           std::span<const std::string_view> wanted,
                                                           std::size_t firstKeys, int maxDepth);

// The shared parser's buffers (sized for the largest page it has read, about ten bytes for each of
// its bytes) handed back, unless a reader holds the parser now; the next page read makes them again.
// For when the window has settled after a screen: the reads that need them come in bursts.
void releaseSharedJsonParser();
// The text size the shared parser's buffers hold now.
std::size_t sharedJsonParserCapacity();

} // namespace quellory
