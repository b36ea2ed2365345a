/*
 * Turns Markdown into the small set of HTML tags that styled text needs. cmark parses the trimmed
 * input into a tree, an iterator walks it in document order, and StyledWriter appends markup for
 * each enter and exit event. Link addresses pass through markdownLinkTarget, which returns an
 * empty string for whatever may not be opened. Text, code and addresses are HTML-escaped as they
 * are written, so characters from the source cannot form tags of their own.
 */
#include "ui/controls/markdown_text.h"

#include "core/types/small_helpers.h"
#include "platform/markup/cmark_document.h"

#include <QUrl>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>

namespace quellory {
namespace {

QString escaped(const char *text)
{
    // A null literal is treated as empty text.
    return QString::fromUtf8(text ? text : "").toHtmlEscaped();
}

// Extension nodes have no compile-time type constants, so they are recognised by their type name.
bool isType(cmark_node *node, const char *name)
{
    const char *type = cmark_node_get_type_string(node);
    return type && std::strcmp(type, name) == 0;
}

bool insideItem(cmark_node *node)
{
    cmark_node *parent = cmark_node_parent(node);
    return parent && cmark_node_get_type(parent) == CMARK_NODE_ITEM;
}

// Writes one node's opening (`entering`) or closing markup; text comes escaped, raw HTML never.
class StyledWriter {
public:
    // The opening tag is built once, as bold text and headings both use it; its two tags must be
    // closed in reverse order, font before b.
    explicit StyledWriter(QString strongColor) : m_strongOpen(QStringLiteral("<b><font color=\"%1\">").arg(strongColor.toHtmlEscaped())) {}

    void node(cmark_node *node, bool entering)
    {
        switch (cmark_node_get_type(node)) {
        // Leaf nodes such as text, code and breaks get an enter event and no exit, so these cases
        // append without looking at `entering`.
        case CMARK_NODE_TEXT:
            m_out += escaped(cmark_node_get_literal(node));
            return;
        case CMARK_NODE_CODE:
            m_out += escaped(cmark_node_get_literal(node));
            return;
        case CMARK_NODE_CODE_BLOCK:
            m_out += QStringLiteral("<pre>") + escaped(cmark_node_get_literal(node)) + QStringLiteral("</pre>");
            return;
        case CMARK_NODE_SOFTBREAK:
            m_out += QLatin1Char(' ');
            return;
        case CMARK_NODE_LINEBREAK:
            m_out += QStringLiteral("<br>");
            return;
        case CMARK_NODE_THEMATIC_BREAK:
            m_out += QStringLiteral("<br>");
            return;
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_HTML_INLINE:
            return; // raw HTML is left out
        case CMARK_NODE_PARAGRAPH:
            // Paragraph tags are dropped directly inside a list item, so its text follows the
            // bullet or checkbox on the same line.
            if (!insideItem(node))
                m_out += entering ? QStringLiteral("<p>") : QStringLiteral("</p>");
            return;
        case CMARK_NODE_HEADING:
            // All heading levels look alike: a paragraph in the strong style.
            m_out += entering ? QStringLiteral("<p>") + m_strongOpen : QStringLiteral("</font></b></p>");
            return;
        case CMARK_NODE_STRONG:
            m_out += entering ? m_strongOpen : QStringLiteral("</font></b>");
            return;
        case CMARK_NODE_EMPH:
            m_out += entering ? QStringLiteral("<i>") : QStringLiteral("</i>");
            return;
        case CMARK_NODE_LINK: {
            // A link that may not be opened is shown as its text alone.
            const QString target = markdownLinkTarget(QString::fromUtf8(cmark_node_get_url(node)));
            // The target is worked out again on exit and gives the same answer, so an opening tag
            // always gets its closing one and a refused link gets neither.
            if (!target.isEmpty())
                m_out += entering ? QStringLiteral("<a href=\"%1\">").arg(target.toHtmlEscaped()) : QStringLiteral("</a>");
            return;
        }
        case CMARK_NODE_LIST: {
            const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
            if (entering)
                m_out += ordered ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
            else
                m_out += ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>");
            return;
        }
        case CMARK_NODE_ITEM:
            if (!entering) {
                m_out += QStringLiteral("</li>");
            } else {
                m_out += QStringLiteral("<li>");
                // A task item shares the ordinary item's node type and differs only in its type
                // name, so the check belongs inside this case.
                if (isType(node, "tasklist"))
                    m_out += cmark_gfm_extensions_get_tasklist_item_checked(node) ? QStringLiteral("\u2611 ")
                                                                                   : QStringLiteral("\u2610 ");
            }
            return;
        case CMARK_NODE_IMAGE:
            return; // its alternative text (the children) stands in its place
        // Extension nodes leave the switch for the name checks below. Rows "a, b" and "c, d" come
        // out as "a · b", a line break, then "c · d": the separator precedes each cell but the
        // first, and the break follows each row but the last.
        default:
            break;
        }
        // The extensions' nodes: a table is rows of cells on lines of their own.
        if (isType(node, "strikethrough"))
            m_out += entering ? QStringLiteral("<s>") : QStringLiteral("</s>");
        else if (isType(node, "table"))
            m_out += entering ? QStringLiteral("<p>") : QStringLiteral("</p>");
        else if ((isType(node, "table_row") || isType(node, "table_header")) && !entering && cmark_node_next(node))
            m_out += QStringLiteral("<br>");
        else if (isType(node, "table_cell") && entering && cmark_node_previous(node))
            m_out += QStringLiteral(" \u00B7 ");
    }

    QString result() const { return m_out; }

private:
    QString m_strongOpen;
    QString m_out;
};

} // namespace

QString markdownToStyledText(const QString &markdown, const QString &strongColor)
{
    // The default options are the safe ones: raw HTML and script addresses are left out.
    const int options = CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8;
    const markup::CmarkDocument document =
        markup::parseCmark(trimText(markdown).toUtf8(), options, {"table", "strikethrough", "autolink", "tasklist"});
    StyledWriter writer(strongColor);
    // Declared after the document, so it is released before the tree it walks.
    const markup::CmarkIterator iter(cmark_iter_new(document.get()));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;)
        writer.node(cmark_iter_get_node(iter.get()), event == CMARK_EVENT_ENTER);
    return writer.result();
}

QString markdownLinkTarget(const QString &href)
{
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(href, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // A web address needs a host: "https:/page" has none and yields an empty string.
        if (url.host().isEmpty())
            return {};
        // Percent-encoded, so spaces and non-ASCII characters reach the link in encoded form.
        return url.toString(QUrl::FullyEncoded);
    }
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    // Everything else ends here, including relative addresses such as "docs/page", whose scheme is
    // empty, and a mailto without a recipient.
    return {};
}

} // namespace quellory
