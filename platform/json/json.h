#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace quellory {

// All app data is an ordered_json: key order and the integer/real distinction (40 vs 40.0) are
// visible to the service and to users, so both survive a parse/dump round trip.
using Json = nlohmann::ordered_json;

} // namespace quellory

// The JSON type and its serializer are compiled once, in json.cpp, rather than in every unit.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template class nlohmann::detail::serializer<quellory::Json>;

namespace quellory {

// Thrown by parseJson. position() is the 1-based index of the byte where parsing stopped (the
// input length when the text ended early), counted in the UTF-8 form of the text.
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(qsizetype position, const QString &message);

    qsizetype position() const { return m_position; }
    QString message() const { return m_message; }

private:
    qsizetype m_position;
    QString m_message;
};

// Thrown when a value cannot be written as JSON: a non-finite double (NaN, ±infinity). Writing
// null in its place would silently change the data, so the dump refuses instead.
class JsonWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict RFC 8259 parsing: no comments, no trailing text, no NaN/Infinity, and numbers that
// overflow a double (1e400) are refused rather than turned into infinity. Integers keep their
// kind (signed, or unsigned above INT64_MAX); numbers with a fraction or exponent are reals.
// A duplicated key keeps its first position and its last value.
Json parseJson(std::string_view utf8);
Json parseJson(const QByteArray &utf8);
Json parseJson(const QString &text);

enum class JsonFormat {
    Compact,  // {"a":1,"b":[1,2]}
    Indented, // two spaces per level, "key": value
};

// Invalid UTF-8 inside strings is written as U+FFFD instead of failing the whole dump.
// Throws JsonWriteError for non-finite doubles.
QByteArray dumpJson(const Json &value, JsonFormat format = JsonFormat::Compact);
QString dumpJsonString(const Json &value, JsonFormat format = JsonFormat::Compact);
std::string dumpJsonUtf8(const Json &value, JsonFormat format = JsonFormat::Compact);

// QString <-> JSON string, UTF-16 <-> UTF-8 (surrogate pairs become one 4-byte sequence and back).
Json toJson(const QString &text);
Json toJson(const std::optional<QString> &text); // null when absent
// The string held by a JSON string; an empty QString for any other kind (see asString).
QString jsonString(const Json &value);

} // namespace quellory
