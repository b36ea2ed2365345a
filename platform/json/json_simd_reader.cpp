#include "platform/json/json_simd_reader.h"

#include "platform/json/json_limits.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>

namespace quellory {

namespace {

// A parser keeps buffers sized for the largest text it has read (about ten bytes for each byte of
// text). Every thread keeps one for texts up to a stored row's size: the cache's decodes run on many
// workers at once, and a parser each sized for a page would hold megabytes per worker for the whole
// session. Texts up to a page's size share one parser between all threads; a text that finds it in
// use, or a larger one, has a parser of its own, freed with it. Past kLargestText simdjson's buffers
// would outweigh what they save.
constexpr std::size_t kLargestThreadText = 16 * 1024;
constexpr std::size_t kLargestSharedText = 512 * 1024;
constexpr std::size_t kLargestText = 64 * 1024 * 1024;

// "-0" is a signed integer to the library and reads as the unsigned 0 here: text holding one, even
// inside a string, is left to the other readers. Dates and identifiers ("2024-05-01") hold "-0"
// followed by a digit, which is no number.
bool holdsNegativeZeroInteger(std::string_view text)
{
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if ((next < '0' || next > '9') && next != '.' && next != 'e' && next != 'E')
            return true;
    }
    return false;
}

// A bit per (length, first and last byte) of the keys placed so far: a key whose bit is clear is
// not among them, so the search for a repeated key runs only on a rare match.
std::uint64_t keyMark(std::string_view key)
{
    const auto first = static_cast<unsigned char>(key.empty() ? 0 : key.front());
    const auto last = static_cast<unsigned char>(key.empty() ? 0 : key.back());
    return std::uint64_t(1) << ((key.size() * 31 + first + last * 7) & 63);
}

class ValueBuilder {
public:
    explicit ValueBuilder(int maxDepth) : m_maxDepth(maxDepth) {}

    // `depth` counts the arrays and objects around `element`.
    bool build(simdjson::dom::element element, Json &out, int depth)
    {
        using simdjson::dom::element_type;
        switch (element.type()) {
        case element_type::OBJECT:
            return depth < m_maxDepth && buildObject(element.get_object().value_unsafe(), out, depth + 1);
        case element_type::ARRAY:
            return depth < m_maxDepth && buildArray(element.get_array().value_unsafe(), out, depth + 1);
        case element_type::STRING:
            out = element.get_string().value_unsafe();
            return true;
        case element_type::INT64: {
            // The library reads every integer without a sign as unsigned.
            const std::int64_t value = element.get_int64().value_unsafe();
            m_zeroRead = m_zeroRead || value == 0;
            out = value >= 0 ? Json(Json::number_unsigned_t(value)) : Json(Json::number_integer_t(value));
            return true;
        }
        case element_type::UINT64:
            out = Json::number_unsigned_t(element.get_uint64().value_unsafe());
            return true;
        case element_type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            out = value;
            return std::isfinite(value);
        }
        case element_type::BOOL:
            out = element.get_bool().value_unsafe();
            return true;
        case element_type::NULL_VALUE:
            out = nullptr;
            return true;
        }
        return false;
    }

    // Whether an integer zero was read: only then can the text hold a "-0".
    bool zeroRead() const { return m_zeroRead; }

private:
    bool buildObject(simdjson::dom::object object, Json &out, int depth)
    {
        out = Json(Json::value_t::object);
        auto &members = static_cast<Json::object_t::Container &>(out.get_ref<Json::object_t &>());
        members.reserve(object.size());
        std::uint64_t marks = 0;
        for (const simdjson::dom::key_value_pair field : object) {
            const std::uint64_t mark = keyMark(field.key);
            Json *slot = (marks & mark) ? repeated(members, field.key) : nullptr;
            marks |= mark;
            if (!slot)
                slot = &members.emplace_back(std::string(field.key), Json()).second;
            if (!build(field.value, *slot, depth))
                return false;
        }
        return true;
    }

    bool buildArray(simdjson::dom::array array, Json &out, int depth)
    {
        out = Json(Json::value_t::array);
        auto &items = out.get_ref<Json::array_t &>();
        items.reserve(array.size());
        for (const simdjson::dom::element child : array) {
            if (!build(child, items.emplace_back(), depth))
                return false;
        }
        return true;
    }

    // A repeated key keeps its first place and takes the later value.
    static Json *repeated(Json::object_t::Container &members, std::string_view key)
    {
        for (auto &member : members) {
            if (member.first == key)
                return &member.second;
        }
        return nullptr;
    }

    int m_maxDepth;
    bool m_zeroRead = false;
};

// Walks a parsed value as ValueBuilder would build it, building nothing: false where the builder
// would give up.
class ValueChecker {
public:
    explicit ValueChecker(int maxDepth) : m_maxDepth(maxDepth) {}

    bool check(simdjson::dom::element element, int depth)
    {
        using simdjson::dom::element_type;
        switch (element.type()) {
        case element_type::OBJECT:
            return depth < m_maxDepth && checkObject(element.get_object().value_unsafe(), depth + 1);
        case element_type::ARRAY:
            return depth < m_maxDepth && checkArray(element.get_array().value_unsafe(), depth + 1);
        case element_type::INT64:
            m_zeroRead = m_zeroRead || element.get_int64().value_unsafe() == 0;
            return true;
        case element_type::DOUBLE:
            return std::isfinite(element.get_double().value_unsafe());
        default:
            return true;
        }
    }

