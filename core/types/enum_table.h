#pragma once

// Enumerations described by one constexpr table each. An enumeration opts in by declaring, next to
// itself, a function found by argument-dependent lookup:
//
//   enum class CircuitState { closed, halfOpen, open };
//   constexpr auto describeEnum(CircuitState)
//   {
//       using enum CircuitState;
//       return enumTable<CircuitState>("CircuitState", {{closed, "closed"}, {halfOpen, "halfOpen"}, {open, "open"}});
//   }
//
// A row may add its own JSON word ({metric, "metric", "si"}); a table may end with a fallback.
// From the table come the values in declaration order, index, name, lookup by name, the text form
// "CircuitState.halfOpen" and the JSON word ("half_open" unless the row gives its own word).

#include "platform/json/json.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace quellory {

template <typename E> struct EnumMember {
    E value;
    std::string_view name;
    // The word on the wire and in storage; empty means the snake_case form of `name`.
    std::string_view jsonWord = {};
};

// A plain struct rather than an optional fallback: every unit instantiates a table per enumeration,
// and 170 optionals cost more to compile than the tables themselves.
template <typename E, std::size_t N> struct EnumTable {
    std::string_view typeName;
    std::array<EnumMember<E>, N> members;
    // What a JSON word outside the table (or a missing one) reads as, when `hasFallback`. Without it
    // the reader refuses.
    bool hasFallback = false;
    E fallback{};

    constexpr std::optional<E> fallbackValue() const
    {
        return hasFallback ? std::optional<E>(fallback) : std::nullopt;
    }
};

template <typename E, std::size_t N>
constexpr EnumTable<E, N> enumTable(std::string_view typeName, const EnumMember<E> (&members)[N])
{
    EnumTable<E, N> table{typeName, {}, false, E{}};
    for (std::size_t i = 0; i < N; ++i) {
        table.members[i] = members[i];
    }
    return table;
}

template <typename E, std::size_t N>
constexpr EnumTable<E, N> enumTable(std::string_view typeName, const EnumMember<E> (&members)[N], E fallback)
{
    EnumTable<E, N> table = enumTable<E, N>(typeName, members);
    table.hasFallback = true;
    table.fallback = fallback;
    return table;
}

template <typename E>
concept DescribedEnum = std::is_enum_v<E> && requires
{
    describeEnum(E{});
};

// Thrown when a JSON value does not name a member and the enumeration has no fallback.
class EnumWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// Rows must list every value in declaration order (so index == position) under distinct names.
template <typename Table> constexpr bool isWellFormedEnumTable(const Table &table)
{
    if (table.typeName.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < table.members.size(); ++i) {
        if (static_cast<std::size_t>(table.members[i].value) != i || table.members[i].name.empty()) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (table.members[j].name == table.members[i].name) {
                return false;
            }
        }
    }
    return true;
}

template <typename E> consteval auto checkedEnumTable()
{
    constexpr auto table = describeEnum(E{});
    static_assert(isWellFormedEnumTable(table),
                  "enum table rows must follow the declaration order, with distinct non-empty names");
    return table;
}

// "halfOpen" -> "half_open", "next7Days" -> "next7_days".
std::string snakeCaseWord(std::string_view camelCase);

bool sameAscii(QStringView text, std::string_view ascii);

} // namespace detail

template <DescribedEnum E> inline constexpr auto enumTableOf = detail::checkedEnumTable<E>();

template <DescribedEnum E> constexpr std::string_view enumTypeNameView()
{
    return enumTableOf<E>.typeName;
}

template <DescribedEnum E> QString enumTypeName()
{
    const auto name = enumTypeNameView<E>();
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

template <DescribedEnum E> constexpr std::size_t enumCount()
{
    return enumTableOf<E>.members.size();
}

// Every value in declaration order.
template <DescribedEnum E> constexpr auto enumValues()
{
    std::array<E, enumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = enumTableOf<E>.members[i].value;
    }
    return values;
}

template <DescribedEnum E> constexpr int enumIndex(E value)
{
    return static_cast<int>(value);
}

template <DescribedEnum E> constexpr std::string_view enumNameView(E value)
{
    return enumTableOf<E>.members.at(static_cast<std::size_t>(value)).name;
}

