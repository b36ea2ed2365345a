#pragma once

// Blocks into HTML. Each block goes to the first encoder of its type: the application's, given first,
// then the standard ones (paragraphs, headings, quotes, lists grouped into "ul"/"ol", to-dos with a
// checkbox, code, dividers, images, tables). Inline attributes become "a", "strong", "em", "u", "s",
// "code" and a coloured "span".

#include "platform/editor/node.h"
#include "platform/markup/html_dom.h"

#include <QString>

#include <functional>
#include <vector>

namespace quellory::editor {

struct HtmlBlockEncoder {
    QString type;
    std::function<std::vector<markup::NodePtr>(const Node &block)> toNodes;

    // The serialised outer HTML of the nodes, concatenated.
    QString toText(const Node &block) const;
};
using HtmlBlockEncoders = std::vector<HtmlBlockEncoder>;

// The inline HTML of a text.
std::vector<markup::NodePtr> inlineHtmlNodes(const Delta &delta);

std::vector<markup::NodePtr> encodeHtmlNodes(const std::vector<const Node *> &blocks, const HtmlBlockEncoders &first = {});
QString encodeHtml(const std::vector<const Node *> &blocks, const HtmlBlockEncoders &first = {});

// The outer HTML of each node, concatenated.
QString htmlText(const std::vector<markup::NodePtr> &nodes);

} // namespace quellory::editor
