#pragma once

// Markdown (CommonMark with the table, strikethrough and task-list extensions) read into the HTML tree's
// node kinds: one element per construct, named as its HTML rendering names it ("p", "h1" … "h6", "ul",
// "ol" with "start" when it is not 1, "li", "blockquote", "pre" holding "code" with a "language-" class,
// "hr", "table" with "thead"/"tbody"/"tr"/"th"/"td", "strong", "em", "del", "code", "a" with "href",
// "img" with "src", "br"). A soft line break is a "\n" text; a raw HTML block is a text node of its
// source. Paragraphs inside list items are unwrapped into the item. Two inline forms are added: text
// between single dollar signs becomes a "formula" element (text "$", attribute "formula" holding the
// source) and text between "<u>" and "</u>" a "u" element. A task-list item is an "li" with the class
// "task-list-item" whose first child is an "input" with "type" "checkbox" and "checked" "true" or "false".

#include "platform/markup/html_dom.h"

#include <QString>

namespace quellory::markup {

// A document node whose children are the top-level constructs.
NodePtr parseMarkdownTree(const QString &markdown);

} // namespace quellory::markup
