#include "core/sync/feed/changes_page_text.h"

#include "platform/json/json_simd_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace quellory {

namespace {

using simdjson::dom::element;

// Walks text the parser has accepted, building nothing, to find where values stand in it: the parsed
// form keeps no positions. The text is valid JSON, so every step finds what it expects.
class TextWalker {
public:
    static constexpr int kWordsScanned = 4;

    explicit TextWalker(std::string_view text) : m_text(text) {}

    // The first character of what comes next, past any spaces.
    char next()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }
    std::size_t at() const { return m_at; }

    // A string's contents as written, and whether they hold an escape.
    std::string_view string(bool &escaped)
    {
        next();
        const std::size_t open = m_at;
        m_at = endOfString(open);
        const std::string_view contents = m_text.substr(open + 1, m_at - open - 2);
        escaped = contents.find('\\') != std::string_view::npos;
        return contents;
    }

    void skipValue()
    {
        const char first = next();
        if (first == '"') {
            m_at = endOfString(m_at);
            return;
        }
        if (first != '{' && first != '[') {
            while (m_at < m_text.size() && !isEndOfScalar(m_text[m_at]))
                ++m_at;
            return;
        }
        for (int depth = 0;;) {
            const char c = m_text[m_at];
            if (c == '"') {
                m_at = endOfString(m_at);
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return;
        }
    }

    // `member(name, escaped)` for each member of the object that starts here, which reads or skips
    // the member's value.
    template <typename Member> void object(Member member)
    {
        items('}', [&] {
            bool escaped = false;
            const std::string_view name = string(escaped);
            next();
            ++m_at; // the colon
            member(name, escaped);
        });
    }

    // `item()` for each item of the array that starts here, which reads or skips it.
    template <typename Item> void array(Item item) { items(']', item); }

private:
    // `item()` for each item of the list that starts here and ends at `close`.
    template <typename Item> void items(char close, Item item)
    {
        ++m_at;
        if (next() == close) {
            ++m_at;
            return;
        }
        for (;;) {
            item();
            const char separator = next();
            ++m_at;
            if (separator == close)
                return;
        }
    }

    // Past the quote that closes the string opened at `open`: the first quote after it that an even
    // number of backslashes stands before.
    std::size_t endOfString(std::size_t open) const
    {
        // Names and short values are scanned eight bytes at a time in place; a longer string is
        // searched for its quotes.
        std::size_t from = open + 1;
        for (int word = 0; word < kWordsScanned && from + 8 <= m_text.size(); ++word) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, m_text.data() + from, 8);
            const std::uint64_t marks = bytesEqualTo(bytes, '"') | bytesEqualTo(bytes, '\\');
            if (marks == 0) {
                from += 8;
                continue;
            }
            const std::size_t at = from + std::size_t(std::countr_zero(marks) / 8);
            if (m_text[at] == '"')
                return at + 1;
            from = at + 2; // past the escaped character
            --word;
        }
        for (;;) {
            const auto *quote =
                static_cast<const char *>(std::memchr(m_text.data() + from, '"', m_text.size() - from));
            const auto at = std::size_t(quote - m_text.data());
            std::size_t backslashes = 0;
            while (at - backslashes > open + 1 && m_text[at - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return at + 1;
            from = at + 1;
        }
    }

    // The high bit of each byte of `bytes` that equals `byte`; above the lowest such byte, other bytes
    // may be marked too.
    static std::uint64_t bytesEqualTo(std::uint64_t bytes, char byte)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        const std::uint64_t differences = bytes ^ (kOnes * static_cast<unsigned char>(byte));
        return (differences - kOnes) & ~differences & (kOnes << 7);
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isEndOfScalar(char c) { return isSpace(c) || c == ',' || c == '}' || c == ']'; }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The text of each row of the page: for each member of "changes" whose value is an object, in their
// order, the items of its "rows" list. `escapedName` tells that a name on the way was escaped, which
// the walk, comparing names as written, could have missed.
struct RowTexts {
    std::vector<std::vector<std::string_view>> groups;
    bool escapedName = false;
};

RowTexts rowTexts(std::string_view text)
{
    TextWalker walker(text);
    RowTexts texts;
    if (walker.next() != '{')
        return texts;
    const auto rowsOfGroup = [&](std::vector<std::string_view> &rows) {
        walker.object([&](std::string_view name, bool escaped) {
            texts.escapedName = texts.escapedName || escaped;
            if (name != "rows" || walker.next() != '[') {
                walker.skipValue();
                return;
            }
            walker.array([&] {
                walker.next();
                const std::size_t start = walker.at();
                walker.skipValue();
                rows.push_back(text.substr(start, walker.at() - start));
            });
        });
    };
    walker.object([&](std::string_view name, bool escaped) {
        texts.escapedName = texts.escapedName || escaped;
        if (name != "changes" || walker.next() != '{') {
            walker.skipValue();
            return;
        }
        walker.object([&](std::string_view, bool) {
            if (walker.next() == '{')
                rowsOfGroup(texts.groups.emplace_back());
            else
                walker.skipValue();
        });
    });
    return texts;
}

// Whether two members of `object` share a name: the parsed tree keeps one of them, and this reader
// leaves such a page to it.
bool hasRepeatedName(simdjson::dom::object object)
{
    std::vector<std::string_view> names;
    for (const simdjson::dom::key_value_pair field : object) {
        if (std::ranges::find(names, field.key) != names.end())
            return true;
        names.push_back(field.key);
    }
    return false;
}

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QStringList identifiersOf(element value)
{
    QStringList ids;
    if (!value.is_array())
        return ids;
    const simdjson::dom::array items = value.get_array().value_unsafe();
    for (const element item : items) {
        if (item.is_string())
            ids.push_back(textOf(item.get_string().value_unsafe()));
    }
    return ids;
}

bool isTrue(element value)
{
    return value.is_bool() && value.get_bool().value_unsafe();
}

// A "version" member as versionOfJson reads it.
std::optional<qint64> versionOf(element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return value.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64:
        return static_cast<qint64>(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return static_cast<qint64>(std::trunc(value.get_double().value_unsafe()));
    default:
        return std::nullopt;
    }
}

// A row under its identifier as written.
using IdentifiedRow = std::pair<std::string_view, FeedRow>;

// The row `object` written as `text`, added to `rows` when its identifier is a text. Members read
// as the parsed row holds them: the last of each name.
void addRow(simdjson::dom::object object, std::string_view text, std::vector<IdentifiedRow> &rows)
{
    std::optional<std::string_view> id;
    FeedRow row;
    for (const simdjson::dom::key_value_pair field : object) {
        const std::string_view name = field.key;
        if (name == "id")
            id = field.value.is_string() ? std::optional(field.value.get_string().value_unsafe())
                                         : std::nullopt;
        else if (name == "version")
            row.version = versionOf(field.value);
        else if (name == "deleted_at")
            row.state.deleted = !field.value.is_null();
        else if (name == "completed_at")
            row.state.completed = !field.value.is_null();
        else if (name == "archived_at")
            row.state.archived = !field.value.is_null();
        else if (name == "is_daily_note")
            row.state.dailyNote = isTrue(field.value);
        else if (name == "is_scratch_pad")
            row.state.scratchPad = isTrue(field.value);
    }
    if (!id)
        return;
    row.text = QByteArray(text.data(), qsizetype(text.size()));
    rows.emplace_back(*id, std::move(row));
}

// The rows by identifier, a later row of an identifier replacing the earlier. Sorted by their UTF-8
// first, which is cheaper to compare than text and nearly always the map's order, so that each goes
// in at the end without a search.
std::map<QString, FeedRow> byIdentifier(std::vector<IdentifiedRow> rows)
{
    std::ranges::stable_sort(rows, {}, &IdentifiedRow::first);
    std::map<QString, FeedRow> map;
    for (auto &[id, row] : rows)
        map.insert_or_assign(map.end(), textOf(id), std::move(row));
    return map;
}

std::optional<ChangeGroup> readGroup(simdjson::dom::object object, const std::vector<std::string_view> &texts)
{
    if (hasRepeatedName(object))
        return std::nullopt;
    ChangeGroup group;
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == "upserts") {
            group.upserts = identifiersOf(field.value);
        } else if (field.key == "deletes") {
            group.deletes = identifiersOf(field.value);
        } else if (field.key == "rows" && field.value.is_array()) {
            const simdjson::dom::array rows = field.value.get_array().value_unsafe();
            if (rows.size() != texts.size())
                return std::nullopt;
            std::vector<IdentifiedRow> identified;
            identified.reserve(texts.size());
            std::size_t at = 0;
            for (const element row : rows) {
                const std::string_view text = texts[at++];
                if (row.is_object())
                    addRow(row.get_object().value_unsafe(), text, identified);
            }
            group.rows = byIdentifier(std::move(identified));
        }
    }
    return group;
}

