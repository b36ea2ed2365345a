#pragma once

// Between editor blocks and what the clipboard carries for and from other programs. Copying adapts
// blocks for readers outside the application (a task block becomes an unchecked to-do, mentions,
// tags and priorities become text, only common styles, links and colours stay) and writes them as
// plain text and HTML. Pasting prepares foreign HTML (checkbox lists become to-do lists, line
// breaks separate blocks), decodes it without text colours, and cleans every block list about to
// be inserted of images and links that may not stay and of empty first and last blocks.

#include "platform/editor/delta.h"
#include "platform/json/json.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

namespace editor {
class Node;
}
namespace markup {
class Node;
}

using BlockList = std::vector<std::unique_ptr<editor::Node>>;

// The inline keys copied text keeps.
inline constexpr const char *kClipboardTextAttributes[] = {"bold", "italic", "underline", "strikethrough",
                                                           "code", "href", "font_color", "bg_color"};

// Copy side.
std::unique_ptr<editor::Node> toClipboardBlock(const editor::Node &block);
editor::Delta toClipboardDelta(const editor::Delta &delta);
// The delta's operations with every run of several embeds split into one operation per U+FFFC.
std::vector<editor::DeltaOp> embedInsertsOf(const editor::Delta &delta);
// The readable text of a mention, tag or priority run; none for other attributes.
std::optional<QString> embedClipboardText(const Json &attributes);
QString mentionClipboardText(const Json &mention);
std::optional<QString> taskBlockId(const editor::Node &block);
QString taskBlockTitle(const editor::Node &block);
// One line per block that carries text; with depthFirst the blocks' descendants too.
QString clipboardPlainText(const std::vector<const editor::Node *> &blocks, bool depthFirst);
QString clipboardHtml(const std::vector<const editor::Node *> &blocks);

// Paste side.
void sanitizePastedBlocks(BlockList &blocks);
void sanitizeBlockLinks(editor::Node &block);
void trimEmptyEdgeBlocks(BlockList &blocks);
// Lets a failure of the parser or the decoder reach the caller.
BlockList pastedHtmlToBlocks(const QString &html);
QString preparePastedHtml(const QString &html);
void markCheckboxLists(markup::Node &body);
std::shared_ptr<markup::Node> convertCheckboxListItem(markup::Node &item);
std::shared_ptr<markup::Node> findOwnCheckbox(const markup::Node &item);
void normalizePastedHtml(markup::Node &element);
void stripTextColors(editor::Node &block);

} // namespace quellory
