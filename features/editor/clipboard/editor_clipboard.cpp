/*
 * Carries the editor's selection to the system clipboard and removes it for a cut.
 * buildClipboardContent copies the selected blocks, adapts those copies for plain text and HTML,
 * and encodes the unadapted ones as a payload when whole blocks are covered. writeClipboardContent
 * puts these forms into one clipboard item and wraps the payload with the owner, or writes just
 * the text when there is no system clipboard. A cut writes first and deletes afterwards, so a
 * failed write leaves the document as it was. SystemEditorClipboard looks for the system clipboard
 * on first use and keeps the result.
 */
#include "features/editor/public/editor_clipboard.h"

#include "features/editor/clipboard/clipboard_conversions.h"
#include "features/editor/public/document_loading.h"
#include "platform/editor/editor_state.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace quellory {

using editor::Delta;
using editor::EditorState;
using editor::Node;
using editor::NodePath;

namespace {

class QtSystemClipboard final : public SystemClipboard {
public:
    explicit QtSystemClipboard(QClipboard &clipboard) : m_clipboard(clipboard) {}
    // The returned item still belongs to the clipboard and can be replaced by the next copy, so
    // callers must not keep a bare pointer to it.
    const QMimeData *contents() const override { return m_clipboard.mimeData(); }
    // QClipboard takes ownership of the item, hence the release.
    void write(std::unique_ptr<QMimeData> item) override { m_clipboard.setMimeData(item.release()); }

private:
    QClipboard &m_clipboard;
};

// Descends through last children from the top-level block the path starts in.
NodePath deepestLastDescendant(const EditorState &state, const NodePath &path)
{
    // The path must not be empty, since its first index picks the top-level block. With blocks
    // {2}, {2,0} and {2,1}, a path starting with 2 gives {2,1}.
    const Node *node = state.document().root().childAt(path.front());
    NodePath at{path.front()};
    while (node && node->childCount() > 0) {
        at.append(node->childCount() - 1);
        node = node->childAt(node->childCount() - 1);
    }
    return at;
}

// Copies type, data and the text from one offset to the other, but no children: those that are
// selected are collected as blocks of their own.
std::unique_ptr<Node> withTextBetween(const Node &block, qsizetype from, qsizetype to)
{
    auto copy = std::make_unique<Node>(block.type(), block.data());
    copy->setDelta(block.delta().slice(from, to));
    return copy;
}

// A caret yields its whole block. A range of whole blocks yields clones that keep their nesting,
// and any other range yields a flat list with the text cut at both ends.
std::vector<std::unique_ptr<Node>> collectCopiedBlocks(const EditorState &state, const editor::Selection &range, bool collapsed,
                                                       bool whole)
{
    std::vector<std::unique_ptr<Node>> blocks;
    if (collapsed) {
        if (const Node *node = state.document().nodeAt(range.end.path))
            blocks.push_back(node->clone());
        return blocks;
    }
    const std::vector<Node *> touched = state.nodesIn(range);
    const auto selected = [&](const Node *node) { return std::find(touched.begin(), touched.end(), node) != touched.end(); };
    for (const Node *node : touched) {
        if (whole) {
            // A clone brings its descendants along. With {1} and {1,0} both selected, {1} alone is
            // cloned, otherwise the child would arrive twice.
            bool ancestorSelected = false;
            for (const Node *up = node->parent(); up && !ancestorSelected; up = up->parent())
                ancestorSelected = selected(up);
            if (!ancestorSelected)
                blocks.push_back(node->clone());
        } else if (node->hasDelta()) {
            const NodePath path = node->path();
            // Only the first and last blocks are cut. A range from offset 3 in {0} to offset 2 in
            // {2} takes {0} from 3 to its end, all of {1}, and {2} from 0 to 2.
            const qsizetype from = path == range.start.path ? range.start.offset : 0;
            const qsizetype to = path == range.end.path ? range.end.offset : node->textLength();
            blocks.push_back(withTextBetween(*node, from, to));
        } else if (node->childCount() == 0) {
            // A block without text is kept only when it has no children. A textless container is
            // left out, and its selected children stand for themselves.
            blocks.push_back(node->clone());
        }
    }
    return blocks;
}

std::vector<const Node *> pointers(const std::vector<std::unique_ptr<Node>> &blocks)
{
    std::vector<const Node *> out;
    for (const auto &block : blocks)
        out.push_back(block.get());
    return out;
}

// Starts at the node itself, so the table block counts as being inside a table, and so does text
// at any depth within its cells.
bool inTable(const Node &node)
{
    for (const Node *at = &node; at; at = at->parent())
        if (at->type() == QLatin1String("table"))
            return true;
    return false;
}

// Normalizing puts start before end, which lets the callers read offsets without asking in which
// direction the user selected.
std::optional<editor::Selection> normalizedSelection(const EditorState &state)
{
    return state.selection() ? std::optional(state.selection()->normalized()) : std::nullopt;
}

} // namespace

