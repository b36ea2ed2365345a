#pragma once

// Blocks into Markdown. Each block goes to the first encoder of its type: the application's, given
// first, then the standard ones (paragraphs, headings, quotes, bulleted, numbered and task lists with
// their nested items, code fences, dividers, images, tables). Inline attributes become "**", "_", "~~",
// "`", "<u>", "$…$" and "[text](url)". Blocks are separated by a blank line, items of one list by a
// line break.

#include "platform/editor/node.h"

#include <QString>

#include <functional>
#include <vector>

namespace quellory::editor {

struct MarkdownBlockEncoder;
using MarkdownBlockEncoders = std::vector<MarkdownBlockEncoder>;
// Writes one block's text; the standard one is markdownInline.
using MarkdownInlineWriter = QString (*)(const Delta &delta);

// Where a block stands: `number` is its number in a run of numbered items (1 for the first unless the
// run's first item says otherwise).
struct MarkdownBlockContext {
    int number = 1;
    const MarkdownBlockEncoders *encoders = nullptr; // the whole list, for nested blocks
    MarkdownInlineWriter inlineText = nullptr;       // null: markdownInline
};

struct MarkdownBlockEncoder {
    QString type;
    std::function<QString(const Node &block, const MarkdownBlockContext &context)> encode;
};

QString markdownInline(const Delta &delta);

// The Markdown of a block list, and of one block's children indented by `indent`.
QString encodeMarkdown(const std::vector<const Node *> &blocks, const MarkdownBlockEncoders &first = {},
                       MarkdownInlineWriter inlineText = nullptr);
QString encodeMarkdownChildren(const Node &block, const QString &indent, const MarkdownBlockContext &context);

} // namespace quellory::editor
