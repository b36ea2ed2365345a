#include "features/editor/public/plain_text.h"

#include "core/model/tasks_notes.h"
#include "core/types/graphemes.h"
#include "core/types/small_helpers.h"
#include "features/editor/public/stored_document.h"
#include "platform/editor/node.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace quellory {

namespace {

constexpr qsizetype kPreviewLength = 200;

// The member when present; throws when it is there with another kind than `expected`.
const Json *member(const Json &object, std::string_view key, Json::value_t expected)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    if (it->type() != expected)
        throw DocumentShapeError("unexpected kind of \"" + std::string(key) + "\"");
    return &*it;
}

QString stringMember(const Json &object, std::string_view key, const QString &fallback = {})
{
    const Json *value = member(object, key, Json::value_t::string);
    return value ? jsonString(*value) : fallback;
}

// A lenient read for keys the format does not pin down (a tag's name, a priority's value).
QString looseString(const Json *object, std::string_view key)
{
    if (!object || !object->is_object())
        return {};
    const auto it = object->find(key);
    return it != object->end() && it->is_string() ? jsonString(*it) : QString();
}

QString embedText(const Json &attributes, const QString &insert)
{
    if (const Json *mention = member(attributes, "mention", Json::value_t::object)) {
        const QString trigger = stringMember(*mention, "triggerType");
        const QString name = stringMember(*mention, "name");
        if (trigger == QLatin1String("hash"))
            return QLatin1Char('#') + name;
        if (trigger == QLatin1String("wikiLink"))
            return name;
        return QLatin1Char('@') + name;
    }
    if (attributes.contains("tag"))
        return QLatin1Char('#') + looseString(&attributes["tag"], "name");
    if (attributes.contains("priority"))
        return QLatin1Char('!') + looseString(&attributes["priority"], "priority");
    return insert;
}

void appendDeltaText(const Json &delta, QString &buffer)
{
    for (const auto &op : delta) {
        for (const Json &piece : expandEmbedOp(op)) {
            if (!piece.is_object())
                continue;
            const auto insert = piece.find("insert");
            if (insert == piece.end() || !insert->is_string())
                continue;
            const Json *attributes = member(piece, "attributes", Json::value_t::object);
            buffer += attributes ? embedText(*attributes, jsonString(*insert)) : jsonString(*insert);
        }
    }
}

// Child blocks of a node, or nullptr when it has none.
const Json *childrenOf(const Json &node)
{
    return member(node, "children", Json::value_t::array);
}

QString cleanedMarkdown(const QString &content)
{
    using Option = QRegularExpression::PatternOption;
    struct Rule {
        QRegularExpression pattern;
        QString replacement;
    };
    static const Rule rules[] = {
        {QRegularExpression(QStringLiteral(R"(^#{1,6}\s+)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(\*\*(.+?)\*\*)")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral(R"(\*(.+?)\*)")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral(R"(~~(.+?)~~)")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral(R"(`(.+?)`)")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral(R"(^\s*[-*+]\s+)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(^\s*\d+\.\s+)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(^\s*>\s+)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(\[([^\]]+)\]\([^)]+\))")), QStringLiteral("\\1")},
        {QRegularExpression(QStringLiteral(R"(^---+$)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(^\|.*\|$)"), Option::MultilineOption), QString()},
        {QRegularExpression(QStringLiteral(R"(\n{3,})")), QStringLiteral("\n\n")},
    };
    QString text = content;
    for (const auto &rule : rules)
        text.replace(rule.pattern, rule.replacement);
    return trimText(text);
}

} // namespace

void appendBlockPlainText(const Json &block, QString &buffer, bool isLast)
{
    const QString type = stringMember(block, "type");
    static const Json kNoData = Json::object();
    const Json *dataValue = member(block, "data", Json::value_t::object);
    const Json &data = dataValue ? *dataValue : kNoData;
    const QLatin1String lineEnd("\n");

    if (type == BlockTypes::divider || type == BlockTypes::task) {
        buffer += type == BlockTypes::divider ? QStringLiteral("---") : stringMember(data, "title");
        if (!isLast)
            buffer += lineEnd;
        return;
    }
    if (type == BlockTypes::code) {
        const QString label = stringMember(data, "label");
        if (!label.isEmpty())
            buffer += label + lineEnd;
    }
    if (type == BlockTypes::itemCard)
        buffer += stringMember(data, "label", QStringLiteral("Label")) + QStringLiteral(": ");

    const Json *children = childrenOf(block);
    const bool hasChildren = children && !children->empty();
    if (const Json *delta = member(data, "delta", Json::value_t::array)) {
        appendDeltaText(*delta, buffer);
        if (!isLast || hasChildren)
            buffer += lineEnd;
    }
    if (!hasChildren)
        return;
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json &child = (*children)[i];
        if (child.is_object())
            appendBlockPlainText(child, buffer, isLast && i + 1 == children->size());
    }
}

QString plainTextOfDocumentJson(const Json &documentObject)
{
    if (!documentObject.is_object())
        throw DocumentShapeError("stored document is not an object");
    const Json *page = member(documentObject, "document", Json::value_t::object);
    const Json *children = page ? childrenOf(*page) : nullptr;
    if (!children || children->empty())
        return {};
    QString buffer;
    for (std::size_t i = 0; i < children->size(); ++i) {
        const Json &child = (*children)[i];
        if (child.is_object())
            appendBlockPlainText(child, buffer, i + 1 == children->size());
    }
    return buffer;
}

