/*
 * Turns a value of nearly any type into text by choosing a form at compile time. textOf starts an
 * empty string and appendText adds to it; containers, optionals, variants and named values call
 * appendText again for their contents, so nested values share one output string. The traits and
 * concepts in detail classify the type, and the first matching branch of appendText wins. Strings,
 * reals and JSON end in ordinary functions defined in the source file, and a type that fits no
 * branch stops the build.
 */
#pragma once

// The text form of values, as records print their fields: `textOf(value)` or `appendText(out, value)`.
//
//   no value ............ null          (std::nullopt, nullptr, an empty optional or pointer)
//   text ................ as it stands, no quotes or escaping
//   bool ................ true / false
//   integer ............. decimal digits
//   real ................ shortest round-trip decimal, whole values keep ".0", exponent form from 1e21
//                         up and below 1e-6 ("1e+21", "1e-7"), NaN, Infinity, -Infinity
//   enumeration ......... CompletionStatus.active (see enum_table.h)
//   list ................ [a, b]    empty: []
//   map ................. {k: v}    empty: {}
//   pair, tuple ......... (a, b)    a NamedValue element prints "name: value"
//   JSON value .......... as the decoded value would print: {id: t1, n: 40, r: 40.0}
//   record .............. its toString()
//
// Another type opts in by specialising ValueText<T> with `static void append(QString &, const T &)`.

#include "core/types/enum_table.h"

#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace quellory {

// Declared without a body on purpose: for a type with no specialisation the CustomText test fails
// quietly and appendText moves on to its other branches.
template <typename T> struct ValueText; // specialise to give a type its text form

// A value printed under a name, "name: value": named values of provider arguments.
template <typename T> struct NamedValue {
    // A view, not a copy: the characters of the name must outlive this object.
    std::string_view name;
    T value;
};

// Takes the value by value, so a string literal given as the value deduces const char * rather
// than an array.
template <typename T> NamedValue(std::string_view, T) -> NamedValue<T>;

void appendRealText(QString &out, double value);
QString realText(double value);

namespace detail {

template <typename T> struct IsOptional : std::false_type {
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <typename T> struct IsNamedValue : std::false_type {
};
template <typename T> struct IsNamedValue<NamedValue<T>> : std::true_type {
};

// Covers shared_ptr and unique_ptr only. Raw pointers other than character pointers match no
// branch and are rejected at compile time, unless a ValueText is given for them.
template <typename T> struct IsSmartPointer : std::false_type {
};
template <typename T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {
};
template <typename T, typename D> struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {
};

template <typename T> struct IsVariant : std::false_type {
};
template <typename... Ts> struct IsVariant<std::variant<Ts...>> : std::true_type {
};

template <typename T>
concept CustomText = requires(QString &out, const T &value)
{
    ValueText<T>::append(out, value);
};

template <typename T>
concept HasToString = requires(const T &value)
{
    {
        value.toString()
        } -> std::convertible_to<QString>;
};

// Matches these exact types, not ones convertible to them, so a class that merely converts to
// QString is not taken for text.
template <typename T>
concept TextLike = std::same_as<T, QString> || std::same_as<T, QStringView> ||
    std::same_as<T, QLatin1String> || std::same_as<T, std::string> || std::same_as<T, std::string_view> ||
    std::same_as<T, const char *> || std::same_as<T, char *> || std::same_as<T, QChar>;

// A string literal passed to appendText by reference arrives as char[N], not as a pointer, and
// needs its own test.
template <typename T>
concept CharArray = std::is_array_v<T> && std::same_as < std::remove_cv_t<std::remove_extent_t<T>>,
char > ;

// Plain char and the wide character types are left out so that a character is not printed as its
// code number. signed char and unsigned char do count, so uint8_t prints as digits.
template <typename T>
concept Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <typename T>
concept JsonValue = std::same_as<T, nlohmann::json> || std::same_as<T, nlohmann::ordered_json>;

// std::array has a tuple_size too, but as a range it is excluded here and prints as a list: [1, 2]
// rather than (1, 2).
template <typename T>
concept TupleLike = requires
{
    std::tuple_size<T>::value;
}
&&!std::ranges::range<T>;

// Needs both member types: std::set has a key_type but no mapped_type, so it prints as a list.
template <typename T>
concept MapLike = std::ranges::range<T> && requires
{
    typename T::key_type;
    typename T::mapped_type;
};

// Strings, maps and JSON values can be iterated too; leaving them out keeps the range forms from
// overlapping.
template <typename T>
concept ListLike = std::ranges::range<T> && !MapLike<T> && !TextLike<T> && !JsonValue<T> && !CharArray<T>;

void appendTextLike(QString &out, const QString &value);
void appendTextLike(QString &out, QStringView value);
void appendTextLike(QString &out, QLatin1String value);
void appendTextLike(QString &out, std::string_view utf8);
void appendTextLike(QString &out, QChar value);

void appendJsonText(QString &out, const nlohmann::json &value);
void appendJsonText(QString &out, const nlohmann::ordered_json &value);

} // namespace detail

// Declared ahead because the helpers below call it for their elements. For an int or a QString,
// argument-dependent lookup would not search this namespace, so a later declaration would not be
// found.
template <typename T> void appendText(QString &out, const T &value);

namespace detail {

template <typename Tuple, std::size_t... I>
void appendTupleText(QString &out, const Tuple &tuple, std::index_sequence<I...>)
{
    out += QLatin1Char('(');
    ((out += (I == 0 ? QLatin1String() : QLatin1String(", ")), appendText(out, std::get<I>(tuple))), ...);
    out += QLatin1Char(')');
}

template <typename Map> void appendMapText(QString &out, const Map &map)
{
    out += QLatin1Char('{');
    bool first = true;
    // Entries print in the container's own order, so the text of a hash map does not have a
    // dependable order.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!first) {
            out += QLatin1String(", ");
        }
        first = false;
        // Iterators of the Qt maps offer key() and value(), while those of the standard maps point
        // to a pair.
        if constexpr (requires { it.key(); }) { // QMap, QHash
            appendText(out, it.key());
            out += QLatin1String(": ");
            appendText(out, it.value());
        } else {
            appendText(out, it->first);
            out += QLatin1String(": ");
            appendText(out, it->second);
        }
    }
    out += QLatin1Char('}');
}

