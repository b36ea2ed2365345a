/*
 * Implements the non-template helpers behind the record templates: hashing of text and reals,
 * printed field names, read errors and calendar dates. The readers answer bad input with no value;
 * throwFieldError turns a failure into a RecordReadError.
 */
#include "core/model/record.h"
#include "core/model/record_json.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace quellory {

std::size_t hashText(std::string_view utf8)
{
    return mixHash(qHash(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
}

std::size_t hashReal(double value)
{
    // Whole values within the integer range hash as that integer (so -0.0 hashes as 0); 2^63 itself
    // is outside the range and goes by its bits.
    constexpr double kIntegerLimit = 9223372036854775808.0;
    // 3.0 hashes like the integer 3, while 0.5, NaN and infinities go by their bits. The bounds
    // also keep the cast defined.
    if (std::isfinite(value) && std::trunc(value) == value && value >= -kIntegerLimit &&
        value < kIntegerLimit) {
        return hashOf(static_cast<std::int64_t>(value));
    }
    return mixHash(std::bit_cast<std::uint64_t>(value) ^ 0x7265616cULL);
}

void appendFieldName(QString &out, std::string_view name)
{
    out += QLatin1String(name.data(), qsizetype(name.size()));
}

namespace detail {

std::optional<DateTime> readDateTimeText(const Json &json)
{
    if (!json.is_string()) {
        return std::nullopt;
    }
    return DateTime::tryParse(std::string_view(json.get_ref<const std::string &>()));
}

void throwFieldError(std::string_view typeName, std::string_view key, const char *problem)
{
    // Gives "Person.name: problem", or "Person: problem" when the key is empty.
    std::string message(typeName);
    if (!key.empty()) {
        message += ".";
        message += key;
    }
    message += ": ";
    message += problem;
    throw RecordReadError(message);
}

std::string snakeCaseKey(std::string_view fieldName)
{
    return snakeCaseWord(fieldName);
}

} // namespace detail

std::optional<DateTime> readCalendarDate(const Json &json)
{
    if (!json.is_string()) {
        return std::nullopt;
    }
    const auto &text = json.get_ref<const std::string &>();
    if (text.size() < 10) {
        return std::nullopt;
    }
    // Only the first ten characters count: "2024-03-09T23:30:00Z" gives 9 March whatever the local
    // zone, with no shift to a neighbouring day.
    const auto parsed = DateTime::tryParse(std::string_view(text).substr(0, 10));
    if (!parsed || parsed->isUtc()) {
        return std::nullopt;
    }
    return DateTime::local(parsed->year(), parsed->month(), parsed->day());
}

Json writeCalendarDate(const DateTime &day)
{
    const auto fields = day.fields();
    // Zero padding yields the ten characters that readCalendarDate needs, as in "2024-03-09".
    return QString::asprintf("%04d-%02d-%02d", fields.year, fields.month, fields.day).toStdString();
}

} // namespace quellory
