#pragma once

// Records that compare and hash by a rule of their own instead of the data-class rule of
// record.h: screen state, settings values, derived selections, small keys. They are plain structs
// with `operator==`, `hashCode()` and `toString()`; most list their fields once in
// `namedFields()` and build all three from it:
//
//   struct TimeOfDay {
//       int hour = 0;
//       int minute = 0;
//       auto namedFields() const { return std::tuple{namedField("hour", hour), namedField("minute", minute)};
//       } friend bool operator==(const TimeOfDay &a, const TimeOfDay &b) { return fieldsEqual(a, b); }
//       std::size_t hashCode() const { return fieldsHash(*this); }
//       QString toString() const; // { return fieldsText("TimeOfDay", *this); } in the .cpp
//   };
//
// Define toString() out of the class: g++ 12 fails to evaluate an enumeration's constexpr table
// when its text is first needed inside the class body.
//
// Unlike the data classes there is no class identity in the hash: it is the ordered combination
// of the fields' own hashes. Reals compare by numeric value only, so a NaN field makes a record
// unequal even to itself.

#include "core/model/value_equality.h"
#include "core/model/value_hash.h"
#include "core/types/value_text.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <utility>

namespace quellory {

inline constexpr std::size_t kOrderedHashSeed = 0x4f524445524544ULL; // "ORDERED"

// Ordered combination of a sequence of hash codes: depends on every input and on their order.
constexpr std::size_t orderedHash(std::initializer_list<std::size_t> hashes)
{
    std::size_t hash = kOrderedHashSeed;
    for (const auto next : hashes) {
        hash = combineHash(hash, next);
    }
    return hash;
}

template <typename T>
concept OwnRuleRecord = requires(const T &value)
{
    {
        value.hashCode()
        } -> std::convertible_to<std::size_t>;
};

// Order-independent combination of the members' own hashes (sets, map keys).
template <typename Range> std::size_t unorderedHash(const Range &members)
{
    std::size_t sum = 0;
    for (const auto &member : members) {
        sum = addUnorderedHash(sum, hashOf(member));
    }
    return sum;
}

// The own hash of a field of an own-rule record.
template <typename T> std::size_t ownHash(const T &value)
{
    if constexpr (OwnRuleRecord<T>) {
        return value.hashCode();
    } else if constexpr (isOptional<T>) {
        return value ? ownHash(*value) : kNoValueHash;
    } else {
        return hashOf(value);
    }
}

// Field equality of an own-rule record: reals by numeric value only, everything else by its kind.
template <typename T> bool ownFieldEquals(const T &a, const T &b)
{
    if constexpr (isOptional<T>) {
        return a.has_value() == b.has_value() && (!a || ownFieldEquals(*a, *b));
    } else if constexpr (std::is_floating_point_v<T>) {
        return a == b;
    } else if constexpr (OwnRuleRecord<T>) {
        return a == b;
    } else {
        return valueEquals(a, b);
    }
}

// A field under its printed name, held by reference for the duration of one comparison or print.
template <typename T> NamedValue<const T &> namedField(std::string_view name, const T &value)
{
    return {name, value};
}

// All fields equal, in order, stopping at the first difference.
template <typename R> bool fieldsEqual(const R &a, const R &b)
{
    const auto left = a.namedFields();
    const auto right = b.namedFields();
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return (ownFieldEquals(std::get<I>(left).value, std::get<I>(right).value) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(left)>>{});
}

// The ordered combination of the fields' own hashes, in order.
template <typename R> std::size_t fieldsHash(const R &record)
{
    return std::apply([](const auto &...f) { return orderedHash({ownHash(f.value)...}); },
                      record.namedFields());
}

// "TypeName(field: value, ...)".
template <typename R> QString fieldsText(std::string_view typeName, const R &record)
{
    QString out = QString::fromLatin1(typeName.data(), qsizetype(typeName.size()));
    appendText(out, record.namedFields());
    return out;
}

template <OwnRuleRecord T> std::size_t qHash(const T &value, std::size_t seed = 0)
{
    return value.hashCode() ^ seed;
}

} // namespace quellory

template <quellory::OwnRuleRecord T> struct std::hash<T> {
    std::size_t operator()(const T &value) const { return value.hashCode(); }
};
