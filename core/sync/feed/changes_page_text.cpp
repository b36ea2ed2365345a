#include "core/sync/feed/changes_page_text.h"

#include "platform/json/json_simd_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellory {

namespace {

using simdjson::dom::element;

// Walks text the parser has just accepted, building nothing, to find where values stand in it: the
// parsed form keeps no positions, but the parser's first stage left the place of every structural
// character, string and scalar of the text in order, so a value is skipped in as many steps as it
// has of them instead of reading each of its bytes. The text is valid JSON, so every step finds what
// it expects.
class StructuralWalker {
public:
    StructuralWalker(std::string_view text, const std::uint32_t *places) : m_text(text), m_places(places) {}

    // The first character of what comes next.
    char next() const { return m_text[m_places[m_at]]; }
    // Where what comes next starts, and where what was read last ends.
    std::size_t start() const { return m_places[m_at]; }
    std::size_t endOfLast() const { return m_places[m_at - 1] + 1; }

    void skipValue()
    {
        int depth = 0;
        do
            depth += depthChange(m_text[m_places[m_at++]]);
        while (depth > 0);
    }

    // `member(name, escaped)` for each member of the object that starts here, which reads or skips
    // the member's value; `escaped` tells that the name, given as written, holds an escape.
    template <typename Member> void object(Member member)
    {
        items('}', [&] {
            const std::size_t open = m_places[m_at];
            const std::size_t colon = m_places[m_at + 1];
            std::size_t close = colon - 1;
            while (m_text[close] != '"')
                --close;
            const std::string_view name = m_text.substr(open + 1, close - open - 1);
            m_at += 2;
            member(name, name.find('\\') != std::string_view::npos);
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
            if (m_text[m_places[m_at++]] == close)
                return;
        }
    }

    static int depthChange(char c)
    {
        switch (c) {
        case '{':
        case '[':
            return 1;
        case '}':
        case ']':
            return -1;
        default:
            return 0;
        }
    }

    std::string_view m_text;
    const std::uint32_t *m_places;
    std::size_t m_at = 0;
};

// The text of each row of the page: for each member of "changes" whose value is an object, in their
// order, the items of its "rows" list. `escapedName` tells that a name on the way was escaped, which
// the walk, comparing names as written, could have missed.
struct RowTexts {
    std::vector<std::vector<std::string_view>> groups;
    bool escapedName = false;
};

RowTexts rowTexts(std::string_view text, const simdjson::dom::parser &parser)
{
    RowTexts texts;
    StructuralWalker walker(text, parser.implementation->structural_indexes.get());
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
                const std::size_t start = walker.start();
                walker.skipValue();
                rows.push_back(text.substr(start, walker.endOfLast() - start));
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

// The rows by identifier, a later row of an identifier replacing the earlier. Put in the order of
// their UTF-8 first, which is cheaper to compare than text and nearly always the order of their
// text, so that the list takes them as they come.
FeedRows byIdentifier(std::vector<IdentifiedRow> rows)
{
    if (!std::ranges::is_sorted(rows, {}, &IdentifiedRow::first))
        std::ranges::stable_sort(rows, {}, &IdentifiedRow::first);
    std::vector<FeedRows::Entry> entries;
    entries.reserve(rows.size());
    for (auto &[id, row] : rows)
        entries.emplace_back(textOf(id), std::move(row));
    return FeedRows(std::move(entries));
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
    const RowTexts texts = rowTexts(text, parser);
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
