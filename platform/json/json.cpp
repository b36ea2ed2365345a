#include "platform/json/json.h"
#include "platform/json/json_limits.h"
#include "platform/json/json_quick_reader.h"
#include "platform/json/json_simd_reader.h"
#include "platform/json/json_text_writer.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

template class nlohmann::basic_json<nlohmann::ordered_map>;
template class nlohmann::detail::serializer<quellory::Json>;

namespace quellory {

namespace {

// Builds the parsed value, keeping the byte position of an error instead of throwing nlohmann's
// own exception types. An object's members are gathered apart and moved into it when it closes:
// the library's builder adds them to the object itself, whose members cannot be moved (their keys
// are const), so each time the object grew every member so far was copied whole.
class PositionedDomParser {
public:
    explicit PositionedDomParser(Json &root) : m_root(root) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string & /*text*/) { return place(Json(value)); }
    bool string(std::string &value) { return place(Json(value)); }
    bool binary(Json::binary_t &value) { return place(Json::binary(std::move(value))); }

    // The library's parser keeps its own stack on the heap; the depth is counted here so that no
    // value deeper than the limit is ever built.
    bool start_object(std::size_t /*elements*/) { return enter(true); }
    bool start_array(std::size_t /*elements*/) { return enter(false); }
    // A repeated key keeps its first place and takes the later value.
    bool key(std::string &name)
    {
        Open &open = m_open[m_depth - 1];
        const auto same = std::find_if(open.members.begin(), open.members.end(),
                                       [&name](const auto &member) { return member.first == name; });
        open.slot = std::size_t(same - open.members.begin());
        if (same == open.members.end())
            open.members.emplace_back(name, Json());
        return true;
    }
    bool end_object()
    {
        Json object = objectOfMembers(m_open[m_depth - 1].members);
        --m_depth;
        return place(std::move(object));
    }
    bool end_array()
    {
        Json array = std::move(m_open[m_depth - 1].array);
        --m_depth;
        return place(std::move(array));
    }

    bool parse_error(std::size_t position, const std::string & /*lastToken*/,
                     const nlohmann::detail::exception &error)
    {
        m_position = position;
        m_message = withoutExceptionTag(error.what());
        return false;
    }

    bool tooDeep() const { return m_tooDeep; }
    std::size_t errorPosition() const { return m_position; }
    const std::string &errorMessage() const { return m_message; }

private:
    // An array or object not closed yet. The levels are kept for the next value opened at the
    // same depth, so their member lists are allocated once per parse rather than once per object.
    struct Open {
        bool isObject = false;
        Json array;
        std::vector<std::pair<std::string, Json>> members;
        std::size_t slot = 0; // the member the next value is for
    };

    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    static std::string withoutExceptionTag(std::string_view what)
    {
        if (what.starts_with('[')) {
            const auto close = what.find("] ");
            if (close != std::string_view::npos)
                what.remove_prefix(close + 2);
        }
        return std::string(what);
    }

    bool enter(bool isObject)
    {
        if (m_depth >= std::size_t(kMaxJsonDepth)) {
            m_tooDeep = true;
            return false;
        }
        if (m_depth == m_open.size())
            m_open.emplace_back();
        Open &open = m_open[m_depth++];
        open.isObject = isObject;
        if (!isObject)
            open.array = Json::array();
        return true;
    }

    bool place(Json value)
    {
        if (m_depth == 0) {
            m_root = std::move(value);
            return true;
        }
        Open &open = m_open[m_depth - 1];
        if (open.isObject)
            open.members[open.slot].second = std::move(value);
        else
            open.array.push_back(std::move(value));
        return true;
    }

    Json &m_root;
    std::vector<Open> m_open;
    std::size_t m_depth = 0;
    bool m_tooDeep = false;
    std::size_t m_position = 0;
    std::string m_message;
};

// The 1-based position of the bracket that opens level kMaxJsonDepth + 1. Only called once the
// parser has refused the text for its depth, so such a bracket is there.
std::size_t positionPastDepthLimit(std::string_view utf8)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return utf8.size();
}

