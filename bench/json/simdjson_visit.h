#pragma once

// simdjson's parse with a full traversal, for floors that set a parse against simdjson's.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <string>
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

// Each iteration: simdjson's DOM parse of `text` and a walk over every value, the floor of any parse
// of it.
inline void parseAndVisitEachIteration(benchmark::State &state, const std::string &text)
{
    const simdjson::padded_string page(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(page).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the page");
            break;
        }
        benchmark::DoNotOptimize(visitAll(root));
    }
}

} // namespace quellory::bench
