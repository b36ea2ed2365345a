#pragma once

// Pasted HTML made fit for the block decoder: the clipboard header and fragment markers cut away, then
// passes over the parsed body that remove comments, drop images that may not stay, turn Word's list
// paragraphs into real lists and code regions into "quellory-code" elements. The passes change the tree
// in place and run in that order.

#include "platform/markup/html_dom.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QMimeData;

namespace quellory {

// The copied fragment of clipboard HTML: NUL characters, the CF_HTML header lines and everything
// outside the StartFragment/EndFragment comments removed; none when nothing is left.
std::optional<QString> stripCfHtmlHeader(const std::optional<QString> &html);

// The item's value for `format` as text; none when the item cannot provide the format.
std::optional<QString> readClipboardFormat(const QMimeData *item, const QString &format);

void removeHtmlComments(markup::Node &element);
void dropDisallowedImages(markup::Node &body);
void convertWordLists(markup::Node &body);
void convertPastedHtml(markup::Node &body);

// The code text of a region, with line breaks where its structure has them; leading blank lines and
// trailing white space dropped.
QString codeTextOf(const markup::Node &element);
// The language named by a "language-…" or "lang-…" class of the pre or of a code inside it.
std::optional<QString> codeLanguageOf(const markup::Node &pre);

struct WordListRun {
    std::vector<std::pair<markup::NodePtr, int>> paragraphs; // with their levels
    qsizetype covered = 0;                                   // child nodes walked
};
WordListRun wordListRunAt(const std::vector<markup::NodePtr> &children, qsizetype start);
// A new "li" holding the paragraph's content, and "ul" or "ol" from its marker.
std::pair<markup::NodePtr, QString> wordListItem(markup::Node &paragraph);

} // namespace quellory
