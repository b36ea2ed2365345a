#include "features/notes/versions/version_compare.h"

#include "platform/editor/delta.h"
#include "platform/log/log.h"

#include <algorithm>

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

void appendCanonical(std::string &out, const Json &value)
{
    if (value.is_object()) {
        std::vector<std::string> keys;
        keys.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        out += '{';
        bool first = true;
        for (const std::string &key : keys) {
            if (!first)
                out += ',';
            first = false;
            out += Json(key).dump();
            out += ':';
            appendCanonical(out, value.at(key));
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
    } else {
        out += value.dump();
    }
}

// The text of an attribute as the table's fingerprint writes it: a text as it stands, a number or
// anything else as its JSON.
QString attributeText(const Json &data, const char *key)
{
    const auto it = data.find(key);
    if (it == data.end())
        return QStringLiteral("null");
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

QString embedName(const Json &embed)
{
    const auto name = embed.find("name");
    return name != embed.end() && name->is_string() ? QString::fromStdString(name->get<std::string>())
                                                    : QString();
}

QString textFingerprint(const editor::Node &block)
{
    QString out = block.type() + QLatin1Char(':');
    if (block.hasDelta()) {
        const editor::Delta delta = block.delta();
        for (const editor::DeltaOp &op : delta.ops()) {
            QString piece;
            const Json &attributes = op.attributes;
            const auto mention = attributes.is_object() ? attributes.find("mention") : attributes.end();
            const auto tag = attributes.is_object() ? attributes.find("tag") : attributes.end();
            if (attributes.is_object() && mention != attributes.end() && mention->is_object())
                piece = QLatin1Char('@') + embedName(*mention);
            else if (attributes.is_object() && tag != attributes.end() && tag->is_object())
                piece = QLatin1Char('#') + embedName(*tag);
            else
                piece = op.text;
            if (!piece.isEmpty())
                out += piece;
        }
    }
    Json rest = block.data();
    if (rest.is_object())
        rest.erase("delta");
    out += QString::fromStdString(canonicalJson(rest));
    return out;
}

QString tableFingerprint(const editor::Node &table)
{
    QStringList cells;
    for (const auto &cell : table.children()) {
        QStringList inner;
        for (const auto &child : cell->children())
            inner.push_back(blockFingerprint(*child));
        cells.push_back(attributeText(cell->data(), "colPosition") + QLatin1Char(',') +
                        attributeText(cell->data(), "rowPosition") + QLatin1Char(':') +
                        inner.join(QLatin1Char('/')));
    }
    cells.sort();
    return table.type() + QLatin1Char(':') + attributeText(table.data(), "colsLen") + QLatin1Char('x') +
           attributeText(table.data(), "rowsLen") + QLatin1Char('|') + cells.join(QLatin1Char('|'));
}

bool isTable(const editor::Node &block)
{
    return block.type() == u"table";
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

QString entryText(const WalkEntry &entry)
{
    return QString::number(entry.depth) + QLatin1Char('|') + blockFingerprint(*entry.block);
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
    return isTable(block) ? tableFingerprint(block) : textFingerprint(block);
}

VersionComparison compareVersionDocuments(const editor::Document *version, const editor::Document &current,
                                          const QString &versionTitle, const QString &currentTitle)
{
    std::vector<WalkEntry> currentEntries;
    walk(current.root(), 0, currentEntries);
    std::vector<QString> currentTexts;
    currentTexts.reserve(currentEntries.size());
    for (const WalkEntry &entry : currentEntries)
        currentTexts.push_back(entryText(entry));

    std::vector<WalkEntry> versionEntries;
    if (version)
        walk(version->root(), 0, versionEntries);

    VersionComparison comparison;
    for (std::size_t j = 0; j < versionEntries.size(); ++j) {
        BlockChange mark = BlockChange::added;
        if (j < currentTexts.size())
            mark = entryText(versionEntries[j]) == currentTexts[j] ? BlockChange::unchanged
                                                                   : BlockChange::modified;
        comparison.blockMarks[versionEntries[j].block->id()] = mark;
    }
    comparison.removedCount = std::max(0, int(currentTexts.size()) - int(versionEntries.size()));
    comparison.titleChanged = versionTitle != currentTitle;
    return comparison;
}

} // namespace quellory
