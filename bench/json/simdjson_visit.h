#pragma once

// A full traversal of a simdjson document, for floors that set a parse against simdjson's.

#include <simdjson.h>

#include <cstdint>
#include <string_view>

namespace quellory::bench {

// Touches every value so simdjson cannot skip work a DOM build has to do.
inline uint64_t visitAll(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        uint64_t sum = 1;
        for (simdjson::dom::element child : element.get_array())
            sum += visitAll(child);
        return sum;
    }
    case element_type::OBJECT: {
        uint64_t sum = 1;
        for (simdjson::dom::key_value_pair field : element.get_object())
            sum += field.key.size() + visitAll(field.value);
        return sum;
    }
    case element_type::STRING:
        return std::string_view(element.get_string()).size();
    case element_type::INT64:
        return uint64_t(int64_t(element.get_int64()));
    case element_type::UINT64:
        return uint64_t(element.get_uint64());
    case element_type::DOUBLE:
        return uint64_t(double(element.get_double()));
    case element_type::BOOL:
        return bool(element.get_bool()) ? 1 : 0;
    case element_type::NULL_VALUE:
        return 2;
    }
    return 0;
}

} // namespace quellory::bench
