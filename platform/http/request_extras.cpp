/*
 * Reads typed values back out of the extras map. The typed readers go through get(), which checks
 * the held type before std::get, so a mismatch gives no value instead of an exception.
 */
#include "platform/http/request_extras.h"

namespace quellory {

const ExtraValue *RequestExtras::find(const QString &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool RequestExtras::flag(const QString &key) const
{
    return get<bool>(key).value_or(false);
}

std::optional<std::int64_t> RequestExtras::integer(const QString &key) const
{
    return get<std::int64_t>(key);
}

std::optional<double> RequestExtras::number(const QString &key) const
{
    // The integer is tried first because set() stores an int as std::int64_t: a stored 3 comes
    // back as 3.0.
    if (const auto whole = integer(key))
        return double(*whole);
    return get<double>(key);
}

std::optional<QString> RequestExtras::text(const QString &key) const
{
    return get<QString>(key);
}

std::optional<nlohmann::ordered_json> RequestExtras::json(const QString &key) const
{
    return get<nlohmann::ordered_json>(key);
}

} // namespace quellory
