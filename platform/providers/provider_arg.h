#pragma once

#include <QHash>
#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

// Family arguments are compared with ==, hashed and printed inside the member's name
// ("projectViewModeProvider(<arg>)"). Two customisation points, found by argument-dependent lookup:
//   QString providerArgText(const Arg &)   the printed text; required for enums, optional elsewhere
//   std::size_t hashValue(const Arg &)     the hash, for types without std::hash or qHash
// Records print through their toString(); QString, std::string, numbers and bool print as themselves.

namespace quellory {
namespace detail {

template <class A>
concept HasArgTextHook = requires(const A &a)
{
    {
        providerArgText(a)
        } -> std::convertible_to<QString>;
};

template <class A>
concept ArgHasToString = requires(const A &a)
{
    a.toString();
};

template <class A>
concept HasHashHook = requires(const A &a)
{
    {
        hashValue(a)
        } -> std::convertible_to<std::size_t>;
};

template <class A>
concept HasStdHash = requires(const A &a)
{
    {
        std::hash<A>{}(a)
        } -> std::convertible_to<std::size_t>;
};

template <class A>
concept HasQHash = requires(const A &a)
{
    {
        qHash(a)
        } -> std::convertible_to<std::size_t>;
};

template <class A> QString argText(const A &arg)
{
    if constexpr (HasArgTextHook<A>) {
        return QString(providerArgText(arg));
    } else if constexpr (ArgHasToString<A>) {
        const auto text = arg.toString();
        if constexpr (std::is_convertible_v<decltype(text), std::string>)
            return QString::fromStdString(text);
        else
            return QString(text);
    } else if constexpr (std::is_same_v<A, QString>) {
        return arg;
    } else if constexpr (std::is_same_v<A, std::string>) {
        return QString::fromStdString(arg);
    } else if constexpr (std::is_same_v<A, bool>) {
        return arg ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_enum_v<A>) {
        static_assert(HasArgTextHook<A>, "declare QString providerArgText(E) next to the enum");
        return {};
    } else if constexpr (std::is_arithmetic_v<A>) {
        return QString::number(arg);
    } else if constexpr (requires { typename A::value_type; } &&
                         std::is_same_v<A, std::optional<typename A::value_type>>) {
        return arg ? argText(*arg) : QStringLiteral("null");
    } else {
        static_assert(ArgHasToString<A>,
                      "give the family argument a toString() or a providerArgText() overload");
        return {};
    }
}

template <class A> std::size_t argHash(const A &arg)
{
    if constexpr (HasHashHook<A>)
        return std::size_t(hashValue(arg));
    else if constexpr (HasStdHash<A>)
        return std::hash<A>{}(arg);
    else if constexpr (HasQHash<A>)
        return std::size_t(qHash(arg));
    else
        static_assert(HasHashHook<A>, "give the family argument a hashValue() overload or std::hash");
}

// A type-erased family argument: the part of a provider key that tells family members apart.
class ArgBase {
public:
    virtual ~ArgBase() = default;
    virtual std::size_t hash() const = 0;
    virtual bool equals(const ArgBase &other) const = 0;
    virtual QString text() const = 0;
};

template <class Arg> class ArgHolder final : public ArgBase {
public:
    explicit ArgHolder(Arg arg) : value(std::move(arg)) {}
    std::size_t hash() const override { return argHash(value); }
    bool equals(const ArgBase &other) const override
    {
        const auto *same = dynamic_cast<const ArgHolder *>(&other);
        return same && same->value == value;
    }
    QString text() const override { return argText(value); }

    const Arg value;
};

} // namespace detail
} // namespace quellory
