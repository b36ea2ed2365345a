/*
 * Numeric values are reduced to one canonical form, and both the comparison and the hash read
 * numbers only through it, which keeps the two consistent. Comparison recurses through containers,
 * matching object members by key and array elements by position, while hashing walks the same
 * structure and sums member hashes so that key order drops out. A change to what counts as equal
 * has to be made on both sides, or deep-equal values could land in different hash buckets.
 * Comparing two texts parses them first, unless they are already identical.
 */
#include "platform/json/json_compare.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace quellory {

namespace {

// One exact form per numeric value, so equality and hashing agree across the three number kinds:
// integral values that fit 64 bits become Signed (or Unsigned above INT64_MAX); the rest stay Real.
struct CanonicalNumber {
    enum class Kind { Signed, Unsigned, Real } kind;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double realValue = 0.0;

    // Only the field that belongs to the shared kind is compared. A NaN stays Real and so is
    // unequal even to itself.
    bool operator==(const CanonicalNumber &other) const
    {
        if (kind != other.kind)
            return false;
        switch (kind) {
        case Kind::Signed:
            return signedValue == other.signedValue;
        case Kind::Unsigned:
            return unsignedValue == other.unsignedValue;
        case Kind::Real:
            return realValue == other.realValue;
        }
        return false;
    }
};

// Powers of two are exact as doubles, whereas INT64_MAX is not: converted to double it rounds up
// to 2^63.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

CanonicalNumber fromUnsigned(std::uint64_t value)
{
    // 9223372036854775807 becomes Signed, and 9223372036854775808 becomes Unsigned.
    if (value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return {CanonicalNumber::Kind::Signed, std::int64_t(value)};
    return {CanonicalNumber::Kind::Unsigned, 0, value};
}

CanonicalNumber fromReal(double value)
{
    // Fractions, infinities and NaN skip the casts and stay Real. -0.0 passes the test and becomes
    // Signed 0, the same form as integer 0.
    if (std::isfinite(value) && std::trunc(value) == value) {
        // The upper bounds are strict because casting 2^63 to int64, or 2^64 to uint64, is
        // undefined. 3.0 becomes Signed 3, 2^63 becomes Unsigned, and 1e20 remains Real.
        if (value >= -kTwoPow63 && value < kTwoPow63)
            return {CanonicalNumber::Kind::Signed, std::int64_t(value)};
        if (value >= kTwoPow63 && value < kTwoPow64)
            return {CanonicalNumber::Kind::Unsigned, 0, std::uint64_t(value)};
    }
    return {CanonicalNumber::Kind::Real, 0, 0, value};
}

CanonicalNumber canonicalNumber(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return {CanonicalNumber::Kind::Signed, value.get<std::int64_t>()};
    case Json::value_t::number_unsigned:
        return fromUnsigned(value.get<std::uint64_t>());
    default:
        return fromReal(value.get<double>());
    }
}

std::size_t combine(std::size_t seed, std::size_t value)
{
    // The result depends on argument order, which is what makes array hashes sensitive to
    // position.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashNumber(const Json &value)
{
    const CanonicalNumber number = canonicalNumber(value);
    switch (number.kind) {
    case CanonicalNumber::Kind::Signed:
        return combine(1, std::hash<std::int64_t>{}(number.signedValue));
    case CanonicalNumber::Kind::Unsigned:
        return combine(2, std::hash<std::uint64_t>{}(number.unsignedValue));
    case CanonicalNumber::Kind::Real:
        // Hashing the bits agrees with == here: the one pair of equal doubles with different bits,
        // 0.0 and -0.0, has already become Signed.
        return combine(3, std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(number.realValue)));
    }
    return 0;
}

bool objectsDeepEqual(const Json::object_t &a, const Json::object_t &b)
{
    if (a.size() != b.size())
        return false;
    // Keys are unique, so with equal sizes every key of `a` matching in `b` means equal key sets.
    // Objects usually share their key order: walk in step and only search once the orders differ.
    auto left = a.begin();
    auto right = b.begin();
    for (; left != a.end() && left->first == right->first; ++left, ++right) {
        if (!jsonDeepEqual(left->second, right->second))
            return false;
    }
    // Members matched in step are not visited again. For a, b, c against a, c, b, the first loop
    // settles a, and b and c are then looked up by key.
    for (; left != a.end(); ++left) {
        const auto match = b.find(left->first);
        if (match == b.end() || !jsonDeepEqual(left->second, match->second))
            return false;
    }
    return true;
}

bool arraysDeepEqual(const Json::array_t &a, const Json::array_t &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), &jsonDeepEqual);
}

} // namespace

bool jsonDeepEqual(const Json &a, const Json &b)
{
    // Numbers go before the type check, since 3 and 3.0 have different types.
    if (a.is_number() && b.is_number())
        return canonicalNumber(a) == canonicalNumber(b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object:
        return objectsDeepEqual(a.get_ref<const Json::object_t &>(), b.get_ref<const Json::object_t &>());
    case Json::value_t::array:
        return arraysDeepEqual(a.get_ref<const Json::array_t &>(), b.get_ref<const Json::array_t &>());
    default:
        return a == b;
    }
}

std::size_t jsonHash(const Json &value)
{
    const auto typeSeed = std::size_t(value.is_number() ? Json::value_t::number_float : value.type());
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return hashNumber(value);
    case Json::value_t::object: {
        // Summing member hashes keeps the result independent of key order.
        std::size_t members = 0;
        // Each key is combined with its own value before the sum, so swapping the values of two
        // keys normally changes the hash.
        for (const auto &[key, member] : value.get_ref<const Json::object_t &>())
            members += combine(std::hash<std::string>{}(key), jsonHash(member));
        return combine(combine(typeSeed, value.size()), members);
    }
    case Json::value_t::array: {
        std::size_t seed = combine(typeSeed, value.size());
        for (const auto &element : value)
            seed = combine(seed, jsonHash(element));
        return seed;
    }
    case Json::value_t::string:
        return combine(typeSeed, std::hash<std::string>{}(value.get_ref<const std::string &>()));
    case Json::value_t::boolean:
        return combine(typeSeed, value.get<bool>() ? 1 : 0);
    default:
        return combine(typeSeed, std::hash<Json>{}(value));
    }
}

bool jsonTextsDeepEqual(const QString &a, const QString &b)
{
    // The same text is the same value, and a saved document mostly comes back as it was sent.
    if (a == b)
        return true;
    try {
        return jsonDeepEqual(parseJson(a), parseJson(b));
    } catch (const JsonParseError &) {
        // Only differing texts get this far, so one that fails to parse makes the pair unequal.
        return a == b;
    }
}

} // namespace quellory