    bool zeroRead() const { return m_zeroRead; }

private:
    // The object and the array are taken by value: iterating one reached through the temporary
    // result of get_object() would outlive that result.
    bool checkObject(simdjson::dom::object object, int depth)
    {
        for (const simdjson::dom::key_value_pair field : object) {
            if (!check(field.value, depth))
                return false;
        }
        return true;
    }

    bool checkArray(simdjson::dom::array array, int depth)
    {
        for (const simdjson::dom::element child : array) {
            if (!check(child, depth))
                return false;
        }
        return true;
    }

    int m_maxDepth;
    bool m_zeroRead = false;
};

bool readWith(simdjson::dom::parser &parser, std::string_view utf8, Json &out, int maxDepth)
{
    simdjson::dom::element root;
    if (parser.parse(utf8.data(), utf8.size()).get(root) != simdjson::SUCCESS)
        return false;
    ValueBuilder builder(maxDepth);
    return builder.build(root, out, 0) && !(builder.zeroRead() && holdsNegativeZeroInteger(utf8));
}

std::optional<ObjectOutline> outlineWith(simdjson::dom::parser &parser, std::string_view utf8,
                                         std::span<const std::string_view> wanted, std::size_t firstKeys,
                                         int maxDepth)
{
    simdjson::dom::element root;
    if (parser.parse(utf8.data(), utf8.size()).get(root) != simdjson::SUCCESS || !root.is_object())
        return std::nullopt;
    ValueChecker checker(maxDepth);
    if (!checker.check(root, 0) || (checker.zeroRead() && holdsNegativeZeroInteger(utf8)))
        return std::nullopt;
    ObjectOutline outline;
    outline.members.resize(wanted.size());
    const simdjson::dom::object members = root.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : members) {
        if (outline.firstKeys.size() < firstKeys &&
            std::ranges::find(outline.firstKeys, field.key) == outline.firstKeys.end())
            outline.firstKeys.emplace_back(field.key);
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (field.key != wanted[i])
                continue;
            Json &member = outline.members[i].emplace();
            if (!ValueBuilder(maxDepth).build(field.value, member, 1))
                return std::nullopt;
        }
    }
    return outline;
}

// The parser a thread keeps for texts up to kLargestThreadText, and the one its threads share for
// texts up to kLargestSharedText. Not statics of the template below: each of its instantiations
// would keep parsers of its own, every thread a parser for each reader that ran on it.
simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

struct SharedParser {
    std::mutex inUse;
    simdjson::dom::parser parser;
};

SharedParser &sharedParser()
{
    // Never freed: a worker may still be reading while the process exits.
    static auto *shared = new SharedParser;
    return *shared;
}

// Runs `read` with a parser suited to the text's size, or gives nothing for text the library must
// read: a byte-order mark at the start (which it skips) or text past kLargestText.
template <typename Result, typename Read> std::optional<Result> withParser(std::string_view utf8, Read read)
{
    if (utf8.empty() || utf8.size() > kLargestText || static_cast<unsigned char>(utf8.front()) == 0xEF)
        return std::nullopt;
    // Nesting past the limit is refused by the parser itself; its buffers grow with the texts.
    const auto limited = [&utf8](simdjson::dom::parser &parser) -> simdjson::dom::parser & {
        if (parser.max_depth() != std::size_t(kMaxJsonDepth))
            (void)parser.allocate(utf8.size(), std::size_t(kMaxJsonDepth));
        return parser;
    };
    if (utf8.size() <= kLargestThreadText)
        return read(limited(threadParser()));
    if (utf8.size() <= kLargestSharedText) {
        SharedParser &shared = sharedParser();
        if (std::unique_lock<std::mutex> lock(shared.inUse, std::try_to_lock); lock.owns_lock())
            return read(limited(shared.parser));
    }
    simdjson::dom::parser parser;
    return read(limited(parser));
}

} // namespace

bool readJsonWithSimdjson(std::string_view utf8, Json &out, int maxDepth)
{
    return withParser<bool>(
               utf8, [&](simdjson::dom::parser &parser) { return readWith(parser, utf8, out, maxDepth); })
        .value_or(false);
}

bool withSimdjsonParser(std::string_view utf8, const std::function<void(simdjson::dom::parser &)> &read)
{
    return withParser<bool>(utf8,
                            [&read](simdjson::dom::parser &parser) {
                                read(parser);
                                return true;
                            })
        .has_value();
}

std::optional<ObjectOutline> readObjectOutlineWithSimdjson(std::string_view utf8,
                                                           std::span<const std::string_view> wanted,
                                                           std::size_t firstKeys, int maxDepth)
{
    return withParser<ObjectOutline>(utf8, [&](simdjson::dom::parser &parser) {
        return outlineWith(parser, utf8, wanted, firstKeys, maxDepth);
    });
}

std::size_t sharedJsonParserCapacity()
{
    SharedParser &shared = sharedParser();
    const std::lock_guard<std::mutex> lock(shared.inUse);
    return shared.parser.capacity();
}

void releaseSharedJsonParser()
{
    SharedParser &shared = sharedParser();
    // A parser in use keeps its buffers: the reader holding it is about to need them.
    if (std::unique_lock<std::mutex> lock(shared.inUse, std::try_to_lock); lock.owns_lock())
        shared.parser = simdjson::dom::parser();
}

} // namespace quellory
