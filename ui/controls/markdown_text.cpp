#include "ui/controls/markdown_text.h"

#include "core/types/small_helpers.h"

#include <QUrl>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace quellory {
namespace {

struct ParserFree {
    void operator()(cmark_parser *parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node *node) const { cmark_node_free(node); }
};

void attachExtensions(cmark_parser *parser)
{
    cmark_gfm_core_extensions_ensure_registered();
    for (const char *name : {"table", "strikethrough", "autolink", "tasklist"}) {
        if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    }
}

// An image becomes its alternative text: its children take its place.
void replaceImagesWithAltText(cmark_node *document)
{
    std::vector<cmark_node *> images;
    cmark_iter *iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node *node = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_IMAGE)
            images.push_back(node);
    }
    cmark_iter_free(iter);
    // Innermost first, so an image inside another's text is moved out before its holder goes.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        cmark_node *image = *it;
        while (cmark_node *child = cmark_node_first_child(image))
            cmark_node_insert_before(image, child);
        cmark_node_free(image);
    }
}

QString styleSheet(const MarkdownStyle &style)
{
    return QStringLiteral(
               "body { color: %1; font-size: %3px; }"
               "p, li { line-height: 150%; }"
               "p { margin-top: 0px; margin-bottom: 8px; }"
               "strong, b { color: %2; font-weight: 700; }"
               "em, i { font-style: italic; }"
               "h1 { font-size: 14px; } h2 { font-size: 13.5px; } h3 { font-size: 13px; }"
               "h4 { font-size: 12.5px; } h5, h6 { font-size: 12px; }"
               "h1, h2, h3, h4, h5, h6 { color: %2; font-weight: 700; margin-top: 8px; margin-bottom: 4px; }"
               "a { color: %2; }")
        .arg(style.bodyColor, style.strongColor, QString::number(style.bodyPixelSize));
}

} // namespace

QString markdownToRichText(const QString &markdown, const MarkdownStyle &style)
{
    // The default options are the safe ones: raw HTML and script addresses are left out.
    const int options = CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8;
    std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(options));
    attachExtensions(parser.get());
    const QByteArray source = trimText(markdown).toUtf8();
    cmark_parser_feed(parser.get(), source.constData(), size_t(source.size()));
    std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
    replaceImagesWithAltText(document.get());
    char *html = cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get()));
    const QString body = QString::fromUtf8(html);
    std::free(html);
    return QStringLiteral("<html><head><style>") + styleSheet(style) + QStringLiteral("</style></head><body>") +
           body + QStringLiteral("</body></html>");
}

QString markdownLinkTarget(const QString &href)
{
    const QUrl url(href, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return {};
        return url.toString(QUrl::FullyEncoded);
    }
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    return {};
}

} // namespace quellory
