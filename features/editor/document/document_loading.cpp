/*
 * Turns stored content into an editor document and keeps that document usable while it is edited.
 * Content arrives as a document object, as a legacy list of Quill operations or as plain text;
 * loadEditorDocument chooses among them and ends with a blank document if none can be used.
 * Decoding failures are logged and become an empty optional, so a later choice can step in. The
 * controller then owns the editor state, a guard that keeps the selection inside the text, and a
 * cached JSON text that transactions discard.
 */
#include "features/editor/public/document_loading.h"

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/stored_document.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace quellory {

using editor::Delta;
using editor::Document;
using editor::Node;

namespace {

// An embed takes up this one character in the text; its data travels in the attributes of the same
// insert.
const QString kEmbed = QString(QChar(editor::kEmbedCharacter));

// Logs the type of the error only, not its message.
void logFailure(const QString &step, const std::exception &error)
{
    logLine(step + errorTypeName(error));
}

// Thrown where legacy data has the wrong shape. Inside an embed it costs just that embed, which
// becomes fallback text; elsewhere it ends the conversion, and decodeStoredDocument catches it.
class LegacyFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Json object()
{
    return Json::object();
}

Json withDelta(Json data, const Json &inserts)
{
    data["delta"] = inserts;
    return data;
}

Json block(const char *type, Json data)
{
    Json node = object();
    node["type"] = type;
    node["data"] = std::move(data);
    return node;
}

// The embed object's value: a JSON object written as text.
Json embeddedObject(const Json &value)
{
    if (!value.is_string())
        throw LegacyFormatError("embed value is not text");
    Json decoded = parseJson(value.get<std::string>());
    if (!decoded.is_object())
        throw LegacyFormatError("embed value is not an object");
    return decoded;
}

Json fieldOrNull(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() ? *it : Json();
}

// A missing key and an explicit null both give the fallback; a value of another type throws
// instead of being converted.
Json stringField(const Json &object, const char *key, const char *fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw LegacyFormatError(std::string("\"") + key + "\" is not text");
    return *it;
}

Json embedInsert(const char *key, Json value)
{
    Json attributes = object();
    attributes[key] = std::move(value);
    Json insert = object();
    insert["insert"] = toJson(kEmbed);
    insert["attributes"] = std::move(attributes);
    return insert;
}

Json textInsert(const QString &text)
{
    Json insert = object();
    insert["insert"] = toJson(text);
    return insert;
}

Json page(Json children)
{
    Json root = object();
    root["type"] = "page";
    root["children"] = std::move(children);
    Json document = object();
    document["document"] = std::move(root);
    return document;
}

} // namespace

QString errorTypeName(const std::exception &error)
{
    // typeid on a reference to a polymorphic type gives the dynamic type, so the name is that of
    // the error actually thrown.
    const char *mangled = typeid(error).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates with malloc, so the buffer is released with free, after `name` has
    // taken its copy. On failure the pointer is null, which free accepts.
    std::free(demangled);
    // Keeps what follows the last "::", so "std::runtime_error" becomes "runtime_error".
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}


// Starts from the editor's default attributes and takes out what newly typed text must not
// inherit: embed data, and a link the caret isn't inside. Null stands for no attributes.
Json typedTextAttributesBesideEmbeds(const Delta &text, qsizetype caret)
{
    const Json attributes = editor::EditorState::defaultTypedTextAttributes(text, caret);
    Json plain = withoutEmbedAttributes(attributes);
    // Text typed at a link's end (or before one) is not part of it; only typing inside a link
    // extends it.
    if (plain.is_object() && plain.contains("href")) {
        // The link stays only if the text after the caret has the same "href". With a link over
        // offsets 5 to 9, typing at 7 extends it and typing at 9 doesn't, nor does typing between
        // two links with different targets.
        const Json after = caret < text.length() ? text.attributesAt(caret) : Json();
        if (!after.is_object() || after.value("href", Json()) != plain["href"])
            plain.erase("href");
    }
    return plain.empty() ? Json() : plain;
}

// Picks out the attributes that describe a whole line, which Quill stores on the line break. Null
// if there are none.
Json lineAttributesFromQuill(const Json &attributes)
{
    if (!attributes.is_object())
        return Json();
    Json line = object();
    for (const char *key : {"header", "list", "blockquote", "code-block", "indent", "align"}) {
        if (const auto it = attributes.find(key); it != attributes.end())
            line[key] = *it;
    }
    return line.empty() ? Json() : line;
}

// The counterpart for text: line attributes and "direction" are skipped, four keys get the
// editor's names, and other keys pass through unchanged.
Json inlineAttributesFromQuill(const Json &attributes)
{
    if (!attributes.is_object() || attributes.empty())
        return Json();
    Json inlineAttributes = object();
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const std::string &key = it.key();
        if (key == "header" || key == "list" || key == "blockquote" || key == "code-block" || key == "indent"
            || key == "align" || key == "direction")
            continue;
        if (key == "strike")
            inlineAttributes["strikethrough"] = it.value();
        else if (key == "link")
            inlineAttributes["href"] = it.value();
        else if (key == "color")
            inlineAttributes["font_color"] = it.value();
        else if (key == "background")
            inlineAttributes["bg_color"] = it.value();
        else
            inlineAttributes[key] = it.value();
    }
    return inlineAttributes.empty() ? Json() : inlineAttributes;
}