std::optional<ChangesPage> readPage(simdjson::dom::parser &parser, std::string_view text,
                                    const QString &cursorSent)
{
    element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    ChangesPage page;
    page.nextCursor = cursorSent;
    if (!root.is_object())
        return page;
    const simdjson::dom::object members = root.get_object().value_unsafe();
    const RowTexts texts = rowTexts(text);
    if (texts.escapedName || hasRepeatedName(members))
        return std::nullopt;
    std::size_t groupAt = 0;
    for (const simdjson::dom::key_value_pair field : members) {
        const std::string_view name = field.key;
        if (name == "changes" && field.value.is_object()) {
            const simdjson::dom::object changes = field.value.get_object().value_unsafe();
            if (hasRepeatedName(changes))
                return std::nullopt;
            for (const simdjson::dom::key_value_pair change : changes) {
                if (!change.value.is_object())
                    continue;
                if (groupAt >= texts.groups.size())
                    return std::nullopt;
                std::optional<ChangeGroup> group =
                    readGroup(change.value.get_object().value_unsafe(), texts.groups[groupAt++]);
                if (!group)
                    return std::nullopt;
                page.changes.emplace_back(textOf(change.key), std::move(*group));
            }
        } else if (name == "next_cursor" && field.value.is_string()) {
            page.nextCursor = textOf(field.value.get_string().value_unsafe());
        } else if (name == "has_more") {
            page.hasMore = isTrue(field.value);
        } else if (name == "resync") {
            page.resync = isTrue(field.value);
        } else if (name == "held_back") {
            page.heldBack = isTrue(field.value);
        } else if (name == "prune_horizon" && field.value.is_string()) {
            page.pruneHorizon = textOf(field.value.get_string().value_unsafe());
        }
    }
    if (groupAt != texts.groups.size())
        return std::nullopt;
    return page;
}

} // namespace

std::optional<ChangesPage> readChangesPageText(const QByteArray &body, const QString &cursorSent)
{
    const std::string_view text(body.constData(), std::size_t(body.size()));
    std::optional<ChangesPage> page;
    withSimdjsonParser(text,
                       [&](simdjson::dom::parser &parser) { page = readPage(parser, text, cursorSent); });
    return page;
}

} // namespace quellory
