#include "platform/json/json_quick_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quellory {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any of the eight bytes ends a plain run of string text: a control character, a quote,
// a backslash or the lead of a multi-byte sequence.
bool endsPlainRun(std::uint64_t bytes)
{
    const auto zeroByteIn = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
    const std::uint64_t control = (bytes - 0x20 * kOnes) & ~bytes & kHighBits;
    return (control | zeroByteIn(bytes ^ (0x22 * kOnes)) | zeroByteIn(bytes ^ (0x5C * kOnes)) |
            (bytes & kHighBits)) != 0;
}

bool isPlain(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `p` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8SequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char lead = p[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (std::size_t(end - p) < length || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
    }
    return length;
}

void appendUtf8(std::string &out, char32_t point)
{
    if (point < 0x80) {
        out.push_back(char(point));
    } else if (point < 0x800) {
        out.push_back(char(0xC0 | (point >> 6)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(char(0xE0 | (point >> 12)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (point >> 18)));
        out.push_back(char(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Objects with more members than this find a repeated key through an index rather than a search.
constexpr std::size_t kMembersSearchedInPlace = 32;

class QuickReader {
public:
    QuickReader(std::string_view text, int maxDepth)
        : m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(maxDepth)
    {
    }

    bool document(Json &out)
    {
        skipSpace();
        if (!value(out))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    // An object's members, gathered before the object is made (objectOfMembers). One list per
    // depth, kept for the next object there.
    struct Members {
        std::vector<std::pair<std::string, Json>> list;
        std::unordered_map<std::string, std::size_t> places; // only for large objects
    };

    bool value(Json &out)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(out);
        case '[':
            return array(out);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return literal("true", Json(true), out);
        case 'f':
            return literal("false", Json(false), out);
        case 'n':
            return literal("null", Json(nullptr), out);
        default:
            return number(out);
        }
    }

    bool literal(std::string_view word, Json value, Json &out)
    {
        if (std::size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        out = std::move(value);
        return true;
    }

    bool enter()
    {
        ++m_p;
        return ++m_depth <= m_maxDepth;
    }

    bool object(Json &out)
    {
        if (!enter())
            return false;
        while (m_members.size() < std::size_t(m_depth))
            m_members.emplace_back();
        Members &members = m_members[std::size_t(m_depth) - 1];
        members.list.clear();
        members.places.clear();
        if (!elements('}', [&] { return member(members); }))
            return false;
        --m_depth;
        out = objectOfMembers(members.list);
        return true;
    }

    // One "key": value of an object.
    bool member(Members &members)
    {
        if (m_p == m_end || *m_p != '"')
            return false;
        std::string key;
        if (!string(key))
            return false;
        skipSpace();
        if (m_p == m_end || *m_p != ':')
            return false;
        ++m_p;
        skipSpace();
        return value(members.list[placeOf(members, std::move(key))].second);
    }

    // The values of an array or the members of an object, separated by commas, up to `close`;
    // `element` reads each.
    template <typename ReadElement> bool elements(char close, ReadElement element)
    {
        skipSpace();
        if (m_p != m_end && *m_p == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!element())
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == close) {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
            skipSpace();
        }
    }

    // Where the value of `key` goes: a repeated key keeps its first place.
    static std::size_t placeOf(Members &members, std::string key)
    {
        auto &list = members.list;
        if (list.size() < kMembersSearchedInPlace) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i].first == key)
                    return i;
            }
        } else {
            if (members.places.empty()) {
                for (std::size_t i = 0; i < list.size(); ++i)
                    members.places.emplace(list[i].first, i);
            }
            const auto [place, added] = members.places.emplace(key, list.size());
            if (!added)
                return place->second;
        }
        list.emplace_back(std::move(key), Json());
        return list.size() - 1;
    }

    bool array(Json &out)
    {
        if (!enter())
            return false;
        Json made(Json::value_t::array);
        auto &items = made.get_ref<Json::array_t &>();
        if (!elements(']', [&] { return value(items.emplace_back()); }))
            return false;
        --m_depth;
        out = std::move(made);
        return true;
    }

    // Past plain text and well-formed multi-byte sequences, up to the first quote, backslash or
    // refused byte, or the end.
    void skipUnescaped()
    {
        for (;;) {
            std::uint64_t bytes = 0;
            while (m_end - m_p >= 8) {
                std::memcpy(&bytes, m_p, sizeof bytes);
                if (endsPlainRun(bytes))
                    break;
                m_p += 8;
            }
            while (m_p != m_end && isPlain(static_cast<unsigned char>(*m_p)))
                ++m_p;
            if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x80)
                return;
            const std::size_t length = utf8SequenceLength(reinterpret_cast<const unsigned char *>(m_p),
                                                          reinterpret_cast<const unsigned char *>(m_end));
            if (length == 0)
                return;
            m_p += length;
        }
    }

    // A string's text is made once at its exact size: a parsed document keeps no spare capacity in
    // its strings.
    bool string(std::string &out)
    {
        ++m_p; // the opening quote
        const char *start = m_p;
        skipUnescaped();
        if (m_p != m_end && *m_p == '"') {
            out = std::string(start, std::size_t(m_p - start));
            ++m_p;
            return true;
        }
        return escapedString(start, out);
    }

    // The rest of a string from the first character that ended its plain run: built in a buffer
    // kept for the next such string, then copied at its size.
    bool escapedString(const char *start, std::string &out)
    {
        m_escaped.assign(start, std::size_t(m_p - start));
        for (;;) {
            if (m_p == m_end)
                return false;
            if (*m_p == '"') {
                ++m_p;
                out = std::string(m_escaped);
                return true;
            }
            // Anything else that ended the run is refused: a control character, an ill-formed byte.
            if (*m_p != '\\' || !escape(m_escaped))
                return false;
            const char *run = m_p;
            skipUnescaped();
            m_escaped.append(run, std::size_t(m_p - run));
        }
    }

    bool escape(std::string &out)
    {
        if (m_end - m_p < 2)
            return false;
        const char kind = m_p[1];
        m_p += 2;
        if (kind == 'u')
            return unicodeEscape(out);
        // The one-letter escapes and the characters they stand for, in the same order.
        constexpr std::string_view letters = "\"\\/bfnrt";
        constexpr std::string_view characters = "\"\\/\b\f\n\r\t";
        const std::size_t at = letters.find(kind);
        if (at == std::string_view::npos)
            return false;
        out.push_back(characters[at]);
        return true;
    }

    // The four hex digits after "\u", or -1.
    int codeUnit()
    {
        if (m_end - m_p < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_p[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        m_p += 4;
        return unit;
    }

    bool unicodeEscape(std::string &out)
    {
        const int unit = codeUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            appendUtf8(out, char32_t(unit));
            return true;
        }
        // A high surrogate must be followed by an escaped low one.
        if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
            return false;
        m_p += 2;
        const int low = codeUnit();
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        appendUtf8(out, char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        return true;
    }

    bool digits()
    {
        const char *start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }

    bool number(Json &out)
    {
        const char *start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end)
            return false;
        if (*m_p == '0')
            ++m_p;
        else if (*m_p < '1' || *m_p > '9' || !digits())
            return false;
        bool real = false;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!digits())
                return false;
            real = true;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
            real = true;
        }
        if (real)
            return convert<Json::number_float_t>(start, out);
        if (negative)
            return convert<Json::number_integer_t>(start, out);
        return convert<Json::number_unsigned_t>(start, out);
    }

    // A number out of its kind's range is left to the library, which reads a too large integer as
    // a real and refuses a real that overflows.
    template <typename Number> bool convert(const char *start, Json &out)
    {
        Number number{};
        const auto [end, error] = std::from_chars(start, m_p, number);
        if (error != std::errc() || end != m_p)
            return false;
        if constexpr (std::is_floating_point_v<Number>) {
            if (!std::isfinite(number))
                return false;
        }
        out = Json(number);
        return true;
    }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    const char *m_p;
    const char *m_end;
    int m_maxDepth;
    int m_depth = 0;
    std::deque<Members> m_members; // deque: a deeper object's list must not move a shallower one's
    std::string m_escaped;
};

} // namespace

Json objectOfMembers(std::vector<std::pair<std::string, Json>> &members)
{
    Json object(Json::value_t::object);
    auto &container = static_cast<Json::object_t::Container &>(object.get_ref<Json::object_t &>());
    container.reserve(members.size());
    for (auto &[name, value] : members)
        container.emplace_back(std::move(name), std::move(value));
    members.clear();
    return object;
}

bool readJsonQuickly(std::string_view utf8, Json &out, int maxDepth)
{
    // The library skips a byte-order mark at the start; such text is left to it.
    if (!utf8.empty() && static_cast<unsigned char>(utf8.front()) == 0xEF)
        return false;
    QuickReader reader(utf8, maxDepth);
    return reader.document(out);
}

} // namespace quellory
