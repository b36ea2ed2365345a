#include "features/notes/versions/version_compare.h"

#include "platform/log/log.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quellory {

QString blockChangeName(BlockChange change)
{
    switch (change) {
    case BlockChange::modified:
        return QStringLiteral("modified");
    case BlockChange::added:
        return QStringLiteral("added");
    case BlockChange::removed:
        return QStringLiteral("removed");
    case BlockChange::unchanged:
        break;
    }
    return QStringLiteral("unchanged");
}

PreparedVersionContent prepareVersionContent(const std::optional<QString> &text)
{
    PreparedVersionContent prepared;
    if (!text || text->isEmpty())
        return prepared;
    if (text->size() > kVersionPreviewLimit) {
        prepared.error = QString::fromLatin1(kVersionTooLargeText);
        return prepared;
    }
    try {
        Json decoded = parseJson(*text);
        if (decoded.is_object() || decoded.is_array())
            prepared.decoded = std::move(decoded);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("VersionPreview: content delta parse failed: ") +
                QString::fromUtf8(error.what()));
        prepared.error = QString::fromLatin1(kVersionUnreadableText);
    }
    return prepared;
}

namespace {

// A JSON string as the serializer writes it. Most keys and texts need no escapes and are quoted as
// they stand; the rest go through the serializer, which also refuses text that is not UTF-8.
void appendQuoted(std::string &out, const std::string &text)
{
    const bool plain = std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += Json(text).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// Keys sorted at every level; `skipped` is left out of the outermost object.
void appendCanonical(std::string &out, const Json &value, std::string_view skipped = {})
{
    if (value.is_object()) {
        std::vector<const std::string *> keys;
        keys.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (skipped.empty() || it.key() != skipped)
                keys.push_back(&it.key());
        }
        std::sort(keys.begin(), keys.end(),
                  [](const std::string *a, const std::string *b) { return *a < *b; });
        out += '{';
        bool first = true;
        for (const std::string *key : keys) {
            if (!first)
                out += ',';
            first = false;
            appendQuoted(out, *key);
            out += ':';
            appendCanonical(out, value.at(*key));
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json &element : value) {
            if (!first)
                out += ',';
            first = false;
            appendCanonical(out, element);
        }
        out += ']';
    } else if (value.is_string()) {
        appendQuoted(out, value.get_ref<const std::string &>());
    } else {
        out += value.dump();
    }
}

// The text of an attribute as the table's fingerprint writes it: a text as it stands, a number or
// anything else as its JSON.
std::string attributeText(const Json &data, const char *key)
{
    const auto it = data.find(key);
    if (it == data.end())
        return "null";
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();
}

// An object attribute of an operation, when it has one.
const Json *embedOf(const Json *attributes, const char *key)
{
    if (!attributes || !attributes->is_object())
        return nullptr;
    const auto it = attributes->find(key);
    return it != attributes->end() && it->is_object() ? &*it : nullptr;
}

void appendEmbedName(std::string &out, char sign, const Json &embed)
{
    out += sign;
    const auto name = embed.find("name");
    if (name != embed.end() && name->is_string())
        out += name->get_ref<const std::string &>();
}

// An operation's part of its block's text: a mention as "@" name, a tag as "#" name, else what it
// inserts. Read from the stored operations as a delta reads them: an insert must be a text and a
// retain a count, each longer than nothing; a delete carries no attributes and adds nothing.
void appendOperationText(std::string &out, const Json &entry)
{
    if (!entry.is_object())
        return;
    const auto insert = entry.find("insert");
    if (insert != entry.end()) {
        if (!insert->is_string() || insert->get_ref<const std::string &>().empty())
            return;
    } else if (const auto retain = entry.find("retain"); retain != entry.end()) {
        if (!retain->is_number_integer() || retain->get<qsizetype>() <= 0)
            return;
    } else {
        return;
    }
    const auto attributes = entry.find("attributes");
    const Json *attrs = attributes != entry.end() ? &*attributes : nullptr;
    if (const Json *mention = embedOf(attrs, "mention"))
        appendEmbedName(out, '@', *mention);
    else if (const Json *tag = embedOf(attrs, "tag"))
        appendEmbedName(out, '#', *tag);
    else if (insert != entry.end())
        out += insert->get_ref<const std::string &>();
}

void appendFingerprint(std::string &out, const editor::Node &block);

void appendTextFingerprint(std::string &out, const editor::Node &block)
{
    out += block.type().toStdString();
    out += ':';
    const Json &data = block.data();
    if (block.hasDelta()) {
        for (const Json &entry : data.at("delta"))
            appendOperationText(out, entry);
    }
    if (data.is_object())
        appendCanonical(out, data, "delta");
    else
        appendCanonical(out, data);
}

void appendTableFingerprint(std::string &out, const editor::Node &table)
{
    std::vector<std::string> cells;
    for (const auto &cell : table.children()) {
        std::string text = attributeText(cell->data(), "colPosition") + ',' +
                           attributeText(cell->data(), "rowPosition") + ':';
        bool first = true;
        for (const auto &child : cell->children()) {
            if (!first)
                text += '/';
            first = false;
            appendFingerprint(text, *child);
        }
        cells.push_back(std::move(text));
    }
    std::sort(cells.begin(), cells.end());
    out += table.type().toStdString();
    out += ':';
    out += attributeText(table.data(), "colsLen");
    out += 'x';
    out += attributeText(table.data(), "rowsLen");
    out += '|';
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += '|';
        out += cells[i];
    }
}

