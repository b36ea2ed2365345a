#pragma once

// Field equality by kind: reals equal by bit pattern or by value (0.0 == -0.0; a NaN equals only
// a NaN of the same bits); date-times by instant and UTC flag; no value equals only no value;
// lists element by element in order; sets and maps regardless of order; open JSON values deeply
// (3 == 3.0); records by their own equality, with a shortcut for shared elements.

#include "core/model/value_kinds.h"
#include "platform/json/json_compare.h"

#include <bit>
#include <cstdint>

namespace quellory {

template <typename T> bool valueEquals(const T &a, const T &b)
{
    if constexpr (isOptional<T>) {
        return a.has_value() == b.has_value() && (!a || valueEquals(*a, *b));
    } else if constexpr (isSharedRecord<T>) {
        return a == b || (a && b && valueEquals(*a, *b));
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<std::uint64_t>(static_cast<double>(a)) ==
                   std::bit_cast<std::uint64_t>(static_cast<double>(b)) ||
               a == b;
    } else if constexpr (std::is_same_v<T, Json>) {
        return jsonDeepEqual(a, b);
    } else if constexpr (isList<T>) {
        if (a.size() != b.size()) {
            return false;
        }
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!valueEquals(a[i], b[i])) {
                return false;
            }
        }
        return true;
    } else if constexpr (isSet<T>) {
        return a == b;
    } else if constexpr (isMap<T>) {
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto &[key, mapped] : a) {
            const auto *other = b.find(key);
            if (!other || !valueEquals(mapped, *other)) {
                return false;
            }
        }
        return true;
    } else if constexpr (Record<T>) {
        return recordEquals(a, b);
    } else {
        return a == b;
    }
}

} // namespace quellory
