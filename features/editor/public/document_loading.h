#pragma once

// Opening a stored body in an editor: the stored document, or the older operation list, or the
// entity's plain text read as Markdown, or plain lines, or one empty paragraph. Nothing here fails
// towards the caller; each failed step logs one line and falls back.

#include "platform/editor/editor_state.h"
#include "platform/json/json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class Scheduler;

// The name of a failure's type without namespaces, as the editor's log lines carry it.
QString errorTypeName(const std::exception &error);

// What a stored field held.
struct ParsedStoredContent {
    std::optional<Json> legacyOperations; // an older operation list
    std::optional<Json> documentObject;   // {"document": ...}
    std::optional<QString> plainText;     // the companion plain text, passed through
};

// Both take the content by value: a document object is made ready in place, not copied first.
std::optional<editor::Document> decodeStoredDocument(std::optional<Json> legacyOperations,
                                                     std::optional<Json> documentObject);
editor::Document loadEditorDocument(ParsedStoredContent content);
// Markdown with mention markup, else one paragraph per line; at least one block.
editor::Document documentFromMarkdownOrPlainText(const QString &text);
// True when every top-level block is an empty paragraph without children.
bool isDocumentEmpty(const editor::Document &document);

// The older operation list (inserts of text or embed objects; a line's attributes on its "\n").
// Throws for an "attributes" that is not an object, a "header" that is not an integer or null, or
// a "list" that is not a word.
Json quillDeltaToDocument(const Json &operations);
Json blockFromLineAttributes(const Json &inserts, const Json &lineAttributes);
// The line attributes present ("header", "list", "blockquote", "code-block", "indent", "align"), or
// null when there are none.
Json lineAttributesFromQuill(const Json &attributes);
// The inline attributes, renamed to the current format ("strike" -> "strikethrough", "link" ->
// "href", "color" -> "font_color", "background" -> "bg_color"); null when none are left.
Json inlineAttributesFromQuill(const Json &attributes);
// One insert for an embed object of the older format: a mention, tag or priority embed, or the
// text "[embed]".
Json deltaEmbedToEditorInsert(const Json &embed);

// Text typed next to an embed never takes over its mention, tag or priority, and text typed at the
// end of a link stays plain.
Json typedTextAttributesBesideEmbeds(const editor::Delta &text, qsizetype caret);

// Pulls a selection end that lies past its block's text back to the text's end: on every selection
// change, and one microtask after each applied transaction (so it sees the changed document).
class EditorSelectionGuard : public QObject {
    Q_OBJECT
public:
    EditorSelectionGuard(editor::EditorState &state, Scheduler &scheduler);

    void clamp();

private:
    QPointer<editor::EditorState> m_state;
    Scheduler &m_scheduler;
};

// The application's controller of one open editor (note page, task detail, scratch pad, version
// preview, restored draft): it loads the stored field once, at construction, and owns the
// resulting editor state.
class UnifiedEditorController : public QObject {
    Q_OBJECT
public:
    using ChangeListener = std::function<void()>;

    UnifiedEditorController(const std::optional<QString> &storedText, const std::optional<QString> &plainText,
                            Scheduler &scheduler, ChangeListener firstListener = {}, QObject *parent = nullptr);
    // For a version preview: an already decoded document object or operation list.
    UnifiedEditorController(const Json &decoded, Scheduler &scheduler, QObject *parent = nullptr);
    ~UnifiedEditorController() override;

    static ParsedStoredContent loadContent(const std::optional<QString> &storedText,
                                           const std::optional<QString> &plainText);

    editor::EditorState &editorState() { return *m_state; }
    const editor::EditorState &editorState() const { return *m_state; }
    // Called after every change of the document.
    void addListener(ChangeListener listener);

    Json documentJson() const;
    // What a save sends as the stored field. Written once per version of the document: the
    // autosaver's draft, its save and its check after the save all ask for the same text.
    QString documentJsonText() const;

private:
    void start(editor::Document document, Scheduler &scheduler);

    std::unique_ptr<editor::EditorState> m_state;
    mutable std::optional<QString> m_jsonText; // until the document next changes
    std::unique_ptr<EditorSelectionGuard> m_guard;
    std::vector<ChangeListener> m_listeners;
};

} // namespace quellory