bool isTable(const editor::Node &block)
{
    return block.type() == u"table";
}

void appendFingerprint(std::string &out, const editor::Node &block)
{
    if (isTable(block))
        appendTableFingerprint(out, block);
    else
        appendTextFingerprint(out, block);
}

struct WalkEntry {
    int depth = 0;
    const editor::Node *block = nullptr;
};

void walk(const editor::Node &parent, int depth, std::vector<WalkEntry> &out)
{
    for (const auto &child : parent.children()) {
        out.push_back({depth, child.get()});
        if (!isTable(*child))
            walk(*child, depth + 1, out);
    }
}

// Into `text`, whose room stays from one entry to the next.
void writeEntryText(std::string &text, const WalkEntry &entry)
{
    text = std::to_string(entry.depth);
    text += '|';
    appendFingerprint(text, *entry.block);
}

} // namespace

std::string canonicalJson(const Json &value)
{
    std::string out;
    appendCanonical(out, value);
    return out;
}

QString blockFingerprint(const editor::Node &block)
{
    std::string text;
    appendFingerprint(text, block);
    return QString::fromStdString(text);
}

VersionComparison compareVersionDocuments(const editor::Document *version, const editor::Document &current,
                                          const QString &versionTitle, const QString &currentTitle)
{
    std::vector<WalkEntry> currentEntries;
    walk(current.root(), 0, currentEntries);
    std::vector<WalkEntry> versionEntries;
    if (version)
        walk(version->root(), 0, versionEntries);

    VersionComparison comparison;
    std::string versionText;
    std::string currentText;
    for (std::size_t j = 0; j < versionEntries.size(); ++j) {
        BlockChange mark = BlockChange::added;
        if (j < currentEntries.size()) {
            writeEntryText(versionText, versionEntries[j]);
            writeEntryText(currentText, currentEntries[j]);
            mark = versionText == currentText ? BlockChange::unchanged : BlockChange::modified;
        }
        comparison.blockMarks[versionEntries[j].block->id()] = mark;
    }
    comparison.removedCount = std::max(0, int(currentEntries.size()) - int(versionEntries.size()));
    comparison.titleChanged = versionTitle != currentTitle;
    return comparison;
}

} // namespace quellory
