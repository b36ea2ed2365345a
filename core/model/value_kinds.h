#pragma once

// The kinds of value a record field can hold, as the generic record code tells them apart.

#include "core/model/ordered_map.h"
#include "core/time/date_time.h"
#include "core/types/enum_table.h"
#include "platform/json/json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

namespace quellory {

// A record: a plain struct with `static constexpr std::string_view typeName` and
// `static constexpr auto fields = FieldTable{field(...), ...}` (see record.h).
template <typename T>
concept Record = requires
{
    T::typeName;
    T::fields;
};

// Lists of records share their elements: copying a record copies pointers, and equality can stop
// early when both sides hold the same element. Elements are never null.
template <typename T> using RecordList = QList<std::shared_ptr<const T>>;

template <Record R> std::size_t hashValue(const R &record);
template <Record R> bool recordEquals(const R &a, const R &b);

namespace detail {

template <typename T> struct OptionalTraits : std::false_type {
    using Value = T;
};
template <typename T> struct OptionalTraits<std::optional<T>> : std::true_type {
    using Value = T;
};

template <typename T> struct SharedTraits : std::false_type {
};
template <typename T> struct SharedTraits<std::shared_ptr<const T>> : std::true_type {
    using Element = T;
};

template <typename T> struct ListTraits : std::false_type {
};
template <typename T> struct ListTraits<QList<T>> : std::true_type {
    using Element = T;
};

template <typename T> struct SetTraits : std::false_type {
};
template <typename T> struct SetTraits<QSet<T>> : std::true_type {
    using Element = T;
};

template <typename T> struct MapTraits : std::false_type {
};
template <typename K, typename V> struct MapTraits<OrderedMap<K, V>> : std::true_type {
    using Key = K;
    using Mapped = V;
};

} // namespace detail

template <typename T> inline constexpr bool isOptional = detail::OptionalTraits<T>::value;
template <typename T> inline constexpr bool isSharedRecord = detail::SharedTraits<T>::value;
template <typename T> inline constexpr bool isList = detail::ListTraits<T>::value;
template <typename T> inline constexpr bool isSet = detail::SetTraits<T>::value;
template <typename T> inline constexpr bool isMap = detail::MapTraits<T>::value;
// What an optional member holds when it holds something.
template <typename T> using ValueOf = typename detail::OptionalTraits<T>::Value;

} // namespace quellory