// Chooses the block type by the first key found, in the order header, list, blockquote,
// code-block. {"header": 2, "list": "bullet"} is therefore a level 2 heading.
Json blockFromLineAttributes(const Json &inserts, const Json &line)
{
    if (!line.is_object())
        return paragraphBlock(inserts);
    if (const auto header = line.find("header"); header != line.end()) {
        if (!header->is_null() && !header->is_number_integer())
            throw LegacyFormatError("\"header\" is not an integer");
        Json data = object();
        // A header that is present but null counts as level 1.
        data["level"] = header->is_null() ? Json(1) : *header;
        return block("heading", withDelta(std::move(data), inserts));
    }
    if (const auto list = line.find("list"); list != line.end()) {
        if (!list->is_string())
            throw LegacyFormatError("\"list\" is not a word");
        const std::string word = list->get<std::string>();
        if (word == "bullet")
            return block("bulleted_list", withDelta(object(), inserts));
        if (word == "ordered")
            return block("numbered_list", withDelta(object(), inserts));
        if (word == "checked" || word == "unchecked") {
            Json data = object();
            data["checked"] = word == "checked";
            return block("todo_list", withDelta(std::move(data), inserts));
        }
        // An unknown list word still keeps the text, as a paragraph.
        return paragraphBlock(inserts);
    }
    // For these two keys presence alone decides; the value is not looked at.
    if (line.contains("blockquote"))
        return block("quote", withDelta(object(), inserts));
    if (line.contains("code-block"))
        return block("code", withDelta(object(), inserts));
    return paragraphBlock(inserts);
}

// Uses the first of the three known keys that the embed has; an embed with none of them becomes
// the text "[embed]". The caller must pass an object.
Json deltaEmbedToEditorInsert(const Json &embed)
{
    struct Kind {
        const char *key;
        const char *fallbackText;
    };
    for (const Kind kind : {Kind{"mention", "@unknown"}, Kind{"tag", "#unknown"}, Kind{"priority", "!unknown"}}) {
        const auto value = embed.find(kind.key);
        if (value == embed.end())
            continue;
        try {
            const Json decoded = embeddedObject(*value);
            Json fields = object();
            if (std::string_view(kind.key) == "mention") {
                fields["type"] = fieldOrNull(decoded, "type");
                fields["id"] = fieldOrNull(decoded, "id");
                fields["name"] = stringField(decoded, "name", "unknown");
                fields["triggerType"] = stringField(decoded, "triggerType", "at");
            } else if (std::string_view(kind.key) == "tag") {
                fields["id"] = fieldOrNull(decoded, "id");
                fields["name"] = fieldOrNull(decoded, "name");
                fields["color"] = fieldOrNull(decoded, "color");
            } else {
                fields["priority"] = stringField(decoded, "priority", "none");
            }
            // The try block covers both parsing and field checks, so one damaged embed turns into
            // its fallback text while the rest of the document still converts.
            return embedInsert(kind.key, std::move(fields));
        } catch (const std::exception &error) {
            logLine(QStringLiteral("quillDeltaToDocument: ") + QLatin1String(kind.key)
                    + QStringLiteral(" embed parse failed: ") + QString::fromUtf8(error.what()));
            return textInsert(QString::fromLatin1(kind.fallbackText));
        }
    }
    return textInsert(QStringLiteral("[embed]"));
}

