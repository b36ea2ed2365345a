#pragma once

// Hash codes that agree with value_equality.h: equal values hash equal.
//
// Own hashes: text by characters, integers by value, reals by numeric value (a whole real hashes
// like the equal integer, so 0.0 and -0.0 agree; NaN by its bits), booleans, date-times by
// instant, enumeration members by member, open JSON values deeply (3 and 3.0 agree), records by
// hashValue. Collections hash deeply: lists in order, sets and maps independent of order, each
// map entry asymmetric in key and value. No value hashes as one fixed constant, which no empty
// collection shares.

#include "core/model/value_kinds.h"
#include "platform/json/json_compare.h"
#include "platform/json/packed_text.h"
#include "platform/json/shared_text.h"

#include <QHash>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace quellory {

inline constexpr std::size_t kNoValueHash = 0x6a09e667f3bcc909ULL;

// splitmix64's finaliser: spreads every input bit over the result.
constexpr std::size_t mixHash(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return value;
}

// Ordered combination: depends on every input and on their order.
constexpr std::size_t combineHash(std::size_t seed, std::size_t next)
{
    return mixHash(seed * 0x100000001b3ULL + next + 0x9e3779b97f4a7c15ULL);
}

// Order-independent combination of members: add each member's mixed hash.
constexpr std::size_t addUnorderedHash(std::size_t sum, std::size_t member)
{
    return sum + mixHash(member);
}

std::size_t hashText(std::string_view utf8);
std::size_t hashReal(double value);

template <typename T> std::size_t hashOf(const T &value)
{
    if constexpr (isOptional<T> || isSharedRecord<T>) {
        return value ? hashOf(*value) : kNoValueHash;
    } else if constexpr (std::is_same_v<T, QString>) {
        return mixHash(qHash(value));
    } else if constexpr (std::is_same_v<T, SharedText>) {
        return hashText(value.utf8());
    } else if constexpr (std::is_same_v<T, PackedText>) {
        return hashText(value.packedBytes()); // equal texts pack alike
    } else if constexpr (std::is_same_v<T, bool>) {
        return mixHash(value ? 0x51ULL : 0x50ULL);
    } else if constexpr (std::is_integral_v<T>) {
        return mixHash(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
        return hashReal(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return mixHash(0xe0ULL + static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return mixHash(static_cast<std::uint64_t>(value.microsecondsSinceEpoch()));
    } else if constexpr (std::is_same_v<T, Json>) {
        return jsonHash(value);
    } else if constexpr (isList<T>) {
        std::size_t hash = 0x4c495354ULL; // "LIST"
        for (const auto &element : value) {
            hash = combineHash(hash, hashOf(element));
        }
        return hash;
    } else if constexpr (isSet<T>) {
        std::size_t sum = 0;
        for (const auto &element : value) {
            sum = addUnorderedHash(sum, hashOf(element));
        }
        return combineHash(0x534554ULL, sum); // "SET"
    } else if constexpr (isMap<T>) {
        std::size_t sum = 0;
        for (const auto &[key, mapped] : value) {
            sum = addUnorderedHash(sum, combineHash(combineHash(0x454e54ULL, hashOf(key)), hashOf(mapped)));
        }
        return combineHash(0x4d4150ULL, sum); // "MAP"
    } else if constexpr (Record<T>) {
        return hashValue(value);
    } else {
        static_assert(sizeof(T) == 0, "no hash for this field type");
    }
}

} // namespace quellory
