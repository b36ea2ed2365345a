#pragma once

// cmark-gfm documents with owned handles: parse a text with the named GitHub extensions attached and
// walk it with an iterator, both freed on scope exit.

#include <QByteArray>

#include <cmark-gfm.h>

#include <initializer_list>
#include <memory>

namespace quellory::markup {

struct CmarkNodeFree {
    void operator()(cmark_node *node) const { cmark_node_free(node); }
};
struct CmarkIterFree {
    void operator()(cmark_iter *iter) const { cmark_iter_free(iter); }
};
using CmarkDocument = std::unique_ptr<cmark_node, CmarkNodeFree>;
using CmarkIterator = std::unique_ptr<cmark_iter, CmarkIterFree>;

// Extensions by name: "table", "strikethrough", "autolink", "tasklist"; unknown names are skipped.
CmarkDocument parseCmark(const QByteArray &utf8, int options, std::initializer_list<const char *> extensions);

} // namespace quellory::markup