SystemEditorClipboardParts qtEditorClipboardParts(std::function<std::optional<QString>()> owner)
{
    SystemEditorClipboardParts parts;
    parts.owner = std::move(owner);
    parts.obtain = []() -> std::shared_ptr<SystemClipboard> {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // SystemEditorClipboard::system catches this, logs it and answers null from then on, which
        // leads reading and writing to the plain text functions below.
        if (!clipboard)
            throw std::runtime_error("the application has no clipboard");
        return std::make_shared<QtSystemClipboard>(*clipboard);
    };
    // Without a clipboard this is a null string, which readEditorClipboard tells apart from a
    // clipboard holding empty text.
    parts.readPlainText = [] { return QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString(); };
    parts.writePlainText = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    return parts;
}

SystemEditorClipboard::SystemEditorClipboard(SystemEditorClipboardParts parts) : m_parts(std::move(parts)) {}

std::optional<QString> SystemEditorClipboard::owner() const
{
    return m_parts.owner ? m_parts.owner() : std::nullopt;
}

SystemClipboard *SystemEditorClipboard::system()
{
    if (!m_resolved) {
        // Set before the attempt, so a failure is final too: obtain runs at most once, and later
        // calls return null without logging again.
        m_resolved = true;
        try {
            if (m_parts.obtain)
                m_system = m_parts.obtain();
        } catch (const std::exception &error) {
            logLine(QStringLiteral("SystemEditorClipboard: no system clipboard: ") + QString::fromUtf8(error.what()));
        }
    }
    return m_system.get();
}

QString SystemEditorClipboard::readPlainText() const
{
    return m_parts.readPlainText ? m_parts.readPlainText() : QString();
}

void SystemEditorClipboard::writePlainText(const QString &text) const
{
    if (m_parts.writePlainText)
        m_parts.writePlainText(text);
}

