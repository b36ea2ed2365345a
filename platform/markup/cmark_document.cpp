/*
 * Parses UTF-8 text into an owned cmark-gfm tree, attaching the requested extensions before any
 * text is fed.
 */
#include "platform/markup/cmark_document.h"

#include <cmark-gfm-core-extensions.h>

namespace quellory::markup {

CmarkDocument parseCmark(const QByteArray &utf8, int options, std::initializer_list<const char *> extensions)
{
    struct ParserFree {
        void operator()(cmark_parser *parser) const { cmark_parser_free(parser); }
    };
    // Lookup by name finds the core extensions only after this registration.
    cmark_gfm_core_extensions_ensure_registered();
    std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(options));
    for (const char *name : extensions) {
        if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
    // The finished tree belongs to the caller and outlives the parser, which is freed on return.
    return CmarkDocument(cmark_parser_finish(parser.get()));
}

} // namespace quellory::markup
