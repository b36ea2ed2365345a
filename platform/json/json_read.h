#pragma once

#include "platform/json/json.h"

#include <optional>
#include <string_view>

namespace quellory {

// Lenient readers for records coming from the service or the local cache. A value of the wrong
// kind is refused (nullopt), never coerced from text: "3" is not a number and 1 is not a bool.

std::optional<QString> asString(const Json &value);
std::optional<bool> asBool(const Json &value);
// Any JSON number, truncated toward zero (3.9 -> 3, -3.9 -> -3). Values beyond the qint64 range
// saturate at its ends; non-finite doubles (only possible in values built in code) are refused.
std::optional<qint64> asInt(const Json &value);
// Any finite JSON number, integers included.
std::optional<double> asDouble(const Json &value);

// The member of an object, or nullptr when `object` is not an object or lacks the key.
const Json *findMember(const Json &object, std::string_view key);

// Field readers: absent, null and refused values all give the fallback (or nullopt).
QString readString(const Json &object, std::string_view key, const QString &fallback = {});
qint64 readInt(const Json &object, std::string_view key, qint64 fallback = 0);
bool readBool(const Json &object, std::string_view key, bool fallback = false);
double readDouble(const Json &object, std::string_view key, double fallback = 0.0);

std::optional<QString> readOptionalString(const Json &object, std::string_view key);
std::optional<qint64> readOptionalInt(const Json &object, std::string_view key);
std::optional<bool> readOptionalBool(const Json &object, std::string_view key);
std::optional<double> readOptionalDouble(const Json &object, std::string_view key);

} // namespace quellory
