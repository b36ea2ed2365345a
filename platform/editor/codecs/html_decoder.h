#pragma once

// HTML into blocks. Standard elements map to the standard blocks (paragraphs, headings, lists, quotes,
// tables, images) and inline elements to text attributes; any other element is looked up in a table
// of custom element parsers by its local name, and one without a parser is read through (its content
// stands in its place).

#include "platform/editor/delta.h"
#include "platform/editor/node.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quellory::markup {
class Node;
}

namespace quellory::editor {

using Blocks = std::vector<std::unique_ptr<Node>>;

// An element's content: the text of its inline content and the blocks of its block-level content.
struct HtmlContent {
    Delta delta;
    Blocks children;
};

using HtmlContentParser = std::function<HtmlContent(const markup::Node &element)>;
using HtmlElementParser = std::function<Blocks(const markup::Node &element, const HtmlContentParser &content)>;
using HtmlElementParsers = QHash<QString, HtmlElementParser>;

struct HtmlDecodeOptions {
    // Text and highlight colours from "color" / "background-color" styles and font colours.
    bool keepTextColors = true;
};

// The inline and block element names the decoder reads itself; the table is consulted for others.
bool isStandardInlineHtmlElement(const QString &localName);
bool isStandardBlockHtmlElement(const QString &localName);

// The cell at (column, row) of a table made by makeTableNode, found by its place.
Node *tableCellByOrder(Node &table, int column, int row);

// The blocks of an HTML text (a document or a fragment); the body's content is read.
Blocks decodeHtml(const QString &html, const HtmlElementParsers &custom = {}, const HtmlDecodeOptions &options = {});
// The blocks of an element's children.
Blocks decodeHtmlChildren(const markup::Node &container, const HtmlElementParsers &custom = {},
                          const HtmlDecodeOptions &options = {});

} // namespace quellory::editor
