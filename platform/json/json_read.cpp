/*
 * Turns JSON values into optional Qt and C++ values, so a value of the wrong kind becomes an empty
 * result. The converters check the kind before extracting. The optional field readers look a key
 * up with findMember and hand what they find to one converter; the plain readers then put the
 * fallback in place of an empty result.
 */
#include "platform/json/json_read.h"

#include <cmath>
#include <limits>

namespace quellory {

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;

qint64 truncateSaturating(double value)
{
    // The largest qint64, 2^63 - 1, has no exact double, so the test is against 2^63 itself, with
    // >=. -2^63 does fit, so the lower test is strict.
    if (value >= kTwoPow63)
        return std::numeric_limits<qint64>::max();
    if (value < -kTwoPow63)
        return std::numeric_limits<qint64>::min();
    return qint64(value); // the conversion truncates toward zero
}

// The return type is spelled out because nullopt and the converter's optional would not deduce to
// one type.
template <typename Convert>
auto readMember(const Json &object, std::string_view key, Convert convert) -> decltype(convert(object))
{
    const Json *member = findMember(object, key);
    if (!member)
        return std::nullopt;
    return convert(*member);
}

} // namespace

std::optional<QString> asString(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return jsonString(value);
}

std::optional<bool> asBool(const Json &value)
{
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

std::optional<qint64> asInt(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned: {
        const auto unsignedValue = value.get<quint64>();
        constexpr auto max = quint64(std::numeric_limits<qint64>::max());
        return unsignedValue > max ? std::numeric_limits<qint64>::max() : qint64(unsignedValue);
    }
    case Json::value_t::number_float: {
        const double real = value.get<double>();
        // NaN would fail both range tests in truncateSaturating and reach its cast, which is
        // undefined for it.
        if (!std::isfinite(real))
            return std::nullopt;
        return truncateSaturating(real);
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> asDouble(const Json &value)
{
    if (!value.is_number())
        return std::nullopt;
    // Integers past 2^53 may be rounded: 9007199254740993 gives 9007199254740992.
    const double real = value.get<double>();
    if (!std::isfinite(real))
        return std::nullopt;
    return real;
}

// The pointer leads into `object`, so it is good only while that object lives and its members stay
// unchanged. A null member is still found; the converters refuse it.
const Json *findMember(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    // ordered_map looks keys up linearly anyway; comparing views avoids building a std::string.
    for (const auto &[name, value] : object.get_ref<const Json::object_t &>()) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

QString readString(const Json &object, std::string_view key, const QString &fallback)
{
    return readOptionalString(object, key).value_or(fallback);
}

qint64 readInt(const Json &object, std::string_view key, qint64 fallback)
{
    // A stored 0 wins over the fallback, while a stored "3" gives the fallback.
    return readOptionalInt(object, key).value_or(fallback);
}

bool readBool(const Json &object, std::string_view key, bool fallback)
{
    return readOptionalBool(object, key).value_or(fallback);
}

double readDouble(const Json &object, std::string_view key, double fallback)
{
    return readOptionalDouble(object, key).value_or(fallback);
}

std::optional<QString> readOptionalString(const Json &object, std::string_view key)
{
    return readMember(object, key, asString);
}

std::optional<qint64> readOptionalInt(const Json &object, std::string_view key)
{
    return readMember(object, key, asInt);
}

std::optional<bool> readOptionalBool(const Json &object, std::string_view key)
{
    return readMember(object, key, asBool);
}

std::optional<double> readOptionalDouble(const Json &object, std::string_view key)
{
    return readMember(object, key, asDouble);
}

} // namespace quellory
