#pragma once

// The editors' paste. One paste reads the clipboard's HTML, plain text and the application's own
// blocks type together, then takes exactly one route, in this order: a single address over
// selected text becomes a link; blocks the same user copied are replayed; HTML from other
// programs becomes blocks; plain text that looks like Markdown is parsed as Markdown; any other
// text becomes one paragraph per line; when none of these applies, a picture on the clipboard is
// handed to the host to upload and insert.

#include "core/types/enums.h"
#include "features/editor/clipboard/clipboard_conversions.h"
#include "features/editor/public/clipboard_image.h"

#include <QString>

#include <functional>
#include <optional>

namespace quellory {

namespace editor {
class Document;
class EditorState;
} // namespace editor
class SystemEditorClipboard;

struct EditorClipboardRead {
    std::optional<QString> html;
    std::optional<QString> plainText;
    // Only when the clipboard's blocks envelope names the signed-in user.
    std::optional<QString> blocksPayload;
    // Reads pictures only when asked; none without a system clipboard.
    std::shared_ptr<ClipboardImageSource> images;
};

// The two decoders the HTML and Markdown routes go through; both may throw.
struct PasteDecoders {
    std::function<BlockList(const QString &html)> html = pastedHtmlToBlocks;
    std::function<editor::Document(const QString &markdown)> markdown;

    PasteDecoders();
};

EditorClipboardRead readEditorClipboard(SystemEditorClipboard &clipboard);
std::optional<QString> unwrapBlocksEnvelope(const SystemEditorClipboard &clipboard, const std::optional<QString> &raw);
std::optional<BlockList> parseBlockClipboardPayload(const std::optional<QString> &payload);

PasteOutcome choosePasteRoute(editor::EditorState &state, const std::optional<QString> &blocksPayload,
                              const std::optional<QString> &html, const std::optional<QString> &plainText,
                              const PasteDecoders &decoders = {});
// The whole paste; never throws. Route `nothing` with `images` set starts the picture paste
// without waiting for it.
PasteOutcome pasteFromClipboard(editor::EditorState &state, SystemEditorClipboard &clipboard,
                                const PasteDecoders &decoders = {}, const ClipboardImagePaste &images = {});

bool pasteLinkOverSelection(editor::EditorState &state, const QString &plainText);
bool replayBlocks(editor::EditorState &state, BlockList blocks);
bool insertPastedBlocks(editor::EditorState &state, BlockList blocks);
bool pasteMarkdown(editor::EditorState &state, const QString &text, const PasteDecoders &decoders = {});
void pastePlainText(editor::EditorState &state, const QString &text, bool detectLinks);

bool sniffMarkdown(const QString &text);
bool looksLikeMarkdownStrict(const QString &line);
bool selectionInCodeBlock(const editor::EditorState &state);
bool wholeParagraphSelected(const editor::EditorState &state);
bool isSingleImageBlock(const BlockList &blocks);

} // namespace quellory