// Collects inserts in `line` until a line break closes it into a block, typed by the attributes of
// the operation holding the break. "Title" followed by "\n" with {"header": 1} gives one level 1
// heading. Operations that aren't objects or have no insert are skipped.
Json quillDeltaToDocument(const Json &operations)
{
    if (!operations.is_array() || operations.empty())
        return emptyPageDocument();
    Json blocks = Json::array();
    Json line = Json::array();
    for (const auto &op : operations) {
        if (!op.is_object())
            continue;
        Json attributes;
        if (const auto it = op.find("attributes"); it != op.end() && !it->is_null()) {
            if (!it->is_object())
                throw LegacyFormatError("\"attributes\" is not an object");
            attributes = *it;
        }
        const auto insert = op.find("insert");
        if (insert == op.end())
            continue;
        if (insert->is_string()) {
            // The split gives one piece more than there are breaks: "a\nb" closes a block after
            // "a" and leaves "b" in `line` for a later operation, and "\n" alone gives two empty
            // pieces and closes one block.
            const QStringList pieces = jsonString(*insert).split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (!pieces[i].isEmpty()) {
                    Json piece = textInsert(pieces[i]);
                    if (Json inlineAttributes = inlineAttributesFromQuill(attributes); !inlineAttributes.is_null())
                        piece["attributes"] = std::move(inlineAttributes);
                    line.push_back(std::move(piece));
                }
                if (i + 1 < pieces.size()) {
                    blocks.push_back(blockFromLineAttributes(line, lineAttributesFromQuill(attributes)));
                    line = Json::array();
                }
            }
        } else if (insert->is_object()) {
            if (insert->contains("divider")) {
                // A divider is a block of its own, so text gathered before it has to be closed
                // first to keep the order.
                if (!line.empty()) {
                    blocks.push_back(paragraphBlock(line));
                    line = Json::array();
                }
                Json divider = object();
                divider["type"] = "divider";
                divider["data"] = object();
                blocks.push_back(std::move(divider));
            } else {
                line.push_back(deltaEmbedToEditorInsert(*insert));
            }
        }
    }
    // The last line may lack its closing break; it is kept as a plain paragraph.
    if (!line.empty())
        blocks.push_back(paragraphBlock(line));
    if (blocks.empty())
        return emptyPageDocument();
    return page(std::move(blocks));
}

// Empty means nothing but childless paragraphs without text, or no blocks at all. Another block
// type, even without text, or a single space counts as content.
bool isDocumentEmpty(const Document &document)
{
    for (const auto &block : document.root().children()) {
        if (block->type() != BlockTypes::paragraph || block->childCount() > 0 || !block->delta().plainText().isEmpty())
            return false;
    }
    return true;
}

