#pragma once

#include "tools/quellory-tool/command_dispatcher.h"

#include <QString>

#include <functional>

namespace quellory {

// The whole of standard input.
using InputReader = std::function<QString()>;

// The stored document of a Markdown text, as compact JSON, over the same decoder as pasted Markdown.
QString markdownToDocumentText(const QString &markdown);
// The Markdown of a stored document; throws JsonParseError or editor::NodeFormatError for text that is
// not one.
QString documentToMarkdownText(const QString &stored);

// `markdown-to-document` and `document-to-markdown`: standard input to standard output.
ToolCommand markdownToDocumentCommand(InputReader readInput);
ToolCommand documentToMarkdownCommand(InputReader readInput);

} // namespace quellory
