#pragma once

#include "platform/json/json.h"

#include <cstddef>

namespace quellory {

// Deep equality with JSON value semantics, unlike Json::operator== (which is key-order sensitive
// for ordered_json and compares 2^53+1 with 2^53.0 through a lossy double):
// - numbers compare by exact value across integer, unsigned and real kinds (3 == 3.0, -0.0 == 0);
// - objects compare member by member regardless of key order;
// - arrays compare element by element in order.
bool jsonDeepEqual(const Json &a, const Json &b);

// A hash consistent with jsonDeepEqual: deep-equal values hash equal (3 and 3.0, -0.0 and 0.0,
// objects with the same members in another order).
std::size_t jsonHash(const Json &value);

// Parses both texts and compares them with jsonDeepEqual. If either text is not valid JSON the
// texts are compared as plain strings, so an unparseable text equals only itself.
bool jsonTextsDeepEqual(const QString &a, const QString &b);

// For unordered containers keyed by Json.
struct JsonDeepHash {
    std::size_t operator()(const Json &value) const { return jsonHash(value); }
};
struct JsonDeepEqual {
    bool operator()(const Json &a, const Json &b) const { return jsonDeepEqual(a, b); }
};

} // namespace quellory
