#pragma once

// A note's stored document as the Markdown that lands in exported files and shared text. The form
// is fixed to the character: one encoder per block type, nested blocks through the same encoders,
// and a document loop that puts a blank line between blocks except between items of one list.
// What is written reads back, in the app's reader and in any CommonMark reader, as the same note:
// text that would read as markup is escaped (and only that), code fences outgrow the backticks
// inside, table cells escape their pipes, and further lines of an item stay in the item.

#include "platform/editor/node.h"

#include <QString>

#include <functional>
#include <vector>

namespace quellory {

struct MarkdownExportEncoder {
    QString type;
    std::function<QString(const editor::Node &block)> encode;
};

// The shared, immutable encoder list; the first encoder whose type equals the block's type is used.
const std::vector<MarkdownExportEncoder> &markdownExportEncoders();
// One block; the empty text for a type without encoder (a cell outside a table, an unknown type).
QString encodeExportBlock(const editor::Node &block);

// The top-level blocks joined by the loop, trailing white space removed.
QString exportMarkdownBody(const editor::Document &document);
// The Markdown copy of a task description: the top-level blocks concatenated, each as its encoder
// writes it, without the loop's blank lines.
QString exportMarkdownCopy(const editor::Document &document);
// Nested blocks concatenated; with `indent`, every non-empty line gets one tab in front.
QString encodeChildBlocks(const std::vector<std::unique_ptr<editor::Node>> &blocks, bool indent);
// A text as one block quote whose lines end in hard breaks (the lines of a fenced code block it
// holds excepted), `prefix` after the first "> ".
QString quoteLines(const editor::Delta &delta, const QString &prefix = {});
// The slices of a delta between the line feeds of its text.
std::vector<editor::Delta> splitTextLines(const editor::Delta &delta);
// A backslash where the line would otherwise start a list, heading, quote, fence or rule.
QString escapeMarkdownLineStart(const QString &line);
QString escapeHtmlText(const QString &text);
// Not empty and free of "[" and "]": the text can stand as a label inside mention markup.
bool isBracketFreeLabel(const QString &text);

} // namespace quellory