template <DescribedEnum E> QString enumName(E value)
{
    const auto name = enumNameView(value);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The text form: "CircuitState.halfOpen".
template <DescribedEnum E> QString enumText(E value)
{
    return enumTypeName<E>() + QLatin1Char('.') + enumName(value);
}

template <DescribedEnum E> std::optional<E> enumFromName(QStringView name)
{
    for (const auto &member : enumTableOf<E>.members) {
        if (detail::sameAscii(name, member.name)) {
            return member.value;
        }
    }
    return std::nullopt;
}

namespace detail {

// JSON words of E in declaration order, worked out once.
template <DescribedEnum E> const std::array<std::string, enumCount<E>()> &enumJsonWords()
{
    static const auto words = [] {
        std::array<std::string, enumCount<E>()> result;
        for (std::size_t i = 0; i < result.size(); ++i) {
            const auto &member = enumTableOf<E>.members[i];
            result[i] = member.jsonWord.empty() ? snakeCaseWord(member.name) : std::string(member.jsonWord);
        }
        return result;
    }();
    return words;
}

} // namespace detail

template <DescribedEnum E> QString enumJsonWord(E value)
{
    return QString::fromStdString(detail::enumJsonWords<E>().at(static_cast<std::size_t>(value)));
}

template <DescribedEnum E> std::optional<E> enumFromJsonWord(QStringView word)
{
    const auto &words = detail::enumJsonWords<E>();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (detail::sameAscii(word, words[i])) {
            return enumTableOf<E>.members[i].value;
        }
    }
    return std::nullopt;
}

template <DescribedEnum E> E enumFromJsonWord(QStringView word, E fallback)
{
    return enumFromJsonWord<E>(word).value_or(fallback);
}

template <DescribedEnum E> Json enumToJson(E value)
{
    return detail::enumJsonWords<E>().at(static_cast<std::size_t>(value));
}

// A JSON string naming a member, else no value (null, a number or an unknown word).
template <DescribedEnum E> std::optional<E> tryEnumFromJson(const Json &json)
{
    if (!json.is_string()) {
        return std::nullopt;
    }
    return enumFromJsonWord<E>(QString::fromStdString(json.get_ref<const std::string &>()));
}

// Reads with the table's fallback; refuses with EnumWordError when the table has none.
template <DescribedEnum E> E enumFromJson(const Json &json)
{
    if (const auto value = tryEnumFromJson<E>(json)) {
        return *value;
    }
    if (enumTableOf<E>.hasFallback) {
        return enumTableOf<E>.fallback;
    }
    throw EnumWordError(std::string("not a ") + std::string(enumTypeNameView<E>()) + " word: " + dumpJsonUtf8(json));
}

// Reads with the caller's fallback, for fields whose owner gives its own default.
template <DescribedEnum E> E enumFromJson(const Json &json, E fallback)
{
    return tryEnumFromJson<E>(json).value_or(fallback);
}

} // namespace quellory

// An enumeration's table functions are compiled once, in enums.cpp, rather than in every unit
// that names, prints or reads one: enums.h declares them with QUELLORY_EXTERN_ENUM for each
// enumeration and enums.cpp instantiates them with QUELLORY_INSTANTIATE_ENUM. Both are used
// inside namespace quellory.
#define QUELLORY_ENUM_FUNCTIONS(Prefix, E)                                                               \
    Prefix template QString enumTypeName<E>();                                                           \
    Prefix template QString enumName<E>(E);                                                              \
    Prefix template QString enumText<E>(E);                                                              \
    Prefix template std::optional<E> enumFromName<E>(QStringView);                                       \
    Prefix template QString enumJsonWord<E>(E);                                                          \
    Prefix template std::optional<E> enumFromJsonWord<E>(QStringView);                                   \
    Prefix template E enumFromJsonWord<E>(QStringView, E);                                               \
    Prefix template Json enumToJson<E>(E);                                                               \
    Prefix template std::optional<E> tryEnumFromJson<E>(const Json &);                                   \
    Prefix template E enumFromJson<E>(const Json &);                                                     \
    Prefix template E enumFromJson<E>(const Json &, E);
#define QUELLORY_EXTERN_ENUM(E) QUELLORY_ENUM_FUNCTIONS(extern, E)
#define QUELLORY_INSTANTIATE_ENUM(E) QUELLORY_ENUM_FUNCTIONS(, E)
