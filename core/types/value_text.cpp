/*
 * Writes real numbers and JSON values as text, and holds the non-template ends that the header's
 * templates call. Reals are split into sign, special values and magnitude; the magnitude becomes
 * shortest digits plus a point position, from which one of four layouts is chosen. JSON values are
 * walked recursively, with scalars and arrays handed back to the shared appendText and
 * appendListText templates, so they look like the equivalent C++ values.
 */
#include "core/types/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quellory {

namespace {

// Shortest round-trip digits of a finite, non-zero |value| and its decimal point position:
// value = 0.d1d2d3... x 10^pointPosition.
struct ShortestDigits {
    std::string digits;
    int pointPosition = 0;
};

// For 1234.5 the scientific form is "1.2345e+03", giving digits "12345" and pointPosition 4, since
// 0.12345 x 10^4 = 1234.5. The argument must be finite, or there would be no 'e' to split at.
ShortestDigits shortestDigits(double magnitude)
{
    // A double needs at most 17 digits, a point and an exponent such as "e-308", 23 characters in
    // all, so the conversion fits.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    // to_chars writes no terminator, so the length has to come from result.ptr.
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto exponentAt = text.find('e');
    ShortestDigits shortest;
    for (const char c : text.substr(0, exponentAt)) {
        if (c != '.') {
            shortest.digits += c;
        }
    }
    // One is added because scientific form has the point after the first digit, while
    // pointPosition counts from before it.
    shortest.pointPosition = std::atoi(std::string(text.substr(exponentAt + 1)).c_str()) + 1;
    return shortest;
}

// The ECMAScript Number-to-String layout, plus ".0" for whole numbers written without an exponent.
void appendFiniteMagnitude(QString &out, double magnitude)
{
    if (magnitude == 0.0) {
        out += QLatin1String("0.0");
        return;
    }
    const auto [digits, n] = shortestDigits(magnitude);
    const int k = static_cast<int>(digits.size());
    const auto latin1 = [](std::string_view s) { return QLatin1String(s.data(), qsizetype(s.size())); };
    const std::string_view all(digits);
    // Whole numbers: 40.0 has digits "4" and n = 2, so one zero is added and the result is "40.0".
    // 1e20 has n = 21 and stays here; 1e21 has n = 22 and takes the exponent form.
    if (k <= n && n <= 21) {
        out += latin1(all);
        out += QString(n - k, QLatin1Char('0'));
        out += QLatin1String(".0");
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: "12345" with n = 4 becomes "1234.5".
        out += latin1(all.substr(0, std::size_t(n)));
        out += QLatin1Char('.');
        out += latin1(all.substr(std::size_t(n)));
    } else if (-6 < n && n <= 0) {
        // 0.00025 has digits "25" and n = -3, giving "0." + "000" + "25". 1e-7 has n = -6 and
        // falls through to the exponent form.
        out += QLatin1String("0.");
        out += QString(-n, QLatin1Char('0'));
        out += latin1(all);
    } else {
        // The exponent is n - 1 because one digit stands before the point: digits "15" with n =
        // 301 give "1.5e+300".
        out += latin1(all.substr(0, 1));
        if (k > 1) {
            out += QLatin1Char('.');
            out += latin1(all.substr(1));
        }
        out += QLatin1Char('e');
        out += n - 1 >= 0 ? QLatin1Char('+') : QLatin1Char('-');
        out += QString::number(std::abs(n - 1));
    }
}

} // namespace

void appendRealText(QString &out, double value)
{
    // Tested before the sign, because a NaN can carry a sign bit and would print as "-NaN".
    if (std::isnan(value)) {
        out += QLatin1String("NaN");
        return;
    }
    // signbit also catches negative zero, which a comparison with 0 would miss; it prints as
    // "-0.0".
    if (std::signbit(value)) {
        out += QLatin1Char('-');
    }
    if (std::isinf(value)) {
        out += QLatin1String("Infinity");
        return;
    }
    appendFiniteMagnitude(out, std::fabs(value));
}

QString realText(double value)
{
    QString out;
    appendRealText(out, value);
    return out;
}

namespace detail {

void appendTextLike(QString &out, const QString &value)
{
    out += value;
}

void appendTextLike(QString &out, QStringView value)
{
    out += value;
}

void appendTextLike(QString &out, QLatin1String value)
{
    out += value;
}

void appendTextLike(QString &out, std::string_view utf8)
{
    out += QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void appendTextLike(QString &out, QChar value)
{
    out += value;
}

namespace {

// One template serves both JSON types, and members print in the iteration order of the type given:
// sorted by key for json, insertion order for ordered_json.
template <typename Json> void appendJson(QString &out, const Json &value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        out += QLatin1String("null");
        return;
    case nlohmann::json::value_t::string:
        appendTextLike(out, value.template get_ref<const std::string &>());
        return;
    case nlohmann::json::value_t::boolean:
        appendText(out, value.template get<bool>());
        return;
    case nlohmann::json::value_t::number_integer:
        appendText(out, value.template get<std::int64_t>());
        return;
    case nlohmann::json::value_t::number_unsigned:
        // Kept apart from the signed case so that values above the int64_t maximum, up to
        // 18446744073709551615, print correctly.
        appendText(out, value.template get<std::uint64_t>());
        return;
    case nlohmann::json::value_t::number_float:
        appendRealText(out, value.template get<double>());
        return;
    case nlohmann::json::value_t::array:
        appendListText(out, value);
        return;
    case nlohmann::json::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto &[key, element] : value.items()) {
            if (!first) {
                out += QLatin1String(", ");
            }
            first = false;
            appendTextLike(out, key);
            out += QLatin1String(": ");
            appendJson(out, element);
        }
        out += QLatin1Char('}');
        return;
    }
    case nlohmann::json::value_t::binary:
        // Binary data is a container of bytes, so it prints as a list of numbers such as [1, 255].
        appendListText(out, value.get_binary());
        return;
    }
}

} // namespace

void appendJsonText(QString &out, const nlohmann::json &value)
{
    appendJson(out, value);
}

void appendJsonText(QString &out, const nlohmann::ordered_json &value)
{
    appendJson(out, value);
}

} // namespace detail

} // namespace quellory