template <typename List> void appendListText(QString &out, const List &list)
{
    out += QLatin1Char('[');
    bool first = true;
    for (const auto &element : list) {
        if (!first) {
            out += QLatin1String(", ");
        }
        first = false;
        appendText(out, element);
    }
    out += QLatin1Char(']');
}

} // namespace detail

template <typename T> void appendText(QString &out, const T &value)
{
    using namespace detail;
    // The branch order decides between forms when a type fits several. A ValueText comes first, so
    // it overrides every built-in form; toString() comes before the map, list and tuple forms, so
    // a record that can also be iterated prints as a record.
    if constexpr (CustomText<T>) {
        ValueText<T>::append(out, value);
    } else if constexpr (std::same_as<T, std::nullopt_t> || std::same_as<T, std::nullptr_t>) {
        out += QLatin1String("null");
    } else if constexpr (TextLike<T>) {
        if constexpr (std::is_pointer_v<T>) {
            // The pointer must be non-null and end in a NUL, since the view measures its length by
            // reading up to it.
            appendTextLike(out, std::string_view(value));
        } else {
            appendTextLike(out, value);
        }
    } else if constexpr (CharArray<T>) {
        // Built from the decayed pointer, so the view ends at the first NUL and a literal's
        // terminator is not printed.
        appendTextLike(out, std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        out += value ? QLatin1String("true") : QLatin1String("false");
    } else if constexpr (Integer<T>) {
        out += QString::number(value);
    } else if constexpr (std::floating_point<T>) {
        // A float is widened first and gets the shortest digits of the double: 0.1f prints as
        // 0.10000000149011612.
        appendRealText(out, static_cast<double>(value));
    } else if constexpr (DescribedEnum<T>) {
        out += enumText(value);
    } else if constexpr (IsOptional<T>::value || IsSmartPointer<T>::value) {
        // Prints what is held, not the address, and goes through appendText again, so an optional
        // inside an optional works as well.
        if (value) {
            appendText(out, *value);
        } else {
            out += QLatin1String("null");
        }
    } else if constexpr (IsVariant<T>::value) {
        // Prints the active alternative with nothing to show which one it is. A variant left
        // valueless by an exception makes std::visit throw std::bad_variant_access.
        std::visit([&out](const auto &alternative) { appendText(out, alternative); }, value);
    } else if constexpr (IsNamedValue<T>::value) {
        appendTextLike(out, value.name);
        out += QLatin1String(": ");
        appendText(out, value.value);
    } else if constexpr (HasToString<T>) {
        out += value.toString();
    } else if constexpr (JsonValue<T>) {
        appendJsonText(out, value);
    } else if constexpr (MapLike<T>) {
        appendMapText(out, value);
    } else if constexpr (ListLike<T>) {
        appendListText(out, value);
    } else if constexpr (TupleLike<T>) {
        appendTupleText(out, value, std::make_index_sequence<std::tuple_size_v<T>>{});
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type, not when the template is merely parsed.
        static_assert(sizeof(T) == 0, "no text form for this type: give it toString() or a ValueText<T>");
    }
}

template <typename T> QString textOf(const T &value)
{
    QString out;
    appendText(out, value);
    return out;
}

} // namespace quellory
