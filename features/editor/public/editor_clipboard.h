#pragma once

// The editors' copy and cut. One copy writes a single clipboard item with up to three
// representations: plain text and HTML for every other program and, when whole blocks are copied,
// the application's own "app.getquellory.blocks" type carrying the blocks in the stored-document
// form, stamped with the signed-in user, so that a paste by the same user gives them back exactly.

#include "platform/editor/selection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace quellory {

namespace editor {
class EditorState;
class Node;
} // namespace editor
class ToastController;

// The system clipboard as the editors use it.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    // The current item; null when the clipboard is empty.
    virtual const QMimeData *contents() const = 0;
    // Replaces everything the clipboard held.
    virtual void write(std::unique_ptr<QMimeData> item) = 0;
};

struct SystemEditorClipboardParts {
    // The identifier of the signed-in user, or none; read at call time.
    std::function<std::optional<QString>()> owner;
    // The system clipboard; throws when it cannot be reached.
    std::function<std::shared_ptr<SystemClipboard>()> obtain;
    // The toolkit's plain-text clipboard, used when there is no system clipboard.
    std::function<QString()> readPlainText;
    std::function<void(const QString &)> writePlainText;
};

// Both directions over Qt's application clipboard.
SystemEditorClipboardParts qtEditorClipboardParts(std::function<std::optional<QString>()> owner);

class SystemEditorClipboard {
public:
    explicit SystemEditorClipboard(SystemEditorClipboardParts parts);

    std::optional<QString> owner() const;
    // Looked up on first use; a failed lookup is logged once and never retried.
    SystemClipboard *system();
    QString readPlainText() const;
    void writePlainText(const QString &text) const;

private:
    SystemEditorClipboardParts m_parts;
    bool m_resolved = false;
    std::shared_ptr<SystemClipboard> m_system;
};

// The custom clipboard type.
struct EditorBlocksFormat {
    static constexpr const char *typeId = "app.getquellory.blocks";
};

struct EditorClipboardContent {
    QString plainText;
    QString html;
    std::optional<QString> blocksPayload; // only for a collapsed or whole-block selection

    // Empty plain text, and HTML that holds nothing but line breaks.
    bool isEmpty() const;
};

// {"schema":1,"nodes":[...]} of the blocks in the stored-document node form.
QString encodeBlockClipboardPayload(const std::vector<const editor::Node *> &blocks);
// {"owner":owner,"blocks":payload}, the payload nested as a string.
QString encodeBlockClipboardEnvelope(const QString &payload, const QString &owner);

// From offset 0 to the end of the deepest last descendant of a top-level block.
bool coversWholeBlocks(const editor::EditorState &state, const editor::Selection &selection);
std::optional<EditorClipboardContent> buildClipboardContent(const editor::EditorState &state);
// True when written; false after a failure, which it logs.
bool writeClipboardContent(SystemEditorClipboard &clipboard, const EditorClipboardContent &content);

// Awaits nothing and never throws: a failure is logged as "EditorCopyHandler: <name> failed: <type>".
void runClipboardOperation(const QString &name, const std::function<void()> &action);

struct EditorCopyHandler {
    static void copy(editor::EditorState &state, SystemEditorClipboard &clipboard);
    static void cut(editor::EditorState &state, SystemEditorClipboard &clipboard, const std::function<void()> &onFailure);
};

// "Could not cut. Your text is still here." as an error toast.
std::function<void()> showCutFailedToast(ToastController *toasts);

// Removes what a cut takes: a range's content (the caret goes to its start), or for a caret the
// whole block at it, unless the block is in a table (the caret then goes to the end of a previous
// sibling's text).
void deleteCutSelection(editor::EditorState &state);

} // namespace quellory