QString documentPlainText(const editor::Document &document)
{
    return plainTextOfDocumentJson(editorDocumentJson(document));
}

Json withoutTitleBlock(const Json &documentObject, const QString &title)
{
    try {
        const Json *children = storedPageChildren(documentObject);
        if (!children || children->size() < 2 || !(*children)[0].is_object())
            return documentObject;
        const QString first = plainTextOfDocumentJson(pageDocument({(*children)[0]}));
        if (trimText(first) != trimText(title))
            return documentObject;
        Json shortened = documentObject;
        Json *rest = storedPageChildren(shortened);
        rest->erase(rest->begin());
        return shortened;
    } catch (const std::exception &) {
        return documentObject;
    }
}

NoteBody noteBodyFromEditorDocument(const Json &documentObject, const QString &title)
{
    const Json body = withoutTitleBlock(documentObject, title);
    return {trimText(plainTextOfDocumentJson(body)), dumpJsonString(body)};
}

Json updateNoteRequestJson(const UpdateNoteRequest &request)
{
    Json body = Json::object();
    if (request.title)
        body["title"] = toJson(*request.title);
    if (request.contentDelta)
        body["content_delta"] = toJson(*request.contentDelta);
    if (request.areaId)
        body["area_id"] = toJson(*request.areaId);
    else if (request.clearAreaId.value_or(false))
        body["area_id"] = nullptr;
    if (request.projectId)
        body["project_id"] = toJson(*request.projectId);
    if (request.isMeetingNote)
        body["is_meeting_note"] = *request.isMeetingNote;
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    return body;
}

namespace {

// The preview of a stored body; none when it holds no text or cannot be read.
std::optional<QString> storedBodyPreview(std::string_view contentDelta)
{
    try {
        const Json decoded = parseJson(contentDelta);
        if (decoded.is_object()) {
            const QString text = plainTextOfDocumentJson(decoded);
            if (!text.isEmpty())
                return cutToGraphemes(text, kPreviewLength);
        }
    } catch (const std::exception &) {
        // An unreadable body previews from the plain content.
    }
    return std::nullopt;
}

// The stored bodies previewed lately on this thread, by the address of their text. A note's body is
// one shared text however many copies of the note there are, and it never changes (an edit makes a
// new one); while the memo holds it, the text at that address can not go, so the address names the
// very text. Lists show the same notes again and again, and reading a body is what a row costs most.
struct PreviewMemo {
    struct Entry {
        PackedText body;
        std::optional<QString> preview;
    };
    QHash<const void *, Entry> byText;
    // The text taken in since the last sweep: what the memo may be keeping alive on its own.
    qsizetype heldBytes = 0;
    std::uint64_t bodiesRead = 0;

    // Past its budget the memo lets go of the bodies only it still holds (notes changed or gone). A
    // body a note still shares costs nothing more here and stays: a list whose bodies outgrow the
    // budget keeps its previews instead of reading every body again on each pass.
    void sweep()
    {
        heldBytes = 0;
        byText.removeIf([](const auto &entry) { return !entry.value().body.isShared(); });
    }
};
constexpr qsizetype kPreviewMemoEntries = 50'000;
constexpr qsizetype kPreviewMemoBytes = 32 * 1024 * 1024;

PreviewMemo &previewMemo()
{
    thread_local PreviewMemo memo;
    return memo;
}

std::optional<QString> rememberedBodyPreview(const PackedText &contentDelta)
{
    PreviewMemo &memo = previewMemo();
    const auto known = memo.byText.constFind(contentDelta.address());
    if (known != memo.byText.cend())
        return known->preview;
    const auto size = qsizetype(contentDelta.packedBytes().size());
    if (memo.byText.size() >= kPreviewMemoEntries || memo.heldBytes + size > kPreviewMemoBytes)
        memo.sweep();
    // Every entry still shared: the count alone is over, and the memo starts again.
    if (memo.byText.size() >= kPreviewMemoEntries)
        memo.byText.clear();
    ++memo.bodiesRead;
    std::optional<QString> preview = storedBodyPreview(contentDelta.utf8());
    memo.byText.insert(contentDelta.address(), {contentDelta, preview});
    memo.heldBytes += size;
    return preview;
}

} // namespace

std::uint64_t storedBodiesReadOnThisThread()
{
    return previewMemo().bodiesRead;
}

QString notePreviewText(const Note &note)
{
    if (note.contentDelta && !note.contentDelta->isEmpty()) {
        if (std::optional<QString> preview = rememberedBodyPreview(*note.contentDelta))
            return *std::move(preview);
    }
    if (!note.content || note.content->isEmpty())
        return {};
    return cutToGraphemes(cleanedMarkdown(*note.content), kPreviewLength);
}

NoteTextSplit noteTextSplit(const Note &note)
{
    // Blank lines before the first line with text do not count.
    const QString preview = notePreviewText(note);
    qsizetype start = 0;
    while (start < preview.size() && preview.at(start).isSpace())
        ++start;
    const qsizetype lineEnd = preview.indexOf(QLatin1Char('\n'), start);
    if (lineEnd < 0)
        return {trimText(preview.mid(start)), QString()};
    return {trimText(preview.mid(start, lineEnd - start)), trimText(preview.mid(lineEnd + 1))};
}

QString noteDisplayTitle(const Note &note)
{
    const QString title = note.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QString firstLine = noteTextSplit(note).firstLine;
    return firstLine.isEmpty() ? QStringLiteral("Untitled note")
                               : cutToGraphemes(firstLine, kNoteTitleLineLimit);
}

} // namespace quellory