bool containsNonFinite(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        return !std::isfinite(value.get_ref<const Json::number_float_t &>());
    case Json::value_t::array:
    case Json::value_t::object:
        for (const auto &child : value) {
            if (containsNonFinite(child))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// UTF-8 of a UTF-16 text. Qt writes '?' for an unpaired surrogate; U+FFFD is the standard
// replacement and keeps the loss visible.
std::string toUtf8(const QString &text)
{
    QString repaired = text; // shares the data until a surrogate needs replacing
    for (qsizetype i = 0; i < repaired.size(); ++i) {
        const QChar unit = repaired.at(i);
        if (unit.isHighSurrogate() && i + 1 < repaired.size() && repaired.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            repaired[i] = QChar::ReplacementCharacter;
    }
    return repaired.toStdString();
}

} // namespace

JsonParseError::JsonParseError(qsizetype position, const QString &message)
    : std::runtime_error(
          QStringLiteral("JSON parse error at byte %1: %2").arg(position).arg(message).toStdString()),
      m_position(position), m_message(message)
{
}

Json parseJson(std::string_view utf8)
{
    Json result;
    if (readJsonWithSimdjson(utf8, result, kMaxJsonDepth))
        return result;
    result = Json();
    if (readJsonQuickly(utf8, result, kMaxJsonDepth))
        return result;
    // Text the fast readers leave: the library reads it, or says where and why it is wrong.
    result = Json();
    PositionedDomParser handler(result);
    if (!Json::sax_parse(utf8.begin(), utf8.end(), &handler)) {
        if (handler.tooDeep()) {
            throw JsonParseError(qsizetype(positionPastDepthLimit(utf8)),
                                 QStringLiteral("nesting deeper than %1 levels").arg(kMaxJsonDepth));
        }
        const auto position = std::min(handler.errorPosition(), utf8.size());
        throw JsonParseError(qsizetype(position), QString::fromStdString(handler.errorMessage()));
    }
    return result;
}

Json parseJson(const QByteArray &utf8)
{
    return parseJson(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Json parseJson(const QString &text)
{
    return parseJson(std::string_view(toUtf8(text)));
}

std::string dumpJsonUtf8(const Json &value, JsonFormat format)
{
    if (format == JsonFormat::Compact) {
        JsonTextWriter out;
        out.value(value);
        return out.take();
    }
    if (containsNonFinite(value))
        throw JsonWriteError("JSON cannot carry a non-finite number");
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

QByteArray dumpJson(const Json &value, JsonFormat format)
{
    const std::string text = dumpJsonUtf8(value, format);
    return QByteArray(text.data(), qsizetype(text.size()));
}

JsonTextWriter::JsonTextWriter()
    : m_serializer(std::make_unique<nlohmann::detail::serializer<Json>>(
          nlohmann::detail::output_adapter<char, std::string>(m_text), ' ', Json::error_handler_t::replace))
{
}

JsonTextWriter::~JsonTextWriter() = default;

namespace {

// The bytes a JSON string writes escaped: the quote, the backslash and the control characters.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> escapes{};
    for (int byte = 0; byte < 0x20; ++byte)
        escapes[std::size_t(byte)] = 'u';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\b'] = 'b';
    escapes['\f'] = 'f';
    escapes['\n'] = 'n';
    escapes['\r'] = 'r';
    escapes['\t'] = 't';
    return escapes;
}();

// `text` (valid UTF-8) quoted and escaped as the library's serializer escapes it: runs that need
// nothing are copied whole, where the serializer looks at every byte through its UTF-8 decoder.
void appendQuoted(std::string &out, std::string_view text)
{
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char escape = kEscapes[static_cast<unsigned char>(text[i])];
        if (escape == 0)
            continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        out.push_back('\\');
        if (escape != 'u') {
            out.push_back(escape);
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(text[i]);
        out.append("u00");
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

} // namespace

void JsonTextWriter::string(std::string_view text)
{
    if (simdjson::validate_utf8(text.data(), text.size()))
        appendQuoted(m_text, text);
    else // invalid bytes are replaced, as the serializer replaces them
        m_serializer->dump(Json(std::string(text)), false, false, 0);
}

void JsonTextWriter::value(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::object: {
        m_text.push_back('{');
        bool first = true;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!std::exchange(first, false))
                m_text.push_back(',');
            key(it.key());
            value(it.value());
        }
        m_text.push_back('}');
        return;
    }
    case Json::value_t::array: {
        m_text.push_back('[');
        bool first = true;
        for (const Json &item : json) {
            if (!std::exchange(first, false))
                m_text.push_back(',');
            value(item);
        }
        m_text.push_back(']');
        return;
    }
    case Json::value_t::string:
        string(json.get_ref<const std::string &>());
        return;
    case Json::value_t::number_float:
        if (!std::isfinite(json.get_ref<const Json::number_float_t &>()))
            throw JsonWriteError("JSON cannot carry a non-finite number");
        [[fallthrough]];
    default:
        m_serializer->dump(json, false, false, 0);
    }
}

void JsonTextWriter::key(std::string_view key)
{
    string(key);
    m_text.push_back(':');
}

QString dumpJsonString(const Json &value, JsonFormat format)
{
    return QString::fromStdString(dumpJsonUtf8(value, format));
}

Json toJson(const QString &text)
{
    return toUtf8(text);
}

Json toJson(const std::optional<QString> &text)
{
    return text ? toJson(*text) : Json(nullptr);
}

QString jsonString(const Json &value)
{
    if (!value.is_string())
        return {};
    return QString::fromStdString(value.get_ref<const std::string &>());
}

} // namespace quellory