// A document object takes precedence: if it fails to decode the result is none, and the legacy
// operations are not tried.
std::optional<Document> decodeStoredDocument(std::optional<Json> legacyOperations,
                                             std::optional<Json> documentObject)
{
    if (documentObject) {
        try {
            Json &normalized = *documentObject;
            // Embeds are normalized in the JSON before the document is built from it; block data
            // is cleaned afterwards, on the built tree.
            normalizeEmbedOps(normalized);
            Document document = Document::fromJson(normalized);
            sanitizeBlockData(document.root());
            return document;
        } catch (const std::exception &error) {
            logFailure(QStringLiteral("UnifiedEditorController: doc JSON parse failed: "), error);
            return std::nullopt;
        }
    }
    if (legacyOperations && legacyOperations->is_array() && !legacyOperations->empty()) {
        try {
            return Document::fromJson(quillDeltaToDocument(*legacyOperations));
        } catch (const std::exception &error) {
            logFailure(QStringLiteral("UnifiedEditorController: delta conversion failed: "), error);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Tries the text as markup first. If that throws or gives no blocks, each line becomes a paragraph
// with mention markup stripped; blank lines are kept, and there is at least one paragraph because
// split() never returns an empty list.
Document documentFromMarkdownOrPlainText(const QString &text)
{
    try {
        Document document = documentFromMarkupText(text);
        if (document.root().childCount() > 0)
            return document;
    } catch (const std::exception &error) {
        logFailure(QStringLiteral("_documentFromMarkdownOrPlainText: markdown parse failed: "), error);
    }
    auto root = std::make_unique<Node>(QString(BlockTypes::page));
    for (const QString &line : stripMentionMarkup(text).split(QLatin1Char('\n')))
        root->appendChild(editor::makeTextNode(QString(BlockTypes::paragraph), Delta().insert(line)));
    return Document(std::move(root));
}

// A decoded document with content wins over the plain text. If it is empty and the text isn't
// blank, the text supplies the blocks: a stored empty paragraph beside "Buy milk" loads as "Buy
// milk". With blank text, the decoded document is used even when empty.
Document loadEditorDocument(ParsedStoredContent content)
{
    // A reference into `content` is enough, as only the two other members are moved from below.
    const std::optional<QString> &plainText = content.plainText;
    std::optional<Document> decoded =
        decodeStoredDocument(std::move(content.legacyOperations), std::move(content.documentObject));
    if (plainText && !plainText->trimmed().isEmpty()) {
        if (decoded && !isDocumentEmpty(*decoded))
            return std::move(*decoded);
        Document fromText = documentFromMarkdownOrPlainText(*plainText);
        // The blocks come from the text, but the data on the stored page's root is carried over.
        if (decoded)
            fromText.root().updateData(decoded->root().data());
        return fromText;
    }
    if (decoded)
        return std::move(*decoded);
    return Document::blank();
}

EditorSelectionGuard::EditorSelectionGuard(editor::EditorState &state, Scheduler &scheduler)
    : m_state(&state), m_scheduler(scheduler)
{
    connect(&state, &editor::EditorState::selectionChanged, this, &EditorSelectionGuard::clamp);
    connect(&state, &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        if (event.phase != editor::TransactionEvent::Phase::After)
            return;
        // The check is queued rather than run inside the signal, and the guard may be destroyed
        // before its turn comes; the QPointer is null then.
        m_scheduler.microtask([guard = QPointer<EditorSelectionGuard>(this)] {
            if (guard)
                guard->clamp();
        });
    });
}

// Pulls each end of the selection back to its block's text length: offset 8 in a block cut down to
// 5 becomes 5. Ends whose path finds no block, or one without text, are left alone.
void EditorSelectionGuard::clamp()
{
    if (!m_state || m_state->isDisposed() || !m_state->selection())
        return;
    editor::Selection selection = *m_state->selection();
    bool moved = false;
    for (editor::Position *end : {&selection.start, &selection.end}) {
        const Node *node = m_state->document().nodeAt(end->path);
        if (!node || !node->hasDelta())
            continue;
        const qsizetype length = node->textLength();
        if (end->offset > length) {
            end->offset = length;
            moved = true;
        }
    }
    // Updates only after a real move. Since this method also listens to selection changes,
    // updating every time could make it trigger itself again and again.
    if (moved)
        m_state->updateSelection(selection, editor::SelectionChangeReason::Transaction);
}

UnifiedEditorController::UnifiedEditorController(const std::optional<QString> &storedText,
                                                 const std::optional<QString> &plainText, Scheduler &scheduler,
                                                 ChangeListener firstListener, QObject *parent)
    : QObject(parent)
{
    // The document is loaded before the listener is added, so the listener hears only of later
    // transactions.
    start(loadEditorDocument(loadContent(storedText, plainText)), scheduler);
    if (firstListener)
        addListener(std::move(firstListener));
}

UnifiedEditorController::UnifiedEditorController(const Json &decoded, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
{
    ParsedStoredContent content;
    // An array is taken as legacy operations and an object with "document" as a stored document;
    // anything else leaves the content empty and loads a blank document.
    if (decoded.is_array())
        content.legacyOperations = decoded;
    else if (decoded.is_object() && decoded.contains("document"))
        content.documentObject = decoded;
    start(loadEditorDocument(std::move(content)), scheduler);
}

UnifiedEditorController::~UnifiedEditorController() = default;

// The state has to exist before the guard and the connection, which both refer to it. The
// typed-text rule is set through a static call, so it isn't tied to this one state.
void UnifiedEditorController::start(Document document, Scheduler &scheduler)
{
    m_state = std::make_unique<editor::EditorState>(std::move(document));
    editor::EditorState::setTypedTextAttributeRule(&typedTextAttributesBesideEmbeds);
    m_guard = std::make_unique<EditorSelectionGuard>(*m_state, scheduler);
    connect(m_state.get(), &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        // Dropped in every phase and before the listeners run, so a listener that asks for the
        // JSON text gets it built from the current document.
        m_jsonText.reset();
        if (event.phase != editor::TransactionEvent::Phase::After)
            return;
        for (const auto &listener : m_listeners)
            listener();
    });
}

// Sorts the stored text by its JSON shape. The plain text is set first, so it is still returned
// when the stored text is missing, has neither known shape or fails to parse, and loading can fall
// back on it.
ParsedStoredContent UnifiedEditorController::loadContent(const std::optional<QString> &storedText,
                                                         const std::optional<QString> &plainText)
{
    ParsedStoredContent content;
    content.plainText = plainText;
    if (!storedText || storedText->isEmpty())
        return content;
    try {
        Json decoded = parseJson(*storedText);
        if (decoded.is_object() && decoded.contains("document"))
            content.documentObject = std::move(decoded);
        else if (decoded.is_array())
            content.legacyOperations = std::move(decoded);
    } catch (const std::exception &error) {
        logFailure(QStringLiteral("UnifiedEditorController: stored content parse failed: "), error);
    }
    return content;
}

void UnifiedEditorController::addListener(ChangeListener listener)
{
    m_listeners.push_back(std::move(listener));
}

Json UnifiedEditorController::documentJson() const
{
    return editorDocumentJson(m_state->document());
}

// Built on the first request and reused until the next transaction clears it; documentJson()
// builds its value on each call.
QString UnifiedEditorController::documentJsonText() const
{
    if (!m_jsonText)
        m_jsonText = editorDocumentJsonText(m_state->document());
    return *m_jsonText;
}

} // namespace quellory