bool EditorClipboardContent::isEmpty() const
{
    static const QRegularExpression lineBreaks(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    // The HTML is copied because remove changes the string in place. Markup made up of line breaks
    // alone, such as "<br><BR />", counts as empty. The blocks payload has no say here.
    return plainText.isEmpty() && QString(html).remove(lineBreaks).isEmpty();
}

QString encodeBlockClipboardPayload(const std::vector<const Node *> &blocks)
{
    Json payload = Json::object();
    // parseBlockClipboardPayload accepts exactly this shape: schema 1 and a nodes array with at
    // least one entry. A change to either key has to be made on both sides.
    payload["schema"] = 1;
    payload["nodes"] = Json::array();
    for (const Node *block : blocks)
        payload["nodes"].push_back(editor::nodeToJson(*block));
    return QString::fromStdString(payload.dump());
}

// The payload goes in as a JSON string, not as nested JSON, and unwrapBlocksEnvelope requires it
// to be one. The owner next to it decides at paste time whether the blocks may be used.
QString encodeBlockClipboardEnvelope(const QString &payload, const QString &owner)
{
    Json envelope = Json::object();
    envelope["owner"] = owner.toStdString();
    envelope["blocks"] = payload.toStdString();
    return QString::fromStdString(envelope.dump());
}

bool coversWholeBlocks(const EditorState &state, const editor::Selection &selection)
{
    const Node *end = state.document().nodeAt(selection.end.path);
    // The empty path is ruled out before deepestLastDescendant reads its first index. The end must
    // also be the last descendant of its top-level block: if {2} has a child {2,0}, a selection
    // ending in {2} leaves that child out and does not cover whole blocks.
    return selection.start.offset == 0 && end && !selection.end.path.isEmpty()
        && selection.end.offset >= end->textLength()
        && deepestLastDescendant(state, selection.end.path) == selection.end.path;
}

std::optional<EditorClipboardContent> buildClipboardContent(const EditorState &state)
{
    const std::optional<editor::Selection> range = normalizedSelection(state);
    if (!range)
        return std::nullopt;
    const bool collapsed = range->isCollapsed();
    // A caret stands for its entire block here, so it gets a payload like a range of whole blocks.
    const bool whole = collapsed || coversWholeBlocks(state, *range);
    const std::vector<std::unique_ptr<Node>> blocks = collectCopiedBlocks(state, *range, collapsed, whole);
    if (blocks.empty())
        return std::nullopt;
    std::vector<std::unique_ptr<Node>> converted;
    for (const auto &block : blocks)
        converted.push_back(toClipboardBlock(*block));
    EditorClipboardContent content;
    content.plainText = clipboardPlainText(pointers(converted), collapsed);
    content.html = clipboardHtml(pointers(converted));
    // Encoded from the blocks before conversion, so a paste back into the editor gets the real
    // tasks and mentions rather than their text. A partial selection has no payload and is pasted
    // through its HTML or text.
    if (whole)
        content.blocksPayload = encodeBlockClipboardPayload(pointers(blocks));
    return content;
}

bool writeClipboardContent(SystemEditorClipboard &clipboard, const EditorClipboardContent &content)
{
    try {
        SystemClipboard *system = clipboard.system();
        // Without a system clipboard only the text travels; the HTML and the blocks payload have
        // no way to go along.
        if (!system) {
            clipboard.writePlainText(content.plainText);
            return true;
        }
        auto item = std::make_unique<QMimeData>();
        if (!content.plainText.isEmpty())
            item->setText(content.plainText);
        if (!content.html.isEmpty())
            item->setHtml(content.html);
        const std::optional<QString> owner = clipboard.owner();
        // Without an owner the payload stays off the clipboard, as a later paste would have
        // nothing to compare it with.
        if (content.blocksPayload && owner)
            item->setData(QString::fromLatin1(EditorBlocksFormat::typeId),
                          encodeBlockClipboardEnvelope(*content.blocksPayload, *owner).toUtf8());
        system->write(std::move(item));
        return true;
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorCopyHandler: clipboard write failed: ") + errorTypeName(error));
        return false;
    }
}

void runClipboardOperation(const QString &name, const std::function<void()> &action)
{
    // The exception ends here, so a key or menu handler that starts an operation can still report
    // it as handled. Exceptions that do not derive from std::exception pass through.
    try {
        action();
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorCopyHandler: ") + name + QStringLiteral(" failed: ") + errorTypeName(error));
    }
}

void EditorCopyHandler::copy(EditorState &state, SystemEditorClipboard &clipboard)
{
    // Empty content is not written, so copying an empty block leaves the earlier clipboard
    // contents in place.
    const std::optional<EditorClipboardContent> content = buildClipboardContent(state);
    if (content && !content->isEmpty())
        writeClipboardContent(clipboard, *content);
}

// Calls onFailure when the write fails, when the selection changes in between or when something
// throws. An exception is passed on after that, and runClipboardOperation logs it.
void EditorCopyHandler::cut(EditorState &state, SystemEditorClipboard &clipboard, const std::function<void()> &onFailure)
{
    const auto fail = [&] {
        if (onFailure)
            onFailure();
    };
    try {
        const std::optional<editor::Selection> before = normalizedSelection(state);
        const std::optional<EditorClipboardContent> content = buildClipboardContent(state);
        if (!content)
            return;
        // Empty content skips the write but not the deletion: a cut with the caret in an empty
        // paragraph removes the paragraph and keeps the clipboard as it was.
        if (!content->isEmpty() && !writeClipboardContent(clipboard, *content))
            return fail();
        // The user may have moved while the clipboard was written.
        if (normalizedSelection(state) != before)
            return fail();
        deleteCutSelection(state);
    } catch (...) {
        fail();
        throw;
    }
}

void deleteCutSelection(EditorState &state)
{
    if (!state.selection())
        return;
    // A range loses just the selected text or blocks. The code below serves a caret, where
    // buildClipboardContent has copied the whole block.
    if (!state.selection()->isCollapsed()) {
        state.deleteSelection();
        return;
    }
    const NodePath path = state.selection()->end.path;
    const Node *node = state.document().nodeAt(path);
    // Taking a single block out of a table would break up its cells, so a caret in a table deletes
    // nothing.
    if (!node || path.isEmpty() || inTable(*node))
        return;
    editor::Transaction transaction = state.transaction();
    transaction.deleteNodes(path);
    // Nothing changes until apply, so the node and its neighbour can still be looked at. Cutting
    // {4} puts the caret at the end of the text of {3}, whose path the deletion does not shift.
    // Having a previous sibling also means that the last index is at least 1.
    const Node *previous = node->previousSibling();
    if (previous && previous->hasDelta()) {
        NodePath before = path;
        --before.last();
        transaction.selectionAfter = editor::Selection::collapsed(before, previous->textLength());
    }
    state.apply(transaction);
}

std::function<void()> showCutFailedToast(ToastController *toasts)
{
    // The pointer may be null, in which case a failed cut shows no message. Otherwise the
    // controller must live as long as the returned function.
    return [toasts] {
        if (toasts)
            toasts->present(Toast{.message = QStringLiteral("Could not cut. Your text is still here."),
                                  .tone = ToastTone::error,
                                  .duration = std::chrono::seconds(4)});
    };
}

} // namespace quellory
