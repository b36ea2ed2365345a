#pragma once

#include "tools/quellory-tool/command_dispatcher.h"

#include <QString>

#include <functional>

namespace quellory {

// The whole of standard input.
using InputReader = std::function<QString()>;

// The stored document of a Markdown text with mention markup, as compact JSON, read as the loader reads
// plain text (mentions become embeds, raw details blocks toggles).
QString markdownToDocumentText(const QString &markdown);
// The Markdown of a stored document; throws JsonParseError or editor::NodeFormatError for text that is
// not one.
QString documentToMarkdownText(const QString &stored);

// `markdown-to-document` and `document-to-markdown`: standard input to standard output.
ToolCommand markdownToDocumentCommand(InputReader readInput);
ToolCommand documentToMarkdownCommand(InputReader readInput);

} // namespace quellory
