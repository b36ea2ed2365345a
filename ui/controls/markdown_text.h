#pragma once

// Markdown for the shared Markdown box: GitHub-flavoured Markdown (tables, strikethrough, task
// lists, autolinks) turned into the rich text a text view draws. Raw HTML in the source is left
// out, images show as their alternative text, and only web and mail links may be followed.

#include <QString>

namespace quellory {

struct MarkdownStyle {
    QString bodyColor;   // body text: the secondary ink
    QString strongColor; // strong text and headings: the ink
    double bodyPixelSize = 13.5;
};

// The trimmed Markdown as a rich-text document carrying `style`.
QString markdownToRichText(const QString &markdown, const MarkdownStyle &style);

// The address a link in rendered Markdown may open: http, https or mailto, else none (empty).
QString markdownLinkTarget(const QString &href);

} // namespace quellory
