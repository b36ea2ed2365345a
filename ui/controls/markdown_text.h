#pragma once

// Markdown for the shared Markdown box: GitHub-flavoured Markdown (tables, strikethrough, task
// lists, autolinks) parsed by cmark-gfm and written as the small styled-text subset a text view
// draws, every piece of source text escaped. Raw HTML in the source is left out, images show as
// their alternative text, and only web and mail links may be followed.

#include <QString>

namespace quellory {

// The trimmed Markdown as styled text; strong text and headings in `strongColor` (the body's own
// colour is the view's).
QString markdownToStyledText(const QString &markdown, const QString &strongColor);

// The address a link in rendered Markdown may open: http, https or mailto, else none (empty).
QString markdownLinkTarget(const QString &href);

} // namespace quellory
